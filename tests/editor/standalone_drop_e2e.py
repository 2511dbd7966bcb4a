"""ARRASTAR MIDI dragged from the standalone program onto a GTK 3 window, with real pointer events.

The window reads the drag's URI list as GLib and GTK applications do; the path it decodes must be the file
that the drag exported, whatever that file's name and folder hold.

Usage: standalone_drop_e2e.py <standalone program> <folder for the screenshots>
Runs under xvfb-run. Exit code 0 when every check passes.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

import mido

from xsession import DESIGN_SCALE, Standalone, check, checks_verdict, open_menu, run

DRAG_BUTTON = (1215, 800)
KEY_BOX = (194, 165)
TARGET_SIZE = (360, 140)


def choose_second_key(app, name):
    """Opens the key box and picks its second entry, C#: every chord then moves up a semitone."""
    area = open_menu(app, name, *KEY_BOX)
    if area:
        # Rows as high as the box, under a border of 1.
        app.click_screen(area[0] + area[2] // 2, area[1] + round((1 + 50 + 25) * DESIGN_SCALE))


def target_place(app):
    """The drop window's top left corner: just below the standalone's window, which leaves room on the screen."""
    geometry = dict(line.split("=") for line in run("xdotool", "getwindowgeometry", "--shell", app.window).split())
    return (int(geometry["X"]) + 20, int(geometry["Y"]) + int(geometry["HEIGHT"]) + 20)


def drop_onto_gtk(app, name):
    """Drags ARRASTAR MIDI onto a fresh GTK drop window; what that window got, or None."""
    report = os.path.join(app.home, "drop-report.json")
    x, y = target_place(app)
    env = dict(os.environ, NO_AT_BRIDGE="1")
    target = subprocess.Popen([sys.executable, os.path.join(os.path.dirname(__file__), "gtk_drop_target.py"), report,
                               str(x), str(y), str(TARGET_SIZE[0]), str(TARGET_SIZE[1])], env=env)
    try:
        run("xdotool", "search", "--sync", "--onlyvisible", "--name", "^Morvane drop target$")
        app.settle(0.5)
        app.screenshot(name + "-target")
        app.drag_screen(app.point(*DRAG_BUTTON), (x + TARGET_SIZE[0] // 2, y + TARGET_SIZE[1] // 2), 30)
        app.screenshot(name)
        deadline = time.time() + 10
        while not os.path.exists(report) and time.time() < deadline:
            time.sleep(0.1)
        if not os.path.exists(report):
            return None
        with open(report, encoding="utf-8") as f:
            received = json.load(f)
        shutil.copy(report, os.path.join(app.artefacts, name + ".json"))
        return received
    finally:
        target.kill()
        target.wait()


def run_case(program, artefacts, name, home, sharp_key):
    app = Standalone(program, artefacts, home=home)
    try:
        app.start()
        if sharp_key:
            choose_second_key(app, name + "-key")
        received = drop_onto_gtk(app, name)
        exports = os.path.join(app.home, ".cache", "Veyrant", "Morvane")
        written = [os.path.join(exports, f) for f in os.listdir(exports)] if os.path.isdir(exports) else []
        check(len(written) == 1, "%s: the drag wrote one file (%s)" % (name, written))
        if sharp_key and written:
            check("#" in os.path.basename(written[0]), "%s: a chord name holds a sharp (%s)" % (name, written[0]))
        check(received is not None, "%s: the GTK window received the drop" % name)
        if not received or not written:
            return
        print("%s: the drop target received %s" % (name, received["uris"]))
        check(len(received["uris"]) == 1, "%s: one URI in the list" % name)
        path, error = received["paths"][0], received["errors"][0]
        check(error is None, "%s: GLib reads the URI as a local file (%s)" % (name, error))
        check(path is not None and os.fsencode(path) == os.fsencode(written[0]),
              "%s: the URI decodes to the exported file (%s)" % (name, path))
        if path and os.path.isfile(path):
            with open(path, "rb") as dropped, open(written[0], "rb") as exported:
                check(dropped.read() == exported.read(), "%s: the dropped file holds the exported bytes" % name)
            notes = [m for m in mido.MidiFile(path).tracks[0] if m.type == "note_on" and m.velocity > 0]
            check(len(notes) >= 12, "%s: the dropped file holds the chords' notes (%d)" % (name, len(notes)))
    finally:
        app.kill()


def main(program, artefacts):
    parent = tempfile.mkdtemp(prefix="morvane-drop-")
    try:
        rows = [
            ("10-drop-sharp-chord", os.path.join(parent, "plain"), True),
            ("11-drop-home-spaced", os.path.join(parent, "Área de trabalho 100%41"), False),
        ]
        for name, home, sharp_key in rows:
            os.makedirs(home)
            run_case(program, artefacts, name, home, sharp_key)
    finally:
        shutil.rmtree(parent, ignore_errors=True)
    return checks_verdict()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
