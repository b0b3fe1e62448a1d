"""Takes the README's pictures of the real program on the test display (run it through
scripts/screenshots.sh, which gives it a private display and Wine prefix):

  selector.png  the selector on a desktop, enlarged 3x
  drag.png      a corner drag in progress, button held, the frame ring around the rectangle, 2x
  precision.png the same drag with its size read-out and magnifier beside the cursor, 2x
  snap.png      a drag with Ctrl held, its far corner a few pixels off a window's corner and the
                capture on the window's border, the magnifier marking the edges, 2x
  logo.png      the floating logo during the closing sequence's one-second hold, 2x

Every picture is a crop of a screenshot, enlarged with nearest-neighbour sampling so that single
pixels stay sharp, and written as a PNG without time stamps, so an unchanged look gives
unchanged files. Before a picture is written, the state it shows is checked (the window is there,
the frame is drawn, ...), so a failed step ends the script instead of leaving a wrong picture.

  python3 scripts/screenshots.py [OUTPUT_DIR]   (default docs/screenshots)
Environment: RECORTE_EXE (default build/win32/recorte.exe), ROOTPATTERN (see tests/e2e/harness.py).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "e2e"))
import harness  # noqa: E402

EXE = os.environ.get("RECORTE_EXE", os.path.join(REPO, "build", "win32", "recorte.exe"))

# The desktop behind the program: the classic Windows blue, lighter towards the bottom.
DESKTOP_TOP, DESKTOP_BOTTOM = 0x3A6EA5, 0x7BA7D4
SELECTOR = 53
LOGO_SIZE = (369, 73)
LENS = 138  # the magnifier of a corner drag


class ScreenshotError(Exception):
    """A step of the script did not reach the state its picture should show."""


def desktop_pixel(y, height=768):
    """The wallpaper's colour on row y, as rootpattern's gradient paints it."""
    span = height - 1
    colour = []
    for shift in (16, 8, 0):
        a, b = (DESKTOP_TOP >> shift) & 0xFF, (DESKTOP_BOTTOM >> shift) & 0xFF
        # Rounded to the nearest, as the painter's integer division does it.
        n = (b - a) * y + (span // 2 if b >= a else -(span // 2))
        colour.append(a + (abs(n) // span) * (1 if n >= 0 else -1))
    return tuple(colour)


def write_png(shot, left, top, width, height, scale, path):
    """Writes the rectangle of the screenshot, enlarged scale times, as a PNG."""
    if left < 0 or top < 0 or left + width > shot.width or top + height > shot.height:
        raise ScreenshotError("crop %dx%d+%d+%d leaves the screen" % (width, height, left, top))
    rows = bytearray()
    for y in range(top, top + height):
        for x in range(left, left + width):
            rows += bytes(shot.pixel(x, y))
    ppm = b"P6\n%d %d\n255\n" % (width, height) + bytes(rows)
    subprocess.run(["convert", "ppm:-", "-sample", "%d%%" % (scale * 100), "-strip",
                    "-define", "png:exclude-chunks=date,time", "png:" + path],
                   input=ppm, check=True)
    print("screenshots: wrote %s (%dx%d, %dx)" % (os.path.relpath(path, REPO),
                                                   width * scale, height * scale, scale))


def require(condition, message):
    if not condition:
        raise ScreenshotError(message)


def differs_from_desktop(shot, x, y):
    return shot.pixel(x, y) != desktop_pixel(y, shot.height)


def start_selector(cwd):
    """Starts Recorte; returns the program and its selector window once the splash is gone."""
    program = harness.start_program(EXE, cwd)
    selector = program.wait_window(SELECTOR, SELECTOR, timeout=15)
    require(selector is not None, "the selector did not appear")
    require(harness.wait_until(lambda: not harness.windows_of_size(*LOGO_SIZE), 5),
            "the splash did not go")
    return program, selector


def shoot_selector(s, out):
    """The selector at rest: the mouse has crossed its background, so the round icon shows its
    usual see-through corners, and has left, so no hint is up."""
    harness.move(s.x + 8, s.y + 26)
    time.sleep(0.1)
    harness.move(s.x + 160, s.y + 200)
    time.sleep(1.0)
    shot = harness.screenshot()
    require(differs_from_desktop(shot, s.x + 26, s.y + 26), "no selector on the screen")
    require(not differs_from_desktop(shot, s.x + 26, s.y - 1), "something covers the desktop")
    margin = 14
    write_png(shot, s.x - margin, s.y - margin, SELECTOR + 2 * margin, SELECTOR + 2 * margin, 3,
              os.path.join(out, "selector.png"))


def shoot_drag(s, out):
    """A drag from the bottom-right handle, photographed with the button still held."""
    px, py = s.x + 47, s.y + 47
    x, y = s.x + SELECTOR + 150, s.y + SELECTOR + 96
    harness.move(px, py)
    harness.press(1)
    try:
        steps = 12
        for i in range(1, steps + 1):
            harness.move(px + (x - px) * i // steps, py + (y - py) * i // steps)
            time.sleep(0.02)
        # The frame follows the cursor sample taken before each move, so one more move after a
        # pause puts it where the cursor stands.
        time.sleep(0.15)
        harness.move(x, y + 1)
        time.sleep(0.15)
        size = (x - (s.x + SELECTOR) + 2, y + 1 - (s.y + SELECTOR) + 2)
        frame = harness.wait_until(lambda: [
            w for w in harness.toplevel_windows() if w.mapped and (w.width, w.height) == size], 3)
        require(frame, "no frame window while the button is held")
        f = frame[0]
        time.sleep(0.2)
        shot = harness.screenshot()
        text = "%d x %d" % (x - (s.x + SELECTOR), y + 1 - (s.y + SELECTOR))
        aids = [w for w in harness.toplevel_windows()
                if w.mapped and (w.name == text or (w.width, w.height) == (LENS, LENS))]
    finally:
        harness.release(1)
    require(len(aids) == 2, "no read-out saying %s and magnifier beside the cursor" % text)
    require(differs_from_desktop(shot, f.x + f.width // 2, f.y + f.height - 1),
            "no frame ring drawn")
    require(not differs_from_desktop(shot, f.x + f.width // 2, f.y + f.height // 2),
            "the frame is not see-through")
    margin = 16
    left, top = min(s.x, f.x) - margin, min(s.y, f.y) - margin
    right = max(s.x + SELECTOR, f.x + f.width) + margin
    bottom = max(s.y + SELECTOR, f.y + f.height) + margin
    write_png(shot, left, top, right - left, bottom - top, 2, os.path.join(out, "drag.png"))
    right = max([right] + [w.x + w.width + margin for w in aids])
    bottom = max([bottom] + [w.y + w.height + margin for w in aids])
    write_png(shot, left, top, right - left, bottom - top, 2, os.path.join(out, "precision.png"))


def shoot_snap(s, out):
    """A small window beside the selector, its top-left corner on the tile's bottom-right one; a
    drag from that handle with Ctrl held, the hand 3 pixels past the window's far corner,
    photographed with the button held."""
    width, height = 150, 90
    left, top = s.x + SELECTOR, s.y + SELECTOR
    panel = subprocess.Popen([os.path.join(os.path.dirname(harness.ROOTPATTERN), "panelwindow"), str(left),
                              str(top), str(width), str(height), "panel"], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE)
    try:
        require(panel.stdout.readline() == b"ready\n", "the window to snap to did not show")
        px, py = s.x + 47, s.y + 47
        x, y = left + width + 3, top + height + 3
        harness.move(px, py)
        harness.press(1)
        try:
            steps = 12
            for i in range(1, steps + 1):
                harness.move(px + (x + 12 - px) * i // steps, py + (y + 12 - py) * i // steps)
                time.sleep(0.02)
            subprocess.run(["xdotool", "keydown", "Control_L"], check=True)
            for i in range(1, 7):
                harness.move(x + 12 - 2 * i, y + 12 - 2 * i)
                time.sleep(0.03)
            text = "%d x %d" % (width, height)
            readout = harness.wait_until(lambda: [w for w in harness.toplevel_windows()
                                                  if w.mapped and w.name == text], 3)
            require(readout, "no read-out saying %s: the corner did not go onto the window's" % text)
            time.sleep(0.2)
            shot = harness.screenshot()
            aids = [w for w in harness.toplevel_windows()
                    if w.mapped and (w.name == text or (w.width, w.height) == (LENS, LENS))]
        finally:
            harness.release(1)
            subprocess.run(["xdotool", "keyup", "Control_L"], check=True)
    finally:
        panel.stdin.close()
        panel.wait(10)
    require(len(aids) == 2, "no read-out and magnifier beside the cursor")
    lens = [w for w in aids if (w.width, w.height) == (LENS, LENS)][0]
    require(any(shot.pixel(lens.x + i, lens.y + j) == (255, 0, 255) for j in range(LENS) for i in range(LENS)),
            "the magnifier marks no edge")
    margin = 16
    l, t = s.x - margin, s.y - margin
    r = max([left + width] + [w.x + w.width for w in aids]) + margin
    b = max([top + height] + [w.y + w.height for w in aids]) + margin
    write_png(shot, l, t, r - l, b - t, 2, os.path.join(out, "snap.png"))


def shoot_logo(program, s, out):
    """The close button, then the logo floating on the desktop during its hold."""
    harness.click(s.x + 27, s.y + 27)
    logo = harness.wait_until(lambda: harness.windows_of_size(*LOGO_SIZE), 1.0, interval=0.02)
    require(logo, "the logo window did not show")
    time.sleep(0.3)
    shot = harness.screenshot()
    require(program.alive(), "the program ended before the picture was taken")
    w = logo[0]
    middle = w.y + w.height // 2
    require(any(differs_from_desktop(shot, x, middle) for x in range(w.x, w.x + w.width)),
            "no wordmark in the logo window")
    margin = 12
    write_png(shot, w.x - margin, w.y - margin, w.width + 2 * margin, w.height + 2 * margin, 2,
              os.path.join(out, "logo.png"))
    require(program.wait_exit(10) == 0, "the program did not end cleanly after its logo")


def main(argv):
    out = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(REPO, "docs", "screenshots"))
    harness.check_environment()
    require(os.path.exists(EXE), "no program at %s (run make build)" % EXE)
    os.makedirs(out, exist_ok=True)
    subprocess.run([harness.ROOTPATTERN, "gradient", "%06X" % DESKTOP_TOP, "%06X" % DESKTOP_BOTTOM],
                   check=True)
    cwd = tempfile.mkdtemp(prefix="screenshots-", dir=os.environ["RECORTE_TEST_DIR"])
    program = None
    try:
        program, selector = start_selector(cwd)
        shoot_selector(selector, out)
        shoot_drag(selector, out)
        shoot_snap(selector, out)
        moved = harness.windows_of_size(SELECTOR, SELECTOR)
        require(moved == [selector], "the selector moved or went during the drag")
        shoot_logo(program, selector, out)
    finally:
        if program:
            program.kill()
        shutil.rmtree(cwd, ignore_errors=True)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except ScreenshotError as e:
        print("screenshots: %s" % e, file=sys.stderr)
        sys.exit(1)
