"""Several monitors (RECORTE_MONITORS=4 in scripts/testenv.sh: the primary with one monitor right
of it, one left of it and one above it): a hint shows under the cursor on the monitor the cursor
is on, a region on a monitor with negative coordinates is captured pixel for pixel, a corner
drag's read-out and magnifier stay on the cursor's monitor near each of its corners, a message box
shows on the monitor of the selector, clear of it, and neither drags nor keys take the tile where
no monitor is, while keys still take it from one monitor to the next."""

import shutil

import os
import subprocess
import time
import unittest

import harness
from recorte_session import GRAB, TILE, RecorteTestCase, magnifiers, readouts

# Each monitor's rectangle on the X display (left, top, right, bottom); Wine puts the primary
# monitor at (0, 0), so for Windows the others lie at x 640, x -640 and y -480.
MONITORS = {
    "primary": (640, 480, 1280, 960),
    "right": (1280, 480, 1920, 960),
    "left": (0, 480, 640, 960),
    "above": (640, 0, 1280, 480),
}
# The way from one monitor's middle to another's, through the primary (the pointer cannot cross
# the display's corners, which no monitor shows).
MIDDLE = {name: ((l + r) // 2, (t + b) // 2) for name, (l, t, r, b) in MONITORS.items()}


def heads():
    """The Xinerama heads of the display as (left, top, right, bottom)."""
    out = subprocess.run(["xdpyinfo", "-ext", "XINERAMA"], check=True,
                         stdout=subprocess.PIPE).stdout.decode()
    found = []
    for line in out.splitlines():
        if line.strip().startswith("head #"):
            size, at = line.split(":")[1].split("@")
            w, h = (int(v) for v in size.split("x"))
            x, y = (int(v) for v in at.split(","))
            found.append((x, y, x + w, y + h))
    return found


def shown_hints():
    return [w for w in harness.toplevel_windows() if w.mapped and w.name.startswith("_")]


class Monitors(RecorteTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if sorted(heads()) != sorted(MONITORS.values()):
            raise RuntimeError("run with RECORTE_MONITORS=4 (heads: %s)" % heads())

    def move_selector(self, selector, to):
        """Drags the selector by its background, through the primary's middle, until its middle is
        at the middle of monitor `to`; returns its window there."""
        grab = (selector.x + 8, selector.y + 26)
        x, y = MIDDLE[to]
        left, top = x - TILE.width // 2, y - TILE.height // 2
        target = (left + 8, top + 26)
        harness.drag([grab, MIDDLE["primary"], target], step=20, pause=0.005)
        where = lambda: harness.windows_of_size(*TILE)
        moved = harness.wait_until(lambda: [w for w in where() if (w.x, w.y) == (left, top)], 3)
        self.assertTrue(moved, "the selector did not reach the %s monitor: %s" % (to, where()))
        return moved[0]

    def test_a_hint_shows_under_the_cursor_on_each_monitor(self):
        s = self.start()
        for name in ("right", "left", "above"):
            with self.subTest(monitor=name):
                s = self.move_selector(s, name)
                harness.move(s.x + TILE.width // 2, s.y - 40)  # off the selector: any hint goes
                self.assertTrue(harness.wait_until(lambda: not shown_hints(), 3))
                time.sleep(0.5)
                # Back on the background with two moves, as a hand makes them.
                cx, cy = s.x + 8, s.y + 26
                harness.move(cx - 1, cy)
                harness.move(cx, cy)
                hints = harness.wait_until(shown_hints, 3, interval=0.02)
                self.assertEqual([h.name for h in hints], ["_Busque y Sitúe la Imagen !"])
                h = hints[0]
                self.assertEqual((h.x, h.y), (cx, cy + 20), "just below the cursor")
                left, top, right, bottom = MONITORS[name]
                self.assertTrue(left <= h.x and h.x + h.width <= right and top <= h.y
                                and h.y + h.height <= bottom, "inside the %s monitor: %s" % (name, h))

    def test_regions_on_monitors_left_of_and_above_the_primary(self):
        s = self.start()
        for name in ("left", "above"):
            with self.subTest(monitor=name):
                s = self.move_selector(s, name)
                ax, ay = s.x + TILE.width, s.y + TILE.height  # the de_ab handle's anchor, on the X display
                gx, gy = s.x + GRAB[0], s.y + GRAB[1]
                started = len(harness.recorder_lines())
                os.path.exists(self.snapshot_path()) and os.remove(self.snapshot_path())
                harness.move(gx, gy)
                harness.press(1)
                for i in range(1, 5):
                    harness.move(gx + (ax + 100 - gx) * i // 4, gy + (ay + 60 - gy) * i // 4)
                    time.sleep(0.02)
                # The frame outlines the region before the release: (ax - 1, ay - 2), 102 x 62.
                frame = harness.wait_until(lambda: [(w.x, w.y) for w in harness.windows_of_size(102, 62)], 3)
                self.assertEqual(frame, [(ax - 1, ay - 2)], harness.toplevel_windows())
                harness.release(1)
                self.assert_pattern(self.wait_snapshot(100, 60), ax, ay, 100, 60)
                self.assertTrue(harness.wait_until(lambda: len(harness.recorder_lines()) > started, 10))
                harness.move(*MIDDLE[name])
                time.sleep(0.1)

    def test_the_readout_and_the_magnifier_stay_inside_the_cursors_monitor(self):
        s = self.start()
        for name in ("left", "above", "right"):
            s = self.move_selector(s, name)
            left, top, right, bottom = MONITORS[name]
            harness.move(s.x + GRAB[0], s.y + GRAB[1])
            harness.press(1)
            try:
                for corner in [(right - 2, bottom - 2), (left + 1, top + 1), (right - 2, top + 1),
                               (left + 1, bottom - 2)]:
                    with self.subTest(monitor=name, cursor=corner):
                        mx, my = MIDDLE[name]
                        for i in range(1, 5):  # from the middle, inside the monitor
                            harness.move(mx + (corner[0] - mx) * i // 4, my + (corner[1] - my) * i // 4)
                            time.sleep(0.02)
                        time.sleep(0.3)
                        aids = magnifiers() + readouts()
                        self.assertEqual(len(aids), 2, harness.toplevel_windows())
                        for w in aids:
                            self.assertTrue(left <= w.x and w.x + w.width <= right and top <= w.y
                                            and w.y + w.height <= bottom, "inside the %s monitor: %s" % (name, w))
            finally:
                harness.key("Escape")  # abandoned: the release captures nothing
                harness.release(1)
            harness.move(*MIDDLE[name])
            time.sleep(0.1)

    def test_drags_and_keys_keep_the_tile_on_the_monitors(self):
        s = self.move_selector(self.start(), "left")
        tile = lambda: [(w.x, w.y) for w in harness.windows_of_size(*TILE, mapped=None) if w.mapped]
        def wait_tile(where):
            self.assertTrue(harness.wait_until(lambda: tile() == [where], 5), "tile at %s, not %s" % (tile(), where))
        # Past the left monitor's left edge and up against its top, above which no monitor is.
        left, top = MONITORS["left"][:2]
        harness.drag([(s.x + 8, s.y + 26), (left, top + 100), (left, top)], step=20, pause=0.005, rest=0.1)
        wait_tile((left, top))
        harness.click(left + 8, top + 26)  # the background takes the keyboard
        subprocess.run(["xdotool", "key", "--delay", "12"] + ["shift+Up"] * 5, check=True)
        # Across the seam into the primary, then up into the monitor above it, as far as it goes.
        subprocess.run(["xdotool", "key", "--delay", "12"] + ["shift+Right"] * 70, check=True)
        wait_tile((left + 700, top))
        subprocess.run(["xdotool", "key", "--delay", "12"] + ["shift+Up"] * 60, check=True)
        wait_tile((left + 700, MONITORS["above"][1]))

    def test_a_message_box_shows_on_the_selectors_monitor(self):
        # Neither Paint's stand-in nor the shell's opening: the whole-screen command's picture is
        # written, then a box says nothing could open it.
        hidden = [harness.system32_path(name) for name in ("mspaint.exe", "recorder.exe")]
        for path in hidden:
            shutil.move(path, path + ".aside")
        try:
            s = self.move_selector(self.start(), "left")
            harness.click(s.x + 20, s.y + 20)
            self.wait_snapshot(640, 480)
            boxes = harness.wait_until(lambda: [w for w in harness.toplevel_windows()
                                                if w.mapped and w.width > 100 and w.height > 40], 10)
            self.assertEqual(len(boxes), 1, "one message box: %s" % boxes)
            box = boxes[0]
            left, top, right, bottom = MONITORS["left"]
            self.assertTrue(left <= box.x and box.x + box.width <= right and top <= box.y
                            and box.y + box.height <= bottom, "on the selector's monitor: %s" % (box,))
            self.assertFalse(box.x < s.x + TILE.width and s.x < box.x + box.width and box.y < s.y + TILE.height
                             and s.y < box.y + box.height, "the box %s covers the selector %s" % (box, s))
        finally:
            for path in hidden:
                shutil.move(path + ".aside", path)


if __name__ == "__main__":
    unittest.main()
