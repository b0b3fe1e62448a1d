#!/usr/bin/python3
"""Recorte's benchmarks. Standard library only (the X side through ctypes and libX11/libXtst).

  run_bench.py measure OUT.json      inside scripts/testenv.sh: every figure the display's size
                                     calls for (the snapshot on any size; click to file, start-up,
                                     idle and the corner drag on 1920 x 1080)
  run_bench.py report IN.json...     the exe's size, then the table of every figure measured

BENCH_ONLY (e.g. "startup drag") measures only some figures. Each timed figure is the median of RUNS runs (BENCH_RUNS, 20 unless set lower for a quick try:
the table then says so), measured in the same run
as its floor or peer, alternating between them. Programs are taken from BENCH_BUILD (the build
folder holding recorte.exe and bench/).
"""

import ctypes
import ctypes.util
import json
import os
import platform
import random
import re
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

BUILD = os.environ.get("BENCH_BUILD", "")
RUNS = max(1, int(os.environ.get("BENCH_RUNS", "20")))  # below 20 only for a quick try
IDLE_SECONDS = float(os.environ.get("BENCH_IDLE_SECONDS", "10"))
# 20 runs of 500 moves: 10,000 moves a side (a move costs milliseconds under Wine).
DRAG_MOVES = int(os.environ.get("BENCH_DRAG_MOVES", "500"))
# The drag with the read-out and the magnifier waits for the display server on every move (tens
# of milliseconds on a busy machine): 20 runs of 100 moves a side.
AIDS_MOVES = int(os.environ.get("BENCH_AIDS_MOVES", "100"))
SETTLE_MS = 5  # the pause the whole-screen command makes before its snapshot
SELECTOR = (53, 53)


def log(message):
    print("bench: " + message, file=sys.stderr, flush=True)


def exe(name):
    path = os.path.join(BUILD, name)
    if not os.path.isfile(path):
        raise SystemExit("bench: missing %s (build the bench_programs target)" % path)
    return path


# --- X11 through ctypes -------------------------------------------------------------------------

class _MapEvent(ctypes.Structure):  # MapNotify, UnmapNotify, DestroyNotify share the start
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong)]


class _GeometryEvent(ctypes.Structure):  # CreateNotify (parent, window) and ConfigureNotify
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("map", _MapEvent), ("geometry", _GeometryEvent),
                ("pad", ctypes.c_long * 24)]


class _XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("c_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


CREATE, DESTROY, UNMAP, MAP, CONFIGURE = 16, 17, 18, 19, 22
SUBSTRUCTURE_NOTIFY = 1 << 19


class Screen:
    """The X display: the top-level windows as they come and go, seen through the root
    window's substructure events and timed when they are read, and fake input (XTest)."""

    def __init__(self):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x11.XPending.argtypes = [ctypes.c_void_p]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                   ctypes.POINTER(ctypes.c_uint)]
        x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                             ctypes.POINTER(_XWindowAttributes)]
        x11.XFree.argtypes = [ctypes.c_void_p]
        xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                              ctypes.c_int, ctypes.c_ulong]
        xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                              ctypes.c_ulong]
        self._x11, self._xtst = x11, xtst
        self._dpy = x11.XOpenDisplay(None)
        if not self._dpy:
            raise SystemExit("bench: cannot open the display %s" % os.environ.get("DISPLAY"))
        self._root = x11.XDefaultRootWindow(self._dpy)
        x11.XSelectInput(self._dpy, self._root, SUBSTRUCTURE_NOTIFY)
        x11.XSync(self._dpy, 0)
        self._fd = x11.XConnectionNumber(self._dpy)
        self.windows = {}  # id -> [mapped, x, y, width, height]
        self._read_tree()

    def _read_tree(self):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        self._x11.XQueryTree(self._dpy, self._root, ctypes.byref(root), ctypes.byref(parent),
                             ctypes.byref(children), ctypes.byref(count))
        for i in range(count.value):
            attrs = _XWindowAttributes()
            if self._x11.XGetWindowAttributes(self._dpy, children[i], ctypes.byref(attrs)):
                self.windows[children[i]] = [attrs.map_state == 2, attrs.x, attrs.y,
                                             attrs.width, attrs.height]
        if children:
            self._x11.XFree(children)

    def _take(self, event):
        kind, wid = event.type, event.map.window
        if kind == CREATE:
            g = event.geometry  # for CreateNotify "event" is the parent
            self.windows[g.window] = [False, g.x, g.y, g.width, g.height]
        elif kind == DESTROY:
            self.windows.pop(wid, None)
        elif kind in (MAP, UNMAP):
            self.windows.setdefault(wid, [False, 0, 0, 0, 0])[0] = kind == MAP
        elif kind == CONFIGURE:
            g = event.geometry
            self.windows.setdefault(wid, [False, 0, 0, 0, 0])[1:] = [g.x, g.y, g.width, g.height]

    def mapped(self, size):
        """Ids of the mapped top-level windows of that size."""
        return {w for w, (m, _, _, width, height) in self.windows.items()
                if m and (width, height) == size}

    def wait(self, predicate, timeout):
        """Reads events until predicate() holds; returns the monotonic time at which the event
        that made it hold was read (now, if it holds already), or None after timeout."""
        deadline = time.monotonic() + timeout
        event = _XEvent()
        while True:
            while self._x11.XPending(self._dpy):
                self._x11.XNextEvent(self._dpy, ctypes.byref(event))
                now = time.monotonic()
                self._take(event)
                if predicate():
                    return now
            if predicate():
                return time.monotonic()
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            select.select([self._fd], [], [], min(left, 0.5))

    def pump(self):
        """Takes in whatever events have arrived."""
        self.wait(lambda: False, 0)

    def move(self, x, y):
        self._xtst.XTestFakeMotionEvent(self._dpy, -1, x, y, 0)
        self._x11.XSync(self._dpy, 0)

    def button(self, press, number=1):
        self._xtst.XTestFakeButtonEvent(self._dpy, number, 1 if press else 0, 0)
        self._x11.XSync(self._dpy, 0)


# --- Files and processes ------------------------------------------------------------------------

class CloseWatch:
    """Times the closing of files written in one folder (inotify's IN_CLOSE_WRITE)."""

    IN_CLOSE_WRITE = 0x8

    def __init__(self, folder):
        libc = ctypes.CDLL(None, use_errno=True)
        self._fd = libc.inotify_init1(0o4000 | 0o2000000)  # non-blocking, close-on-exec
        if self._fd < 0 or libc.inotify_add_watch(self._fd, os.fsencode(folder),
                                                  self.IN_CLOSE_WRITE) < 0:
            raise OSError(ctypes.get_errno(), "inotify")

    def drain(self):
        try:
            while os.read(self._fd, 65536):
                pass
        except BlockingIOError:
            pass

    def wait(self, name, timeout):
        """The monotonic time at which `name` was next closed after writing, or None."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._fd], [], [], left)[0]:
                return None
            now = time.monotonic()
            try:
                data = os.read(self._fd, 65536)
            except BlockingIOError:
                continue
            pos = 0
            while pos + 16 <= len(data):
                _, mask, _, length = struct.unpack_from("iIII", data, pos)
                entry = data[pos + 16:pos + 16 + length].split(b"\0", 1)[0].decode()
                pos += 16 + length
                if entry == name and mask & self.IN_CLOSE_WRITE:
                    return now


def start(path, cwd, args=()):
    return subprocess.Popen(["wine", path] + list(args), cwd=cwd, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(process):
    if process.poll() is None:
        process.kill()
    process.wait()


def cpu_ms(pid):
    """CPU time of every thread of the process so far, in ms (the scheduler's nanoseconds)."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e6


def wine_output(args, cwd=None):
    """Runs a console Windows program to its end; its standard output."""
    result = subprocess.run(["wine"] + args, cwd=cwd, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=3600)
    if result.returncode != 0:
        raise SystemExit("bench: %s failed (%d): %s" % (
            os.path.basename(args[0]), result.returncode, result.stderr.decode(errors="replace")[-800:]))
    return result.stdout.decode()


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def summary(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values),
            "n": len(values)}


# --- The figures --------------------------------------------------------------------------------

def measure_snapshot(work, size):
    """Capture request to file closed, and the peak memory of one capture."""
    folder = windows_path(work)
    times = {"recorte": [], "floor": []}
    sizes = set()
    # A capture takes tens of milliseconds: three times the runs, for a steadier median.
    for line in wine_output([exe("bench/capture_bench.exe"), "time", str(3 * RUNS), folder]).splitlines():
        fields = line.split()
        if fields[:1] == ["time"]:
            times[fields[1]].append(float(fields[2]))
            sizes.add(int(fields[3]))
    if len(sizes) != 1:
        raise SystemExit("bench: Recorte's file and the floor's differ in size: %s" % sizes)
    memory = {"recorte": [], "floor": []}
    for i in range(RUNS):
        for who in (("recorte", "floor") if i % 2 == 0 else ("floor", "recorte")):
            memory[who].append(capture_peak_mb(who, folder))
    file_bytes = next(iter(sizes))
    phases = {}
    for line in wine_output([exe("bench/capture_bench.exe"), "phases", str(RUNS), folder]).splitlines():
        fields = line.split()
        if fields[:1] == ["phase"]:
            phases.setdefault(fields[1], {})[fields[2]] = float(fields[3])
    return {"screen": size, "file_bytes": file_bytes,
            "time_ms": {k: summary(v) for k, v in times.items()},
            "peak_mb": {k: summary(v) for k, v in memory.items()}, "phases_ms": phases,
            "bitmap_mb": (file_bytes - 54) / 2 ** 20}


def status_kb(pid, field):
    with open("/proc/%d/status" % pid) as f:
        return int(re.search(field + r":\s+(\d+)", f.read()).group(1))


def capture_peak_mb(who, folder):
    """The rise of resident memory over one capture in a fresh process: the kernel's high-water
    mark is reset just before it and read just after it."""
    process = subprocess.Popen(["wine", exe("bench/capture_bench.exe"), "memory", who, folder],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    try:
        if process.stdout.readline().strip() != b"ready":
            raise SystemExit("bench: capture_bench memory did not start")
        with open("/proc/%d/clear_refs" % process.pid, "w") as f:
            f.write("5")
        before = status_kb(process.pid, "VmRSS")
        process.stdin.write(b"go\n")
        process.stdin.flush()
        if process.stdout.readline().strip() != b"done":
            raise SystemExit("bench: capture_bench memory failed")
        peak = status_kb(process.pid, "VmHWM")
        process.stdin.write(b"end\n")
        process.stdin.flush()
    finally:
        process.stdin.close()
        process.wait(30)
    return (peak - before) / 1024


def bootstrap(pairs, statistic, rounds=2000):
    """The 95% bootstrap interval of statistic(firsts, seconds) over the pairs, resampled as
    pairs (each click with the floor run beside it)."""
    rng = random.Random(20)
    values = []
    for _ in range(rounds):
        sample = [pairs[rng.randrange(len(pairs))] for _ in pairs]
        values.append(statistic([a for a, _ in sample], [b for _, b in sample]))
    values.sort()
    return values[int(0.025 * rounds)], values[int(0.975 * rounds) - 1]


def ratio_of_medians(a, b):
    return statistics.median(a) / statistics.median(b)


def difference_of_medians(a, b):
    return statistics.median(a) - statistics.median(b)


def paired(pairs):
    """A figure measured in pairs: both medians, the ratio and the difference of the medians,
    each with its 95% bootstrap interval."""
    a, b = [x for x, _ in pairs], [y for _, y in pairs]
    return {"pairs": pairs, "mine": summary(a), "floor": summary(b),
            "ratio": ratio_of_medians(a, b), "ratio_95": bootstrap(pairs, ratio_of_medians),
            "difference": difference_of_medians(a, b),
            "difference_95": bootstrap(pairs, difference_of_medians)}


class FloorServer:
    """capture_bench serve: the in-process floor (one BitBlt into a fresh DIB section, the
    pixels made opaque, the write), triggered from outside as the program is, by a press and
    release on its 40 x 40 tile at (40, 120), and timed the same way, from the release to the
    close of its file."""

    TILE = (40, 40)

    def __init__(self, screen, folder):
        self.screen, self.folder = screen, folder
        self.prior = None
        self.watch = CloseWatch(folder)
        self.process = subprocess.Popen(["wine", exe("bench/capture_bench.exe"), "serve", windows_path(folder)],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        if self.process.stdout.readline().strip() != b"ready":
            raise SystemExit("bench: capture_bench serve did not start")
        if screen.wait(lambda: screen.mapped(self.TILE), 30) is None:
            raise SystemExit("bench: the floor's tile did not appear")

    def hold_like(self, path):
        """The file the program's next capture replaces, kept (its bytes) for the floor's next
        capture to replace the same; none when nothing is at path."""
        try:
            with open(path, "rb") as f:
                self.prior = f.read()
        except FileNotFoundError:
            self.prior = None

    def capture(self, left, top, width, height, drag=False, window=0):
        """The floor's capture of the rectangle, from the release of a press on its tile: a
        click, or (drag) the region command's gesture, the same moves and rest before the
        release as on Recorte's handle. Before it, floor.bmp is made what the program's file
        was before its own capture in the same pair (hold_like), written to the disk. window 1:
        the release takes the floor's tile off the screen before the copy; 2: the press shows a
        band around the rectangle, which the release takes off before the copy."""
        path = os.path.join(self.folder, "floor.bmp")
        if self.prior is None:
            if os.path.exists(path):
                os.remove(path)
        else:
            with open(path + ".new", "wb") as f:
                f.write(self.prior)
                f.flush()
                os.fsync(f.fileno())
            os.replace(path + ".new", path)
        self.process.stdin.write(b"%d %d %d %d %d\n" % (left, top, width, height, window))
        self.process.stdin.flush()
        if self.process.stdout.readline().strip() != b"set":
            raise SystemExit("bench: capture_bench serve did not take the rectangle")
        self.screen.move(60, 140)
        time.sleep(0.05)
        self.screen.button(True)
        if drag:
            drag_moves(self.screen, 60, 140, width, height)
        else:
            time.sleep(0.05)
        self.watch.drain()
        t0 = time.monotonic()
        self.screen.button(False)
        t1 = self.watch.wait("floor.bmp", 20)
        if t1 is None or os.path.getsize(path) != 54 + width * 4 * height:
            raise SystemExit("bench: the floor wrote no complete floor.bmp")
        self.screen.move(5, 5)
        time.sleep(0.15)
        return (t1 - t0) * 1000

    def close(self):
        try:
            self.process.stdin.close()
            self.process.wait(10)
        except (OSError, subprocess.TimeoutExpired):
            stop(self.process)


REGIONS = ((100, 100), (500, 500))


def drag_moves(screen, x, y, w, h):
    """A corner drag's moves at a hand's pace, the button held: four steps to w x h beyond
    (x, y), then a rest (the program's sampler then has the last place)."""
    for k in range(1, 5):
        time.sleep(0.02)
        screen.move(x + w * k // 4, y + h * k // 4)
    time.sleep(0.15)


def measure_click_to_file(screen, work, size):
    """Real clicks and corner drags on Recorte until BMP_tmp.bmp is closed, each paired with the
    in-process floor triggered from outside right before or after it (the order alternating);
    the trivial capture program's click paired the same way; xwd -root and scrot writing a BMP
    as peers."""
    run_dir = os.path.join(work, "click")
    os.makedirs(run_dir)
    width, height = size
    expected = 54 + width * 4 * height
    watch = CloseWatch(run_dir)
    screen.move(5, 5)
    floor_dir = os.path.join(work, "click-floor")
    os.makedirs(floor_dir)
    floor = FloorServer(screen, floor_dir)
    program = start(exe("recorte.exe"), run_dir)
    try:
        if screen.wait(lambda: screen.mapped(SELECTOR), 30) is None:
            raise SystemExit("bench: the selector did not appear")
        time.sleep(1.5)  # the splash goes, the first activation is over
        screen.pump()
        selector = next(iter(screen.mapped(SELECTOR)))
        _, sx, sy, _, _ = screen.windows[selector]
        # The trivial program's tile, at (40, 40), clear of the selector.
        trivial_dir = os.path.join(work, "click-trivial")
        os.makedirs(trivial_dir)
        trivial_watch = CloseWatch(trivial_dir)
        trivial = start(exe("bench/trivial_capture.exe"), trivial_dir)
        if screen.wait(lambda: screen.mapped(SELECTOR) - {selector}, 30) is None:
            raise SystemExit("bench: the trivial capture program's window did not appear")
        time.sleep(0.5)
        recorder_log = os.environ.get("RECORDER_LOG", "")

        def recorder_count():
            try:
                with open(recorder_log, "rb") as f:
                    return f.read().count(b"\n")
            except OSError:
                return 0

        def release_to_file(folder, folder_watch, who, size_bytes):
            """Releases the button until BMP_tmp.bmp in folder is closed after writing, in ms
            less the pause; the cursor then rests off both tiles."""
            snapshot = os.path.join(folder, "BMP_tmp.bmp")
            folder_watch.drain()
            t0 = time.monotonic()
            screen.button(False)
            t1 = folder_watch.wait("BMP_tmp.bmp", 20)
            if t1 is None or os.path.getsize(snapshot) != size_bytes:
                raise SystemExit("bench: no complete BMP_tmp.bmp after the release on %s" % who)
            screen.move(5, 5)
            return (t1 - t0) * 1000 - SETTLE_MS

        def click_to_file(x, y, folder, folder_watch, who):
            screen.move(x, y)
            time.sleep(0.05)
            screen.button(True)
            time.sleep(0.05)
            return release_to_file(folder, folder_watch, who, expected)

        def back_to_rest(started):
            # Before anything else is timed: Paint's stand-in started and gone, the selector
            # shown again.
            deadline = time.monotonic() + 10
            while recorder_count() <= started and time.monotonic() < deadline:
                time.sleep(0.02)
            screen.wait(lambda: selector in screen.mapped(SELECTOR) or screen.mapped(SELECTOR), 10)
            time.sleep(0.4)

        def recorte():
            started = recorder_count()
            ms = click_to_file(sx + 20, sy + 20, run_dir, watch, "the screen icon")  # off the close button
            back_to_rest(started)
            return ms

        def recorte_region(w, h):
            """A drag from the bottom-right handle, at a hand's pace, w x h pixels down and to the
            right of its anchor; released after a rest."""
            started = recorder_count()
            ax, ay = sx + 53, sy + 53
            screen.move(sx + 47, sy + 47)
            time.sleep(0.05)
            screen.button(True)
            drag_moves(screen, ax, ay, w, h)
            ms = release_to_file(run_dir, watch, "a %d x %d region" % (w, h), 54 + w * 4 * h)
            back_to_rest(started)
            return ms

        def trivial_click():
            ms = click_to_file(66, 66, trivial_dir, trivial_watch, "the trivial program")
            time.sleep(0.4)
            return ms

        def whole_process(args):
            t0 = time.monotonic()
            subprocess.run(args, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            ms = (time.monotonic() - t0) * 1000
            time.sleep(0.2)
            return ms

        whole = lambda: floor.capture(0, 0, width, height)
        figures = {
            "whole": (recorte, whole),
            "trivial": (trivial_click, whole),
            # The same click beside a floor whose picture leaves out its own window, as the
            # program's does: its tile leaves the screen before the copy.
            "whole_own_window": (recorte, lambda: floor.capture(0, 0, width, height, window=1)),
        }
        for w, h in REGIONS:
            figures["region_%dx%d" % (w, h)] = (
                lambda w=w, h=h: recorte_region(w, h),
                lambda w=w, h=h: floor.capture(sx + 53, sy + 53, w, h, drag=True))
            # Beside a floor that shows the rectangle while the button is held, as the program's
            # frame does, and so takes a band off the screen before the copy.
            figures["region_%dx%d_band" % (w, h)] = (
                lambda w=w, h=h: recorte_region(w, h),
                lambda w=w, h=h: floor.capture(sx + 53, sy + 53, w, h, drag=True, window=2))
        # The 100 x 100 region right after a whole-screen capture (which leaves a full-size file
        # at the name and its picture on the clipboard), against the floor's 100 x 100 replacing a
        # full-size file too.
        def region_after_whole():
            recorte()
            return recorte_region(100, 100)

        def floor_after_whole():
            floor.prior = whole_file
            return floor.capture(sx + 53, sy + 53, 100, 100, drag=True)

        figures["region_after_whole"] = (region_after_whole, floor_after_whole)

        def band_floor_after_whole():
            floor.prior = whole_file
            return floor.capture(sx + 53, sy + 53, 100, 100, drag=True, window=2)

        figures["region_after_whole_band"] = (region_after_whole, band_floor_after_whole)
        # What the floor's file is made before its capture in each pair: the file the program
        # replaces in the same pair, as it stands when the pair begins (either side may go first).
        snapshot_of = {name: os.path.join(run_dir, "BMP_tmp.bmp") for name in figures}
        snapshot_of["trivial"] = os.path.join(trivial_dir, "BMP_tmp.bmp")
        del snapshot_of["region_after_whole"], snapshot_of["region_after_whole_band"]
        peers = {
            "xwd": lambda: whole_process(["xwd", "-root", "-silent", "-out",
                                          os.path.join(run_dir, "root.xwd")]),
            "scrot": lambda: whole_process(["scrot", "-o", "-z", os.path.join(run_dir, "root.bmp")]),
        }
        recorte()
        with open(os.path.join(run_dir, "BMP_tmp.bmp"), "rb") as f:
            whole_file = f.read()  # what a whole-screen capture leaves at the name
        for name, (mine, theirs) in figures.items():  # warm-up
            if name in snapshot_of:
                floor.hold_like(snapshot_of[name])
            mine(), theirs()
        for peer in peers.values():
            peer()
        pairs = {name: [] for name in figures}
        alone = {name: [] for name in peers}
        rounds = 2 * RUNS if RUNS >= 20 else RUNS  # 40 pairs a figure in a full run
        names = list(figures)
        for i in range(rounds):
            for name in names[i % len(names):] + names[:i % len(names)]:
                mine, theirs = figures[name]
                if name in snapshot_of:
                    floor.hold_like(snapshot_of[name])
                if i % 2 == 0:
                    a = mine()
                    b = theirs()
                else:
                    b = theirs()
                    a = mine()
                pairs[name].append((a, b))
            if i < RUNS:
                for name in peers:
                    alone[name].append(peers[name]())
        with open(os.path.join(run_dir, "root.bmp"), "rb") as f:
            header = f.read(30)
        scrot_format = "%dx%d, %d bits" % struct.unpack_from("<iixxH", header, 18)
    finally:
        stop(program)
        floor.close()
        if "trivial" in locals():
            stop(trivial)
    found = {name: paired(p) for name, p in pairs.items()}
    found["ms"] = {k: summary(v) for k, v in alone.items()}
    found["ms"]["recorte"] = found["whole"]["mine"]
    found["ms"]["trivial"] = found["trivial"]["mine"]
    found["scrot_bmp"] = scrot_format
    return found


def measure_startup(screen, work):
    """Process start to the selector (or the trivial program's window) mapped at 53 x 53."""
    run_dir = os.path.join(work, "startup")
    os.makedirs(run_dir)
    programs = {"recorte": (exe("recorte.exe"), ()),
                "trivial_window": (exe("bench/trivial_window.exe"), ()),
                "trivial_window_shell32": (exe("bench/trivial_window_shell32.exe"), ()),
                "trivial_window_splash": (exe("bench/trivial_window.exe"), ("splash",))}
    screen.move(5, 5)

    # The windows on the way, for Recorte and for the splash-first trivial program: the splash,
    # and for Recorte the selector at its design size, were it ever mapped so before 53 x 53.
    sizes = ((369, 73), (115, 55))
    milestones = {"recorte": {size: [] for size in sizes},
                  "trivial_window_splash": {size: [] for size in sizes}}

    def once(program, record=None):
        path, args = program
        screen.pump()
        before = screen.mapped(SELECTOR)
        earlier = {size: screen.mapped(size) for size in sizes}
        seen = {}

        def up():
            for size in sizes:
                if size not in seen and screen.mapped(size) - earlier[size]:
                    seen[size] = time.monotonic()
            return screen.mapped(SELECTOR) - before

        t0 = time.monotonic()
        process = start(path, run_dir, args)
        t1 = screen.wait(up, 30)
        if record:
            for size, at in seen.items():
                record[size].append((at - t0) * 1000)
        stop(process)
        screen.wait(lambda: not (screen.mapped(SELECTOR) - before), 10)
        time.sleep(0.3)
        if t1 is None:
            raise SystemExit("bench: no window from %s" % path)
        return (t1 - t0) * 1000

    for program in programs.values():  # warm-up: the file cache, the server's first clients
        once(program)
        once(program)
    results = {name: [] for name in programs}
    for i in range(RUNS):
        names = list(programs)
        for name in names[i % len(names):] + names[:i % len(names)]:
            results[name].append(once(programs[name], record=milestones.get(name)))
    steps = {}
    for _ in range(RUNS):
        for line in wine_output([exe("bench/handler_bench.exe"), "startup"], cwd=run_dir).splitlines():
            fields = line.split()
            if fields[:1] == ["start"]:
                steps.setdefault(fields[1], []).append(float(fields[2]))
    found = {k: summary(v) for k, v in results.items()}
    # Each round started both in turn: the rounds are the pairs.
    found["vs_splash"] = paired(list(zip(results["recorte"], results["trivial_window_splash"])))
    found["recorte_steps"] = {k: summary(v) for k, v in steps.items()}
    for name, seen in milestones.items():
        found[name + "_windows"] = {"%dx%d" % size: summary(v) for size, v in seen.items() if v}
    return found


def measure_idle(screen, work):
    """CPU time over IDLE_SECONDS of a Recorte waiting, beside the trivial timer program and the
    same reading the cursor on every tick; one of each runs side by side in every round, so that
    the three see the same machine (only one Recorte runs at a time: a second copy brings the
    first to the front and ends)."""
    run_dir = os.path.join(work, "idle")
    os.makedirs(run_dir)
    screen.move(5, 5)
    programs = (("recorte", exe("recorte.exe"), ()),
                ("trivial_timer", exe("bench/trivial_timer.exe"), ()),
                ("trivial_timer_cursor", exe("bench/trivial_timer.exe"), ("cursor",)))
    results = {name: [] for name, _, _ in programs}
    servers = []
    while len(results["recorte"]) < RUNS:
        processes = []
        for name, path, args in programs:
            cwd = tempfile.mkdtemp(dir=run_dir)
            processes.append((name, start(path, cwd, args)))
        if screen.wait(lambda: len(screen.mapped(SELECTOR)) >= len(processes), 60) is None:
            raise SystemExit("bench: the idle programs' windows did not all appear")
        time.sleep(3)  # past the start-up, the splash, the first activation
        server = wineserver_pid()
        before = [cpu_ms(p.pid) for _, p in processes]
        server_before = cpu_ms(server) if server else 0
        time.sleep(IDLE_SECONDS)
        after = [cpu_ms(p.pid) for _, p in processes]
        if server:
            servers.append((cpu_ms(server) - server_before) / len(processes))
        for (name, process), b, a in zip(processes, before, after):
            if process.poll() is not None:
                raise SystemExit("bench: %s ended while idle" % name)
            results[name].append(a - b)
        for _, process in processes:
            stop(process)
        screen.wait(lambda: not screen.mapped(SELECTOR), 20)
        time.sleep(0.5)
    return {"seconds": IDLE_SECONDS,
            "cpu_ms": {k: summary(v) for k, v in results.items()},
            "wineserver_ms_per_program": statistics.median(servers) if servers else None}


def wineserver_pid():
    prefix = os.environ.get("WINEPREFIX", "")
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                if b"wineserver" not in f.read().split(b"\0")[0]:
                    continue
            with open("/proc/%s/environ" % entry, "rb") as f:
                if ("WINEPREFIX=" + prefix).encode() in f.read().split(b"\0"):
                    return int(entry)
        except OSError:
            continue
    return None


def measure_handlers(work):
    """The corner drag's move handler and the timer's tick, in-process."""
    out = wine_output([exe("bench/handler_bench.exe"), "drag", str(RUNS), str(DRAG_MOVES)], cwd=work)
    handler, messages = {"recorte": [], "floor": []}, {"recorte": [], "floor": []}
    for line in out.splitlines():
        fields = line.split()
        if fields[:1] == ["drag"]:
            handler[fields[1]].append(float(fields[2]) / 1000)
            messages[fields[1]].append(float(fields[3]) / 1000)
    breakdown = []
    for line in wine_output([exe("bench/handler_bench.exe"), "breakdown", "200"], cwd=work).splitlines():
        fields = line.split()
        if fields[:1] in (["step"], ["part"]):
            breakdown.append(" ".join(fields[1:]) + " us")
    ticks = {"recorte": [], "floor": []}
    for line in wine_output([exe("bench/handler_bench.exe"), "tick", str(RUNS), "1000"], cwd=work).splitlines():
        fields = line.split()
        if fields[:1] == ["tick"]:
            ticks[fields[1]].append(float(fields[2]))
    hides = {"recorte": [], "floor": []}
    for line in wine_output([exe("bench/handler_bench.exe"), "hide", str(RUNS)], cwd=work).splitlines():
        fields = line.split()
        if fields[:1] == ["hide"]:
            hides[fields[1]].append(float(fields[2]))
    # The drag with its aids: each move until the display server has done it, and the messages
    # it leaves (the floor's paints come as messages, the program's inside the move), per run.
    aids = {"recorte": [], "floor": [], "recorte-ctrl": []}
    out = wine_output([exe("bench/handler_bench.exe"), "aids", str(RUNS), str(AIDS_MOVES)], cwd=work)
    for line in out.splitlines():
        fields = line.split()
        if fields[:1] == ["aids"] and fields[1] in aids:
            aids[fields[1]].append((float(fields[2]) + float(fields[3])) / 1000)
    aids_pairs = list(zip(aids["recorte"], aids["floor"]))
    ctrl_pairs = list(zip(aids["recorte-ctrl"], aids["floor"]))
    return {"moves": DRAG_MOVES, "aids_moves": AIDS_MOVES,
            "aids_ms": paired(aids_pairs) if aids_pairs else None,
            "aids_ctrl_ms": paired(ctrl_pairs) if ctrl_pairs else None,
            "handler_ms": {k: summary(v) for k, v in handler.items()},
            "hide_ms": {k: summary(v) for k, v in hides.items()},
            "messages_ms": {k: summary(v) for k, v in messages.items()}, "breakdown": breakdown,
            "tick_us": {k: summary(v) for k, v in ticks.items()}}


def measure(out_path):
    for name in ("DISPLAY", "WINEPREFIX"):
        if not os.environ.get(name):
            raise SystemExit("bench: run inside scripts/testenv.sh (no %s)" % name)
    screen = Screen()
    geometry = subprocess.run(["xdpyinfo"], stdout=subprocess.PIPE, check=True).stdout.decode()
    size = tuple(int(v) for v in re.search(r"dimensions:\s+(\d+)x(\d+)", geometry).groups())
    work = tempfile.mkdtemp(prefix="bench-", dir=os.environ.get("RECORTE_TEST_DIR"))
    results = {"screen": "%dx%d" % size, "runs": RUNS}
    try:
        wanted = set(os.environ.get("BENCH_ONLY", "snapshot click startup drag idle").split())
        if "snapshot" in wanted:
            log("%dx%d: snapshot" % size)
            results["snapshot"] = measure_snapshot(work, size)
        if size == (1920, 1080):
            if "click" in wanted:
                log("click to file, against xwd, scrot and the trivial capture program")
                results["click"] = measure_click_to_file(screen, work, size)
            if "startup" in wanted:
                log("start-up")
                results["startup"] = measure_startup(screen, work)
            if "drag" in wanted:
                log("corner drag, %d moves a run" % DRAG_MOVES)
                results["drag"] = measure_handlers(work)
            if "idle" in wanted:
                log("idle, %g s a run" % IDLE_SECONDS)
                results["idle"] = measure_idle(screen, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    with open(out_path, "w") as f:
        json.dump(results, f, indent=1)


# --- The report ---------------------------------------------------------------------------------

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "winmm.dll",
               "comctl32.dll", "advapi32.dll", "msvcrt.dll", "ntdll.dll"}


def imports(path):
    out = subprocess.run(["i686-w64-mingw32-objdump", "-p", path], stdout=subprocess.PIPE,
                         check=True).stdout.decode()
    return sorted({m.lower() for m in re.findall(r"DLL Name: (\S+)", out)})


def map_contributors(map_path, top=12):
    """The largest contributors to the linked image, from a GNU ld map: (bytes, file)."""
    sizes = {}
    in_map, pending = False, None
    row = re.compile(r"^\s+(?:(\S+)\s+)?0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
    with open(map_path, errors="replace") as f:
        for line in f:
            if line.startswith("Linker script and memory map"):
                in_map = True
                continue
            if not in_map:
                continue
            m = row.match(line)
            if m is None:
                stripped = line.strip()
                pending = stripped if line.startswith(" .") and " " not in stripped else None
                continue
            section = m.group(1) or pending
            pending = None
            size, owner = int(m.group(3), 16), m.group(4).strip()
            if not section or not section.startswith(".") or size == 0:
                continue
            if section.startswith((".debug", ".stab", ".comment")) or owner.startswith("*"):
                continue
            owner = re.sub(r"^.*/", "", owner)
            if owner == "dll stuff":  # the linker's own name for the import tables
                owner = "(import tables)"
            archive = re.match(r"(lib[^(]+\.a)\(", owner)
            key = archive.group(1) if archive and not owner.startswith(("libvcl", "librecorte")) else owner
            sizes[key] = sizes.get(key, 0) + size
    return sorted(((v, k) for k, v in sizes.items()), reverse=True)[:top]


def status(ok):
    return "ok" if ok else "OVER"


def report(paths):
    build = BUILD
    exe_path = os.path.join(build, "recorte.exe")
    trivial = os.path.join(build, "bench", "trivial_window.exe")
    exe_kb = os.path.getsize(exe_path) / 1024
    dlls = imports(exe_path)
    foreign = [d for d in dlls if d not in SYSTEM_DLLS]
    rows = []
    results = []
    for path in paths:
        with open(path) as f:
            results.append(json.load(f))
    runs = min([r["runs"] for r in results] or [RUNS])

    def ratio_row(figure, mine, other, limit, unit, fmt="%.1f"):
        ratio = mine / other if other else float("inf")
        rows.append((figure, (fmt % mine) + unit, (fmt % other) + unit, "%.2f" % ratio, "<= %.2f x  %s" % (limit, status(ratio <= limit))))

    # A floor that leaves on the screen what Recorte takes off it first (its tile in its picture,
    # or no frame around a region to hide) does not give the same result under the same
    # conditions: its row is shown beside the fair one, and judged by none.
    NOT_THE_SAME = "(no window to take off: no target)"

    def difference_row(figure, p, limit_ms=1.0):
        """A figure measured in pairs with its floor: both medians, the difference of the medians
        (the fixed cost over the floor's) with its interval; limit_ms None for a floor that is
        not judged against."""
        target = NOT_THE_SAME if limit_ms is None else "<= +%.2f ms  %s" % (limit_ms, status(p["difference"] <= limit_ms))
        rows.append((figure, "%.2f ms" % p["mine"]["median"], "%.2f ms" % p["floor"]["median"],
                     "%+.2f ms %s" % (p["difference"], interval(p, "difference")), target))

    def paired_row(figure, p, limit, fmt="%.2f"):
        """A figure measured in pairs with its floor: both medians, the ratio with its interval;
        limit None for a floor that is not judged against."""
        target = NOT_THE_SAME if limit is None else "<= %g x  %s" % (limit, status(p["ratio"] <= limit))
        rows.append((figure, (fmt + " ms") % p["mine"]["median"], (fmt + " ms") % p["floor"]["median"],
                     "%.2f %s" % (p["ratio"], interval(p, "ratio")), target))

    for r in results:
        s = r.get("snapshot")
        if s:
            t = s["time_ms"]
            ratio_row("Snapshot %s, request to file closed (floor: one BitBlt + write)" % r["screen"],
                      t["recorte"]["median"], t["floor"]["median"], 1.15, " ms")
            m = s["peak_mb"]
            # The bitmap and a small fixed part, or a quarter more than the bitmap for a large one.
            limit = max(s["bitmap_mb"] + 4, 1.25 * s["bitmap_mb"])
            mine = m["recorte"]["median"]
            rows.append(("Snapshot %s, peak memory rise (bitmap %.1f MB)" % (r["screen"], s["bitmap_mb"]),
                         "%.1f MB" % mine, "%.1f MB" % m["floor"]["median"],
                         "%.2f" % (mine / m["floor"]["median"]) if m["floor"]["median"] else "-",
                         "<= %.1f MB  %s" % (limit, status(mine <= limit))))
    def interval(p, key):
        lo, hi = p[key + "_95"]
        return "[%.2f, %.2f]" % (lo, hi)

    for r in results:
        c = r.get("click")
        if c:
            ms = c["ms"]
            ratio_row("Click to file %s, less the 5 ms pause (peer: xwd -root)" % r["screen"],
                      ms["recorte"]["median"], ms["xwd"]["median"], 0.6, " ms")
            ratio_row("Click to file %s, less the 5 ms pause (peer: scrot, BMP)" % r["screen"],
                      ms["recorte"]["median"], ms["scrot"]["median"], 0.6, " ms")
            if "whole" in c:
                # Each click beside one run of the floor, triggered from outside the same way.
                p = c["whole"]
                rows.append(("Click to file %s, less the 5 ms pause (prepared floor: bitmap ready, old file held; BitBlt + opaque + write, %d pairs)"
                             % (r["screen"], len(p["pairs"])),
                             "%.1f ms" % p["mine"]["median"], "%.1f ms" % p["floor"]["median"],
                             "%.2f %s" % (p["ratio"], interval(p, "ratio")), NOT_THE_SAME))
                p = c.get("whole_own_window")
                if p:
                    rows.append(("Click to file, the same clicks beside the prepared floor that takes its own tile off "
                                 "the screen first (one SetWindowPos)",
                                 "%.1f ms" % p["mine"]["median"], "%.1f ms" % p["floor"]["median"],
                                 "%.2f %s" % (p["ratio"], interval(p, "ratio")),
                                 "<= 1.05 x  %s" % status(p["ratio"] <= 1.05)))
                t = c["trivial"]
                rows.append(("Click to file, trivial capture program (cheap hide, bitmap ready; paired floor)",
                             "%.1f ms" % t["mine"]["median"], "%.1f ms" % t["floor"]["median"],
                             "%.2f %s" % (t["ratio"], interval(t, "ratio")), "(the least a program can do)"))
                for w, h in REGIONS:
                    g = c.get("region_%dx%d" % (w, h))
                    if not g:
                        continue
                    if (w, h) == (100, 100):
                        difference_row("Region %d x %d, release to file less the pause, over the paired floor" % (w, h), g,
                                       None)
                    else:
                        paired_row("Region %d x %d, release to file less the pause (paired floor)" % (w, h), g, None)
                    g = c.get("region_%dx%d_band" % (w, h))
                    if not g:
                        continue
                    figure = "Region %d x %d, the same drags beside the prepared floor that takes a band off the screen first" % (w, h)
                    if (w, h) == (100, 100):
                        difference_row(figure + ", over it", g)
                    else:
                        paired_row(figure, g, 1.05)
                g = c.get("region_after_whole")
                if g:
                    difference_row("Region 100 x 100 right after a whole-screen capture, over the paired floor "
                                   "(replacing a full-size file too)", g, None)
                g = c.get("region_after_whole_band")
                if g:
                    difference_row("Region 100 x 100 right after a whole-screen capture, the same beside the floor "
                                   "that takes a band off the screen first, over it", g)
        st = r.get("startup")
        if st:
            ratio_row("Start-up to the selector on screen (trivial one-window program)",
                      st["recorte"]["median"], st["trivial_window"]["median"], 1.2, " ms")
            if "vs_splash" in st:
                p = st["vs_splash"]
                paired_row("Start-up to the selector on screen (trivial program showing a splash first)", p, 1.05,
                           fmt="%.1f")
        idle = r.get("idle")
        if idle:
            cpu = idle["cpu_ms"]
            ratio_row("Idle CPU over %g s, 10 ms timer (trivial program, same timer)" % idle["seconds"],
                      cpu["recorte"]["median"], cpu["trivial_timer"]["median"], 1.5, " ms")
        d = r.get("drag")
        if d:
            mine = d["handler_ms"]["recorte"]["median"]
            floor = d["handler_ms"]["floor"]["median"]
            ratio_row("Corner drag, move handler per move (floor: 1 SetWindowPos + ring)",
                      mine, floor, 1.2, " ms", fmt="%.3f")
            a = d.get("aids_ms")
            if a:
                paired_row("Corner drag with read-out and magnifier, per move until shown (floor: frame, "
                           "2 SetWindowPos, text, 1 StretchBlt)", a, 1.2)
            c = d.get("aids_ctrl_ms")
            if c:
                paired_row("Corner drag with Ctrl held, edges looked for on every move, per move until shown "
                           "(the same floor)", c, 1.2)
    trivial_kb = os.path.getsize(trivial) / 1024 if os.path.exists(trivial) else 0
    rows.append(("Exe, stripped, static; imports %s" % " ".join(dlls), "%.1f KB" % exe_kb,
                 "%.1f KB" % trivial_kb, "%.2f" % (exe_kb / trivial_kb) if trivial_kb else "-",
                 "<= 300 KB, system DLLs only  %s" % status(exe_kb <= 300 and not foreign)))

    cpu_model = ""
    try:
        with open("/proc/cpuinfo") as f:
            cpu_model = re.search(r"model name\s*:\s*(.*)", f.read()).group(1)
    except (OSError, AttributeError):
        pass
    wine = subprocess.run(["wine", "--version"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL
                          ).stdout.decode().strip()
    if runs < 20:
        print("NOT A MEASUREMENT: only %d runs a figure (BENCH_RUNS); the figures need 20." % runs)
    print("Recorte benchmarks: %d cores (%s), %s, %s; medians of %d runs each" % (
        os.cpu_count(), cpu_model or platform.machine(), platform.platform(terse=True), wine, runs))
    header = ("Figure", "Recorte", "Floor or peer", "Ratio", "Target")
    widths = [max(len(str(row[i])) for row in rows + [header]) for i in range(5)]
    line = "| " + " | ".join("%-*s" % (widths[i], header[i]) for i in range(5)) + " |"
    print(line)
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for row in rows:
        print("| " + " | ".join("%-*s" % (widths[i], row[i]) for i in range(5)) + " |")

    for r in results:
        if "idle" in r and r["idle"].get("wineserver_ms_per_program") is not None:
            print("\nIdle: wineserver spent %.0f ms per program over the same %g s (one of each side by side)." % (
                r["idle"]["wineserver_ms_per_program"], r["idle"]["seconds"]))
        if "startup" in r and "trivial_window_shell32" in r["startup"]:
            print("Start-up: the trivial window program importing shell32.dll as Recorte does: %.1f ms." % (
                r["startup"]["trivial_window_shell32"]["median"]))
            if "trivial_window_splash" in r["startup"]:
                print("Start-up: the trivial program showing a 369 x 73 window first, as Recorte shows "
                      "its logo: %.1f ms." % r["startup"]["trivial_window_splash"]["median"])
            for name, who in (("recorte", "Recorte's"), ("trivial_window_splash", "the trivial splash program's")):
                windows = r["startup"].get(name + "_windows", {})
                if windows:
                    print("Start-up: %s windows mapped before the 53 x 53 one: " % who + ", ".join(
                        "%s at %.1f ms" % (size, w["median"]) for size, w in windows.items()) +
                        " (369x73 the splash, 115x55 a selector at its design size).")
            steps = r["startup"].get("recorte_steps", {})
            if steps:
                print("Start-up in-process (handler_bench startup): " + ", ".join(
                    "%s %.1f ms" % (k, v["median"]) for k, v in steps.items()) + ".")
        if "idle" in r and "trivial_timer_cursor" in r["idle"]["cpu_ms"]:
            print("Idle: the trivial timer program reading the cursor on every tick: %.0f ms." % (
                r["idle"]["cpu_ms"]["trivial_timer_cursor"]["median"]))
        if "drag" in r:
            m = r["drag"]["messages_ms"]
            print("Drag: the messages each move leaves (paints) cost %.3f ms more (floor %.3f ms)." % (
                m["recorte"]["median"], m["floor"]["median"]))
            print("Drag, where a move's time goes: " + "; ".join(r["drag"]["breakdown"]))
            t = r["drag"]["tick_us"]
            h = r["drag"]["hide_ms"]
            print("Whole-screen command before its pause (style made normal, window taken off the screen): "
                  "%.1f ms (ShowWindow SW_HIDE alone %.1f ms)." % (h["recorte"]["median"], h["floor"]["median"]))
            print("Timer tick in-process, cursor still: %.1f us (GetCursorPos alone %.1f us)." % (
                t["recorte"]["median"], t["floor"]["median"]))
        if "snapshot" in r and r["snapshot"].get("phases_ms"):
            print("Snapshot %s phases (ms, mean of %d): %s" % (r["screen"], r["runs"], "; ".join(
                "%s: %s" % (who, ", ".join("%s %.1f" % kv for kv in p.items()))
                for who, p in r["snapshot"]["phases_ms"].items())))
        if "click" in r:
            print("Click to file: scrot wrote a BMP of %s." % r["click"]["scrot_bmp"])
    map_path = os.path.join(build, "bench", "recorte.map")
    if os.path.exists(map_path):
        print("\nLargest parts of the exe (link map, bytes in the image):")
        for size, owner in map_contributors(map_path):
            print("  %8d  %s" % (size, owner))


def main(argv):
    if len(argv) >= 2 and argv[0] == "measure" and len(argv) == 2:
        measure(argv[1])
    elif len(argv) >= 2 and argv[0] == "report":
        report(argv[1:])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
