"""Opens a picture as other programs on the desktop do and writes what they see:
    /usr/bin/python3 image_loaders.py LOADER FILE
LOADER is "pillow" (Python's Pillow) or "gdkpixbuf" (GTK's image loader, which GTK image viewers
and editors use). Writes one line "WIDTH HEIGHT" and then the pixels as 8-bit r, g, b, a, top row
first, alpha 255 where the loader gives the picture no alpha. Run with Debian's python3, which has
python3-pil and gir1.2-gdkpixbuf-2.0.
"""

import sys


def pillow(path):
    from PIL import Image
    with Image.open(path) as image:
        image.load()
        return image.width, image.height, image.convert("RGBA").tobytes()


def gdkpixbuf(path):
    import gi
    gi.require_version("GdkPixbuf", "2.0")
    from gi.repository import GdkPixbuf
    pixbuf = GdkPixbuf.Pixbuf.new_from_file(path)
    width, height, stride = pixbuf.get_width(), pixbuf.get_height(), pixbuf.get_rowstride()
    channels, data = pixbuf.get_n_channels(), pixbuf.get_pixels()
    if pixbuf.get_bits_per_sample() != 8 or channels not in (3, 4):
        raise ValueError("unexpected pixbuf layout")
    rows = []
    for y in range(height):
        row = data[y * stride:y * stride + width * channels]
        if channels == 3:
            out = bytearray(width * 4)
            out[0::4], out[1::4], out[2::4] = row[0::3], row[1::3], row[2::3]
            out[3::4] = b"\xff" * width
            row = bytes(out)
        rows.append(bytes(row))
    return width, height, b"".join(rows)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("pillow", "gdkpixbuf"):
        sys.stderr.write(__doc__)
        return 2
    width, height, rgba = globals()[sys.argv[1]](sys.argv[2])
    out = sys.stdout.buffer
    out.write(b"%d %d\n" % (width, height))
    out.write(rgba)
    return 0


if __name__ == "__main__":
    sys.exit(main())
