"""Pixel-precise selection with the real mouse and keyboard: the size read-out beside a corner drag
says the size of the picture the release writes, the magnifier shows the desktop's pixels around
the cursor enlarged, the arrow keys move the drag's far corner (or, with no drag, the selector) by
one pixel or ten, and no picture ever holds the read-out or the magnifier. Neither keys nor drags
take the tile or a far corner off the screen, and keys that come faster than the program handles
them still leave a release that ends the drag with the right picture."""

import os
import re
import subprocess
import time
import unittest

import harness
from recorte_session import GRAB, LENS, READOUT, TILE, ZOOM, RecorteTestCase, magnifiers, readouts

# The squares across the magnifier: ZOOM pixels each, inside a 1-pixel border.
SPAN = (LENS.width - 2) // ZOOM


def screen_size():
    out = subprocess.run(["xdpyinfo"], check=True, stdout=subprocess.PIPE).stdout.decode()
    w, h = next(line.split()[1] for line in out.splitlines() if "dimensions:" in line).split("x")
    return int(w), int(h)


def keys(name, count, delay_ms):
    """Presses and releases a key `count` times, `delay_ms` apart, in one burst of input."""
    subprocess.run(["xdotool", "key", "--delay", str(delay_ms)] + [name] * count, check=True)


def tiles():
    return harness.windows_of_size(*TILE, mapped=None)


def frame_ring(anchor, cursor):
    """The screen pixels the frame's ring covers for a drag down and right of the anchor."""
    (ax, ay), (x, y) = anchor, cursor
    left, top, width, height = ax - 1, ay - 2, x - ax + 2, y - ay + 2
    inside = lambda px, py: left <= px < left + width and top <= py < top + height
    inner = lambda px, py: left + 2 <= px < left + width - 2 and top + 2 <= py < top + height - 2
    return lambda px, py: inside(px, py) and not inner(px, py)


class Precision(RecorteTestCase):
    def press_corner(self, s):
        """Presses on the bottom-right handle; returns its anchor."""
        harness.move(s.x + GRAB[0], s.y + GRAB[1])
        harness.press(1)
        return s.x + TILE.width, s.y + TILE.height

    def walk(self, frm, to, steps=4):
        (fx, fy), (tx, ty) = frm, to
        for i in range(1, steps + 1):
            harness.move(fx + (tx - fx) * i // steps, fy + (ty - fy) * i // steps)
            time.sleep(0.02)

    def wait_readout(self, width, height):
        """The one read-out's text (its window's title) says the size as "W x H". The wait is for
        it to catch up with the cursor, to show the numbers width and height whatever the form of
        its text; a text of another form then fails at once, not at the end of the wait."""
        self.assertNotEqual((width + 2, height + 2), READOUT, "the frame of that drag is the read-out's size")
        numbers = lambda w: [int(n) for n in re.findall(r"\d+", w.name)]
        harness.wait_until(lambda: [numbers(w) for w in readouts()] == [[width, height]], 3)
        shown = readouts()
        self.assertEqual(len(shown), 1, "one read-out (a mapped %d x %d window): %s" % (READOUT + (shown,)))
        self.assertEqual(shown[0].name, "%d x %d" % (width, height), "the read-out's text")

    def release_and_check(self, anchor, width, height, release=lambda: harness.release(1)):
        """Releases; the picture is the desktop's rectangle from the anchor (nothing for an empty
        one), and the read-out and the magnifier are gone."""
        path = self.snapshot_path()
        if os.path.exists(path):
            os.remove(path)
        release()
        gone = harness.wait_until(lambda: not readouts() and not magnifiers(), 3)
        self.assertTrue(gone, "the read-out and the magnifier go with the release: %s" % (readouts() + magnifiers()))
        if width == 0 or height == 0:
            time.sleep(0.5)
            self.assertFalse(os.path.exists(path), "a release on the anchor's row or column writes nothing")
            return
        self.assert_pattern(self.wait_snapshot(width, height), anchor[0], anchor[1], width, height)

    def test_the_readout_says_the_size_the_release_captures(self):
        s = self.start()
        for dx, dy in [(150, 100), (1, 1), (0, 0), (0, 40), (37, 1)]:
            with self.subTest(size=(dx, dy)):
                anchor = self.press_corner(s)
                self.walk((s.x + GRAB[0], s.y + GRAB[1]), (anchor[0] + dx + 30, anchor[1] + dy + 30))
                self.walk((anchor[0] + dx + 30, anchor[1] + dy + 30), (anchor[0] + dx, anchor[1] + dy), 2)
                time.sleep(0.2)
                self.wait_readout(dx, dy)
                self.assertEqual(len(magnifiers()), 1, "the magnifier is shown")
                self.release_and_check(anchor, dx, dy)

    def test_the_magnifier_shows_the_desktops_pixels_around_the_cursor(self):
        s = self.start()
        anchor = self.press_corner(s)
        cursor = (anchor[0] + 120, anchor[1] + 90)
        self.walk((s.x + GRAB[0], s.y + GRAB[1]), cursor)
        self.assertEqual(len(harness.wait_until(magnifiers, 3)), 1)
        ring = frame_ring(anchor, cursor)

        def wrong_squares():
            """The first squares of the magnifier where it is now that are not the desktop's
            pixel under them, and how many screen pixels were compared."""
            m = magnifiers()[0]
            shot = harness.screenshot()
            wrong, compared = [], 0
            for j in range(SPAN):
                for i in range(SPAN):
                    sx, sy = cursor[0] - SPAN // 2 + i, cursor[1] - SPAN // 2 + j
                    if ring(sx, sy):
                        continue  # the frame's own ring is on the screen there
                    want = harness.pattern_pixel(sx, sy)
                    for oy in range(1, ZOOM - 1):
                        for ox in range(1, ZOOM - 1):
                            compared += 1
                            got = shot.pixel(m.x + 1 + i * ZOOM + ox, m.y + 1 + j * ZOOM + oy)
                            if got != want and len(wrong) < 5:
                                wrong.append((i, j, got, want))
            return wrong, compared

        # The magnifier copies the screen again on the ticks while the mouse rests, so once the
        # display server has moved the frame to the last sample it shows the desktop around it.
        last = []

        def desktop_shown():
            last[:] = [wrong_squares()]
            return not last[0][0]

        harness.wait_until(desktop_shown, 5)
        wrong, compared = last[0]
        self.assertGreater(compared, 200 * (ZOOM - 2) ** 2)
        self.assertEqual(wrong, [], "the magnifier's squares are the desktop's pixels")
        # Neither aid covers the pixels the magnifier shows, nor the picture the release writes.
        for w in readouts() + magnifiers():
            self.assertFalse(w.x < cursor[0] + 9 and cursor[0] - 8 < w.x + w.width and
                             w.y < cursor[1] + 9 and cursor[1] - 8 < w.y + w.height, "aid over the cursor")
        self.release_and_check(anchor, 120, 90)

    def test_arrow_keys_move_the_far_corner_by_one_pixel_or_ten(self):
        s = self.start()
        anchor = self.press_corner(s)
        self.walk((s.x + GRAB[0], s.y + GRAB[1]), (anchor[0] + 100, anchor[1] + 60))
        time.sleep(0.2)
        self.wait_readout(100, 60)
        for key, size in [("Right", (101, 60)), ("shift+Right", (111, 60)), ("Down", (111, 61)),
                          ("shift+Up", (111, 51)), ("Left", (110, 51)), ("Up", (110, 50))]:
            with self.subTest(key=key):
                harness.key(key)
                self.wait_readout(*size)
                self.assertEqual(harness.pointer(), (anchor[0] + size[0], anchor[1] + size[1]))
        time.sleep(0.1)
        self.release_and_check(anchor, 110, 50)

    def test_arrow_keys_move_the_selector_when_no_drag_is_held(self):
        s = self.start()
        harness.click(s.x + 8, s.y + 26)  # the background takes the keyboard
        x, y = s.x, s.y
        for key, (dx, dy) in [("Right", (1, 0)), ("shift+Down", (0, 10)), ("Left", (-1, 0)),
                              ("shift+Right", (10, 0)), ("Up", (0, -1))]:
            with self.subTest(key=key):
                x, y = x + dx, y + dy
                harness.key(key)
                moved = harness.wait_until(lambda: [(w.x, w.y) for w in harness.windows_of_size(*TILE)] == [(x, y)], 3)
                self.assertTrue(moved, "selector at %s" % [(w.x, w.y) for w in harness.windows_of_size(*TILE)])
        # The next drag's anchor moved with the tile.
        anchor = self.press_corner(s._replace(x=x, y=y))
        self.walk((x + GRAB[0], y + GRAB[1]), (anchor[0] + 40, anchor[1] + 30))
        time.sleep(0.2)
        self.release_and_check(anchor, 40, 30)

    def wait_tile(self, where):
        """The tile once it is mapped at `where`, or a failure naming where it is."""
        at = harness.wait_until(lambda: [(t.x, t.y) for t in tiles() if t.mapped] == [where], 5)
        self.assertTrue(at, "the tile should be mapped at %s: %s" % (where, tiles()))

    def test_keys_and_drags_keep_the_tile_wholly_on_the_screen(self):
        width, height = screen_size()
        s = self.start()
        harness.click(s.x + 8, s.y + 26)  # the background takes the keyboard
        keys("shift+Down", 150, 12)
        self.wait_tile((s.x, height - TILE.height))
        # Still reachable: the keys bring it back.
        harness.key("shift+Up")
        self.wait_tile((s.x, height - TILE.height - 10))
        # Dragged by its background past every edge, it stops flush against it.
        x, y = s.x, height - TILE.height - 10
        for name, to, where in [("left", lambda: (0, 300), lambda: (0, 300 - 26)),
                                ("top", lambda: (200, 0), lambda: (200 - 8, 0)),
                                ("right", lambda: (width - 1, 300), lambda: (width - TILE.width, 300 - 26)),
                                ("bottom", lambda: (300, height - 1), lambda: (300 - 8, height - TILE.height))]:
            with self.subTest(edge=name):
                harness.drag([(x + 8, y + 26), to()], step=40, pause=0.01, rest=0.1)
                self.wait_tile(where())
                x, y = where()
        # At the bottom edge, further keys do not push it off.
        harness.click(x + 8, y + 26)
        keys("shift+Down", 5, 12)
        keys("shift+Right", 100, 12)
        self.wait_tile((width - TILE.width, height - TILE.height))

    def test_keys_at_a_screen_edge_keep_the_far_corner_on_the_screen(self):
        width, height = screen_size()
        s = self.start()
        for name, handle, anchor, toward, key, corner in [
                ("left", (6, 6), (s.x, s.y), (3, s.y - 40), "shift+Left", (0, s.y - 40)),
                ("top", (6, 6), (s.x, s.y), (s.x - 60, 2), "shift+Up", (s.x - 60, 0)),
                ("right", GRAB, (s.x + TILE.width, s.y + TILE.height), (width - 4, s.y + 90), "shift+Right",
                 (width - 2, s.y + 90)),
                ("bottom", GRAB, (s.x + TILE.width, s.y + TILE.height), (s.x + 70, height - 3), "shift+Down",
                 (s.x + 70, height - 1))]:
            with self.subTest(edge=name):
                harness.move(s.x + handle[0], s.y + handle[1])
                harness.press(1)
                self.walk((s.x + handle[0], s.y + handle[1]), toward)
                keys(key, 3, 30)
                left, top = min(anchor[0], corner[0]), min(anchor[1], corner[1])
                w, h = abs(corner[0] - anchor[0]), abs(corner[1] - anchor[1])
                try:
                    self.wait_readout(w, h)
                except AssertionError:
                    # Abandoned, so that the next edge's drag starts from its own handle.
                    harness.key("Escape")
                    harness.release(1)
                    raise
                # One more key, and the release right behind it, before the sampler's next tick.
                late = ["xdotool", "key", "--delay", "0", key, "mouseup", "1"]
                self.release_and_check((left, top), w, h, lambda: subprocess.run(late, check=True))
                harness.move(s.x + 26, s.y - 30)

    def test_a_release_after_keys_faster_than_they_are_handled_ends_the_drag(self):
        s = self.start()
        anchor = self.press_corner(s)
        self.walk((s.x + GRAB[0], s.y + GRAB[1]), (anchor[0] + 100, anchor[1] + 60))
        time.sleep(0.2)
        self.wait_readout(100, 60)
        # A few hundred keys a second, more than one step of the frame and its aids can follow;
        # the release comes straight after them.
        keys("shift+Left", 300, 2)
        self.release_and_check((0, anchor[1]), anchor[0], 60)
        # The pointer is the user's again: it reaches the last column, which the confinement of
        # a drag leaves out.
        width, _ = screen_size()
        harness.move(width - 1, 10)
        self.assertEqual(harness.pointer(), (width - 1, 10))


if __name__ == "__main__":
    unittest.main()
