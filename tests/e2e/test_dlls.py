"""Libraries planted beside the program and in its working folder are never loaded: copies of a
canary DLL, named as the system libraries Recorte and Wine load, lie beside a copy of recorte.exe
and in the working folder while the program starts, captures the whole screen (the click sound
loads winmm), takes a corner press, shows a hint and closes. A canary that loads leaves a marker
file naming itself."""

import os
import shutil
import tempfile
import time
import unittest

import harness
from recorte_session import CLOSE, EXE, GRAB, LOGO, SNAPSHOT, TILE

CANARY = os.environ.get("RECORTE_CANARY_DLL",
                        os.path.join(os.path.dirname(EXE), "tests", "win", "canary.dll"))

# Everything a run of Recorte loads under Wine (seen with WINEDEBUG=+loaddll), less the core that
# is always built in (ntdll, kernel32, kernelbase), plus what Windows loads for such a program.
LOADED = ["msvcrt", "ucrtbase", "sechost", "advapi32", "zlib1", "version", "win32u", "user32",
          "gdi32", "shcore", "shlwapi", "shell32", "imm32", "uxtheme", "rpcrt4", "combase", "ole32",
          "oleaut32", "msacm32", "winmm", "mmdevapi", "comctl32", "dwmapi", "propsys", "cryptbase"]
# Those of them that are not among Windows's known DLLs and load once the program runs: the sound
# (winmm and what it loads), the window theme, the common controls.
LATER = ["winmm", "msacm32", "mmdevapi", "uxtheme", "dwmapi", "comctl32"]


def snapshot_size(path):
    """(width, height) of the BMP file at path once it is complete, else None."""
    try:
        bitmap = harness.read_bmp(path)
        return (bitmap.width, bitmap.height)
    except (OSError, ValueError):
        return None


class PlantedLibraries(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.check_environment()

    def setUp(self):
        self.assertTrue(os.path.isfile(CANARY), "canary DLL not built: %s" % CANARY)
        self.root = tempfile.mkdtemp(prefix="dlls-", dir=os.environ["RECORTE_TEST_DIR"])
        self.program = None

    def tearDown(self):
        if self.program:
            self.program.kill()
        shutil.rmtree(self.root, ignore_errors=True)

    def run_program(self, name, names, overrides):
        """Plants the canaries, runs Recorte through every command and returns the markers."""
        if self.program:
            self.program.kill()
        exe_dir, cwd, marks = (os.path.join(self.root, name, d) for d in ("exe", "cwd", "marks"))
        for d in (exe_dir, cwd, marks):
            os.makedirs(d)
        exe = os.path.join(exe_dir, "recorte.exe")
        shutil.copy(EXE, exe)
        for dll in names:
            for d in (exe_dir, cwd):
                shutil.copy(CANARY, os.path.join(d, dll + ".dll"))
        env = {"RECORTE_CANARY_DIR": marks}
        if overrides:
            env["WINEDLLOVERRIDES"] = os.environ.get("WINEDLLOVERRIDES", "") + ";" + overrides
        started = len(harness.recorder_lines())
        sounds = len(harness.sound_files())

        self.program = harness.start_program(exe, cwd, extra_env=env)
        found = self.program.wait_window(*TILE, timeout=15)
        self.assertIsNotNone(found, "the selector did not appear")
        harness.wait_until(lambda: not harness.windows_of_size(*LOGO), 5)
        s = found
        # The whole screen: the picture, Paint and the click sound (the real winmm).
        harness.click(s.x + 20, s.y + 20)
        path = os.path.join(cwd, SNAPSHOT)
        screen = harness.screenshot()
        self.assertTrue(harness.wait_until(lambda: snapshot_size(path) == (screen.width, screen.height), 10),
                        "no whole-screen capture")
        self.assertTrue(harness.wait_until(lambda: len(harness.recorder_lines()) > started, 10),
                        "Paint was not started")
        self.assertTrue(harness.wait_until(lambda: len(harness.sound_files()) > sounds, 5),
                        "no click sound; loaded: %s" % os.listdir(marks))
        # A hint, then a right-button press on a corner handle (a 7 x 7 capture).
        harness.wait_until(lambda: harness.windows_of_size(*TILE), 5)
        harness.move(s.x + GRAB[0], s.y + GRAB[1])
        self.assertTrue(harness.wait_until(
            lambda: [w for w in harness.toplevel_windows() if w.mapped and w.name.startswith("_")],
            3, interval=0.02), "no hint")
        harness.move(s.x + TILE.width - 7, s.y + TILE.height - 7)  # 7 x 7 in from the handle's anchor
        time.sleep(0.1)  # the cursor sampler's next tick: the capture ends where it reads the cursor
        harness.press(3)
        harness.release(3)
        self.assertTrue(harness.wait_until(lambda: snapshot_size(path) == (7, 7), 10), "no region capture")
        # The close button: the floating logo, then the end.
        harness.click(s.x + CLOSE[0], s.y + CLOSE[1])
        self.assertEqual(self.program.wait_exit(10), 0, "Recorte did not end")
        return sorted(os.listdir(marks))

    def test_no_planted_library_is_loaded(self):
        rows = [
            # (name, canaries, load order) Wine's own order: most libraries built in first, a
            # few (shcore, dwmapi, propsys) a file found on the search path first.
            ("wine order", LOADED, ""),
            # Any file found on the search path first, as Windows loads a library that is not
            # one of its known DLLs.
            ("file first", LATER, ",".join(LATER) + "=n,b"),
        ]
        for name, names, overrides in rows:
            with self.subTest(name):
                self.assertEqual(self.run_program(name.replace(" ", "-"), names, overrides), [],
                                 "planted libraries were loaded")


if __name__ == "__main__":
    unittest.main()
