"""The centre icon's hover look with the real mouse: see-through (the background showing at its
white corners) from the first paint, opaque while the mouse moves over it, and see-through again
only after a move over the background or the close button; moves over a corner handle or off the
selector change nothing."""

import os
import time
import unittest

import harness
from recorte_session import CLOSE, GRAB, SELECTOR, RecorteTestCase

WHITE = (255, 255, 255)
ICON = harness.read_bmp(os.path.join(harness.REPO, "resources", "pantalla.bmp"))
BACKGROUND = harness.read_bmp(os.path.join(harness.REPO, "resources", "fondo.bmp"))
# Where the icon sits in the selector.
ICON_AT = SELECTOR.control("Pantalla")[:2]
# The icon's white pixels (its corners), in the icon's coordinates.
CORNERS = [(x, y) for y in range(ICON.height) for x in range(ICON.width) if ICON.pixel(x, y) == WHITE]


class Hover(RecorteTestCase):
    def icon_corner(self, s):
        """The icon's top-left pixel on screen: white when the icon is drawn opaque."""
        time.sleep(0.15)
        return harness.screenshot().pixel(s.x + ICON_AT[0], s.y + ICON_AT[1])

    def test_the_icons_corners_show_the_background_from_the_first_paint(self):
        harness.move(5, 5)  # nowhere near where the selector will appear
        s = self.start()
        shot = harness.screenshot()
        self.assertGreater(len(CORNERS), 40)
        ix, iy = ICON_AT
        wrong = [(x, y, shot.pixel(s.x + ix + x, s.y + iy + y)) for x, y in CORNERS
                 if shot.pixel(s.x + ix + x, s.y + iy + y) != BACKGROUND.pixel(ix + x, iy + y)]
        self.assertEqual(wrong, [], "the background shows at every white pixel of the icon")

    def test_icon_lights_up_under_the_mouse(self):
        harness.move(5, 5)
        s = self.start()
        self.assertNotEqual(self.icon_corner(s), WHITE, "see-through at start")
        steps = [
            ((8, 26), False),    # over the background: see-through
            ((20, 20), True),    # over the icon: opaque
            (GRAB, True),        # a corner handle: unchanged
            ((200, -100), True),  # off the selector: unchanged
            ((8, 26), False),
            ((20, 20), True),
            (CLOSE, False),      # the close button: see-through
        ]
        for (dx, dy), opaque in steps:
            with self.subTest(at=(dx, dy)):
                harness.move(s.x + dx, s.y + dy)
                corner = self.icon_corner(s)
                if opaque:
                    self.assertEqual(corner, WHITE)
                else:
                    self.assertNotEqual(corner, WHITE)


if __name__ == "__main__":
    unittest.main()
