"""Checks the end-to-end rig itself: the known background on screen, the recorder standing in
for Paint and for the shell's opening of .bmp files, the independent BMP reader, the displays
the scripts start, the reader of the layout files, and the test environment from a path with a space, a quote, a comma and
letters outside ASCII.
Run inside the test environment: scripts/testenv.sh python3 tests/e2e/test_rig.py
"""

import os
import shutil
import struct
import subprocess
import sys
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


class LayoutReaderTest(unittest.TestCase):
    FORM = ("// A comment line.\n"
            "object Form9: TForm9\n"
            "  Left = -4\n"
            "  ClientWidth = 120\n"
            "  Height = 45\n"
            "  Caption = 'Nine = 9'\n"
            "  object Panel1: TPanel\n"
            "    Left = 3\n"
            "    Top = 5\n"
            "    Width = 7\n"
            "    Height = 11\n"
            "    object Inner: TImage\n"
            "      Zoom = 8\n"
            "    END\n"
            "  end\n"
            "end\n")

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="rig-", dir=os.environ["RECORTE_TEST_DIR"])
        self.addCleanup(shutil.rmtree, self.dir, True)

    def layout(self, text):
        path = os.path.join(self.dir, "nine.form")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return harness.Layout(path)

    def test_reads_the_forms_size_and_its_controls_places(self):
        layout = self.layout(self.FORM)
        self.assertEqual(layout.size(), (120, 45))
        self.assertEqual(layout.control("Panel1"), (3, 5, 7, 11))
        self.assertEqual(layout.value("Form9", "Left"), -4)
        self.assertEqual(layout.value("inner", "zoom"), 8)
        self.assertEqual(self.layout(self.FORM.replace("ClientWidth", "Width")).size(), (120, 45))

    def test_reads_every_layout_file_of_the_program(self):
        names = sorted(n for n in os.listdir(os.path.join(harness.REPO, "resources")) if n.endswith(".form"))
        self.assertGreater(len(names), 0)
        for name in names:
            with self.subTest(name):
                width, height = harness.read_layout(name).size()
                self.assertGreater(width * height, 0)

    def test_what_is_missing_or_malformed_fails_naming_the_file(self):
        rows = [
            ("no such control", self.FORM, lambda l: l.control("Panel2"), "has no object Panel2"),
            ("no such property", self.FORM, lambda l: l.control("Inner"), "Inner has no Left"),
            ("not a number", self.FORM, lambda l: l.value("Form9", "Caption"), ":6: Form9.Caption is"),
            ("no size", self.FORM.replace("  Height = 45\n", ""), lambda l: l.size(), "Form9 has no Height"),
            ("not ended", self.FORM[:-4], None, "Form9 is not ended"),
            ("an end too many", self.FORM + "end\n", None, ":17: 'end' without an object"),
            ("a stray line", self.FORM.replace("    Top = 5", "    Top 5"), None, ":9: not an object"),
            ("a property outside", "Width = 3\n" + self.FORM, None, ":1: not an object"),
            ("two forms", self.FORM + "object Form8: TForm8\nend\n", None, ":17: a second form"),
            ("a name twice", self.FORM.replace("Inner", "Panel1"), None, ":12: a second object named Panel1"),
            ("empty", "// nothing\n", None, "no form"),
        ]
        for name, text, read, message in rows:
            with self.subTest(name):
                with self.assertRaises(ValueError) as raised:
                    layout = self.layout(text)
                    if read:
                        read(layout)
                self.assertIn("nine.form", str(raised.exception))
                self.assertIn(message, str(raised.exception))


SCRIPTS = os.path.join(harness.REPO, "scripts")

# Plays four 16-bit samples at 8 kHz through ALSA's default device, as Wine's driver does.
PLAY = """
import ctypes, struct
alsa = ctypes.CDLL("libasound.so.2")
pcm = ctypes.c_void_p()
assert alsa.snd_pcm_open(ctypes.byref(pcm), b"default", 0, 0) == 0  # playback
assert alsa.snd_pcm_set_params(pcm, 2, 3, 1, 8000, 1, 100000) == 0  # S16_LE, interleaved, mono
assert alsa.snd_pcm_writei(pcm, struct.pack("<4h", 1000, -2000, 3000, -4000), 4) == 4
alsa.snd_pcm_drain(pcm)
alsa.snd_pcm_close(pcm)
"""


class ScriptsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="rig-", dir=os.environ["RECORTE_TEST_DIR"])

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def test_a_display_keeps_its_state_when_its_last_client_leaves(self):
        # An X server that resets when its last client leaves turns away a client that connects
        # meanwhile: the one after the scripts' check of a new display, a window manager say.
        # A reset also drops what clients left on the root window, which tells it happened.
        keeper = subprocess.Popen(
            ["bash", "-c", '. "$0"; trap \'kill "$xvfb_pid"; wait "$xvfb_pid"; exit 0\' TERM; '
             'display_range 190 289 && start_xvfb "$display_first" "$display_last" /dev/null -nolisten tcp || exit 1; '
             'echo "$DISPLAY"; wait "$xvfb_pid"', os.path.join(SCRIPTS, "xdisplay.sh")],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
        self.addCleanup(lambda: (keeper.terminate(), keeper.wait(), keeper.stdout.close()))
        display = keeper.stdout.readline().decode().strip()
        self.assertTrue(display.startswith(":"), "no display started")
        on_it = dict(os.environ, DISPLAY=display)
        subprocess.run(["xprop", "-root", "-f", "RECORTE_LEFT", "8s", "-set", "RECORTE_LEFT", "here"],
                       env=on_it, check=True)
        shown = subprocess.run(["xprop", "-root", "RECORTE_LEFT"], env=on_it, stdout=subprocess.PIPE)
        self.assertEqual((shown.returncode, shown.stdout.decode().strip()), (0, 'RECORTE_LEFT(STRING) = "here"'))

    def test_sounds_reach_their_files_from_a_path_with_a_space_a_quote_and_letters_outside_ascii(self):
        # A test environment of its own, in such a folder; ALSA hands the command of the pipe
        # that takes each sound to a shell.
        env_dir = os.path.join(self.dir, "Mis proyectos, ñandú's", "testenv")
        env = dict(os.environ, RECORTE_TEST_DIR=env_dir)
        for name in ("RECORTE_WM", "RECORTE_MONITORS"):
            env.pop(name, None)
        result = subprocess.run([os.path.join(SCRIPTS, "testenv.sh"), sys.executable, "-c", PLAY], env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                timeout=120)
        output = result.stdout.decode("utf-8", "replace")
        self.assertEqual(result.returncode, 0, output)
        self.assertNotIn("ALSA lib", output)
        sound_dir = os.path.join(env_dir, "sound")
        sounds = []
        for name in sorted(os.listdir(sound_dir)):
            with open(os.path.join(sound_dir, name), "rb") as f:
                sounds.append(harness.sound_samples(f.read()))
        self.assertEqual(sounds, [[1000, -2000, 3000, -4000]], output)


if __name__ == "__main__":
    unittest.main()
