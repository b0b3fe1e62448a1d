"""Hints with the real mouse: each picture control and the close button shows its Spanish hint on
hover, and the hint goes 0.9 s after it appears; its text is drawn whole at 96 and 144 DPI."""

import subprocess
import time
import unittest

import harness
from recorte_session import CLOSE, GRAB, RecorteTestCase

# Where to rest the mouse (offsets into the selector) and the hint each place shows.
PLACES = [
    ((8, 26), "_Busque y Sitúe la Imagen !"),
    ((5, 5), "_Encuadre la imagen !"),
    ((47, 5), "_Encuadre la imagen !"),
    ((5, 47), "_Encuadre la imagen !"),
    (GRAB, "_Encuadre la imagen !"),
    ((20, 20), "_Copiar Toda la Pantalla !"),
    (CLOSE, "_Cerrar !"),
]


def shown_hints():
    return [w for w in harness.toplevel_windows() if w.mapped and w.name.startswith("_")]


class Hints(RecorteTestCase):
    def test_every_control_shows_its_hint_for_a_short_while(self):
        s = self.start()
        for (dx, dy), text in PLACES:
            with self.subTest(text=text, at=(dx, dy)):
                harness.move(s.x + 40, s.y - 40)  # off the selector: any hint goes
                self.assertTrue(harness.wait_until(lambda: not shown_hints(), 3))
                harness.move(s.x + dx, s.y + dy)
                hints = harness.wait_until(shown_hints, 3, interval=0.02)
                appeared = time.monotonic()
                self.assertEqual([h.name for h in hints], [text])
                hint = hints[0]
                self.assertGreater(hint.y, s.y + dy, "below the cursor")
                self.assertTrue(harness.wait_until(lambda: not shown_hints(), 3, interval=0.02))
                lasted = time.monotonic() - appeared
                self.assertGreater(lasted, 0.7)
                self.assertLess(lasted, 1.4)

    def test_the_text_is_drawn_whole_at_96_and_144_dpi(self):
        self.addCleanup(set_dpi, 96)
        heights = {}
        for dpi in (96, 144):
            with self.subTest(dpi=dpi):
                set_dpi(dpi)
                s = self.start()
                harness.move(s.x + 40, s.y - 40)
                harness.move(s.x + 8, s.y + 26)
                hints = harness.wait_until(shown_hints, 3, interval=0.02)
                self.assertEqual([h.name for h in hints], ["_Busque y Sitúe la Imagen !"])
                self.assert_text_whole(harness.screenshot(), hints[0])
                heights[dpi] = hints[0].height
                self.program.kill()
                self.program = None
        self.assertGreater(heights[144], heights[96], "the text grows with the resolution")

    def assert_text_whole(self, shot, hint):
        """The leading "_", the descender of the "g" and the line's bottom are all on screen."""
        # Dark pixels inside the one-pixel border: the text.
        inside = range(hint.x + 1, hint.x + hint.width - 1), range(hint.y + 1, hint.y + hint.height - 1)
        dark = {(x, y) for x in inside[0] for y in inside[1] if sum(shot.pixel(x, y)) < 300}
        self.assertTrue(dark, "no text in the hint")
        left, right = min(x for x, _ in dark), max(x for x, _ in dark)
        lowest = lambda xs: max(y for x, y in dark if x in xs)
        # The "!" ends the line and sits on the baseline.
        baseline = lowest({right})
        # The "_" comes first: the leftmost column of text is all below the baseline.
        self.assertGreater(min(y for x, y in dark if x == left), baseline, "the leading _ is drawn")
        # The "g" of "Imagen", in the last part of the line, reaches below the baseline.
        tail = set(range(left + (right - left) * 6 // 10, right - 2))
        self.assertGreater(lowest(tail), baseline + 1, "the descender of g is drawn")
        # Below the lowest text row the hint's own background shows before its border.
        self.assertLess(max(y for _, y in dark), hint.y + hint.height - 2, "nothing cut at the bottom")


def set_dpi(dpi):
    """The prefix's screen resolution, which Wine gives the programs started after it."""
    subprocess.run(["wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels",
                    "/t", "REG_DWORD", "/d", str(dpi), "/f"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    unittest.main()
