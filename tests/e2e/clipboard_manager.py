"""A clipboard manager as desktops run them: at every change of the X clipboard's owner it asks
at once for the picture, either the list of formats first and then image/bmp ("targets"), or
image/bmp straight away ("direct"). One line per change to LOG: the picture's WxH, or "none".
It writes "ready" first and runs until killed.
    clipboard_manager.py targets|direct LOG"""

import struct
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

BMP = Gdk.Atom.intern("image/bmp", False)


def main():
    mode, log_path = sys.argv[1], sys.argv[2]
    log = open(log_path, "w", buffering=1)
    clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)

    def got_picture(_clipboard, data, _user=None):
        raw = data.get_data() if data is not None and data.get_length() > 0 else b""
        if len(raw) >= 26 and raw[:2] == b"BM":
            width, height = struct.unpack("<ii", raw[18:26])
            log.write("%dx%d\n" % (width, abs(height)))
        else:
            log.write("none\n")

    def got_targets(_clipboard, atoms, _count=None, _user=None):
        clipboard.request_contents(BMP, got_picture)

    def owner_changed(_clipboard, _event):
        if mode == "targets":
            clipboard.request_targets(got_targets)
        else:
            clipboard.request_contents(BMP, got_picture)

    clipboard.connect("owner-change", owner_changed)
    log.write("ready\n")
    Gtk.main()


if __name__ == "__main__":
    main()
