"""A GTK 3 window that takes file drops the way GLib and GTK applications do, and reports what it got.

Usage: gtk_drop_target.py <report file> <x> <y> <width> <height>
Shows the window at that place; on the first drop writes a JSON report and quits:
{"uris": [...], "paths": [path or null, ...], "errors": [message or null, ...]}.
"""

import json
import os
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gdk, Gtk  # noqa: E402


def decode(uri):
    """The local path that a GLib application makes of a URI, or the error it refuses it with."""
    try:
        path, _host = GLib.filename_from_uri(uri)
        return os.fsencode(path).decode("utf-8", "surrogateescape"), None
    except GLib.Error as error:
        return None, error.message


def main(report, x, y, width, height):
    window = Gtk.Window(title="Morvane drop target")
    window.set_default_size(width, height)
    window.move(x, y)
    window.connect("destroy", Gtk.main_quit)

    def received(_widget, _context, _x, _y, data, _info, _time):
        # The list as GTK splits it (g_uri_list_extract_uris), each entry through g_filename_from_uri; GTK
        # finishes the drop itself.
        uris = list(data.get_uris() or [])
        decoded = [decode(uri) for uri in uris]
        with open(report + ".part", "w", encoding="utf-8") as out:
            json.dump({"uris": uris, "paths": [p for p, _ in decoded], "errors": [e for _, e in decoded]}, out)
        os.replace(report + ".part", report)
        GLib.idle_add(Gtk.main_quit)

    window.drag_dest_set(Gtk.DestDefaults.ALL, [], Gdk.DragAction.COPY | Gdk.DragAction.MOVE)
    window.drag_dest_add_uri_targets()
    window.connect("drag-data-received", received)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main(sys.argv[1], *(int(v) for v in sys.argv[2:6]))
