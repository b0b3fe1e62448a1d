/* Paints a known background on the X root window and leaves it there after exit.
     rootpattern [pattern]     every pixel (x, y) differs: red = x & 0xFF, green = y & 0xFF,
                               blue = ((x >> 8) & 0x0F) | (((y >> 8) & 0x0F) << 4)
     rootpattern solid RRGGBB  one colour */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int ignore_error(Display *display, XErrorEvent *event)
{
    (void)display; (void)event;
    return 0;
}

/* Frees the pixmap a previous run left on the root window, if any, and forgets it. */
static void free_previous(Display *display, Window root, Atom id_atom)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    if (XGetWindowProperty(display, root, id_atom, 0, 1, True, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_PIXMAP && format == 32 && count == 1 && data) {
        XErrorHandler old = XSetErrorHandler(ignore_error);
        XKillClient(display, *(Pixmap *)data);
        XSync(display, False);
        XSetErrorHandler(old);
    }
    if (data)
        XFree(data);
}

/* Position of the lowest set bit of a channel mask, and the channel's width in bits. */
static void mask_shape(unsigned long mask, int *shift, int *bits)
{
    *shift = 0;
    *bits = 0;
    while (mask && !(mask & 1)) { mask >>= 1; ++*shift; }
    while (mask & 1) { mask >>= 1; ++*bits; }
}

/* Per channel, the X pixel bits of each 8-bit value on a TrueColor visual. */
struct channels {
    unsigned long bits[3][256];
};

static void channels_init(struct channels *c, const Visual *visual)
{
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

static unsigned long pixel_of(const struct channels *c, unsigned r, unsigned g, unsigned b)
{
    return c->bits[0][r] | c->bits[1][g] | c->bits[2][b];
}

int main(int argc, char **argv)
{
    int solid = argc >= 2 && strcmp(argv[1], "solid") == 0;
    unsigned long rgb = 0;
    if (solid) {
        char *end = NULL;
        if (argc != 3 || strlen(argv[2]) != 6 || (rgb = strtoul(argv[2], &end, 16), *end)) {
            fprintf(stderr, "usage: rootpattern [pattern] | rootpattern solid RRGGBB\n");
            return 2;
        }
    } else if (argc > 2 || (argc == 2 && strcmp(argv[1], "pattern") != 0)) {
        fprintf(stderr, "usage: rootpattern [pattern] | rootpattern solid RRGGBB\n");
        return 2;
    }

    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "rootpattern: cannot open display\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    Window root = RootWindow(display, screen);
    Visual *visual = DefaultVisual(display, screen);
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
        XSetWindowBackground(display, root,
                             pixel_of(&channels, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    } else {
        unsigned width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
        XImage *image = XCreateImage(display, visual, depth, ZPixmap, 0, NULL, width, height, 32, 0);
        if (!image || !(image->data = malloc((size_t)image->bytes_per_line * height))) {
            fprintf(stderr, "rootpattern: out of memory\n");
            return 1;
        }
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x)
                XPutPixel(image, x, y,
                          pixel_of(&channels, x & 0xFF, y & 0xFF,
                                   ((x >> 8) & 0x0F) | (((y >> 8) & 0x0F) << 4)));
        Pixmap pixmap = XCreatePixmap(display, root, width, height, depth);
        GC gc = XCreateGC(display, pixmap, 0, NULL);
        XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, width, height);
        XFreeGC(display, gc);
        XDestroyImage(image);
        XSetWindowBackgroundPixmap(display, root, pixmap);
        /* Keep the pixmap alive after this client goes, and note its id for the next run. */
        XChangeProperty(display, root, id_atom, XA_PIXMAP, 32, PropModeReplace,
                        (unsigned char *)&pixmap, 1);
        XSetCloseDownMode(display, RetainPermanent);
    }
    XClearWindow(display, root);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
