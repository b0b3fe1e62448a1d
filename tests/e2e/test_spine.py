"""The real program on the test display: a click on the screen icon captures the whole screen and
hands the file to Paint; a program planted in the working folder never runs; closing removes
the file."""

import os
import shutil
import subprocess
import unittest

import harness
from recorte_session import EXE, RecorteTestCase


class WholeScreen(RecorteTestCase):
    def test_click_on_the_icon_captures_the_screen_and_starts_paint(self):
        # A program called mspaint.exe in the working folder must never be the one started.
        recorder = os.path.join(os.environ["WINEPREFIX"], "drive_c", "windows", "system32", "mspaint.exe")
        shutil.copy(recorder, os.path.join(self.cwd, "mspaint.exe"))
        selector = self.start()
        started = len(harness.recorder_lines())
        sounds = len(harness.sound_files())

        harness.click(selector.x + 20, selector.y + 20)  # on the icon, off the close button

        bitmap = self.wait_snapshot(1024, 768)
        self.assertEqual(bitmap.bits_per_pixel, 32)
        # Pixel for pixel the desktop, with no trace of the selector.
        self.assert_pattern(bitmap, 0, 0, 1024, 768)
        self.assertTrue(harness.wait_until(lambda: len(harness.recorder_lines()) > started, 10),
                        "Paint was not started")
        record = harness.recorder_lines()[-1]
        self.assertTrue(record.module.lower().endswith("\\windows\\system32\\mspaint.exe"), record)
        self.assertIn("BMP_tmp.bmp", record.command_line)
        self.assertEqual(record.cwd.lower(), harness.windows_path(self.cwd).lower())
        # The selector is back where it was, and the click sounded once.
        back = harness.wait_until(lambda: harness.windows_of_size(53, 53), 5)
        self.assertEqual([(w.x, w.y) for w in back], [(selector.x, selector.y)])
        # On screen as before: the tile drawn, the desktop through its notches.
        self.assert_tile_on_screen(selector)
        if sounds is not None and os.environ.get("RECORTE_SOUND_DIR"):
            self.assertTrue(harness.wait_until(lambda: len(harness.sound_files()) > sounds, 3),
                            "no click sound")
            self.assertTrue(harness.last_sound_is_the_click(), "the sound played is not the click")

    def assert_tile_on_screen(self, selector):
        def shown():
            shot = harness.screenshot()
            notch = shot.pixel(selector.x + 26, selector.y + 1)
            corner = shot.pixel(selector.x + 1, selector.y + 1)
            centre = shot.pixel(selector.x + 10, selector.y + 26)
            return (notch == harness.pattern_pixel(selector.x + 26, selector.y + 1)
                    and corner != harness.pattern_pixel(selector.x + 1, selector.y + 1)
                    and centre != harness.pattern_pixel(selector.x + 10, selector.y + 26))
        self.assertTrue(harness.wait_until(shown, 5), "the notched tile is not back on the screen")

    def test_closing_the_main_window_removes_the_file(self):
        self.start()
        with open(self.snapshot_path(), "wb") as f:
            f.write(b"an earlier capture")
        # The platform's close command: a close request to the main window, not a kill.
        subprocess.run(["wine", "taskkill", "/im", "recorte.exe"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        # It ends without the floating-logo effect.
        logo_seen = harness.wait_until(
            lambda: harness.windows_of_size(369, 73) or not self.program.alive(), 10, interval=0.02)
        self.assertEqual(harness.windows_of_size(369, 73), [], "the logo window showed")
        self.assertTrue(logo_seen)
        self.assertEqual(self.program.wait_exit(10), 0, "Recorte did not end")
        self.assertFalse(os.path.exists(self.snapshot_path()))

    def test_a_second_start_brings_the_running_tile_to_the_front_and_ends(self):
        selector = self.start()
        harness.move(1000, 700)  # off the tile: no hint shows over it
        second = harness.start_program(EXE, self.cwd)
        self.assertEqual(second.wait_exit(15), 0, "the second start did not end")
        # One tile, the first one, where it was and above every other window.
        tiles = harness.windows_of_size(53, 53)
        self.assertEqual([(w.x, w.y) for w in tiles], [(selector.x, selector.y)])
        mapped = [w for w in harness.toplevel_windows() if w.mapped and w.width > 1 and w.height > 1]
        self.assertEqual((mapped[0].width, mapped[0].height), (53, 53), "the tile is not in front")
        # The first copy keeps working: its tile follows a drag by the background.
        harness.drag([(selector.x + 8, selector.y + 26), (selector.x + 48, selector.y + 56)], rest=0.1)
        moved = harness.wait_until(lambda: [(w.x, w.y) for w in harness.windows_of_size(53, 53)] ==
                                   [(selector.x + 40, selector.y + 30)], 5)
        self.assertTrue(moved, harness.windows_of_size(53, 53))
        self.assertTrue(self.program.alive())


if __name__ == "__main__":
    unittest.main()
