/* Shows an X window over the desktop for the tests:
     panelwindow X Y WIDTH HEIGHT panel|gradient|padded
   panel: a small dialog, a 1-pixel dark border (0x404040) around a light face (0xF0F0F0), with
   a blue title band (0x3A6EA5) 18 pixels high inside the border's top. gradient: from black at
   the left to white at the right, no border. padded: the colours of rootpattern's pattern for
   the screen pixels it covers (the screen looks the same with or without it) with 0xFF in the
   byte a 24-bit screen leaves unused, as GTK's windows do, while the desktop around it carries 0
   there. The window is override-redirect, so no window manager moves or frames it. Once the
   root window shows its last pixel as drawn (for padded, the unused byte too) it prints "ready"
   and runs until stdin closes or it is killed; it exits non-zero, saying why, if the screen does
   not show it. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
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

static uint32_t panel_pixel(int col, int row, int width, int height) {
    if (col == 0 || row == 0 || col == width - 1 || row == height - 1) return 0x404040;
    if (row <= 18) return 0x3A6EA5;
    return 0xF0F0F0;
}

/* The pattern's pixel at screen (x, y) on a 0x00RRGGBB visual, with the unused byte set. */
static uint32_t padded_pixel(int x, int y) {
    uint32_t r = x & 0xFF, g = y & 0xFF, b = ((x >> 8) & 0x0F) | (((y >> 8) & 0x0F) << 4);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

static uint32_t gradient_pixel(int col, int width) {
    const uint32_t v = width > 1 ? (uint32_t)(col * 255 / (width - 1)) : 0;
    return (v << 16) | (v << 8) | v;
}

int main(int argc, char** argv) {
    int x, y, width, height;
    if (argc != 6 || !parse_count(argv[1], 16384, &x) || !parse_count(argv[2], 16384, &y) ||
        !parse_count(argv[3], 16384, &width) || !parse_count(argv[4], 16384, &height) || width < 3 || height < 3 ||
        (strcmp(argv[5], "panel") && strcmp(argv[5], "gradient") && strcmp(argv[5], "padded"))) {
        fputs("usage: panelwindow X Y WIDTH HEIGHT panel|gradient|padded\n", stderr);
        return 2;
    }
    const int gradient = !strcmp(argv[5], "gradient"), padded = !strcmp(argv[5], "padded");
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fputs("panelwindow: cannot open display\n", stderr);
        return 1;
    }
    int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    if (DefaultDepth(display, screen) != 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
        visual->blue_mask != 0xFF) {
        fputs("panelwindow: needs a 24-bit 0xRRGGBB screen\n", stderr);
        return 1;
    }
    XImage* image = XCreateImage(display, visual, 24, ZPixmap, 0, NULL, width, height, 32, 0);
    if (!image || image->bits_per_pixel != 32 || !(image->data = malloc((size_t)image->bytes_per_line * height))) {
        fputs("panelwindow: no 32-bit image for the window\n", stderr);
        return 1;
    }
    for (int row = 0; row < height; ++row) {
        uint32_t* line = (uint32_t*)(image->data + (size_t)row * image->bytes_per_line);
        for (int col = 0; col < width; ++col)
            line[col] = padded     ? padded_pixel(x + col, y + row)
                        : gradient ? gradient_pixel(col, width)
                                   : panel_pixel(col, row, width, height);
    }

    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    attributes.background_pixmap = None;
    attributes.event_mask = ExposureMask | StructureNotifyMask;
    Window window = XCreateWindow(display, RootWindow(display, screen), x, y, width, height, 0, 24, InputOutput, visual,
                                  CWOverrideRedirect | CWBackPixmap | CWEventMask, &attributes);
    XStoreName(display, window, argv[5]);
    GC gc = XCreateGC(display, window, 0, NULL);
    XMapRaised(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose) break;
    }
    XPutImage(display, window, gc, image, 0, 0, 0, 0, width, height);
    XSync(display, False);
    /* On the screen as drawn: the root window's copy of the last pixel (drawn last), the
       unused byte too for padded (or the test means nothing). */
    const uint32_t mask = padded ? 0xFFFFFFFFu : 0xFFFFFFu;
    const uint32_t last =
        *(uint32_t*)(image->data + (size_t)(height - 1) * image->bytes_per_line + (size_t)(width - 1) * 4) & mask;
    XImage* seen =
        XGetImage(display, RootWindow(display, screen), x + width - 1, y + height - 1, 1, 1, AllPlanes, ZPixmap);
    const int shown = seen && seen->bits_per_pixel == 32 && (*(uint32_t*)seen->data & mask) == last;
    if (seen) XDestroyImage(seen);
    if (!shown) {
        fputs(padded ? "panelwindow: the screen does not keep the unused byte\n"
                     : "panelwindow: the screen does not show the window\n",
              stderr);
        return 1;
    }
    puts("ready");
    fflush(stdout);

    struct pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == Expose) XPutImage(display, window, gc, image, 0, 0, 0, 0, width, height);
        }
        if (poll(fds, 2, -1) < 0) break;
        if (fds[1].revents) {
            char buffer[64];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) break;
        }
    }
    XDestroyImage(image);
    XFreeGC(display, gc);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
