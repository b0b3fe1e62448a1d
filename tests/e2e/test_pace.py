"""The region command at a person's pace: steps 0.4 s apart and a rest before the release, so
that hints have time to come up. The pictures are the screen and nothing of the program's own, no
hint shows while a corner drag is held, and a press on any handle starts its drag whatever hint
is up over it."""

import os
import time
import unittest

import harness
from recorte_session import CLOSE, GRAB, SELECTOR, TILE, RecorteTestCase

STEP = 0.4  # between a hand's moves
REST = 0.3  # before it lets go
# Where a hint shows (offsets into the selector): the background, the handles, the icon and the
# close button.
HINT_PLACES = [(8, 26), (5, 5), (47, 5), (5, 47), GRAB, (20, 20), CLOSE]


def within_tile(handle):
    """A handle's rectangle (left, top, right, bottom) in the selector, as much of it as is on the tile."""
    box = SELECTOR.control(handle)
    return box.left, box.top, min(box.left + box.width, TILE.width), min(box.top + box.height, TILE.height)


# Each handle's rectangle in the selector and the direction a drag from it goes.
HANDLES = {name: (within_tile(name), direction)
           for name, direction in [("iz_ar", (-1, -1)), ("de_ar", (1, -1)), ("iz_ab", (-1, 1)), ("de_ab", (1, 1))]}


def shown_hints():
    return [w for w in harness.toplevel_windows() if w.mapped and w.name.startswith("_")]


def anchor_of(selector, handle):
    (left, top, _, _), (dx, dy) = HANDLES[handle]
    return selector.x + (TILE.width if dx > 0 else 0), selector.y + (TILE.height if dy > 0 else 0)


class PersonsPace(RecorteTestCase):
    def selector(self):
        found = harness.wait_until(lambda: harness.windows_of_size(*TILE), 5)
        self.assertTrue(found, "the selector is on screen")
        return found[0]

    def corner_drag(self, press_at, points, anchor, frame_seen=False, step=STEP):
        """Rests at press_at, presses, moves through points `step` apart, rests and releases;
        checks that no hint showed while the button was held (and, with frame_seen, that the
        frame came up), then that the picture is the desktop's rectangle."""
        if os.path.exists(self.snapshot_path()):
            os.remove(self.snapshot_path())
        harness.move(*press_at)
        time.sleep(STEP)
        harness.press(1)
        hints, frames = [], []
        for point in points:
            time.sleep(step)
            harness.move(*point)
            hints += shown_hints()
        time.sleep(REST)
        (ax, ay), (x, y) = anchor, points[-1]
        size = (abs(x - ax) + 2, abs(y - ay) + 2)
        frames = harness.wait_until(lambda: harness.windows_of_size(*size), 3) if frame_seen else []
        hints += shown_hints()
        harness.release(1)
        self.assertEqual(sorted(set(h.name for h in hints)), [], "no hint while a corner drag is held")
        left, top, width, height = min(ax, x), min(ay, y), abs(x - ax), abs(y - ay)
        bitmap = self.wait_snapshot(width, height)
        self.assert_pattern(bitmap, left, top, width, height)
        if frame_seen:
            self.assertTrue(frames, "the drag captured, but its frame was not seen at %dx%d" % size)

    def test_region_after_start(self):
        s = self.start()
        ax, ay = s.x, s.y
        self.corner_drag((s.x + 5, s.y + 5), [(ax - 30 * i, ay - 22 * i) for i in range(1, 5)], (ax, ay))

    def test_region_after_a_whole_screen_capture(self):
        s = self.start()
        harness.move(s.x + 20, s.y + 20)
        time.sleep(0.7)  # the icon's hint is up
        harness.click(s.x + 20, s.y + 20)
        whole = self.wait_snapshot(1024, 768)
        # Nothing of the program's own, the icon's hint included, is in the whole screen.
        self.assert_pattern(whole, 0, 0, 1024, 768)
        s = self.selector()
        time.sleep(STEP)
        ax, ay = s.x, s.y
        self.corner_drag((s.x + 5, s.y + 5), [(ax - 30 * i, ay - 22 * i) for i in range(1, 5)], (ax, ay))

    def test_region_after_a_drag_of_the_selector(self):
        s = self.start()
        harness.move(s.x + 8, s.y + 26)
        time.sleep(STEP)
        harness.press(1)
        for i in range(1, 5):
            time.sleep(STEP)
            harness.move(s.x + 8 + 25 * i, s.y + 26 + 15 * i)
        time.sleep(REST)
        harness.release(1)
        moved = harness.wait_until(lambda: [w for w in harness.windows_of_size(*TILE)
                                            if (w.x, w.y) == (s.x + 100, s.y + 60)], 3)
        self.assertTrue(moved, "the selector followed the background drag")
        s = moved[0]
        # Straight on to a corner drag, as a hand goes from placing the selector to framing.
        ax, ay = s.x, s.y
        self.corner_drag((s.x + 5, s.y + 5), [(ax - 30 * i, ay - 22 * i) for i in range(1, 5)], (ax, ay))

    def test_a_press_on_every_handle_with_every_hint_showing_starts_its_drag(self):
        s = self.start()
        for place in HINT_PLACES:
            for handle, ((left, top, right, bottom), (dx, dy)) in sorted(HANDLES.items()):
                with self.subTest(hint_at=place, handle=handle):
                    harness.move(s.x + 26, s.y - 60)  # off the selector: its hint goes
                    self.assertTrue(harness.wait_until(lambda: not shown_hints(), 3))
                    harness.move(s.x + place[0], s.y + place[1])
                    hints = harness.wait_until(shown_hints, 3, interval=0.02)
                    self.assertTrue(hints, "a hint came up")
                    hint = hints[0]
                    # Where the hint covers the handle, the press goes there; else mid-handle.
                    l, t = max(s.x + left, hint.x), max(s.y + top, hint.y)
                    r, b = min(s.x + right, hint.x + hint.width), min(s.y + bottom, hint.y + hint.height)
                    press_at = ((l + r) // 2, (t + b) // 2) if l < r and t < b else \
                        (s.x + (left + right) // 2, s.y + (top + bottom) // 2)
                    ax, ay = anchor_of(s, handle)
                    # The press comes at a hand's pace, with the hint up; the drag after it only
                    # has to start, so it goes quicker.
                    self.corner_drag(press_at, [(ax + 30 * dx, ay + 20 * dy), (ax + 60 * dx, ay + 40 * dy)],
                                     (ax, ay), frame_seen=True, step=0.05)


if __name__ == "__main__":
    unittest.main()
