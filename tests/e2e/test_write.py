"""The picture file written whole or not at all, seen from outside: Recorte killed once the press
has given the old picture its second name, at the first and at a later write of a capture, or as
the new file takes the name (timed on the folder's own file events), leaves at the name either
the whole old picture or the whole new one, every time; the next run's exit removes what the
killed captures left beside it."""

import ctypes
import os
import select
import struct
import time
import unittest

import harness
from recorte_session import CLOSE, RecorteTestCase, SNAPSHOT

IN_MODIFY = 0x002
IN_CLOSE_WRITE = 0x008
IN_CREATE = 0x100
IN_MOVED_TO = 0x080
EVENT = struct.Struct("iIII")  # wd, mask, cookie, len; the name follows


class FolderEvents:
    """The file events of one folder, through inotify."""

    def __init__(self, folder):
        self._libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self._libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        if self._libc.inotify_add_watch(self.fd, os.fsencode(folder),
                                        IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO) < 0:
            raise OSError(ctypes.get_errno(), "inotify_add_watch")
        self._pending = b""

    def close(self):
        os.close(self.fd)

    def next(self, timeout):
        """The next (mask, name), or None after timeout seconds."""
        deadline = time.monotonic() + timeout
        while len(self._pending) < EVENT.size:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                return None
            try:
                self._pending += os.read(self.fd, 65536)
            except BlockingIOError:
                pass
        _, mask, _, size = EVENT.unpack_from(self._pending)
        name = self._pending[EVENT.size:EVENT.size + size].rstrip(b"\0").decode()
        self._pending = self._pending[EVENT.size + size:]
        return mask, name


def old_picture():
    """A whole small BMP (8 x 4, 24-bit), unlike any capture."""
    rows = b"".join(bytes([x * 30, y * 60, 200] * 1) for y in range(4) for x in range(8))
    header = b"BM" + struct.pack("<IHHI", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, 8, 4, 1, 24, 0, len(rows), 0, 0, 0, 0)
    return header + info + rows


class KilledMidWrite(RecorteTestCase):
    def whole_new(self, data):
        """True when data is a whole capture of the 1024 x 768 screen at 32 bits."""
        if len(data) != 54 + 1024 * 768 * 4 or data[:2] != b"BM":
            return False
        size, = struct.unpack_from("<I", data, 2)
        width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
        return (size, width, height, bits) == (len(data), 1024, 768, 32)

    def kill_at(self, moment):
        """Starts Recorte over the old picture, clicks the whole-screen icon and kills Recorte at
        `moment`: "held" (a name made beside the old picture by the press, the button still
        down), "first write" (the first write of a file in the folder), "later write" (once
        that file holds more than the headers: the rows are being written) or "put in place"
        (the name is given to a new file); returns what the name then holds."""
        path = self.snapshot_path()
        with open(path, "wb") as f:
            f.write(old_picture())
        s = self.start()
        events = FolderEvents(self.cwd)
        try:
            harness.move(0, 0)  # the last run clicked right here, and a move in place never ends
            if moment == "held":
                harness.move(s.x + 20, s.y + 20)
                harness.press()
            else:
                harness.click(s.x + 20, s.y + 20)
            while True:
                event = events.next(10)
                self.assertIsNotNone(event, "no file event within 10 s")
                mask, name = event
                if moment == "held" and mask & IN_CREATE:
                    held = os.path.join(self.cwd, name)
                    self.assertTrue(name.startswith(SNAPSHOT + ".") and name.endswith(".tmp"), name)
                    with open(held, "rb") as f:
                        self.assertEqual(f.read(), old_picture(), "the second name holds the old picture")
                    break
                if moment == "put in place" and mask & IN_MOVED_TO and name == SNAPSHOT:
                    break
                if moment != "put in place" and mask & IN_MODIFY:
                    written = os.path.join(self.cwd, name)
                    if moment == "later write":
                        harness.wait_until(
                            lambda: not os.path.exists(written) or os.path.getsize(written) > 54, 10, 0.0005)
                    break
        finally:
            self.program.kill()  # SIGKILL, at once
            self.program = None
            events.close()
            if moment == "held":
                harness.release()
        time.sleep(0.3)  # Wine's server lets the killed process go
        with open(path, "rb") as f:
            return f.read()

    def test_a_kill_at_any_write_leaves_a_whole_picture(self):
        for moment in ["held"] + ["first write"] * 3 + ["later write"] * 3 + ["put in place"]:
            with self.subTest(moment=moment):
                data = self.kill_at(moment)
                self.assertTrue(data == old_picture() or self.whole_new(data),
                                "torn: %d bytes, starting %r" % (len(data), data[:16]))
                if moment == "put in place":
                    self.assertTrue(self.whole_new(data), "the name holds the whole new picture")
        # The next run's exit removes the picture and whatever the killed writes left.
        s = self.start()
        harness.move(0, 0)
        harness.click(s.x + CLOSE[0], s.y + CLOSE[1])
        self.assertEqual(self.program.wait_exit(10), 0)
        self.assertEqual([n for n in os.listdir(self.cwd) if n.startswith(SNAPSHOT)], [])


if __name__ == "__main__":
    unittest.main()
