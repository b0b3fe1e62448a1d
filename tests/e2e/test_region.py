"""Region selection with the real mouse: moving the selector by its background, dragging from a
corner handle with the frame window seen from outside, and the picture written on release."""

import os
import time
import unittest

import harness
from recorte_session import DESIGN, EXE, GRAB, TILE, RecorteTestCase, centred


def frame_windows(exclude):
    """Mapped top-level windows that are neither the selector nor tiny helper windows."""
    return [w for w in harness.toplevel_windows()
            if w.mapped and w.width > 1 and w.height > 1 and w.id not in exclude]


class Region(RecorteTestCase):
    def test_background_drag_moves_the_selector(self):
        s = self.start()
        harness.drag([(s.x + 8, s.y + 26), (s.x + 108, s.y + 76)], step=5)
        # The last moves may still be on their way to the program: wait for them to arrive.
        where = lambda: [(w.x, w.y) for w in harness.windows_of_size(*TILE)]
        harness.wait_until(lambda: where() == [(s.x + 100, s.y + 50)], 3)
        # (Once in a stress run the tile stayed put; the windows then on the screen say what took
        # the press.)
        self.assertEqual(where(), [(s.x + 100, s.y + 50)],
                         "windows then: %s" % [w for w in harness.toplevel_windows() if w.mapped])

    def drag_handle(self, press_at, to, anchor):
        """Presses at press_at, moves to `to` and checks the frame window from outside while the
        button is still held, then releases; returns how many editor starts came before the release."""
        ax, ay = anchor
        x, y = to
        harness.move(*press_at)
        harness.press(1)
        px, py = press_at
        # A few coarse steps, as a quick hand makes them, then a rest: the frame must show the
        # rectangle of the last sample, not of the move before it.
        steps = 4
        for i in range(1, steps + 1):
            harness.move(px + (x - px) * i // steps, py + (y - py) * i // steps)
            time.sleep(0.02)
        time.sleep(0.2)
        if ay < y:
            top, height = ay - 2, y - ay + 2
        else:
            top, height = y - 1, ay - y + 2
        if ax < x:
            left, width = ax - 1, x - ax + 2
        else:
            left, width = x - 2, ax - x + 2
        frame = harness.wait_until(lambda: [w for w in harness.toplevel_windows()
                                            if w.mapped and (w.width, w.height) == (width, height)], 3)
        self.assertEqual([(w.x, w.y) for w in frame], [(left, top)], "frame window geometry")
        shot = harness.screenshot()
        # The ring is drawn; inside it the desktop shows through.
        self.assertNotEqual(shot.pixel(left + width // 2, top), harness.pattern_pixel(left + width // 2, top))
        self.assertNotEqual(shot.pixel(left, top + height // 2), harness.pattern_pixel(left, top + height // 2))
        inner = shot.mismatches(harness.pattern_pixel, left + 2, top + 2, width - 4, height - 4)
        self.assertEqual(inner, [], "the inside of the frame is see-through")
        started = len(harness.recorder_lines())
        harness.release(1)
        self.assertTrue(harness.wait_until(lambda: not [w for w in harness.toplevel_windows()
                                                        if w.mapped and (w.width, w.height) == (width, height)], 3),
                        "the frame window is hidden on release")
        return started

    def test_drag_from_the_bottom_right_handle(self):
        s = self.start()
        ax, ay = s.x + TILE.width, s.y + TILE.height
        started = self.drag_handle((s.x + GRAB[0], s.y + GRAB[1]), (ax + 150, ay + 100), (ax, ay))
        bitmap = self.wait_snapshot(150, 100)
        self.assert_pattern(bitmap, ax, ay, 150, 100)
        self.assertTrue(harness.wait_until(lambda: len(harness.recorder_lines()) > started, 10))

    def test_drag_from_the_top_left_handle_up_and_left(self):
        s = self.start()
        ax, ay = s.x, s.y
        x, y = ax - 120, ay - 90
        self.drag_handle((s.x + 5, s.y + 5), (x, y), (ax, ay))
        bitmap = self.wait_snapshot(120, 90)
        self.assert_pattern(bitmap, x, y, 120, 90)

    def test_a_release_right_after_a_move_leaves_no_ring_in_the_picture(self):
        # The picture's edges are the inner line of the frame's ring: a frame not yet gone from
        # the screen when the copy is made shows there. A quick hand moves and lets go at once,
        # while the frame's last placement is still on its way.
        s = self.start()
        for handle, (dx, dy) in [("de_ab", (1, 1)), ("iz_ar", (-1, -1)), ("de_ar", (1, -1)), ("iz_ab", (-1, 1))]:
            for n in range(3):
                with self.subTest(handle=handle, drag=n):
                    if os.path.exists(self.snapshot_path()):
                        os.remove(self.snapshot_path())
                    ax, ay = s.x + (TILE.width if dx > 0 else 0), s.y + (TILE.height if dy > 0 else 0)
                    harness.move(ax - 6 * dx, ay - 6 * dy)
                    harness.press(1)
                    for i in range(1, 4):
                        harness.move(ax + dx * (30 * i + n), ay + dy * (20 * i + n))
                        time.sleep(0.03)
                    x, y = ax + dx * (95 + n), ay + dy * (70 + n)
                    harness.move_and_release(x, y)
                    width, height = abs(x - ax), abs(y - ay)
                    self.assert_pattern(self.wait_snapshot(width, height), min(ax, x), min(ay, y), width, height)

    def test_escape_abandons_a_drag_and_the_next_one_captures(self):
        s = self.start()
        # A picture an earlier capture left stays as it was.
        with open(self.snapshot_path(), "wb") as f:
            f.write(b"earlier")
        before = os.stat(self.snapshot_path())
        started, sounds = len(harness.recorder_lines()), len(harness.sound_files())
        ax, ay = s.x + TILE.width, s.y + TILE.height
        frame = self.drag_and_escape(s)
        harness.move(ax + 130, ay + 90)
        time.sleep(0.1)
        self.assertEqual(frame() + [w for w in harness.toplevel_windows()
                                    if w.mapped and (w.width, w.height) == (132, 92)], [],
                         "moves after Esc place no frame")
        harness.release(1)
        time.sleep(0.5)
        after = os.stat(self.snapshot_path())
        self.assertEqual((after.st_size, after.st_mtime_ns), (before.st_size, before.st_mtime_ns))
        self.assertEqual(len(harness.recorder_lines()), started, "no editor")
        self.assertEqual(len(harness.sound_files()), sounds + 1, "only the press's click")
        # The next drag works as usual.
        self.drag_handle((s.x + GRAB[0], s.y + GRAB[1]), (ax + 60, ay + 40), (ax, ay))
        self.assert_pattern(self.wait_snapshot(60, 40), ax, ay, 60, 40)
        self.assertTrue(harness.wait_until(lambda: len(harness.recorder_lines()) > started, 10))

    def test_after_a_whole_screen_capture_the_selector_still_has_the_keyboard(self):
        # The command hides the selector without handing the activation on, and gives it back
        # the keyboard when it shows it again: an arrow key moves the tile, and Esc abandons the
        # next corner drag.
        s = self.start()
        started = len(harness.recorder_lines())
        harness.click(s.x + 20, s.y + 20)  # the screen icon
        self.wait_snapshot(1024, 768)
        self.assertTrue(harness.wait_until(lambda: len(harness.recorder_lines()) > started, 10), "Paint started")
        self.assertTrue(harness.wait_until(lambda: harness.windows_of_size(*TILE), 5), "the selector is back")
        harness.move(s.x + 30, s.y + 40)
        harness.key("Right")
        where = lambda: [(w.x, w.y) for w in harness.windows_of_size(*TILE)]
        self.assertTrue(harness.wait_until(lambda: where() == [(s.x + 1, s.y)], 3),
                        "an arrow key moves the tile: %s" % where())
        self.drag_and_escape(s._replace(x=s.x + 1))
        harness.release(1)

    def drag_and_escape(self, s):
        """Presses the bottom-right handle of the selector s, drags 100 x 80 beyond its corner in
        four steps, then Esc, the button still held; returns how to find the frame of that drag."""
        ax, ay = s.x + TILE.width, s.y + TILE.height
        harness.move(s.x + GRAB[0], s.y + GRAB[1])
        harness.press(1)
        for i in range(1, 5):
            harness.move(ax + 25 * i, ay + 20 * i)
            time.sleep(0.02)
        frame = lambda: [w for w in harness.toplevel_windows() if w.mapped and (w.width, w.height) == (102, 82)]
        self.assertTrue(harness.wait_until(frame, 3), "the frame is up during the drag")
        harness.key("Escape")
        self.assertTrue(harness.wait_until(lambda: not frame(), 3), "Esc hides the frame")
        return frame

    def test_a_corner_press_the_moment_the_selector_shows_gets_the_frame(self):
        # The read-out and the magnifier are built once the program's loop runs, after the
        # selector is on screen: a hand already resting where the bottom-right handle comes up
        # presses at first sight, and the drag works.
        shot = harness.screenshot()
        left, top = centred(DESIGN, shot.width, shot.height)  # where the selector starts
        harness.move(left + GRAB[0], top + GRAB[1])
        self.program = harness.start_program(EXE, self.cwd)
        self.assertTrue(harness.wait_until(lambda: harness.windows_of_size(*TILE), 15, interval=0.005),
                        "the selector did not appear")
        harness.press(1)
        ax, ay = left + TILE.width, top + TILE.height
        for i in range(1, 5):
            harness.move(ax + 20 * i, ay + 15 * i)
            time.sleep(0.02)
        frame = harness.wait_until(lambda: [w for w in harness.toplevel_windows()
                                            if w.mapped and (w.width, w.height) == (82, 62)], 3)
        self.assertEqual([(w.x, w.y) for w in frame or []], [(ax - 1, ay - 2)], "frame window geometry")
        harness.release(1)
        bitmap = self.wait_snapshot(80, 60)
        self.assertEqual((bitmap.width, bitmap.height), (80, 60))

    def test_right_button_click_on_a_handle_captures_too(self):
        s = self.start()
        started = len(harness.recorder_lines())
        # The bottom-right handle's anchor is the tile's corner: a click 7 pixels in from it on
        # each axis is a 7 x 7 picture of the handle.
        harness.move(s.x + TILE.width - 7, s.y + TILE.height - 7)
        time.sleep(0.1)
        harness.press(3)
        harness.release(3)
        bitmap = self.wait_snapshot(7, 7)
        self.assertEqual((bitmap.width, bitmap.height), (7, 7))
        self.assertTrue(harness.wait_until(lambda: len(harness.recorder_lines()) > started, 10))


if __name__ == "__main__":
    unittest.main()
