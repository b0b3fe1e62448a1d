"""A message box of Recorte's, raised while the selector sits at its start place, seen from
outside: it stands clear of the selector, so neither covers the other, and its OK button takes a
click; raised at the end of a corner drag, it stands on a screen the drag's windows have left.
The box is the one shown when nothing can open the picture (Paint and the shell's opening taken
away)."""

import os
import shutil
import unittest

import harness
from recorte_session import GRAB, TILE, RecorteTestCase


def overlap(a, b):
    return a.x < b.x + b.width and b.x < a.x + a.width and a.y < b.y + b.height and b.y < a.y + a.height


class MessageBox(RecorteTestCase):
    def setUp(self):
        super().setUp()
        # Neither Paint's stand-in nor the program the shell opens pictures with.
        self.hidden = []
        for name in ("mspaint.exe", "recorder.exe"):
            path = harness.system32_path(name)
            shutil.move(path, path + ".aside")
            self.hidden.append(path)

    def tearDown(self):
        super().tearDown()
        for path in self.hidden:
            shutil.move(path + ".aside", path)

    def test_the_box_stands_clear_of_the_selector_and_takes_a_click(self):
        s = self.start()
        harness.click(s.x + 20, s.y + 20)  # the whole screen: written, then nothing opens it
        self.wait_snapshot(1024, 768)
        others = lambda: [w for w in harness.toplevel_windows()
                          if w.mapped and w.width > 100 and w.height > 40 and w.id != s.id]
        boxes = harness.wait_until(others, 10)
        self.assertEqual(len(boxes), 1, "one message box: %s" % boxes)
        box = boxes[0]
        tile = harness.wait_until(lambda: harness.windows_of_size(*TILE), 5)
        self.assertEqual([(w.x, w.y) for w in tile], [(s.x, s.y)], "the selector stays where it was")
        self.assertFalse(overlap(box, s), "the box %s covers the selector %s or lies under it" % (box, s))
        # The OK button, found in a screenshot: straight up from the middle of the box's bottom
        # edge, the first dark pixel is the button's lower border.
        shot = harness.screenshot()
        cx = box.x + box.width // 2
        dark = [y for y in range(box.y + box.height - 3, box.y + box.height // 2, -1)
                if sum(shot.pixel(cx, y)) < 240]
        self.assertTrue(dark, "no OK button at the bottom of the box")
        harness.click(cx, dark[0] - 6)
        self.assertTrue(harness.wait_until(lambda: not others(), 5), "the box did not close on its OK button")
        self.assertEqual([(w.x, w.y) for w in harness.windows_of_size(*TILE)], [(s.x, s.y)])

    def test_a_box_at_the_end_of_a_drag_stands_alone_beside_the_selector(self):
        # The frame, the size read-out and the magnifier are all on the screen just before the
        # release; the box comes up in the release's own handler, once they have gone. (They stay
        # while the picture is written, so the box is told from them by being new.)
        s = self.start()
        ax, ay = s.x + TILE.width, s.y + TILE.height
        harness.drag([(s.x + GRAB[0], s.y + GRAB[1]), (ax + 160, ay + 110)], step=20, pause=0.05, rest=0.3, let_go=False)
        before = {w.id for w in harness.toplevel_windows()}
        harness.release()
        self.wait_snapshot(160, 110)
        new = lambda windows: [w for w in windows if w.mapped and w.id not in before]
        self.assertTrue(harness.wait_until(lambda: new(harness.toplevel_windows()), 10), "no message box")
        windows, shot = harness.settled_screenshot()
        boxes = new(windows)
        self.assertEqual(len(boxes), 1, "one message box: %s" % boxes)
        box = boxes[0]
        inside = lambda w, x, y: w.x <= x < w.x + w.width and w.y <= y < w.y + w.height
        bad = []
        for y in range(0, shot.height, 2):
            for x in range(0, shot.width, 2):
                if not inside(box, x, y) and not inside(s, x, y) and shot.pixel(x, y) != harness.pattern_pixel(x, y):
                    bad.append((x, y))
        self.assertEqual(bad[:10], [], "besides the box %s and the selector, %d pixels are not the desktop"
                         % (box, len(bad)))

if __name__ == "__main__":
    unittest.main()
