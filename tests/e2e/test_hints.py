"""Hints with the real mouse: each picture control and the close button shows its Spanish hint on
hover, and the hint goes 0.9 s after it appears."""

import time
import unittest

import harness
from recorte_session import RecorteTestCase

# Where to rest the mouse (offsets into the selector) and the hint each place shows.
PLACES = [
    ((8, 26), "_Busque y Sitúe la Imagen !"),
    ((5, 5), "_Encuadre la imagen !"),
    ((47, 5), "_Encuadre la imagen !"),
    ((5, 47), "_Encuadre la imagen !"),
    ((47, 47), "_Encuadre la imagen !"),
    ((20, 20), "_Copiar Toda la Pantalla !"),
    ((27, 27), "_Cerrar !"),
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


if __name__ == "__main__":
    unittest.main()
