/* Shows an X window whose pixels carry 0xFF in the byte a 24-bit screen leaves unused, as GTK's
   windows do, while the desktop around it carries 0 there.
     paddedwindow X Y WIDTH HEIGHT
   The window (override-redirect, so no window manager moves or frames it) shows the colours of
   rootpattern's pattern for the screen pixels it covers, so that the screen looks the same with
   or without it. Once it is on screen and the root window's copy of its pixels has that byte set,
   it prints "ready" and runs until stdin closes or it is killed; it exits non-zero, saying why,
   if the screen does not keep the byte. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <stdint.h>
#include <unistd.h>

/* Reads a non-negative decimal number; returns 0 unless the text is exactly one. */
static int parse_count(const char* text, long max, int* value) {
    char* end = NULL;
    long v;
    if (!*text || strspn(text, "0123456789") != strlen(text) || strlen(text) > 6) return 0;
    v = strtol(text, &end, 10);
    if (*end || v > max) return 0;
    *value = (int)v;
    return 1;
}

/* The pattern's pixel at screen (x, y) on a 0x00RRGGBB visual, with the unused byte set. */
static unsigned long padded_pixel(int x, int y) {
    unsigned long r = x & 0xFF, g = y & 0xFF, b = ((x >> 8) & 0x0F) | (((y >> 8) & 0x0F) << 4);
    return 0xFF000000ul | (r << 16) | (g << 8) | b;
}

static void draw(Display* display, Window window, GC gc, XImage* image, int width, int height) {
    XPutImage(display, window, gc, image, 0, 0, 0, 0, width, height);
    XSync(display, False);
}

int main(int argc, char** argv) {
    int x, y, width, height;
    if (argc != 5 || !parse_count(argv[1], 16384, &x) || !parse_count(argv[2], 16384, &y) ||
        !parse_count(argv[3], 16384, &width) || !parse_count(argv[4], 16384, &height) || width < 1 || height < 1) {
        fputs("usage: paddedwindow X Y WIDTH HEIGHT\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fputs("paddedwindow: cannot open display\n", stderr);
        return 1;
    }
    int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    if (DefaultDepth(display, screen) != 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
        visual->blue_mask != 0xFF) {
        fputs("paddedwindow: needs a 24-bit 0xRRGGBB screen\n", stderr);
        return 1;
    }
    XImage* image = XCreateImage(display, visual, 24, ZPixmap, 0, NULL, width, height, 32, 0);
    if (!image || image->bits_per_pixel != 32 || !(image->data = malloc((size_t)image->bytes_per_line * height))) {
        fputs("paddedwindow: no 32-bit image for the window\n", stderr);
        return 1;
    }
    for (int row = 0; row < height; ++row) {
        uint32_t* line = (uint32_t*)(image->data + (size_t)row * image->bytes_per_line);
        for (int col = 0; col < width; ++col) line[col] = (uint32_t)padded_pixel(x + col, y + row);
    }

    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask | StructureNotifyMask;
    Window window = XCreateWindow(display, RootWindow(display, screen), x, y, width, height, 0, 24, InputOutput, visual,
                                  CWOverrideRedirect | CWBackPixmap | CWEventMask, &attributes);
    XStoreName(display, window, "padded");
    GC gc = XCreateGC(display, window, 0, NULL);
    XMapRaised(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose) break;
    }
    draw(display, window, gc, image, width, height);

    /* The screen must hold the byte as the window gave it, or the test means nothing. */
    XImage* seen = XGetImage(display, RootWindow(display, screen), x, y, 1, 1, AllPlanes, ZPixmap);
    const int kept = seen && seen->bits_per_pixel == 32 && (*(uint32_t*)seen->data >> 24) == 0xFF;
    if (seen) XDestroyImage(seen);
    if (!kept) {
        fputs("paddedwindow: the screen does not keep the unused byte\n", stderr);
        return 1;
    }
    puts("ready");
    fflush(stdout);

    struct pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == Expose) draw(display, window, gc, image, width, height);
        }
        if (poll(fds, 2, -1) < 0) break;
        if (fds[1].revents) {
            char buffer[64];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) break;
        }
    }
    XCloseDisplay(display);
    return 0;
}
