"""The close button with the real mouse: the floating logo over the desktop for about a second,
then the end, leaving no snapshot file and starting no editor, and a link at the snapshot's
name as it was."""

import os
import time
import unittest

import harness
from recorte_session import CLOSE, LOGO, TILE, RecorteTestCase, centred

WORDMARK = harness.read_bmp(os.path.join(harness.REPO, "resources", "logo.bmp"))


class Closing(RecorteTestCase):
    def test_close_button_floats_the_logo_then_ends(self):
        s = self.start()
        started = len(harness.recorder_lines())
        sounds = len(harness.sound_files())
        harness.click(s.x + CLOSE[0], s.y + CLOSE[1])
        clicked = time.monotonic()
        # Once shown, the logo stays a second; on a busy machine the click may take a while to
        # reach the program, so the wait is longer than the hold.
        logo = harness.wait_until(lambda: harness.windows_of_size(*LOGO), 4.0, interval=0.02)
        self.assertTrue(logo, "the logo window did not show")
        time.sleep(0.1)
        shot = harness.screenshot()
        left, top = centred(LOGO, shot.width, shot.height)
        self.assertEqual((logo[0].x, logo[0].y), (left, top))
        self.assertEqual(harness.windows_of_size(*TILE), [], "the selector is gone")

        # Around the lettering the window shows the desktop under it, pixel for pixel; the
        # lettering is the wordmark's own pixels.
        background = WORDMARK.pixel(0, WORDMARK.height - 1)

        def expected(x, y):
            own = WORDMARK.pixel(x - left, y - top)
            return harness.pattern_pixel(x, y) if own == background else own
        self.assertEqual(shot.mismatches(expected, left, top, *LOGO), [])

        status = self.program.wait_exit(5)
        ended = time.monotonic() - clicked
        self.assertEqual(status, 0)
        self.assertGreater(ended, 0.9, "the logo is held for a second")
        self.assertLess(ended, 4.0)
        self.assertFalse(os.path.exists(self.snapshot_path()))
        self.assertEqual(len(harness.recorder_lines()), started, "no editor for the closing sequence")
        self.assertEqual(len(harness.sound_files()), sounds + 1, "one click sound")

    def test_close_button_leaves_a_link_at_the_name_alone(self):
        # The user's own picture, reached through a link of the snapshot's name.
        target = os.path.join(self.cwd, "picture.bmp")
        with open(target, "wb") as f:
            f.write(b"BM the user's own picture")
        os.symlink("picture.bmp", self.snapshot_path())
        s = self.start()
        harness.click(s.x + CLOSE[0], s.y + CLOSE[1])
        logo = harness.wait_until(lambda: harness.windows_of_size(*LOGO), 4.0, interval=0.02)
        self.assertTrue(logo, "the logo window did not show")
        time.sleep(0.1)
        shot = harness.screenshot()
        left, top = centred(LOGO, shot.width, shot.height)
        # The logo floats over the desktop all the same.
        background = WORDMARK.pixel(0, WORDMARK.height - 1)

        def expected(x, y):
            own = WORDMARK.pixel(x - left, y - top)
            return harness.pattern_pixel(x, y) if own == background else own
        self.assertEqual(shot.mismatches(expected, left, top, *LOGO), [])
        self.assertEqual(self.program.wait_exit(5), 0)
        self.assertTrue(os.path.islink(self.snapshot_path()), "the link is gone")
        self.assertEqual(os.readlink(self.snapshot_path()), "picture.bmp")
        with open(target, "rb") as f:
            self.assertEqual(f.read(), b"BM the user's own picture")


if __name__ == "__main__":
    unittest.main()
