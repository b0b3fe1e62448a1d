"""Checks the end-to-end rig itself: the known background on screen, the recorder standing in
for Paint and for the shell's opening of .bmp files, and the independent BMP reader.
Run inside the test environment: scripts/testenv.sh python3 tests/e2e/test_rig.py
"""

import os
import struct
import tempfile
import unittest

import harness


def setUpModule():
    harness.check_environment()


class BackgroundTest(unittest.TestCase):
    # Corners, both sides of the 256-pixel steps, and points where only blue tells them apart.
    POINTS = [(0, 0), (1023, 767), (255, 255), (256, 255), (255, 256), (513, 700),
              (1000, 3), (1, 513)]

    def test_screen_shows_what_was_painted(self):
        rows = [
            ("pattern", harness.paint_pattern, harness.pattern_pixel),
            ("solid", lambda: harness.paint_solid(0x12AB5C), lambda x, y: (0x12, 0xAB, 0x5C)),
        ]
        for name, paint, expected in rows:
            with self.subTest(name):
                paint()
                shot = harness.screenshot()
                self.assertEqual((shot.width, shot.height), (1024, 768))
                for x, y in self.POINTS:
                    self.assertEqual(shot.pixel(x, y), expected(x, y), (x, y))
        harness.paint_pattern()
        self.assertEqual(harness.screenshot().mismatches(harness.pattern_pixel, 0, 0, 1024, 768),
                         [])

    def test_pattern_pixels_are_unique(self):
        seen = set(harness.pattern_pixel(x, y) for y in range(0, 4096, 7) for x in range(0, 4096, 5))
        self.assertEqual(len(seen), len(range(0, 4096, 7)) * len(range(0, 4096, 5)))


class RecorderTest(unittest.TestCase):
    def setUp(self):
        self.cwd = tempfile.mkdtemp(prefix="rig-", dir=os.environ["RECORTE_TEST_DIR"])
        with open(os.path.join(self.cwd, "x.bmp"), "wb") as f:
            f.write(BMP_2X2_24)

    def test_recorder_logs_each_start(self):
        # (what is started, module expected in the log, end expected of the command line)
        rows = [
            (("mspaint.exe", ["x.bmp"]), "\\system32\\mspaint.exe", " x.bmp"),
            (("start", ["x.bmp"]), "\\system32\\recorder.exe",
             '"%s"' % harness.windows_path(os.path.join(self.cwd, "x.bmp"))),
        ]
        for (exe, args), module, command_end in rows:
            with self.subTest(exe):
                before = len(harness.recorder_lines())
                program = harness.start_program(exe, self.cwd, args=args)
                self.assertEqual(program.wait_exit(30), 0)
                new = harness.wait_until(lambda: harness.recorder_lines()[before:], 10)
                self.assertEqual(len(new), 1, new)
                self.assertTrue(new[0].module.lower().endswith(module), new[0])
                self.assertTrue(new[0].command_line.endswith(command_end), new[0])
                self.assertEqual(new[0].cwd.lower(), harness.windows_path(self.cwd).lower())


# 2 x 2 pixels, 24 bits, bottom-up, each row padded from 6 to 8 bytes.
# Top row: red, green; bottom row: blue, white.
BMP_2X2_24 = (b"BM" + struct.pack("<IHHI", 70, 0, 0, 54)
              + struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, 16, 2835, 2835, 0, 0)
              + bytes([0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0])      # bottom row: blue, white
              + bytes([0, 0, 0xFF, 0, 0xFF, 0, 0, 0]))           # top row: red, green


def bmp_32(width, height, pixels):
    """A 32-bit bottom-up BMP; pixels are (r, g, b) rows, top row first."""
    rows = b"".join(bytes(v for r, g, b in row for v in (b, g, r, 0)) for row in reversed(pixels))
    return (b"BM" + struct.pack("<IHHI", 54 + len(rows), 0, 0, 54)
            + struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, len(rows), 0, 0, 0, 0)
            + rows)


class BmpReaderTest(unittest.TestCase):
    def test_reads_pixels_top_down(self):
        rows = [
            ("24-bit padded", BMP_2X2_24, 24,
             [[(255, 0, 0), (0, 255, 0)], [(0, 0, 255), (255, 255, 255)]]),
            ("32-bit", bmp_32(3, 1, [[(1, 2, 3), (4, 5, 6), (7, 8, 9)]]), 32,
             [[(1, 2, 3), (4, 5, 6), (7, 8, 9)]]),
        ]
        for name, data, bits, pixels in rows:
            with self.subTest(name):
                bmp = harness.Bitmap(data)
                self.assertEqual((bmp.width, bmp.height, bmp.bits_per_pixel),
                                 (len(pixels[0]), len(pixels), bits))
                got = [[bmp.pixel(x, y) for x in range(bmp.width)] for y in range(bmp.height)]
                self.assertEqual(got, pixels)

    def test_rejects_what_it_cannot_read(self):
        truncated = BMP_2X2_24[:-1]
        top_down = BMP_2X2_24[:22] + struct.pack("<i", -2) + BMP_2X2_24[26:]
        eight_bit = BMP_2X2_24[:28] + struct.pack("<H", 8) + BMP_2X2_24[30:]
        for name, data in [("truncated", truncated), ("top-down", top_down),
                           ("8-bit", eight_bit), ("not BMP", b"PK" + BMP_2X2_24[2:])]:
            with self.subTest(name):
                with self.assertRaises(ValueError):
                    harness.Bitmap(data)


if __name__ == "__main__":
    unittest.main()
