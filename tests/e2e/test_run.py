"""`make run` itself (scripts/run.sh, what it starts after the build), as a Linux user meets it:
on a display of its own user's, where the desktop's default image program shows every picture;
headless, where a real VNC client connects to the address and password it prints, the mouse
goes through the client, and the picture opens on the virtual display; a display that cannot
be opened; and the real `make run` in a terminal (a pseudo-terminal), which prints its steps
only and stops at Ctrl-C. Every process of a run is found by a mark in its environment, so none
may be left."""

import os
import pty
import re
import shutil
import subprocess
import tempfile
import threading
import time
import unittest
import uuid

import harness
from recorte_session import DESIGN, GRAB, LOGO, TILE, centred

RUN = os.path.join(harness.REPO, "scripts", "run.sh")
XDISPLAY = os.path.join(harness.REPO, "scripts", "xdisplay.sh")
SNAPSHOT = "BMP_tmp.bmp"
MARK = "RECORTE_RUN_MARK"


def processes_marked(mark):
    """(pid, command line) of every process whose environment carries MARK=mark."""
    found = []
    needle = ("%s=%s" % (MARK, mark)).encode()
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if needle not in f.read().split(b"\0"):
                    continue
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                found.append((int(pid), f.read().replace(b"\0", b" ").decode("latin-1").strip()))
        except OSError:
            continue
    return found


def environment_of(pid):
    with open("/proc/%d/environ" % pid, "rb") as f:
        return dict(item.decode("latin-1").split("=", 1) for item in f.read().split(b"\0") if b"=" in item)


def magick_rgb(path, data=None):
    """(width, height, RGB bytes) of a picture, a file or bytes (path "-"), as ImageMagick reads it."""
    size = subprocess.run(["identify", "-format", "%w %h", path], input=data, stdout=subprocess.PIPE,
                          check=True).stdout.split()
    rgb = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], input=data, stdout=subprocess.PIPE,
                         check=True).stdout
    return int(size[0]), int(size[1]), rgb


def window_manager_running(env=None):
    result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return b"window id" in result.stdout


class Run:
    """scripts/run.sh started with its own working folder and mark; its output is collected
    line by line as it comes."""

    def __init__(self, env, script=RUN):
        self.lines = []
        self._lock = threading.Lock()
        self.process = subprocess.Popen([script], env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self.process.stdout:
            with self._lock:
                self.lines.append(line.decode("latin-1").rstrip("\n"))

    def output(self):
        with self._lock:
            return list(self.lines)

    def find(self, pattern, timeout):
        """The first match of pattern in a line of output, waiting for it up to timeout s."""
        regex = re.compile(pattern)

        def look():
            for line in self.output():
                match = regex.search(line)
                if match:
                    return match
            return None
        return harness.wait_until(look, timeout, interval=0.1)

    def wait(self, timeout):
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None
        self._reader.join(5)
        return status

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.wait(30)


class TerminalRun:
    """The real `make run` in the checkout, in a pseudo-terminal of its own as from a person's
    shell: make leads the terminal's foreground process group, so the terminal's Ctrl-C (the
    byte 0x03) reaches it as it does from a keyboard. Its output is collected as it comes."""

    def __init__(self, env):
        self._buffer = b""
        self._lock = threading.Lock()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.chdir(harness.REPO)
                os.execvpe("make", ["make", "run"], env)
            finally:
                os._exit(127)
        self.status = None
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        while True:
            try:
                data = os.read(self.fd, 4096)
            except OSError:  # the terminal's last process has ended
                break
            if not data:
                break
            with self._lock:
                self._buffer += data

    def output(self):
        """The lines shown, each as it stands once the carriage returns have done their work."""
        with self._lock:
            text = self._buffer.decode("latin-1")
        return [line.split("\r")[-1] for line in text.replace("\r\n", "\n").split("\n")]

    def find(self, pattern, timeout):
        regex = re.compile(pattern)
        return harness.wait_until(lambda: next(filter(None, map(regex.search, self.output())), None),
                                  timeout, interval=0.1)

    def press_ctrl_c(self):
        os.write(self.fd, b"\x03")

    def wait(self, timeout):
        """make's exit status, or None while it still runs after timeout s."""
        def ended():
            if self.status is None:
                pid, status = os.waitpid(self.pid, os.WNOHANG)
                if pid:
                    self.status = os.waitstatus_to_exitcode(status)
            return self.status is not None
        if not harness.wait_until(ended, timeout, interval=0.1):
            return None
        self._reader.join(5)
        return self.status

    def stop(self):
        if self.wait(0) is None:
            os.kill(self.pid, 9)
            self.wait(10)
        os.close(self.fd)


# What `make run` may print of its own in a terminal, headless: its steps and what a person needs
# to reach the virtual display; no build or tool output.
STEP_LINES = [r"Building Recorte \.\.\.", r"Preparing Wine( \(the first time only, about 20 s\))? \.\.\.",
              r"Starting Recorte \.\.\.", r"Recorte runs in .* close it with its centre button or Ctrl-C\.",
              r"Recorte was stopped\."]
VNC_LINES = [r"There is no display here, so Recorte runs on a virtual one \(:\d+, 1280 x 800\)\.",
             r"To see and use it, connect a VNC viewer to", r"", r"    127\.0\.0\.1:\d+      password: \S+",
             r"  on this machine: .*", r"  from another one: .*", r" +then the same viewer command there",
             r"The password is for this run; .*", r"with Recorte\."]


def x_server_running(number):
    return os.path.exists("/tmp/.X%d-lock" % number) or os.path.exists("/tmp/.X11-unix/X%d" % number)


class MakeRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        harness.check_environment()
        # One prefix for every run of these tests (the first run makes it, as a user's first does).
        cls.prefix = os.path.join(os.environ["RECORTE_TEST_DIR"], "run-prefix")

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="run-", dir=os.environ["RECORTE_TEST_DIR"])
        self.run_dir = os.path.join(self.dir, "work")
        # The user's home lies where no space is, wherever the checkout is: xdg-utils split
        # their folders, and a desktop entry's program, at spaces.
        self.home = tempfile.mkdtemp(prefix="recorte-home-", dir="/tmp")
        os.makedirs(self.run_dir)
        self.mark = uuid.uuid4().hex
        self.cleanups = []

    def tearDown(self):
        for cleanup in reversed(self.cleanups):
            cleanup()
        # Whatever a failed test left of the run goes too.
        for pid, _ in processes_marked(self.mark):
            try:
                os.kill(pid, 9)
            except OSError:
                pass
        shutil.rmtree(self.dir, ignore_errors=True)
        shutil.rmtree(self.home, ignore_errors=True)

    def run_env(self, display):
        env = dict(os.environ)
        for name in ("WINEPREFIX", "WINEARCH", "WINEDLLOVERRIDES", "XDG_CONFIG_HOME", "XDG_DATA_HOME"):
            env.pop(name, None)
        env.update({"RUN_DIR": self.run_dir, "RECORTE_PREFIX": self.prefix, "HOME": self.home,
                    MARK: self.mark, "PULSE_SERVER": os.path.join(self.dir, "no-sound-server")})
        if display is None:
            env.pop("DISPLAY", None)
        else:
            env["DISPLAY"] = display
        return env

    def start(self, env, script=RUN):
        run = Run(env, script)
        self.cleanups.append(run.stop)
        return run

    def assert_ended_cleanly(self, run, output_check=True):
        self.assertEqual(run.wait(60), 0, "make run did not end with Recorte:\n" + "\n".join(run.output()))
        left = harness.wait_until(lambda: not processes_marked(self.mark), 20, interval=0.2)
        self.assertTrue(left, "processes of the run are left: %s" % processes_marked(self.mark))
        self.assertFalse(os.path.exists(os.path.join(self.run_dir, SNAPSHOT)), "the picture is removed at the end")
        if output_check:
            noise = [line for line in run.output() if line.startswith("ALSA lib")]
            self.assertEqual(noise, [], "warnings in the terminal")

    def test_on_the_users_display_the_desktops_image_program_shows_the_picture(self):
        self.capture_on_the_users_display(RUN, self.run_env(os.environ["DISPLAY"]))

    def test_from_a_checkout_path_with_spaces_and_commas_nothing_else_runs(self):
        # The checkout is reached through a folder named like a list of words ("a b,c"), the
        # working folder's name holds a percent escape of another folder's name ("w%41" beside
        # a "wA"), non-ASCII letters, a quote and a comma; PATH starts with "." and ends empty.
        parent = os.path.join(self.dir, "a b,c")
        os.makedirs(parent)
        checkout = os.path.join(parent, "recorte")
        os.symlink(harness.REPO, checkout)
        self.run_dir = os.path.join(parent, "w%41 ñú'x,y")
        os.makedirs(self.run_dir)
        os.makedirs(os.path.join(parent, "wA ñú'x,y"))
        with open(os.path.join(parent, "wA ñú'x,y", SNAPSHOT), "wb") as f:
            f.write(b"BM another folder's picture")
        # What a launch split at spaces, at commas or found through PATH's relative entries
        # would start: the path's first word, its fragments relative to the working folder, and
        # the tools run.sh uses, in the working folder.
        ran = os.path.join(self.dir, "planted-ran.log")
        planted = [os.path.join(self.dir, "a"),
                   os.path.join(self.run_dir, "c", "recorte", "scripts", "open-picture.sh")]
        planted += [os.path.join(self.run_dir, name) for name in ("xdpyinfo", "xprop", "xdg-mime", "xdg-open", "wine")]
        for path in planted:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write('#!/bin/sh\nprintf "%%s\\n" "$0" >>"%s"\nexit 1\n' % ran)
            os.chmod(path, 0o755)
        env = self.run_env(os.environ["DISPLAY"])
        env["PATH"] = ".:" + env["PATH"] + ":"
        self.capture_on_the_users_display(os.path.join(checkout, "scripts", "run.sh"), env)
        self.assertFalse(os.path.exists(ran), "a planted program ran: %s" % (os.path.exists(ran) and open(ran).read()))
        # The run used the checkout by that path.
        opener = os.path.join(self.prefix, "drive_c", "Recorte", "open-picture")
        self.assertEqual(os.readlink(opener), os.path.join(checkout, "scripts", "open-picture.sh"))

    def capture_on_the_users_display(self, script, env):
        """make run (script) on the test display, where the desktop's default image program is
        one that notes what it was given: a region captured from the bottom-right handle is
        shown there, with the click sound; the centre button ends the run."""
        # The desktop has a default program for BMP images: one that notes what it was given.
        opened = os.path.join(self.home, "opened.log")
        viewer = os.path.join(self.home, "viewer.sh")
        with open(viewer, "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\t%%s\\n" "$1" "$DISPLAY" >>"%s"\n' % opened)
        os.chmod(viewer, 0o755)
        applications = os.path.join(self.home, ".local", "share", "applications")
        os.makedirs(applications)
        with open(os.path.join(applications, "test-viewer.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Test viewer\nExec=%s %%f\nMimeType=image/bmp;\n" % viewer)
        os.makedirs(os.path.join(self.home, ".config"))
        with open(os.path.join(self.home, ".config", "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\nimage/bmp=test-viewer.desktop\n")
        # The click goes where this desktop's sound goes: the test display's recording ALSA device.
        shutil.copy(os.path.join(os.environ["HOME"], ".asoundrc"), self.home)
        sounds = len(harness.sound_files())

        display = env["DISPLAY"]
        run = self.start(env, script)
        s = harness.wait_until(lambda: harness.windows_of_size(*TILE), 90)
        self.assertTrue(s, "the selector did not appear:\n" + "\n".join(run.output()))
        s = s[0]
        harness.wait_until(lambda: not harness.windows_of_size(*LOGO), 5)
        if not window_manager_running():
            # No window manager on this display, so the prefix was told: Wine's windows are
            # unmanaged and no hide waits for a manager.
            info = subprocess.run(["xwininfo", "-id", str(s.id)], stdout=subprocess.PIPE).stdout
            self.assertIn(b"Override Redirect State: yes", info)
        self.assertEqual([c for _, c in processes_marked(self.mark) if c.startswith("openbox")], [],
                         "no window manager is started on the user's display")

        # A region from the bottom-right handle.
        harness.paint_pattern()
        harness.drag([(s.x + GRAB[0], s.y + GRAB[1]), (s.x + 150, s.y + 120)], step=6, pause=0.02)
        picture = os.path.join(self.run_dir, SNAPSHOT)
        self.assertTrue(harness.wait_until(lambda: os.path.exists(picture) and os.path.getsize(picture) > 54, 10),
                        "no picture written")
        self.assertTrue(harness.wait_until(lambda: os.path.exists(opened), 20),
                        "the desktop's image program was not started:\n" + "\n".join(run.output()))
        with open(opened) as f:
            path, shown_on = f.readline().rstrip("\n").split("\t")
        self.assertEqual((os.path.realpath(path), shown_on), (os.path.realpath(picture), display))
        self.assertTrue(harness.wait_until(lambda: len(harness.sound_files()) > sounds, 5), "no click sound")
        self.assertTrue(harness.last_sound_is_the_click())

        # The centre button ends Recorte, and with it the run; the region stays on the
        # clipboard, kept by the one process the run leaves, until another program copies.
        region = magick_rgb(picture)
        harness.click(s.x + 26, s.y + 26)
        self.assertEqual(run.wait(60), 0, "make run did not end with Recorte:\n" + "\n".join(run.output()))
        left = lambda: [c for _, c in processes_marked(self.mark)]
        self.assertTrue(harness.wait_until(lambda: left() and all("clipboard-keeper" in c for c in left()), 30),
                        "the run leaves only the clipboard's keeper: %s" % left())
        offered = subprocess.run(["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"],
                                 stdout=subprocess.PIPE, timeout=10).stdout.decode().split()
        self.assertTrue({"image/png", "image/bmp"} <= set(offered), offered)
        for target in ("image/png", "image/bmp"):
            data = subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-o"],
                                  stdout=subprocess.PIPE, timeout=10).stdout
            self.assertEqual(magick_rgb("-", data), region, "the kept %s is not the region" % target)
        # (xclip stays to serve it: not on this test's output, which the test runner waits on.)
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"text", stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=10)
        self.assert_ended_cleanly(run)

    def test_headless_it_is_used_through_a_vnc_client(self):
        run = self.start(self.run_env(None))
        address = run.find(r"^\s+127\.0\.0\.1:(\d+)\s+password: (\S+)$", 120)
        self.assertTrue(address, "no address and password printed:\n" + "\n".join(run.output()))
        port, password = address.groups()
        display = run.find(r"runs on a virtual one \((:\d+), 1280 x 800\)", 1).group(1)
        self.assertTrue(run.find(r"^Recorte runs in ", 60), "\n".join(run.output()))

        # A real VNC client on a display of its own, driven there with the mouse.
        viewer_display = self.start_display()
        viewer = subprocess.Popen(["xtightvncviewer", "-autopass", "127.0.0.1::" + port],
                                  env=dict(os.environ, DISPLAY=viewer_display), stdin=subprocess.PIPE,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.cleanups.append(lambda: (viewer.kill(), viewer.wait()))
        viewer.stdin.write(password.encode() + b"\n")
        viewer.stdin.close()
        on_viewer = lambda args: subprocess.run(args, env=dict(os.environ, DISPLAY=viewer_display),
                                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        window = harness.wait_until(lambda: on_viewer(["xdotool", "search", "--onlyvisible", "--name",
                                                       "^TightVNC"]).stdout.split(), 20)
        self.assertTrue(window, "the VNC client did not connect")
        info = on_viewer(["xwininfo", "-id", window[0]]).stdout.decode()
        vx = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
        vy = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))

        def click(x, y):
            """A click at (x, y) of the virtual display, through the client."""
            on_viewer(["xdotool", "mousemove", "--sync", str(vx + x), str(vy + y)])
            time.sleep(0.3)
            on_viewer(["xdotool", "mousedown", "1"])
            time.sleep(0.1)
            on_viewer(["xdotool", "mouseup", "1"])

        # The selector starts centred by its design size; wait for its splash to go (the first
        # start also sets up the prefix).
        sx, sy = centred(DESIGN, 1280, 800)
        run_env = None
        for pid, command in processes_marked(self.mark):
            if command.startswith("x11vnc"):
                run_env = environment_of(pid)
        self.assertIsNotNone(run_env, "no VNC server of the run")
        on_run = lambda args: subprocess.run(args, env=dict(os.environ, DISPLAY=display,
                                                            XAUTHORITY=run_env["XAUTHORITY"]),
                                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        tile = lambda: [line for line in on_run(["xwininfo", "-root", "-tree"]).stdout.decode().splitlines()
                        if "%dx%d+%d+%d" % (TILE + (sx, sy)) in line]
        self.assertTrue(harness.wait_until(tile, 60), "the selector did not appear on the virtual display")

        def splash_shown():
            for wid in on_run(["xdotool", "search", "--onlyvisible", "--name", ""]).stdout.split():
                geometry = on_run(["xdotool", "getwindowgeometry", "--shell", wid]).stdout.decode()
                if "WIDTH=%d\n" % LOGO.width in geometry and "HEIGHT=%d\n" % LOGO.height in geometry:
                    return True
            return False
        self.assertTrue(harness.wait_until(lambda: not splash_shown(), 10), "the splash stays")
        self.assertTrue(window_manager_running(dict(os.environ, DISPLAY=display, XAUTHORITY=run_env["XAUTHORITY"])),
                        "the virtual display has a window manager")

        # The icon: the whole virtual screen, shown in an image program on that display.
        click(sx + 20, sy + 20)
        picture = os.path.join(self.run_dir, SNAPSHOT)
        size = 54 + 1280 * 800 * 4
        self.assertTrue(harness.wait_until(lambda: os.path.exists(picture) and os.path.getsize(picture) == size, 15),
                        "no whole-screen picture")
        shown = lambda: on_run(["xdotool", "search", "--onlyvisible", "--name", re.escape(SNAPSHOT)]).stdout.split()
        self.assertTrue(harness.wait_until(shown, 30),
                        "no window showing the picture on the virtual display:\n" + "\n".join(run.output()))
        viewers = [pid for pid, command in processes_marked(self.mark)
                   if SNAPSHOT in command and ".exe" not in command
                   and environment_of(pid).get("DISPLAY") == display]
        self.assertTrue(viewers, "the image program runs on the virtual display")

        # The centre button ends Recorte; the run closes everything it started.
        click(sx + 26, sy + 26)
        self.assert_ended_cleanly(run)

    def test_in_a_terminal_it_shows_its_steps_and_ctrl_c_stops_it_with_nothing_left(self):
        # The first display of RECORTE_DISPLAYS is taken (by another X server): the run takes
        # the next free one. (The taken one is the first free of this suite's own numbers, so
        # that no other checkout's run comes between.)
        taken = int(self.start_display()[1:])
        wanted = next(n for n in range(taken + 1, taken + 20) if not x_server_running(n))
        env = self.run_env(None)
        for name in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL", "MAKE_TERMOUT", "MAKE_TERMERR"):
            env.pop(name, None)  # a make of its own, not a sub-make of `make test`
        env["RECORTE_DISPLAYS"] = "%d-%d" % (taken, taken + 20)
        run = TerminalRun(env)
        self.cleanups.append(run.stop)
        self.assertTrue(run.find(r"^Recorte runs in ", 120), "\n".join(run.output()))
        display = run.find(r"runs on a virtual one \((:\d+), 1280 x 800\)", 1).group(1)
        self.assertEqual(display, ":%d" % wanted, "the first free display of RECORTE_DISPLAYS")

        # Recorte up on it, with a picture taken (the icon: the whole screen) and open.
        run_env = next((environment_of(pid) for pid, command in processes_marked(self.mark)
                        if command.startswith("x11vnc")), None)
        self.assertIsNotNone(run_env, "no VNC server of the run")
        on_run = lambda args: subprocess.run(args, env=dict(os.environ, DISPLAY=display,
                                                            XAUTHORITY=run_env["XAUTHORITY"]),
                                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        sx, sy = centred(DESIGN, 1280, 800)
        tile = lambda: "%dx%d+%d+%d" % (TILE + (sx, sy)) in on_run(["xwininfo", "-root", "-tree"]).stdout.decode()
        self.assertTrue(harness.wait_until(tile, 60), "the selector did not appear on the virtual display")
        time.sleep(1)  # its splash goes
        on_run(["xdotool", "mousemove", "--sync", str(sx + 20), str(sy + 20)])
        on_run(["xdotool", "click", "1"])
        picture = os.path.join(self.run_dir, SNAPSHOT)
        self.assertTrue(harness.wait_until(lambda: os.path.exists(picture) and
                                           os.path.getsize(picture) == 54 + 1280 * 800 * 4, 15), "no picture")
        harness.wait_until(lambda: on_run(["xdotool", "search", "--onlyvisible", "--name", re.escape(SNAPSHOT)])
                           .stdout.split(), 20)

        run.press_ctrl_c()
        self.assertEqual(run.wait(60), 0, "\n".join(run.output()))
        lines = [line for line in run.output() if line != "^C"]
        while lines and not lines[-1]:
            lines.pop()
        self.assertEqual(lines[-1], "Recorte was stopped.")
        unknown = [line for line in lines if not any(re.fullmatch(p, line) for p in STEP_LINES + VNC_LINES)]
        self.assertEqual(unknown, [], "only its steps are shown:\n" + "\n".join(lines))
        for wanted_step in ("Building Recorte ...", "Starting Recorte ..."):
            self.assertEqual(lines.count(wanted_step), 1, lines)
        self.assertEqual(processes_marked(self.mark), [], "nothing of the run is left when make ends")
        self.assertFalse(os.path.exists(picture), "the picture goes as at Recorte's own end")
        self.assertFalse(os.path.exists(os.path.dirname(run_env["XAUTHORITY"])), "the run's state folder goes")
        self.assertFalse(x_server_running(wanted), "the virtual display goes")

    def test_a_display_that_cannot_be_opened_is_one_line_and_a_failure(self):
        # A free number of this suite's own (RECORTE_DISPLAYS), where no other checkout starts one.
        first, last = (int(n) for n in os.environ.get("RECORTE_DISPLAYS", "290-389").split("-"))
        number = next(n for n in range(last, first - 1, -1)
                      if not os.path.exists("/tmp/.X%d-lock" % n) and not os.path.exists("/tmp/.X11-unix/X%d" % n))
        env = self.run_env(":%d" % number)
        result = subprocess.run([RUN], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=60)
        self.assertNotEqual(result.returncode, 0)
        self.assertEqual(result.stdout, b"")
        lines = result.stderr.decode().splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertIn(":%d" % number, lines[0])
        self.assertEqual(processes_marked(self.mark), [])

    def test_a_working_folder_windows_cannot_name_is_one_line_and_a_failure_before_wine(self):
        # (folder name, what the line names)
        cases = [('say "hi"', '"'), ("back\\slash", "\\"), ("why?", "?"), ("pipe|d", "|"), ("<in", "<"),
                 ("out>", ">"), ("star*", "*"), ("two\nlines", "control characters"), ("tab\there", "control characters"),
                 ("ends.", "dot or a space"), ("ends ", "dot or a space")]
        for name, named in cases:
            with self.subTest(name=name):
                folder = os.path.join(self.dir, name, "work")
                line = self.refused_before_wine(folder)
                self.assertIn("working folder", line)
                self.assertIn(named, line.split("(it holds")[1])
                shown = name.replace("\n", "\\n").replace("\t", "\\t")
                self.assertIn(shown, line, "the line names the folder")
                self.assertEqual(processes_marked(self.mark), [])

    def refused_before_wine(self, folder):
        """make run's one line for a working folder it refuses: a failure, nothing on standard
        output, the folder not made and Wine never started."""
        prefix = os.path.join(self.dir, "prefix-never-made")
        env = dict(self.run_env(os.environ["DISPLAY"]), RUN_DIR=folder, RECORTE_PREFIX=prefix)
        result = subprocess.run([RUN], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=30)
        self.assertNotEqual(result.returncode, 0)
        self.assertEqual(result.stdout, b"")
        lines = result.stderr.decode().split("\n")
        self.assertEqual(len(lines), 2, lines)  # one line and its end
        self.assertFalse(os.path.exists(folder), "the folder is not made")
        self.assertFalse(os.path.exists(prefix), "Wine has not started")
        return lines[0]

    def test_a_working_folder_too_deep_for_windows_is_one_line_and_a_failure_before_wine(self):
        # Its Windows name (Z: and the path) has 259 characters: Wine would start in C:\windows.
        folder = self.dir
        while len("Z:" + folder) < 259:
            folder = os.path.join(folder, "d" * min(100, 259 - len("Z:" + folder) - 1))
        self.assertEqual(len("Z:" + folder), 259)
        line = self.refused_before_wine(folder)
        self.assertIn("too deep for Windows", line)
        self.assertIn("259 characters, at most 258", line)

    def test_a_bash_in_the_working_folder_never_runs(self):
        # PATH starts with ".", and the folder the script is started from holds a "bash".
        planted = os.path.join(self.dir, "planted")
        os.makedirs(planted)
        ran = os.path.join(self.dir, "planted-ran.log")
        with open(os.path.join(planted, "bash"), "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$0" >>"%s"\nexit 1\n' % ran)
        os.chmod(os.path.join(planted, "bash"), 0o755)
        env = dict(self.run_env(os.environ["DISPLAY"]), RUN_DIR=os.path.join(self.dir, 'say "hi"'))
        env["PATH"] = ".:" + env["PATH"]
        result = subprocess.run([RUN], env=env, cwd=planted, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=30)
        self.assertFalse(os.path.exists(ran), "the planted bash ran")
        self.assertIn("Windows cannot name the working folder", result.stderr.decode())

    def test_a_second_run_beside_a_running_one_is_one_line_and_brings_its_tile_to_the_front(self):
        first = self.start(self.run_env(os.environ["DISPLAY"]))
        tile = harness.wait_until(lambda: harness.windows_of_size(*TILE), 90)
        self.assertTrue(tile, "the selector did not appear:\n" + "\n".join(first.output()))
        # Headless: it finds the running one before it starts a display or a VNC server.
        second = subprocess.run([RUN], env=self.run_env(None), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=60)
        self.assertEqual(second.returncode, 0, second.stderr)
        self.assertEqual(second.stderr, b"")
        lines = second.stdout.decode().splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertIn("Recorte is already running", lines[0])
        self.assertIn("its tile is now in front", lines[0])
        # The tile blinks as it comes forward: shown again, alone, where it was.
        back = harness.wait_until(lambda: [(w.x, w.y) for w in harness.windows_of_size(*TILE)] ==
                                  [(tile[0].x, tile[0].y)], 10)
        self.assertTrue(back, harness.windows_of_size(*TILE))
        self.assertIsNone(first.wait(0), "the first run goes on")

    def test_from_a_checkout_windows_cannot_name_it_runs_in_a_folder_it_can(self):
        parent = os.path.join(self.dir, 'q"uo|te*?')
        os.makedirs(parent)
        checkout = os.path.join(parent, "recorte")
        os.symlink(harness.REPO, checkout)
        env = self.run_env(os.environ["DISPLAY"])
        del env["RUN_DIR"]
        run = self.start(env, os.path.join(checkout, "scripts", "run.sh"))
        where = run.find(r"^Recorte runs in (.*) \(BMP_tmp\.bmp lands there\)", 90)
        self.assertTrue(where, "\n".join(run.output()))
        self.assertEqual(where.group(1), os.path.join(self.home, "Recorte"))
        self.assertTrue(harness.wait_until(lambda: harness.windows_of_size(*TILE), 60),
                        "the selector did not appear:\n" + "\n".join(run.output()))

    def start_display(self, first=None, last=None):
        """A second private display (1400 x 900, room for the whole virtual screen) for the VNC
        client, on the first free number from first to last (default: of RECORTE_DISPLAYS, else
        190 to 289), stopped at the end of the test; returns its name."""
        numbers = "%d %d" % (first, last) if first is not None else '"$display_first" "$display_last"'
        keeper = subprocess.Popen(
            ["bash", "-c", '. "$0"; trap \'kill "$xvfb_pid"; wait "$xvfb_pid"; exit 0\' TERM; '
             'display_range 190 289 || exit 1; '
             'start_xvfb ' + numbers + ' /dev/null -screen 0 1400x900x24 -nolisten tcp || exit 1; '
             'echo "$DISPLAY"; wait "$xvfb_pid"', XDISPLAY],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
        self.cleanups.append(lambda: (keeper.terminate(), keeper.wait(), keeper.stdout.close()))
        name = keeper.stdout.readline().decode().strip()
        self.assertTrue(name.startswith(":"), "no display for the VNC client")
        return name


if __name__ == "__main__":
    unittest.main()
