"""Drives Windows programs under Wine on the private X display of scripts/testenv.sh and
checks them from outside: the screen, the X windows, real mouse input, files and the recorder's
log. Standard library only; the X side goes through xwininfo, xdotool and ImageMagick's import.
"""

import collections
import os
import re
import struct
import subprocess
import time

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ROOTPATTERN = os.environ.get("ROOTPATTERN",
                             os.path.join(REPO, "build", "host", "tests", "tools", "rootpattern"))


def check_environment():
    """Raises unless running inside scripts/testenv.sh (a private display and Wine prefix)."""
    missing = [name for name in ("DISPLAY", "WINEPREFIX", "RECORTE_TEST_DIR", "RECORDER_LOG")
               if not os.environ.get(name)]
    if missing:
        raise RuntimeError("run inside scripts/testenv.sh (missing %s)" % ", ".join(missing))


def wait_until(predicate, timeout, interval=0.05):
    """Calls predicate until it returns something true or timeout seconds pass; returns the
    last value it returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def _run(args):
    return subprocess.run(args, check=True, stdout=subprocess.PIPE).stdout


# --- The root window's background ---------------------------------------------------------------

def paint_pattern():
    """Fills the screen's background with the pattern of pattern_pixel()."""
    _run([ROOTPATTERN])


def paint_solid(rgb):
    """Fills the screen's background with one colour, given as 0xRRGGBB."""
    _run([ROOTPATTERN, "solid", "%06X" % rgb])


def pattern_pixel(x, y):
    """The (r, g, b) that paint_pattern() puts at screen pixel (x, y); unique up to 4096 x 4096."""
    return (x & 0xFF, y & 0xFF, ((x >> 8) & 0x0F) | (((y >> 8) & 0x0F) << 4))


# --- Screenshots --------------------------------------------------------------------------------

class Image:
    """Pixels of a picture as rows of 8-bit r, g, b, top row first."""

    def __init__(self, width, height, rgb):
        if len(rgb) < width * height * 3:
            raise ValueError("image data too short")
        self.width = width
        self.height = height
        self._rgb = rgb

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError("pixel (%d, %d) outside %dx%d" % (x, y, self.width, self.height))
        i = (y * self.width + x) * 3
        return tuple(self._rgb[i:i + 3])

    def mismatches(self, expected, left, top, width, height, limit=10):
        """Up to limit (x, y, got, wanted) for pixels of the rectangle where pixel(x, y) differs
        from expected(x, y)."""
        found = []
        for y in range(top, top + height):
            for x in range(left, left + width):
                got, wanted = self.pixel(x, y), expected(x, y)
                if got != wanted:
                    found.append((x, y, got, wanted))
                    if len(found) >= limit:
                        return found
        return found


def settled_screenshot(timeout=10):
    """(windows, image): the top-level windows and a screenshot of the same moment. The windows
    are listed before and after the screenshot until both lists agree, so that no window mapped,
    moved or resized while it was taken (a window manager's frame settling, say) stands
    somewhere else in the picture than in the list."""
    deadline = time.monotonic() + timeout
    before = toplevel_windows()
    while True:
        shot = screenshot()
        after = toplevel_windows()
        if after == before:
            return after, shot
        if time.monotonic() >= deadline:
            raise AssertionError("the windows kept changing for %s s: %s" % (timeout, after))
        before = after


def screenshot():
    """The whole root window as it is displayed now."""
    data = _run(["import", "-window", "root", "-depth", "8", "ppm:-"])
    # Binary PPM: "P6", width, height, maximum value, one whitespace byte, then the pixels.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("unexpected screenshot format %r" % fields)
    return Image(int(fields[1]), int(fields[2]), data[pos + 1:])


# --- X windows ----------------------------------------------------------------------------------

Window = collections.namedtuple("Window", "id x y width height mapped name")
# The window's title as xwininfo shows it: 0xc00001 "title": ("instance" "class") ...
_TITLE = re.compile(r'^0x[0-9a-fA-F]+ "(.*)": \(')


def toplevel_windows():
    """Every child of the root window (each Wine top-level window is one, or under a window
    manager the frame it puts around one), in stacking order from top to bottom."""
    # A window destroyed while the X tools look at it makes them fail (BadWindow); then look again.
    for attempt in range(5):
        try:
            return _list_toplevel_windows()
        except subprocess.CalledProcessError:
            if attempt == 4:
                raise
            time.sleep(0.02)


_GEOMETRY = re.compile(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+-?\d+\+-?\d+\s*$")


def _list_toplevel_windows():
    visible = set(int(line, 0) for line in _run(
        ["xdotool", "search", "--all", "--onlyvisible", "--maxdepth", "1", "--name", ""]
    ).split() if line)
    windows = []
    for line in _run(["xwininfo", "-root", "-children"]).decode("utf-8", "replace").splitlines():
        line = line.strip()
        if not line.startswith("0x"):
            continue
        # 0xc00001 "name": ("instance" "class")  50x40+100+200  +100+200
        # (A window that goes away while it is listed may come without its geometry: skipped.)
        geometry = _GEOMETRY.search(line)
        if not geometry:
            continue
        width, height, x, y = (int(v) for v in geometry.groups())
        wid = int(line.split()[0], 16)
        titled = _TITLE.match(line)
        name = titled.group(1) if titled else ""
        windows.append(Window(wid, x, y, width, height, wid in visible, name))
    return windows


def windows_named(name):
    """Every window, at any depth, whose name is exactly name, with its place on the screen (a
    window manager puts its frame around a program's own window)."""
    # (Windows that go away while they are looked at are left out.)
    ids = subprocess.run(["xdotool", "search", "--name", "^%s$" % re.escape(name)], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL).stdout.split()
    windows = []
    for wid in ids:
        shown = subprocess.run(["xwininfo", "-id", wid.decode()], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        if shown.returncode != 0:
            continue
        info = shown.stdout.decode("utf-8", "replace")
        fields = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height|Map State):\s*(\S+)", info, re.M))
        windows.append(Window(int(wid), int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                              int(fields["Width"]), int(fields["Height"]), fields["Map State"] == "IsViewable",
                              name))
    return windows


def windows_of_size(width, height, mapped=True):
    """Top-level windows of that size (only mapped ones unless mapped is None)."""
    return [w for w in toplevel_windows()
            if w.width == width and w.height == height and (mapped is None or w.mapped == mapped)]


# --- Mouse --------------------------------------------------------------------------------------

def pointer():
    """Where the pointer is, (x, y)."""
    fields = dict(f.split(":") for f in _run(["xdotool", "getmouselocation"]).decode().split())
    return int(fields["x"]), int(fields["y"])


def move(x, y):
    # --sync waits until the pointer has moved, which never happens when it is there already
    # (xdotool then waits about 15 s).
    if pointer() != (x, y):
        _run(["xdotool", "mousemove", "--sync", str(x), str(y)])


def press(button=1):
    _run(["xdotool", "mousedown", str(button)])


def release(button=1):
    _run(["xdotool", "mouseup", str(button)])


def move_and_release(x, y, button=1):
    """Moves to (x, y) and releases the button at once, as one burst of input (a hand that lets
    go as it arrives)."""
    _run(["xdotool", "mousemove", str(x), str(y), "mouseup", str(button)])


def key(name):
    """Presses and releases a key (an X keysym name such as "Escape") on the focused window."""
    _run(["xdotool", "key", name])


def click(x, y, button=1):
    move(x, y)
    press(button)
    release(button)


def drag(path, button=1, step=4, pause=0.01, rest=0.0, let_go=True):
    """Presses at the first point of path, moves through the others in steps of at most step
    pixels with a short pause after each, rests there for rest seconds (as a hand does before
    it lets go: the program's 10 ms cursor sampler then has the last point), and releases
    (unless let_go is false: the caller looks at the screen first and releases)."""
    x, y = path[0]
    move(x, y)
    press(button)
    for tx, ty in path[1:]:
        count = max(1, (max(abs(tx - x), abs(ty - y)) + step - 1) // step)
        for i in range(1, count + 1):
            move(x + (tx - x) * i // count, y + (ty - y) * i // count)
            time.sleep(pause)
        x, y = tx, ty
    time.sleep(rest)
    if let_go:
        release(button)


# --- BMP files ----------------------------------------------------------------------------------

class Bitmap:
    """A BMP file read independently of the program: 24 or 32 bits per pixel, BI_RGB, rows
    stored bottom-up. pixel(x, y) counts y from the top row."""

    def __init__(self, data):
        if len(data) < 54 or data[:2] != b"BM":
            raise ValueError("not a BMP file")
        self.file_size, self.data_offset = struct.unpack_from("<I4xI", data, 2)
        (header_size, self.width, self.height, planes, self.bits_per_pixel, self.compression,
         self.image_size) = struct.unpack_from("<IiiHHII", data, 14)
        if header_size < 40 or planes != 1:
            raise ValueError("unexpected BMP header")
        if self.bits_per_pixel not in (24, 32) or self.compression != 0:
            raise ValueError("only 24/32-bit BI_RGB is read, not %d bits compression %d"
                             % (self.bits_per_pixel, self.compression))
        if self.width < 0 or self.height < 0:
            raise ValueError("only bottom-up BMP files are read")
        self.stride = (self.width * self.bits_per_pixel // 8 + 3) // 4 * 4
        if len(data) < self.data_offset + self.stride * self.height:
            raise ValueError("BMP pixel data truncated")
        self.data = data

    def pixel(self, x, y):
        """(r, g, b) of pixel (x, y), y = 0 being the top row."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError("pixel (%d, %d) outside %dx%d" % (x, y, self.width, self.height))
        i = (self.data_offset + (self.height - 1 - y) * self.stride
             + x * (self.bits_per_pixel // 8))
        b, g, r = self.data[i:i + 3]
        return (r, g, b)


def read_bmp(path):
    with open(path, "rb") as f:
        return Bitmap(f.read())


# --- Layout files -------------------------------------------------------------------------------

Size = collections.namedtuple("Size", "width height")
Box = collections.namedtuple("Box", "left top width height")


class Layout:
    """One of the program's layout files (resources/NAME.form): Delphi-style text of nested
    `object Name: TClass` ... `end` blocks, one `Property = value` a line, `//` comments. Only
    what the tests read is understood: the values of the form and of its named controls, as
    text; any line of another shape fails, naming the file and the line."""

    def __init__(self, path):
        self.path = path
        self.form = None
        self._objects = {}  # name (lower case) -> {property (lower case): (line, value)}
        open_blocks = []
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        for number, raw in enumerate(lines, 1):
            line = raw.strip()
            if not line or line.startswith("//"):
                continue
            opened = re.match(r"(?i)object\s+(\w+)\s*:\s*(\w+)$", line)
            assigned = re.match(r"([\w.]+)\s*=\s*(.*)$", line)
            if opened:
                name = opened.group(1)
                if name.lower() in self._objects:
                    self._fail(number, "a second object named %s" % name)
                self._objects[name.lower()] = {}
                if not open_blocks:
                    if self.form is not None:
                        self._fail(number, "a second form")
                    self.form = name
                open_blocks.append(name)
            elif line.lower() == "end":
                if not open_blocks:
                    self._fail(number, "'end' without an object")
                open_blocks.pop()
            elif assigned and open_blocks:
                self._objects[open_blocks[-1].lower()][assigned.group(1).lower()] = (number, assigned.group(2))
            else:
                self._fail(number, "not an object, a property or an end: %r" % line)
        if open_blocks or self.form is None:
            raise ValueError("%s: %s" % (path, "object %s is not ended" % open_blocks[-1] if open_blocks
                                         else "no form"))

    def _fail(self, number, message):
        raise ValueError("%s:%d: %s" % (self.path, number, message))

    def value(self, name, prop):
        """The integer value of property prop of the object called name (the form's own name or a
        control's); fails naming the file if the object, the property or a number is missing."""
        props = self._objects.get(name.lower())
        if props is None:
            raise ValueError("%s has no object %s" % (self.path, name))
        if prop.lower() not in props:
            raise ValueError("%s: %s has no %s" % (self.path, name, prop))
        number, text = props[prop.lower()]
        try:
            return int(text)
        except ValueError:
            self._fail(number, "%s.%s is %s, not a number" % (name, prop, text))

    def size(self):
        """The form's size: its ClientWidth and ClientHeight, or else its Width and Height (the
        program's forms have no border, so the two are the same)."""
        props = self._objects[self.form.lower()]
        return Size(*(self.value(self.form, client if client.lower() in props else whole)
                      for client, whole in (("ClientWidth", "Width"), ("ClientHeight", "Height"))))

    def control(self, name):
        """A control's place in the form: its Left, Top, Width and Height."""
        return Box(*(self.value(name, prop) for prop in ("Left", "Top", "Width", "Height")))


def read_layout(name):
    """The layout file resources/NAME of this checkout, which the program built from it carries."""
    return Layout(os.path.join(REPO, "resources", name))


# --- Windows programs ---------------------------------------------------------------------------

def system32_path(name):
    """The Unix path of a file in the test prefix's system directory (e.g. "mspaint.exe", to
    take the stand-in for Paint away)."""
    return os.path.join(os.environ["WINEPREFIX"], "drive_c", "windows", "system32", name)


def windows_path(unix_path):
    """The path Wine shows a program for a Unix path (through drive Z:)."""
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


class Program:
    """A Windows program started with wine in a working directory of our choosing."""

    def __init__(self, exe, cwd, args=(), extra_env=None):
        env = dict(os.environ)
        env.update(extra_env or {})
        self.exe = exe
        # Wine's own messages go to one log of the test directory.
        log_path = os.path.join(os.environ.get("RECORTE_TEST_DIR", cwd), "programs.log")
        with open(log_path, "ab") as output:
            self._process = subprocess.Popen(["wine", exe] + list(args), cwd=cwd, env=env,
                                             stdin=subprocess.DEVNULL, stdout=output,
                                             stderr=subprocess.STDOUT)

    def wait_window(self, width, height, timeout=10):
        """The first mapped top-level window of that size of this program (its own window, or
        under a window manager the frame around it) to appear, or None after timeout. Another
        program's window of that size (one killed whose windows are still going, or a copy
        still running) is never taken for it."""
        def own():
            sized = windows_of_size(width, height)
            return [w for w in sized if w.id in _top_levels_of(self._process.pid)] if sized else []
        found = wait_until(own, timeout)
        return found[0] if found else None

    def alive(self):
        return self._process.poll() is None

    def wait_exit(self, timeout):
        """The exit status, or None if the program still runs after timeout seconds."""
        try:
            return self._process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def kill(self):
        # At once (a test kills at a chosen moment of a write). The display server takes a
        # killed program's windows away only once it has seen the program's connection close:
        # the kill returns once those it still lists, and the frames around them, are gone, so
        # that the next test starts on a display without them.
        if self.alive():
            self._process.kill()
        self._process.wait()
        tops = _top_levels_of(self._process.pid)
        if tops and not wait_until(lambda: not tops & {w.id for w in toplevel_windows()}, 10):
            raise AssertionError("the killed program's windows are still on the display: %s" %
                                 [w for w in toplevel_windows() if w.id in tops])


def _top_levels_of(pid):
    """The children of the root window that hold the windows of process pid (each its own window,
    or under a window manager the frame around it), from Wine's _NET_WM_PID on each."""
    found = subprocess.run(["xdotool", "search", "--pid", str(pid)], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL).stdout.split()
    own = {int(w) for w in found}
    if not own:
        return set()
    tops, stack = set(), []  # stack: (indent, id, top-level id) of the windows above this line
    # A window destroyed while the tree is listed makes xwininfo fail (BadWindow): look again.
    for attempt in range(5):
        tree = subprocess.run(["xwininfo", "-root", "-tree"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        if tree.returncode == 0:
            break
        time.sleep(0.02)
    for line in tree.stdout.decode("utf-8", "replace").splitlines():
        stripped = line.lstrip()
        if not stripped.startswith("0x"):
            continue
        indent, wid = len(line) - len(stripped), int(stripped.split()[0], 16)
        while stack and stack[-1][0] >= indent:
            stack.pop()
        top = stack[0][1] if stack else wid
        stack.append((indent, wid, top))
        if wid in own:
            tops.add(top)
    return tops


def start_program(exe, cwd, extra_env=None, args=()):
    return Program(exe, cwd, args, extra_env)


Record = collections.namedtuple("Record", "module command_line cwd")


def recorder_lines():
    """Every start of the recorder (as mspaint.exe or via the .bmp opening), oldest first."""
    try:
        with open(os.environ["RECORDER_LOG"], "rb") as f:
            lines = f.read().decode("latin-1").splitlines()
    except FileNotFoundError:
        return []
    records = []
    for line in lines:
        fields = line.split("\t")
        if len(fields) == 4 and fields[0] == "started":
            records.append(Record(*fields[1:]))
    return records


def sound_samples(data):
    """The 16-bit samples of raw sound bytes with the silence before and after them left out.
    Wine's ALSA driver may put up to one period of silence ahead of a short sound, so what was
    played is compared without it."""
    samples = list(struct.unpack("<%dh" % (len(data) // 2), data[:len(data) // 2 * 2]))
    start, end = 0, len(samples)
    while start < end and samples[start] == 0:
        start += 1
    while end > start and samples[end - 1] == 0:
        end -= 1
    return samples[start:end]


def click_samples():
    """The click sound's samples as the program carries them (resources/beep.wav), less the
    silence around them."""
    with open(os.path.join(REPO, "resources", "beep.wav"), "rb") as f:
        data = f.read()
    pos = 12
    while pos + 8 <= len(data):
        chunk, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        if chunk == b"data":
            return sound_samples(data[pos + 8:pos + 8 + size])
        pos += 8 + size + (size & 1)
    raise ValueError("beep.wav has no data chunk")


def last_sound_is_the_click(timeout=3):
    """True once the latest sound file holds exactly the click (it may still be being written
    when it first appears)."""
    def check():
        files = sound_files()
        if not files:
            return False
        with open(os.path.join(os.environ["RECORTE_SOUND_DIR"], files[-1][0]), "rb") as f:
            return sound_samples(f.read()) == click_samples()
    return wait_until(check, timeout)


def sound_files():
    """(name, size) of every sound played so far, oldest first (one raw file per sound)."""
    directory = os.environ.get("RECORTE_SOUND_DIR", "")
    if not os.path.isdir(directory):
        return []
    return [(name, os.path.getsize(os.path.join(directory, name)))
            for name in sorted(os.listdir(directory))]
