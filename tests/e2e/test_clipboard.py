"""Every capture on the clipboard, seen from outside: the X clipboard, which Wine serves from the
Windows clipboard, offers the picture of each region and whole-screen capture as a BMP equal to
the file pixel for pixel; the closing sequence's own snapshot never replaces it."""

import os
import subprocess
import time
import unittest

import harness
from recorte_session import RecorteTestCase


def clipboard_bitmap():
    """The X clipboard's picture as a BMP, or None while it offers none."""
    try:
        data = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/bmp", "-o"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=10).stdout
        return harness.Bitmap(data)
    except (ValueError, subprocess.TimeoutExpired):
        return None


def clear_clipboard():
    """Another X program takes the clipboard with a bit of text."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"text", check=True, timeout=10)


def pixels(bitmap):
    """The size, depth and pixel rows of a BMP."""
    start = bitmap.data_offset
    return (bitmap.width, bitmap.height, bitmap.bits_per_pixel,
            bitmap.data[start:start + bitmap.stride * bitmap.height])


class Clipboard(RecorteTestCase):
    def assert_clipboard_is_the_file(self, width, height):
        picture = self.wait_snapshot(width, height)
        # The X clipboard may offer the earlier picture for a moment.
        harness.wait_until(lambda: (lambda b: b is not None and pixels(b) == pixels(picture))(clipboard_bitmap()), 5)
        offered = clipboard_bitmap()
        self.assertIsNotNone(offered, "the clipboard offers no picture")
        self.assertEqual(pixels(offered), pixels(picture))
        return picture

    def test_two_regions_and_then_the_close_button(self):
        clear_clipboard()
        s = self.start()
        ax, ay = s.x + 53, s.y + 53
        harness.drag([(s.x + 47, s.y + 47), (ax + 90, ay + 60)], step=30, rest=0.2)
        picture = self.assert_clipboard_is_the_file(90, 60)
        self.assert_pattern(picture, ax, ay, 90, 60)
        # A second capture takes the clipboard's place: its own picture, pasted from outside.
        os.remove(self.snapshot_path())
        harness.drag([(s.x + 47, s.y + 47), (ax + 40, ay + 70)], step=30, rest=0.2)
        picture = self.assert_clipboard_is_the_file(40, 70)
        self.assert_pattern(picture, ax, ay, 40, 70)
        kept = pixels(picture)
        # The close button's snapshot of the logo's place is not put on the clipboard.
        harness.click(s.x + 27, s.y + 27)
        self.assertEqual(self.program.wait_exit(5), 0)
        self.assertEqual(pixels(clipboard_bitmap()), kept)

    def test_the_whole_screen(self):
        clear_clipboard()
        s = self.start()
        harness.click(s.x + 20, s.y + 20)
        self.assert_clipboard_is_the_file(1024, 768)


if __name__ == "__main__":
    unittest.main()
