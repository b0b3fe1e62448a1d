"""Pictures open opaque, with the screen's colours, in the programs people open them with: a
screen that holds both the desktop (whose pixels leave the screen's unused byte 0) and a window
that sets that byte (as GTK's windows do), captured whole and in part, opened from the file and
from the clipboard by ImageMagick, GTK's gdk-pixbuf and Pillow."""

import os
import subprocess
import time
import unittest

import harness
from recorte_session import GRAB, TILE, RecorteTestCase
from test_clipboard import clear_clipboard

PANELWINDOW = os.path.join(os.path.dirname(harness.ROOTPATTERN), "panelwindow")
LOADERS_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "image_loaders.py")
# Debian's own Python, which has the desktop's image libraries (python3-pil, gir1.2-gdkpixbuf-2.0).
SYSTEM_PYTHON = "/usr/bin/python3"


def expected_rgba(left, top, width, height):
    """The known desktop's rectangle as 8-bit r, g, b, a (opaque), top row first."""
    rows = []
    for y in range(top, top + height):
        row = bytearray(width * 4)
        for i, x in enumerate(range(left, left + width)):
            row[i * 4:i * 4 + 4] = bytes(harness.pattern_pixel(x, y)) + b"\xff"
        rows.append(bytes(row))
    return b"".join(rows)


def imagemagick(path):
    """(width, height, rgba) as ImageMagick reads the file, and whether it calls it opaque."""
    size = subprocess.run(["identify", "-format", "%w %h %[opaque]", path], check=True,
                          stdout=subprocess.PIPE).stdout.decode().split()
    rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True, stdout=subprocess.PIPE).stdout
    return int(size[0]), int(size[1]), rgba, size[2]


def loader(name):
    def open_with(path):
        out = subprocess.run([SYSTEM_PYTHON, LOADERS_SCRIPT, name, path], check=True, stdout=subprocess.PIPE).stdout
        head, _, rgba = out.partition(b"\n")
        width, height = (int(v) for v in head.split())
        return width, height, rgba, None
    return open_with


OPENERS = [("ImageMagick", imagemagick), ("gdk-pixbuf", loader("gdkpixbuf")), ("Pillow", loader("pillow"))]


class Opaque(RecorteTestCase):
    def show_padded_window(self, x, y, width, height):
        """A window over the desktop whose pixels are the desktop's colours with the unused byte
        set, kept up until the test ends."""
        shown = subprocess.Popen([PANELWINDOW, str(x), str(y), str(width), str(height), "padded"], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE)
        self.addCleanup(shown.wait, 10)
        self.addCleanup(shown.stdin.close)
        self.assertEqual(shown.stdout.readline(), b"ready\n", "the padded window is up")

    def assert_opens_as_the_screen(self, path, left, top, width, height):
        wanted = expected_rgba(left, top, width, height)
        for name, open_with in OPENERS:
            with self.subTest(opener=name, file=os.path.basename(path)):
                got_width, got_height, rgba, opaque = open_with(path)
                self.assertEqual((got_width, got_height), (width, height))
                if opaque is not None:
                    self.assertEqual(opaque.lower(), "true", "ImageMagick calls the picture opaque")
                self.assertEqual(len(rgba), len(wanted))
                see_through = sum(1 for a in rgba[3::4] if a != 255)
                self.assertEqual(see_through, 0, "pixels that are not opaque")
                if rgba != wanted:
                    first = next(i for i in range(len(wanted)) if rgba[i] != wanted[i]) // 4
                    self.fail("differs from the screen first at (%d, %d): %r, not %r" % (
                        first % width, first // width, tuple(rgba[first * 4:first * 4 + 4]),
                        tuple(wanted[first * 4:first * 4 + 4])))

    def assert_file_and_clipboard(self, left, top, width, height):
        self.wait_snapshot(width, height)
        self.assert_opens_as_the_screen(self.snapshot_path(), left, top, width, height)
        pasted = os.path.join(self.cwd, "pasted.bmp")
        data = harness.wait_until(lambda: clipboard_bmp(width, height), 5)
        self.assertTrue(data, "the clipboard offers the picture")
        with open(pasted, "wb") as f:
            f.write(data)
        self.assert_opens_as_the_screen(pasted, left, top, width, height)

    def test_whole_screen_and_region_over_desktop_and_window(self):
        clear_clipboard()
        s = self.start()
        ax, ay = s.x + TILE.width, s.y + TILE.height
        # The window covers part of the region below and right of the selector.
        self.show_padded_window(ax + 60, ay + 40, 200, 150)
        # The whole screen, clicked as a hand does: the icon's hint is up when the press comes.
        harness.move(s.x + 20, s.y + 20)
        time.sleep(0.7)
        harness.click(s.x + 20, s.y + 20)
        self.assert_file_and_clipboard(0, 0, 1024, 768)
        # The selector is back; a region half over the window.
        harness.wait_until(lambda: harness.windows_of_size(*TILE), 5)
        time.sleep(0.3)
        harness.drag([(s.x + GRAB[0], s.y + GRAB[1]), (ax + 150, ay + 100)], step=30, pause=0.1, rest=0.3)
        self.assert_file_and_clipboard(ax, ay, 150, 100)


def clipboard_bmp(width, height):
    """The X clipboard's picture as BMP bytes, once it is one of that size."""
    try:
        data = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/bmp", "-o"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=10).stdout
        bitmap = harness.Bitmap(data)
    except (ValueError, subprocess.TimeoutExpired):
        return None
    return data if (bitmap.width, bitmap.height) == (width, height) else None


if __name__ == "__main__":
    unittest.main()
