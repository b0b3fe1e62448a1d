/* Paints a known background on the X root window and leaves it there after exit.
     rootpattern [pattern]     every pixel (x, y) differs: red = x & 0xFF, green = y & 0xFF,
                               blue = ((x >> 8) & 0x0F) | (((y >> 8) & 0x0F) << 4)
     rootpattern solid RRGGBB  one colour
     rootpattern gradient RRGGBB RRGGBB
                               a vertical blend from the first colour (top row) to the second
                               (bottom row), as a desktop wallpaper might be */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int ignore_error(Display* display, XErrorEvent* event) {
    (void)display;
    (void)event;
    return 0;
}

/* Frees the pixmap a previous run left on the root window, if any, and forgets it. */
static void free_previous(Display* display, Window root, Atom id_atom) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    if (XGetWindowProperty(display, root, id_atom, 0, 1, True, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_PIXMAP && format == 32 && count == 1 && data) {
        XErrorHandler old = XSetErrorHandler(ignore_error);
        XKillClient(display, *(Pixmap*)data);
        XSync(display, False);
        XSetErrorHandler(old);
    }
    if (data) XFree(data);
}

/* Position of the lowest set bit of a channel mask, and the channel's width in bits. */
static void mask_shape(unsigned long mask, int* shift, int* bits) {
    *shift = 0;
    *bits = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++*shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++*bits;
    }
}

/* Per channel, the X pixel bits of each 8-bit value on a TrueColor visual. */
struct channels {
    unsigned long bits[3][256];
};

static void channels_init(struct channels* c, const Visual* visual) {
    const unsigned long masks[3] = {visual->red_mask, visual->green_mask, visual->blue_mask};
    for (int i = 0; i < 3; ++i) {
        int shift, width;
        mask_shape(masks[i], &shift, &width);
        for (unsigned v = 0; v < 256; ++v) {
            unsigned long scaled = width >= 8 ? (unsigned long)v << (width - 8) : v >> (8 - width);
            c->bits[i][v] = (scaled << shift) & masks[i];
        }
    }
}

static unsigned long pixel_of(const struct channels* c, unsigned r, unsigned g, unsigned b) {
    return c->bits[0][r] | c->bits[1][g] | c->bits[2][b];
}

/* Reads a colour written as six hex digits; returns 0 unless it is exactly that. */
static int parse_rgb(const char* text, unsigned long* rgb) {
    char* end = NULL;
    if (strlen(text) != 6 || strspn(text, "0123456789abcdefABCDEF") != 6) return 0;
    *rgb = strtoul(text, &end, 16);
    return *end == '\0';
}

/* The channel (shift 16 red, 8 green, 0 blue) of row y, blended linearly from top to bottom. */
static unsigned blend(unsigned long top, unsigned long bottom, int shift, unsigned y, unsigned height) {
    long a = (long)((top >> shift) & 0xFF), b = (long)((bottom >> shift) & 0xFF);
    long span = height > 1 ? (long)height - 1 : 1;
    return (unsigned)(a + ((b - a) * (long)y + (b >= a ? span / 2 : -span / 2)) / span);
}

static const char usage[] =
    "usage: rootpattern [pattern] | rootpattern solid RRGGBB | rootpattern gradient RRGGBB RRGGBB\n";

int main(int argc, char** argv) {
    const char* mode = argc >= 2 ? argv[1] : "pattern";
    int solid = strcmp(mode, "solid") == 0;
    int gradient = strcmp(mode, "gradient") == 0;
    unsigned long rgb = 0, bottom_rgb = 0;
    if (solid) {
        if (argc != 3 || !parse_rgb(argv[2], &rgb)) {
            fputs(usage, stderr);
            return 2;
        }
    } else if (gradient) {
        if (argc != 4 || !parse_rgb(argv[2], &rgb) || !parse_rgb(argv[3], &bottom_rgb)) {
            fputs(usage, stderr);
            return 2;
        }
    } else if (argc > 2 || strcmp(mode, "pattern") != 0) {
        fputs(usage, stderr);
        return 2;
    }

    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "rootpattern: cannot open display\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    Window root = RootWindow(display, screen);
    Visual* visual = DefaultVisual(display, screen);
    int depth = DefaultDepth(display, screen);
    if (visual->class != TrueColor) {
        fprintf(stderr, "rootpattern: needs a TrueColor visual\n");
        return 1;
    }
    static struct channels channels;
    channels_init(&channels, visual);
    Atom id_atom = XInternAtom(display, "_XSETROOT_ID", False);
    free_previous(display, root, id_atom);

    if (solid) {
        XSetWindowBackground(display, root, pixel_of(&channels, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    } else {
        unsigned width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
        XImage* image = XCreateImage(display, visual, depth, ZPixmap, 0, NULL, width, height, 32, 0);
        if (!image || !(image->data = malloc((size_t)image->bytes_per_line * height))) {
            fprintf(stderr, "rootpattern: out of memory\n");
            return 1;
        }
        for (unsigned y = 0; y < height; ++y) {
            unsigned long row = pixel_of(&channels, blend(rgb, bottom_rgb, 16, y, height),
                                         blend(rgb, bottom_rgb, 8, y, height), blend(rgb, bottom_rgb, 0, y, height));
            for (unsigned x = 0; x < width; ++x)
                XPutPixel(image, x, y,
                          gradient
                              ? row
                              : pixel_of(&channels, x & 0xFF, y & 0xFF, ((x >> 8) & 0x0F) | (((y >> 8) & 0x0F) << 4)));
        }
        Pixmap pixmap = XCreatePixmap(display, root, width, height, depth);
        GC gc = XCreateGC(display, pixmap, 0, NULL);
        XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, width, height);
        XFreeGC(display, gc);
        XDestroyImage(image);
        XSetWindowBackgroundPixmap(display, root, pixmap);
        /* Keep the pixmap alive after this client goes, and note its id for the next run. */
        XChangeProperty(display, root, id_atom, XA_PIXMAP, 32, PropModeReplace, (unsigned char*)&pixmap, 1);
        XSetCloseDownMode(display, RetainPermanent);
    }
    XClearWindow(display, root);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
