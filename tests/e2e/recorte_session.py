"""A started Recorte on the test display, for the end-to-end tests: its working folder, its
selector window found from outside, and the known desktop painted under it."""

import os
import shutil
import tempfile
import unittest

import harness

EXE = os.environ.get("RECORTE_EXE", os.path.join(harness.REPO, "build", "win32", "recorte.exe"))
SNAPSHOT = "BMP_tmp.bmp"

# The windows' sizes and the controls' places, from the layout files the program is built with.
SELECTOR = harness.read_layout("selector.form")
# The selector as it is designed (and first centred on the screen), and the tile, its background
# picture, that its first activation shrinks it to about its top-left corner. A corner drag's
# anchor is the tile's corner of the handle: (0, 0) for the top-left one, TILE for the bottom-right.
DESIGN = SELECTOR.size()
TILE = harness.Size(SELECTOR.control("Fondo").width, SELECTOR.control("Fondo").height)
LOGO = harness.read_layout("logo.form").size()
READOUT = harness.read_layout("medida.form").size()
_LUPA = harness.read_layout("lupa.form")
LENS = _LUPA.size()
ZOOM = _LUPA.value("Magnifier1", "Zoom")
# The windows are told apart by their sizes alone.
if len({TILE, LOGO, READOUT, LENS}) != 4:
    raise ValueError("two of the layouts give the same window size: tile %s, logo %s, read-out %s, magnifier %s"
                     % (TILE, LOGO, READOUT, LENS))


def middle(control):
    """The middle of one of the selector's controls, as an offset into the selector."""
    box = SELECTOR.control(control)
    return box.left + box.width // 2, box.top + box.height // 2


# The middles of the bottom-right handle and of the close button. (Other points pressed, such as
# (20, 20) on the icon clear of the close button or (8, 26) on the background, are picked inside
# their controls and written where they are used.)
GRAB = middle("de_ab")
CLOSE = middle("Cerrar")


def centred(size, screen_width, screen_height):
    """Where the program puts a window of that size that it centres on the screen."""
    return (screen_width - size.width) // 2, (screen_height - size.height) // 2


def readouts():
    """The mapped size read-outs of a corner drag, found by their size. (The frame of a drag
    two pixels narrower and lower than the read-out would be as big: the tests drag no such size.)"""
    return harness.windows_of_size(*READOUT)


def magnifiers():
    """The mapped magnifiers of a corner drag, found by their size."""
    return harness.windows_of_size(*LENS)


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
        selector = self.program.wait_window(*TILE, timeout=15)
        if selector is None:
            # Gone before the next test (or the next subtest) starts its own: a copy left
            # running would take over every later start.
            status = self.program.wait_exit(0)
            self.program.kill()
            self.fail("the selector did not appear (the program %s)" %
                      ("still ran" if status is None else "ended with status %d" % status))
        # The splash goes at the first activation; then the desktop is painted.
        harness.wait_until(lambda: not harness.windows_of_size(*LOGO), 5)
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
