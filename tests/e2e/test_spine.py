"""The real program on the test display: a click on the screen icon captures the whole screen and
hands the file to Paint; a program planted in the working folder never runs; closing removes
the file; a second start hands over to a running Recorte, and only to one."""

import collections
import os
import re
import shutil
import signal
import subprocess
import unittest

import harness
from recorte_session import EXE, LOGO, TILE, RecorteTestCase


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
        back = harness.wait_until(lambda: harness.windows_of_size(*TILE), 5)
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
            lambda: harness.windows_of_size(*LOGO) or not self.program.alive(), 10, interval=0.02)
        self.assertEqual(harness.windows_of_size(*LOGO), [], "the logo window showed")
        self.assertTrue(logo_seen)
        self.assertEqual(self.program.wait_exit(10), 0, "Recorte did not end")
        self.assertFalse(os.path.exists(self.snapshot_path()))

    def test_a_second_start_brings_the_running_tile_to_the_front_and_ends(self):
        selector = self.start()
        harness.move(1000, 700)  # off the tile: no hint shows over it
        # Another program's window has the activation.
        other = subprocess.Popen(["xmessage", "-geometry", "+600+100", "another program"],
                                 stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (other.kill(), other.wait()))
        shown = harness.wait_until(lambda: harness.windows_named("xmessage"), 10)
        self.assertTrue(shown, "xmessage did not show")
        activate(shown[0].id)
        self.assertTrue(harness.wait_until(lambda: active_window_is(shown[0]), 5), "xmessage is not active")

        second = harness.start_program(EXE, self.cwd)
        self.assertEqual(second.wait_exit(15), HANDED_OVER, "the second start did not hand over and end")
        # One tile, the first one, shown again where it was (it blinks as it comes forward),
        # above every other window and active.
        back = harness.wait_until(lambda: [(w.x, w.y) for w in harness.windows_of_size(*TILE)] ==
                                  [(selector.x, selector.y)], 10)
        self.assertTrue(back, harness.windows_of_size(*TILE))
        self.assertTrue(harness.wait_until(lambda: active_window_is(harness.windows_of_size(*TILE)[0]), 5),
                        "the tile did not take the activation")
        mapped = [w for w in harness.toplevel_windows() if w.mapped and w.width > 1 and w.height > 1]
        self.assertEqual((mapped[0].width, mapped[0].height), TILE, "the tile is not in front")
        # The first copy keeps working: its tile follows a drag by the background.
        harness.drag([(selector.x + 8, selector.y + 26), (selector.x + 48, selector.y + 56)], rest=0.1)
        moved = harness.wait_until(lambda: [(w.x, w.y) for w in harness.windows_of_size(*TILE)] ==
                                   [(selector.x + 40, selector.y + 30)], 5)
        self.assertTrue(moved, harness.windows_of_size(*TILE))
        self.assertTrue(self.program.alive())


# The status of a start that found Recorte running and handed over to it.
HANDED_OVER = 2
SQUATTER = os.path.join(os.path.dirname(EXE), "tests", "tools", "squatter.exe")


def activate(window_id):
    """Gives an X window the activation, through the window manager when there is one."""
    command = "windowactivate" if window_manager_running() else "windowfocus"
    subprocess.run(["xdotool", command, "--sync", str(window_id)], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=10)


def window_manager_running():
    result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    return b"window id" in result.stdout


def active_window_is(window):
    """Whether the window the manager calls active (or, with none, the one with the keyboard
    focus) is that one or lies inside it (a manager's frame holds the program's window)."""
    command = "getactivewindow" if window_manager_running() else "getwindowfocus"
    active = subprocess.run(["xdotool", command], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.split()
    if not active:
        return False
    info = subprocess.run(["xwininfo", "-id", active[0].decode()], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL).stdout.decode()
    fields = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)", info, re.M))
    if len(fields) < 4:
        return False
    x, y = int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"])
    width, height = int(fields["Width"]), int(fields["Height"])
    return (window.x <= x and window.y <= y and x + width <= window.x + window.width
            and y + height <= window.y + window.height)


class SecondStartBesideOthers(RecorteTestCase):
    """A second start never waits on a window without a bound and takes nothing but a running
    Recorte that answers for one: beside a stopped copy, or another program holding Recorte's
    name with a look-alike window, it starts a tile of its own that later starts hand over to."""

    def test_beside_a_stopped_first_copy_it_starts_a_working_tile(self):
        first = self.start()
        # (wine runs the program in the process it was started as.)
        pid = self.program._process.pid
        os.kill(pid, signal.SIGSTOP)
        self.addCleanup(lambda: self.program.alive() and os.kill(pid, signal.SIGCONT))
        self.assert_own_tile_starts_and_answers(beside=[(first.x, first.y)])

    def test_beside_another_program_holding_the_name(self):
        for mode in ("answers", "hangs"):
            with self.subTest(mode=mode):
                ready = os.path.join(self.cwd, "squatter-ready-" + mode)
                squatter = harness.start_program(SQUATTER, self.cwd, args=(mode, harness.windows_path(ready)))
                self.addCleanup(squatter.kill)
                self.assertTrue(harness.wait_until(lambda: os.path.exists(ready), 15), "the squatter is not ready")
                self.assert_own_tile_starts_and_answers(beside=[(100, 100)])
                squatter.kill()
                gone = harness.wait_until(lambda: not harness.windows_of_size(*TILE), 10)
                self.assertTrue(gone, "the look-alike window stayed")

    def assert_own_tile_starts_and_answers(self, beside):
        """Starts Recorte beside windows of the tile's size at `beside`: its own tile shows, and a
        later start hands over to it and ends, leaving the tiles as they were."""
        tiles = lambda: sorted((w.x, w.y) for w in harness.windows_of_size(*TILE))
        self.assertEqual(tiles(), sorted(beside))
        program = harness.start_program(EXE, self.cwd)
        self.addCleanup(program.kill)
        appeared = harness.wait_until(lambda: len(tiles()) == len(beside) + 1, 15)
        self.assertTrue(appeared, "no tile of its own: %s (status %s)" % (tiles(), program.wait_exit(0)))
        own = list((collections.Counter(tiles()) - collections.Counter(beside)).elements())
        self.assertTrue(program.alive())
        later = harness.start_program(EXE, self.cwd)
        self.assertEqual(later.wait_exit(15), HANDED_OVER, "the later start did not hand over and end")
        # (Its tile blinks as it comes forward.)
        self.assertTrue(harness.wait_until(lambda: tiles() == sorted(beside + own), 10), tiles())
        self.assertTrue(program.alive())
        program.kill()


if __name__ == "__main__":
    unittest.main()
