/* Asks the X clipboard's owner for its formats (TARGETS) COUNT times at once, as a browser's
 * paste does in quick succession, and waits up to SECONDS for every answer.
 * Usage: selection_burst COUNT SECONDS
 * Prints "answered K of COUNT" and exits 0 when every request was answered in time, 1 when not,
 * 2 on bad usage or no display. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/select.h>
#include <time.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: selection_burst COUNT SECONDS\n");
        return 2;
    }
    const int count = atoi(argv[1]);
    const double seconds = atof(argv[2]);
    if (count < 1 || count > 64 || seconds <= 0) {
        fprintf(stderr, "selection_burst: COUNT is 1 to 64 and SECONDS more than 0\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "selection_burst: no display\n");
        return 2;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    /* Each request has a property of its own, so that no answer overwrites another. */
    Atom properties[64];
    for (int i = 0; i < count; ++i) {
        char name[32];
        snprintf(name, sizeof name, "SELECTION_BURST_%d", i);
        properties[i] = XInternAtom(display, name, False);
    }
    const double start = now();
    for (int i = 0; i < count; ++i) XConvertSelection(display, clipboard, targets, properties[i], window, CurrentTime);
    XFlush(display);
    int answered = 0;
    const int fd = ConnectionNumber(display);
    while (answered < count && now() - start < seconds) {
        while (answered < count && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionNotify) ++answered;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        struct timeval wait = {0, 20000};
        select(fd + 1, &readable, NULL, NULL, &wait);
    }
    printf("answered %d of %d\n", answered, count);
    XCloseDisplay(display);
    return answered == count ? 0 : 1;
}
