"""The selector among other windows, seen from outside, on a bare display and under a window
manager alike: a bare notched tile where it was placed, above other windows, above the frame
window of a region while that is dragged across it, and dragged on from where the window manager
moved it."""

import subprocess
import time
import unittest

import harness
from recorte_session import DESIGN, GRAB, TILE, RecorteTestCase, centred

# Points of the tile (offsets into it): in each notch the desktop shows, at the corners the tile.
NOTCHES = [(26, 1), (26, 51), (1, 26), (51, 26), (14, 0), (39, 3)]
CORNERS = [(1, 1), (51, 1), (1, 51), (51, 51)]


def window_manager_running():
    """True when a window manager has claimed the display (its check window is on the root)."""
    result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    return b"window id" in result.stdout


class Desktop(RecorteTestCase):
    def tile_pixels(self, shot, s):
        """The tile's own pixels (not the notches'), as {(dx, dy): rgb}."""
        return {(dx, dy): shot.pixel(s.x + dx, s.y + dy) for dy in range(TILE.height) for dx in range(TILE.width)
                if shot.pixel(s.x + dx, s.y + dy) != harness.pattern_pixel(s.x + dx, s.y + dy)}

    def test_selector_is_a_bare_notched_tile(self):
        s = self.start()
        shot = harness.screenshot()
        # Nothing is added around it (a window manager's frame is no bigger), and it is where the
        # program placed it: centred by its design size.
        self.assertEqual((s.width, s.height, s.x, s.y), TILE + centred(DESIGN, shot.width, shot.height))
        for dx, dy in NOTCHES:
            self.assertEqual(shot.pixel(s.x + dx, s.y + dy), harness.pattern_pixel(s.x + dx, s.y + dy),
                             "the desktop shows in the notch at %d,%d" % (dx, dy))
        for dx, dy in CORNERS:
            self.assertNotEqual(shot.pixel(s.x + dx, s.y + dy), harness.pattern_pixel(s.x + dx, s.y + dy),
                                "the tile at %d,%d" % (dx, dy))

    def test_selector_stays_above_a_window_opened_over_it(self):
        if not window_manager_running():
            self.skipTest("without a window manager nothing keeps other programs' windows below")
        s = self.start()
        before = self.tile_pixels(harness.screenshot(), s)
        cover = subprocess.Popen(["xlogo", "-geometry", "200x150+%d+%d" % (s.x - 60, s.y - 40)],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            # The other window is there, around the tile (the desktop beside it is hidden) ...
            self.assertTrue(harness.wait_until(
                lambda: harness.screenshot().pixel(s.x - 30, s.y + 26) != harness.pattern_pixel(s.x - 30, s.y + 26),
                5), "the covering window did not appear")
            time.sleep(0.3)
            # ... and the tile shows whole (through its notches, the other window).
            shot = harness.screenshot()
            hidden = [p for p, rgb in before.items() if shot.pixel(s.x + p[0], s.y + p[1]) != rgb]
            self.assertEqual(hidden, [], "the other window covers the selector")
        finally:
            cover.kill()
            cover.wait()

    def test_selector_moved_by_the_window_manager_is_dragged_on_from_there(self):
        if not window_manager_running():
            self.skipTest("without a window manager nothing moves the selector but the program")
        s = self.start()
        where = lambda: [(w.x, w.y) for w in harness.windows_of_size(*TILE)]
        # The window manager moves the tile, as on a request of another program ...
        nx, ny = s.x - 200, s.y - 150
        clients = [w for w in harness.windows_named("Recorte") if (w.width, w.height) == TILE]
        self.assertEqual(len(clients), 1, "the selector's own window")
        subprocess.run(["xdotool", "windowmove", str(clients[0].id), str(nx), str(ny)], check=True)
        self.assertTrue(harness.wait_until(lambda: where() == [(nx, ny)], 3),
                        "the window manager did not move the selector: %s" % where())
        time.sleep(0.3)
        # ... and a drag by the background moves it on from its new place, from the first move
        # on (a drag that started from the old place would jump back there first).
        harness.move(nx + 8, ny + 26)
        harness.press(1)
        try:
            harness.move(nx + 13, ny + 29)
            harness.wait_until(lambda: where() == [(nx + 5, ny + 3)], 3)
            self.assertEqual(where(), [(nx + 5, ny + 3)], "the first move of the drag")
        finally:
            harness.release(1)
        # (From a pixel beside the cursor: a move to where it already is never completes.)
        harness.drag([(nx + 12, ny + 29), (nx + 112, ny + 79)], step=5)
        harness.wait_until(lambda: where() == [(nx + 105, ny + 53)], 3)
        self.assertEqual(where(), [(nx + 105, ny + 53)])

    def test_frame_passes_below_the_selector(self):
        s = self.start()
        before = self.tile_pixels(harness.screenshot(), s)
        # From the bottom-right handle to the left of the tile: the frame's top ring runs across it.
        px, py = s.x + GRAB[0], s.y + GRAB[1]
        tx, ty = s.x - 60, s.y + 20
        harness.move(px, py)
        harness.press(1)
        try:
            for i in range(1, 13):
                harness.move(px + (tx - px) * i // 12, py + (ty - py) * i // 12)
                time.sleep(0.02)
            time.sleep(0.15)
            harness.move(tx, ty + 1)  # the frame follows one move behind
            time.sleep(0.3)
            shot = harness.screenshot()
        finally:
            harness.release(1)
        # The ring's rows, found left of the tile where only the frame and the desktop are.
        rows = [y for y in range(s.y + 5, s.y + 40)
                if shot.pixel(s.x - 30, y) != harness.pattern_pixel(s.x - 30, y)]
        self.assertEqual(len(rows), 2, "the frame's top ring, two pixels high: %s" % rows)
        covered = [(dx, y - s.y) for y in rows for dx in range(TILE.width)
                   if (dx, y - s.y) in before and shot.pixel(s.x + dx, y) != before[(dx, y - s.y)]]
        self.assertEqual(covered, [], "the frame's ring is drawn over the selector")


if __name__ == "__main__":
    unittest.main()
