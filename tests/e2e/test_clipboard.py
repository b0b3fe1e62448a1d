"""Every capture on the clipboard, seen from outside: the X clipboard, which Wine serves from the
Windows clipboard, offers each region and whole-screen capture as image/png and image/bmp, both
the file's pixels and opaque, as other programs decode them (Pillow, ImageMagick); a real
browser page and a GTK program paste it; a clipboard manager and a Win32 clipboard listener
running beside the program get every capture and bring up no box; a paste while the file is
still being written gets the new picture; the closing sequence's own snapshot never replaces it,
and it is still there after the program has ended."""

import hashlib
import io
import json
import os
import pathlib
import signal
import subprocess
import sys
import unittest

# Pillow and GTK are Debian's (python3-pil, python3-gi): the test runs in Debian's own python3
# (another test that only borrows clear_clipboard runs wherever it runs).
SYSTEM_PYTHON = "/usr/bin/python3"
if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and __name__ == "__main__":
    os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)

import harness  # noqa: E402
from recorte_session import CLOSE, EXE, GRAB, TILE, RecorteTestCase  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
LISTENER = os.path.join(os.path.dirname(EXE), "tests", "tools", "cliplistener.exe")
SELECTION_BURST = os.path.join(os.path.dirname(harness.ROOTPATTERN), "selection_burst")


def clipboard(target, timeout=10):
    """The X clipboard's content as target (bytes), or None while it offers none."""
    try:
        out = subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-o"],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None
    return out.stdout if out.returncode == 0 and out.stdout else None


def targets():
    data = clipboard("TARGETS")
    return data.decode("latin-1").split() if data else []


def clear_clipboard():
    """Another X program takes the clipboard with a bit of text."""
    # (xclip stays to serve it: not on this test's output, which the test runner waits on.)
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"text", stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True, timeout=10)


def rgb_of_file(path):
    """(width, height, top-down RGB bytes) of a picture file, as Pillow reads it."""
    from PIL import Image
    with Image.open(path) as image:
        return image.width, image.height, image.convert("RGB").tobytes()


def pillow_decode(data):
    """(width, height, RGB bytes, opaque) of a picture in memory, as Pillow reads it."""
    from PIL import Image
    with Image.open(io.BytesIO(data)) as image:
        image.load()
        opaque = "A" not in image.getbands() or image.getchannel("A").getextrema() == (255, 255)
        return image.width, image.height, image.convert("RGB").tobytes(), opaque


def magick_decode(data, kind):
    """The same as ImageMagick reads it."""
    size = subprocess.run(["identify", "-format", "%w %h %[opaque]", kind + ":-"], input=data,
                          stdout=subprocess.PIPE, check=True).stdout.decode().split()
    rgb = subprocess.run(["convert", kind + ":-", "-depth", "8", "rgb:-"], input=data,
                         stdout=subprocess.PIPE, check=True).stdout
    return int(size[0]), int(size[1]), rgb, size[2].lower() == "true"


def offers(picture):
    """Whether the X clipboard's image/png is the picture (width, height, RGB bytes)."""
    data = clipboard("image/png")
    try:
        return data is not None and pillow_decode(data)[:3] == picture
    except OSError:
        return False


def whole_screen_png(data):
    """data when it is a PNG of the whole test screen, else None."""
    try:
        return data if data and pillow_decode(data)[:2] == (1024, 768) else None
    except OSError:
        return None


def rgb_digest(rgb):
    return hashlib.sha1(rgb).hexdigest()


class Clipboard(RecorteTestCase):
    def setUp(self):
        super().setUp()
        self.helpers = []

    def tearDown(self):
        for process in reversed(self.helpers):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        super().tearDown()

    def helper(self, args, **kwargs):
        """A program of the test's own, in a process group of its own, ended with the test."""
        process = subprocess.Popen(args, start_new_session=True, stdin=subprocess.DEVNULL, **kwargs)
        self.helpers.append(process)
        return process

    def capture_region(self, s, width, height):
        """A region from the bottom-right handle; its file's (width, height, RGB)."""
        if os.path.exists(self.snapshot_path()):
            os.remove(self.snapshot_path())
        ax, ay = s.x + TILE.width, s.y + TILE.height
        harness.drag([(s.x + GRAB[0], s.y + GRAB[1]), (ax + width, ay + height)], step=30, rest=0.2)
        self.wait_snapshot(width, height)
        return rgb_of_file(self.snapshot_path())

    def capture_screen(self, s):
        if os.path.exists(self.snapshot_path()):
            os.remove(self.snapshot_path())
        harness.click(s.x + 20, s.y + 20)
        self.wait_snapshot(1024, 768)
        return rgb_of_file(self.snapshot_path())

    def assert_offered(self, picture):
        # The X clipboard may offer the earlier picture for a moment.
        self.assertTrue(harness.wait_until(lambda: offers(picture), 10),
                        "the clipboard does not offer the %dx%d capture: %s" % (picture[0], picture[1], targets()))

    def boxes(self, s):
        return [w for w in harness.toplevel_windows() if w.mapped and w.width > 100 and w.height > 40 and w.id != s.id]

    def test_both_pictures_are_the_file_opaque_for_pillow_and_imagemagick(self):
        clear_clipboard()
        s = self.start()
        for name, capture in (("region", lambda: self.capture_region(s, 90, 60)),
                              ("whole screen", lambda: self.capture_screen(s))):
            with self.subTest(name):
                picture = capture()
                self.assert_offered(picture)
                self.assertTrue({"image/png", "image/bmp"} <= set(targets()), targets())
                for target, kind in (("image/png", "png"), ("image/bmp", "bmp")):
                    data = clipboard(target)
                    self.assertIsNotNone(data, target)
                    for decoder, decode in (("Pillow", pillow_decode), ("ImageMagick", lambda d: magick_decode(d, kind))):
                        width, height, rgb, opaque = decode(data)
                        self.assertEqual((width, height), picture[:2], "%s by %s" % (target, decoder))
                        self.assertTrue(rgb == picture[2], "%s by %s: not the file's pixels" % (target, decoder))
                        self.assertTrue(opaque, "%s by %s: not opaque" % (target, decoder))

    def test_the_close_button_leaves_the_last_capture(self):
        clear_clipboard()
        s = self.start()
        picture = self.capture_region(s, 40, 70)
        self.assert_offered(picture)
        # The close button's snapshot of the logo's place is not put on the clipboard, and the
        # capture outlives the program.
        harness.click(s.x + CLOSE[0], s.y + CLOSE[1])
        self.assertEqual(self.program.wait_exit(5), 0)
        self.assertTrue(offers(picture), "the last capture left the clipboard at the end")

    def test_a_browser_page_pastes_it(self):
        clear_clipboard()
        s = self.start()
        picture = self.capture_region(s, 90, 60)
        self.assert_offered(picture)
        page = os.path.join(self.cwd, "paste.html")
        with open(page, "w") as f:
            f.write(PASTE_PAGE)
        args = ["chromium", "--user-data-dir=" + os.path.join(self.cwd, "chromium"), "--no-first-run",
                "--no-default-browser-check", "--disable-gpu", "--password-store=basic",
                "--window-position=200,300", "--window-size=500,300", "--app=" + pathlib.Path(page).as_uri()]
        if os.getuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to run as root with its sandbox
        self.helper(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ready = harness.wait_until(lambda: [w for w in harness.windows_named("ready") + harness.windows_named("focused")
                                            if w.mapped], 60)
        self.assertTrue(ready, "the page did not come up")
        page_window = ready[0]
        harness.click(page_window.x + page_window.width // 2, page_window.y + page_window.height // 2)
        # The keys go to the page once it has the focus (a busy machine can take a while).
        self.assertTrue(harness.wait_until(lambda: harness.windows_named("focused"), 20), "the page took no focus")
        harness.key("ctrl+v")
        pasted = harness.wait_until(lambda: titles_starting("pasted "), 20)
        self.assertTrue(pasted, "the page got no paste")
        got = json.loads(pasted[0][len("pasted "):])
        self.assertEqual(got["types"], ["image/png"])
        self.assertEqual((got["width"], got["height"]), picture[:2])
        self.assertEqual(got["rgb"], rgb_digest(picture[2]), "the page's picture is not the file's pixels")
        self.assertTrue(got["opaque"])

    def test_every_request_of_a_burst_is_answered_at_once(self):
        # A browser's paste asks for the formats several times in quick succession. Under Wine
        # the bridge to the X clipboard could leave one of such a burst unanswered, on a busy
        # machine, until something else woke it: the paste hung (see docs/behaviour.md).
        clear_clipboard()
        s = self.start()
        picture = self.capture_region(s, 50, 40)
        self.assert_offered(picture)
        late = []
        for round_ in range(10):
            for count in (2, 3, 8):
                out = subprocess.run([SELECTION_BURST, str(count), "2"], stdout=subprocess.PIPE, timeout=30)
                if out.returncode != 0:
                    late.append((round_, count, out.stdout.decode().strip()))
        self.assertEqual(late, [], "bursts with a request left unanswered for 2 s")
        self.assertTrue(offers(picture), "the capture is still the clipboard's")

    def test_a_gtk_program_pastes_it(self):
        clear_clipboard()
        s = self.start()
        for capture in (lambda: self.capture_region(s, 70, 50), lambda: self.capture_screen(s)):
            picture = capture()
            self.assert_offered(picture)
            out = subprocess.run([SYSTEM_PYTHON, "-c", GTK_PASTE], stdout=subprocess.PIPE, timeout=60, check=True)
            width, height, alpha, digest = out.stdout.decode().split()
            self.assertEqual((int(width), int(height)), picture[:2])
            self.assertEqual(digest, rgb_digest(picture[2]), "GTK's picture is not the file's pixels")
            self.assertEqual(alpha, "opaque")

    def test_beside_a_clipboard_manager_every_capture_arrives_and_no_box_comes(self):
        # Each watcher alone, as a desktop runs one: two X clipboard managers that ask at every
        # change of owner (the formats first, or image/bmp at once), and a Win32 listener. (Two
        # at once would hold each other up: Wine's X side cannot open the clipboard while the
        # Win32 listener holds it, and refuses the X manager's request then.)
        watchers = [("X manager, formats first", [SYSTEM_PYTHON, os.path.join(HERE, "clipboard_manager.py"), "targets"]),
                    ("X manager, image/bmp at once", [SYSTEM_PYTHON, os.path.join(HERE, "clipboard_manager.py"), "direct"]),
                    ("Win32 listener", ["wine", LISTENER])]
        for name, command in watchers:
            with self.subTest(name):
                clear_clipboard()
                log = os.path.join(self.cwd, "watcher.log")
                if os.path.exists(log):
                    os.remove(log)
                win32 = command[0] == "wine"
                watcher = self.helper(command + [harness.windows_path(log) if win32 else log],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                self.assertTrue(harness.wait_until(lambda: "ready" in read(log), 30), "the watcher did not start")
                s = self.start()
                for i in range(4):
                    picture = self.capture_screen(s) if i % 2 else self.capture_region(s, 60 + 10 * i, 40 + 10 * i)
                    size = "%dx%d" % picture[:2]
                    # Every capture is the clipboard's, and no box comes. (Under Wine 8 a GTK
                    # manager's request can hold Wine's X side up to about 15 s, and a paste
                    # waits behind it: see docs/behaviour.md.)
                    self.assertTrue(harness.wait_until(lambda: offers(picture), 30),
                                    "capture %d is not on the clipboard: %s" % (i + 1, targets()))
                    self.assertEqual(self.boxes(s), [], "a box came up after capture %d" % (i + 1))
                    if win32:
                        # The listener read it at once, whole in all three formats: the V5 with
                        # its fourth byte declared alpha, every pixel opaque; a PNG.
                        self.assertTrue(harness.wait_until(lambda: read(log).splitlines()[-1].startswith("dib=%s " % size), 10),
                                        "capture %d did not reach it: %s" % (i + 1, read(log).splitlines()))
                        line = read(log).splitlines()[-1]
                        self.assertIn(" v5=%s/3/ff000000/1 " % size, line)
                        self.assertRegex(line, r" png=\d+$")
                # The manager got the last capture too.
                self.assertTrue(harness.wait_until(lambda: size in read(log), 30), read(log).splitlines())
                self.assertEqual(self.boxes(s), [])
                self.program.kill()
                os.killpg(watcher.pid, signal.SIGKILL)
                watcher.wait()

    def test_a_paste_while_the_file_is_written_gets_the_new_picture(self):
        clear_clipboard()
        s = self.start()
        first = self.capture_region(s, 50, 50)
        self.assert_offered(first)
        # The file's flush to disk is held for 3 s in the program (strace delays the call).
        pid = self.program._process.pid
        tracer = self.helper(["strace", "-f", "-qq", "-p", str(pid), "-o", "/dev/null", "-e", "trace=fsync,fdatasync",
                              "-e", "inject=fsync,fdatasync:delay_enter=3000000"], stderr=subprocess.DEVNULL)
        self.assertTrue(harness.wait_until(lambda: traced(pid), 10), "strace did not attach")
        os.remove(self.snapshot_path())
        harness.click(s.x + 20, s.y + 20)
        temp = lambda: [n for n in os.listdir(self.cwd) if n.startswith("BMP_tmp.bmp.") and n.endswith(".tmp")
                        and os.path.getsize(os.path.join(self.cwd, n)) == 54 + 1024 * 768 * 4]
        self.assertTrue(harness.wait_until(temp, 10), "the file was not being written")
        # The claim emptied the clipboard of the first picture; under Wine the new one comes
        # whole, made beside the write (a paste while it is being put there is refused).
        data = harness.wait_until(lambda: whole_screen_png(clipboard("image/png")), 10)
        self.assertTrue(data, "no paste brought the new picture: %s" % targets())
        self.assertFalse(os.path.exists(self.snapshot_path()), "the file was already complete")
        self.wait_snapshot(1024, 768)
        self.assertEqual(pillow_decode(data)[:3], rgb_of_file(self.snapshot_path()))
        tracer.terminate()


def read(path):
    """A file's text, empty while there is none."""
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return ""


def titles_starting(prefix):
    """The names of the windows whose name starts with prefix."""
    ids = subprocess.run(["xdotool", "search", "--name", "^" + prefix], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL).stdout.split()
    names = [subprocess.run(["xdotool", "getwindowname", i], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL).stdout.decode("utf-8", "replace").strip() for i in ids]
    return [n for n in names if n.startswith(prefix)]


def traced(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            return any(line.startswith("TracerPid:") and line.split()[1] != "0" for line in f)
    except OSError:
        return False


# A page whose title says whether it has the focus ("ready", "focused") and then what a paste
# brought: the types, and the first image's size, the SHA-1 of its RGB bytes (top-down) and
# whether every pixel is opaque.
PASTE_PAGE = """<!doctype html><title>ready</title><body>paste here<script>
setInterval(() => {
  if (!document.title.startsWith('pasted')) document.title = document.hasFocus() ? 'focused' : 'ready';
}, 50);
document.addEventListener('paste', async (e) => {
  const items = [...e.clipboardData.items];
  const types = items.map((i) => i.type);
  const item = items.find((i) => i.type.startsWith('image/'));
  if (!item) { document.title = 'pasted ' + JSON.stringify({types}); return; }
  const bitmap = await createImageBitmap(item.getAsFile());
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const g = canvas.getContext('2d');
  g.drawImage(bitmap, 0, 0);
  const d = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
  const rgb = new Uint8Array(d.length / 4 * 3);
  let opaque = true;
  for (let i = 0, j = 0; i < d.length; i += 4, j += 3) {
    rgb[j] = d[i]; rgb[j + 1] = d[i + 1]; rgb[j + 2] = d[i + 2];
    if (d[i + 3] !== 255) opaque = false;
  }
  const digest = [...new Uint8Array(await crypto.subtle.digest('SHA-1', rgb))]
    .map((b) => b.toString(16).padStart(2, '0')).join('');
  document.title = 'pasted ' + JSON.stringify({types, width: bitmap.width, height: bitmap.height, rgb: digest, opaque});
});
</script>"""

# GTK's paste of a picture: its size, whether it is opaque and the SHA-1 of its RGB bytes.
GTK_PASTE = """
import hashlib, gi
gi.require_version("Gdk", "3.0"); gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk
p = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).wait_for_image()
n, stride, raw = p.get_n_channels(), p.get_rowstride(), p.get_pixels()
rows = [raw[y * stride:y * stride + p.get_width() * n] for y in range(p.get_height())]
rgb = b"".join(bytes(b for i, b in enumerate(r) if i % n < 3) for r in rows)
opaque = n == 3 or all(r[i] == 255 for r in rows for i in range(3, len(r), 4))
print(p.get_width(), p.get_height(), "opaque" if opaque else "alpha", hashlib.sha1(rgb).hexdigest())
"""


if __name__ == "__main__":
    unittest.main()
