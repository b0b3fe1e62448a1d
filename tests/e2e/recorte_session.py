"""A started Recorte on the test display, for the end-to-end tests: its working folder, its
selector window found from outside, and the known desktop painted under it."""

import os
import shutil
import tempfile
import unittest

import harness

EXE = os.environ.get("RECORTE_EXE", os.path.join(harness.REPO, "build", "win32", "recorte.exe"))
SNAPSHOT = "BMP_tmp.bmp"


class RecorteTestCase(unittest.TestCase):
    """Starts Recorte in a fresh working folder for each test and stops it afterwards."""

    @classmethod
    def setUpClass(cls):
        harness.check_environment()

    def setUp(self):
        self.cwd = tempfile.mkdtemp(prefix="e2e-", dir=os.environ["RECORTE_TEST_DIR"])
        self.program = None

    def tearDown(self):
        # A test that failed mid-drag leaves its button down, and the next test's press would
        # then never reach the program.
        for button in (1, 2, 3):
            harness.release(button)
        if self.program:
            self.program.kill()
        shutil.rmtree(self.cwd, ignore_errors=True)

    def start(self):
        """Starts Recorte; returns the selector's window once it is up, with the known desktop
        painted around it."""
        self.program = harness.start_program(EXE, self.cwd)
        selector = self.program.wait_window(53, 53, timeout=15)
        self.assertIsNotNone(selector, "the selector did not appear")
        # The splash goes at the first activation; then the desktop is painted.
        harness.wait_until(lambda: not harness.windows_of_size(369, 73), 5)
        harness.paint_pattern()
        return selector

    def snapshot_path(self):
        return os.path.join(self.cwd, SNAPSHOT)

    def wait_snapshot(self, width, height, bits=32, timeout=10):
        """The snapshot file once it is complete for that size, or a failure."""
        expected = 54 + ((width * bits // 8 + 3) // 4 * 4) * height
        path = self.snapshot_path()
        complete = harness.wait_until(
            lambda: os.path.exists(path) and os.path.getsize(path) == expected, timeout)
        self.assertTrue(complete, "no complete %dx%d snapshot (size %s)" % (
            width, height, os.path.getsize(path) if os.path.exists(path) else "none"))
        return harness.read_bmp(path)

    def assert_pattern(self, bitmap, left, top, width, height):
        """The picture equals the known desktop's rectangle (left, top, width, height)."""
        self.assertEqual((bitmap.width, bitmap.height), (width, height))
        bad = []
        for y in range(height):
            for x in range(width):
                if bitmap.pixel(x, y) != harness.pattern_pixel(left + x, top + y):
                    bad.append((x, y, bitmap.pixel(x, y)))
                    if len(bad) > 5:
                        break
            if len(bad) > 5:
                break
        self.assertEqual(bad, [], "picture differs from the desktop")
