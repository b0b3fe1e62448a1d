#!/usr/bin/python3
"""Keeps Recorte's last capture on the X clipboard after Recorte has ended.

Under Wine the clipboard's picture is served by Wine's own processes, which leave a few seconds
after the last program: on Windows the picture outlives the program, here it would not. Started
by scripts/run.sh the moment Recorte ends, this takes the picture Wine still offers as image/png
and serves it from then on through GTK, which offers it as image/png, image/bmp and the other
image types GTK writes, and answers requests of any size. It ends when another program takes the
clipboard (or the display goes); it ends at once when the clipboard holds no picture.
"""

import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkPixbuf, GdkX11, GLib, Gtk  # noqa: E402,F401 (GdkX11: the windows' get_xid)


def offered_picture(clipboard):
    """The clipboard's image/png as a pixbuf, or None when it offers none."""
    data = clipboard.wait_for_contents(Gdk.Atom.intern("image/png", False))
    if data is None or data.get_length() <= 0:
        return None
    loader = GdkPixbuf.PixbufLoader.new_with_type("png")
    try:
        loader.write(data.get_data())
        loader.close()
    except GLib.Error:
        return None
    return loader.get_pixbuf()


def main():
    clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)
    picture = offered_picture(clipboard)
    if picture is None:
        return 0

    clipboard.set_image(picture)
    own = Gdk.selection_owner_get(Gdk.SELECTION_CLIPBOARD)

    def owner_changed(_clipboard, event):
        # Another window than the one GTK took the clipboard with: another program copied.
        if own is None or event.owner is None or event.owner.get_xid() != own.get_xid():
            Gtk.main_quit()

    clipboard.connect("owner-change", owner_changed)
    Gtk.main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
