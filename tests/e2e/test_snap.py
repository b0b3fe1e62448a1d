"""Edges without pixel hunting: with Ctrl held, a corner within a few pixels of a window's edges
goes onto them. On a display that shows a small dialog-like window (a 1-pixel border, a title
band) over the desktop, the tile moved by its background with Ctrl held stops with its corner on
the window's corner, and a drag from that handle with Ctrl held, let go a few pixels off the
window's far corner, captures the window exactly, border included: for each of the four handles,
at a person's pace. The same moves without Ctrl are the design's, pixel for pixel; over a
gradient Ctrl changes nothing."""

import os
import subprocess
import time
import unittest

import harness
from recorte_session import LENS, SELECTOR, TILE, RecorteTestCase, middle, readouts

PANELWINDOW = os.path.join(os.path.dirname(harness.ROOTPATTERN), "panelwindow")
# The window: its pixels are columns 400 to 579 and rows 300 to 419, away from the desktop
# pattern's own sharp steps (at every 256th column and row).
LEFT, TOP, WIDTH, HEIGHT = 400, 300, 180, 120
RIGHT, BOTTOM = LEFT + WIDTH, TOP + HEIGHT
# A point of the tile's background, between the left handles.
BACKGROUND = (SELECTOR.control("iz_ar").width // 2, TILE.height // 2)
# The colour the magnifier draws a side of the capture in when that side lies on an edge.
EDGE_MARK = (255, 0, 255)

# Where the tile waits while the screen is photographed, clear of every rectangle captured.
PARKED = (60, 600)
# Each handle, with where the tile goes so that the window lies beyond the handle's corner (that
# corner on the window's), the window's far corner a drag from it ends on, and how far off the
# hand stops from both (1 to 5 pixels on each axis, this way and that).
HANDLES = [
    ("de_ab", (LEFT - TILE.width, TOP - TILE.height), (RIGHT, BOTTOM), (3, -2), (-4, 5)),
    ("iz_ar", (RIGHT, BOTTOM), (LEFT, TOP), (-4, 5), (2, -3)),
    ("de_ar", (LEFT - TILE.width, BOTTOM), (RIGHT, TOP), (1, -5), (5, 1)),
    ("iz_ab", (RIGHT, TOP - TILE.height), (LEFT, BOTTOM), (5, 1), (-1, -4)),
]


def outside(tile):
    """The side of the window a tile at `tile` lies on, each axis -1 (left, above) or 1."""
    return (-1 if tile[0] < LEFT else 1, -1 if tile[1] < TOP else 1)


def tile_at():
    tiles = harness.windows_of_size(*TILE)
    return (tiles[0].x, tiles[0].y) if len(tiles) == 1 else None


def walk(frm, to, steps):
    """Moves the pointer from frm to to as a hand does: a few larger steps, the last ones a
    pixel or two, each after the program has had its moment."""
    (fx, fy), (tx, ty) = frm, to
    for i in range(1, steps + 1):
        harness.move(fx + (tx - fx) * i // steps, fy + (ty - fy) * i // steps)
        time.sleep(0.03)


class Snap(RecorteTestCase):
    def setUp(self):
        super().setUp()
        self.addCleanup(subprocess.run, ["xdotool", "keyup", "Control_L"])

    def show_window(self, kind, left, top, width, height):
        shown = subprocess.Popen([PANELWINDOW, str(left), str(top), str(width), str(height), kind],
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(shown.wait, 10)
        self.addCleanup(shown.stdin.close)
        self.assertEqual(shown.stdout.readline(), b"ready\n", "the %s window is up" % kind)

    def start_beside(self, kind, left, top, width, height):
        """Recorte started and its tile moved out of the way, then the window shown (in front of
        everything: the tile never goes over it); returns a screenshot."""
        self.start()
        self.assertEqual(self.move_tile(PARKED, snap=False), PARKED, "the tile out of the way")
        self.show_window(kind, left, top, width, height)
        return harness.screenshot()

    def ctrl(self, down):
        subprocess.run(["xdotool", "keydown" if down else "keyup", "Control_L"], check=True)

    def move_tile(self, to, snap, away=(-1, -1), expect=None):
        """Moves the tile by its background from wherever it is so that its top-left corner
        would be at `to`, coming the last 20 pixels from the side `away` (-1: left, up), with
        Ctrl held when `snap`; returns where it is once it shows at `expect` (`to` unless
        given), or where it is after 5 s when it never does."""
        start = tile_at()
        self.assertIsNotNone(start, "one tile")
        grab = (start[0] + BACKGROUND[0], start[1] + BACKGROUND[1])
        near = (to[0] + BACKGROUND[0] + 20 * away[0], to[1] + BACKGROUND[1] + 20 * away[1])
        harness.move(*grab)
        harness.press(1)
        try:
            walk(grab, near, 8)
            if snap:
                self.ctrl(True)
            walk(near, (to[0] + BACKGROUND[0], to[1] + BACKGROUND[1]), 12)
            # The button still held and Ctrl still down: where the hand left the tile.
            harness.wait_until(lambda: tile_at() == (expect or to), 5)
        finally:
            harness.release(1)
            self.ctrl(False)
        return tile_at()

    def drag_from(self, handle, tile, to, snap, size):
        """A drag from the handle to `to`, Ctrl held the last part when `snap`, let go once the
        read-out shows `size`; returns the picture written and how many of the magnifier's
        pixels marked an edge just before the release."""
        path = self.snapshot_path()
        if os.path.exists(path):
            os.remove(path)
        hx, hy = middle(handle)
        start = (tile[0] + hx, tile[1] + hy)
        harness.move(*start)
        harness.press(1)
        try:
            near = (to[0] + (15 if to[0] > start[0] else -15), to[1] + (15 if to[1] > start[1] else -15))
            walk(start, near, 8)
            if snap:
                self.ctrl(True)
            walk(near, to, 10)
            text = "%d x %d" % size
            shown = harness.wait_until(lambda: [w.name for w in readouts()] == [text], 3)
            if not shown:
                harness.key("Escape")  # the release then captures nothing
            self.assertTrue(shown, "the read-out says %s: %s" % (text, [w.name for w in readouts()]))
            windows, shot = harness.settled_screenshot()
            lens = [w for w in windows if w.mapped and (w.width, w.height) == tuple(LENS)]
            self.assertEqual(len(lens), 1, "one magnifier")
            m = lens[0]
            marks = sum(shot.pixel(m.x + i, m.y + j) == EDGE_MARK for j in range(m.height) for i in range(m.width))
        finally:
            harness.release(1)
            self.ctrl(False)
        return self.wait_snapshot(*size), marks

    def assert_screen(self, bitmap, shot, left, top):
        """The picture is the screen's rectangle from (left, top), as the screenshot shows it."""
        bad = []
        for y in range(bitmap.height):
            for x in range(bitmap.width):
                if bitmap.pixel(x, y) != shot.pixel(left + x, top + y) and len(bad) < 5:
                    bad.append((x, y, bitmap.pixel(x, y), shot.pixel(left + x, top + y)))
        self.assertEqual(bad, [], "the picture is the screen's rectangle from %s" % ((left, top),))

    def test_ctrl_takes_each_handle_and_the_far_corner_onto_the_window(self):
        shot = self.start_beside("panel", LEFT, TOP, WIDTH, HEIGHT)
        for handle, tile, far, tile_off, far_off in HANDLES:
            with self.subTest(handle=handle):
                stays = self.move_tile((tile[0] + tile_off[0], tile[1] + tile_off[1]), True, outside(tile), tile)
                self.assertEqual(stays, tile, "with Ctrl the tile's corner goes onto the window's")
                picture, marks = self.drag_from(handle, tile, (far[0] + far_off[0], far[1] + far_off[1]), True,
                                                (WIDTH, HEIGHT))
                self.assertGreater(marks, 0, "the magnifier marks the edges the corner is on")
                self.assert_screen(picture, shot, LEFT, TOP)

    def test_letting_go_of_ctrl_lets_go_of_the_edge_and_keys_move_from_it(self):
        shot = self.start_beside("panel", LEFT, TOP, WIDTH, HEIGHT)
        handle, tile, far, tile_off, far_off = HANDLES[0]
        self.assertEqual(self.move_tile((tile[0] + tile_off[0], tile[1] + tile_off[1]), True, outside(tile), tile),
                         tile)
        hx, hy = middle(handle)
        harness.move(tile[0] + hx, tile[1] + hy)
        harness.press(1)
        try:
            cursor = (far[0] + far_off[0], far[1] + far_off[1])
            walk((tile[0] + hx, tile[1] + hy), (cursor[0] + 15, cursor[1] + 15), 8)
            self.ctrl(True)
            walk((cursor[0] + 15, cursor[1] + 15), cursor, 10)
            # On the edges; Ctrl up: at the cursor again, the hand still; Ctrl down: on the edges.
            hand = (cursor[0] - LEFT, cursor[1] - TOP)
            for down, size in [(True, (WIDTH, HEIGHT)), (False, hand), (True, (WIDTH, HEIGHT))]:
                self.ctrl(down)
                text = "%d x %d" % size
                self.assertTrue(harness.wait_until(lambda: [w.name for w in readouts()] == [text], 3),
                                "Ctrl %s: the read-out says %s: %s" % ("down" if down else "up", text,
                                                                       [w.name for w in readouts()]))
            # The keys move the corner from the edge, by exactly one pixel, and it stays there.
            harness.key("Right")
            self.assertTrue(harness.wait_until(lambda: [w.name for w in readouts()] == ["%d x %d" % (WIDTH + 1, HEIGHT)],
                                               3), "a key moves the corner one pixel from the edge: %s" % readouts())
            time.sleep(0.1)  # ten ticks of the sampler with Ctrl still held: the corner stays
            self.assertEqual([w.name for w in readouts()], ["%d x %d" % (WIDTH + 1, HEIGHT)])
        except BaseException:
            harness.key("Escape")  # the release then captures nothing
            raise
        finally:
            harness.release(1)
            self.ctrl(False)
        self.assert_screen(self.wait_snapshot(WIDTH + 1, HEIGHT), shot, LEFT, TOP)

    def test_without_ctrl_the_tile_and_the_corner_stay_under_the_hand(self):
        shot = self.start_beside("panel", LEFT, TOP, WIDTH, HEIGHT)
        for handle, tile, far, tile_off, far_off in HANDLES:
            with self.subTest(handle=handle):
                hand = (tile[0] + tile_off[0], tile[1] + tile_off[1])
                self.assertEqual(self.move_tile(hand, False, outside(tile)), hand)
                # The design's rectangle: from the handle's corner to the cursor, far edges out.
                corner = (hand[0] + (TILE.width if handle.startswith("de") else 0),
                          hand[1] + (TILE.height if handle.endswith("ab") else 0))
                cursor = (far[0] + far_off[0], far[1] + far_off[1])
                left, top = min(corner[0], cursor[0]), min(corner[1], cursor[1])
                size = (abs(cursor[0] - corner[0]), abs(cursor[1] - corner[1]))
                picture, marks = self.drag_from(handle, hand, cursor, False, size)
                self.assertEqual(marks, 0, "no edge marked without Ctrl")
                self.assert_screen(picture, shot, left, top)

    def test_over_a_gradient_ctrl_changes_nothing(self):
        # The tile over the desktop's own gentle gradient; the drag ends inside a steeper one, a
        # window from black to white across 120 pixels.
        shot = self.start_beside("gradient", 250, 200, 120, 300)
        hand = (100, 100)
        self.assertEqual(self.move_tile(hand, snap=True), hand, "no edge for the tile's corners")
        cursor = (hand[0] + TILE.width + 157, hand[1] + TILE.height + 150)
        picture, marks = self.drag_from("de_ab", hand, cursor, True, (157, 150))
        self.assertEqual(marks, 0, "no edge marked over a gradient")
        self.assert_screen(picture, shot, hand[0] + TILE.width, hand[1] + TILE.height)


if __name__ == "__main__":
    unittest.main()
