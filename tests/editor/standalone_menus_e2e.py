"""The standalone program's menus on a virtual display, picked with the mouse as a user would.

Usage: standalone_menus_e2e.py <standalone program> <folder for the screenshots>
Runs under xvfb-run. Exit code 0 when every check passes.
"""

import os
import sys

import mido

from xsession import DESIGN_SCALE, Standalone, changed_area, check, checks_verdict, open_menu, progression_fields


def main(program, artefacts):
    first = Standalone(program, artefacts)
    app = None
    try:
        first.start()
        first.quit()
        original = progression_fields(first.saved_state()[0]["progressionV2"])

        app = Standalone(program, artefacts, home=first.home).start()
        app.click(757, 799)
        app.click(757, 799)

        # History: a window of its own, drawn at the window's scale; rows of 22 units below a border of 1.
        area = open_menu(app, "05-history-menu", 1026, 800)
        if area:
            x, y, width, height = area
            check(abs(height - round(2 * 22 * DESIGN_SCALE + 2 * DESIGN_SCALE)) <= 3, "the history lists two entries")
            app.click_screen(x + width // 2, y + round((1 + 22 + 11) * DESIGN_SCALE))

        # Chord choices of card 1: inside the window, entries 32 high in columns 230 wide.
        area = open_menu(app, "06-chord-menu", 189, 482, button=3)
        if area:
            x, y = area[0], area[1]
            app.click_screen(x + 1 + 115, y + 1 + 16)

        # Settings: inside the window, rows of 34, "BPM manual" second; its submenu of tempos opens beside it.
        area = open_menu(app, "07-settings-menu", 1484, 48)
        if area:
            x, y, width = area[0], area[1], area[2]
            before = app.screenshot("08-tempo-menu-before")
            app.click_screen(x + width // 2, y + 1 + 34 + 17, settle=0.8)
            tempos = changed_area(before, app.screenshot("08-tempo-menu"))
            check(tempos is not None, "the tempo submenu opens")
            if tempos:
                # 128 BPM is the sixth tempo. The changed area also holds the menu's highlighted row, on the
                # side away from the submenu.
                column = tempos[0] + 40 if tempos[0] < x else tempos[0] + tempos[2] - 40
                app.click_screen(column, tempos[1] + 1 + 5 * 34 + 17)

        # The drag button writes the chords into the user's own cache folder, never the shared temporary one,
        # before the drag leaves the window.
        app.drag(1215, 800, 24)
        exports = os.path.join(app.home, ".cache", "Veyrant", "Morvane")
        dragged = sorted(os.listdir(exports)) if os.path.isdir(exports) else []
        check(not os.path.exists(os.path.join(app.temporary_folder(), "Veyrant")), "the drag leaves the temporary folder alone")

        app.quit()
        properties, parameters = app.saved_state()
        final = progression_fields(properties["progressionV2"])
        stem = "-".join(final["names"]).translate({ord(c): "_" for c in '/\\:*?"<>| '})[:120]
        check(dragged == [stem + ".mid"], "dragging writes the chords as a MIDI file named after them (%s)" % dragged)
        if dragged:
            notes = [m for m in mido.MidiFile(os.path.join(exports, dragged[0])).tracks[0] if m.type == "note_on" and m.velocity > 0]
            check(len(notes) >= 3 * len(final["names"]), "the dragged file holds the chords' notes (%d)" % len(notes))
        check(final["identity"] == original["identity"] + 1,
              "the older progression came back from the history and the chosen chord made it one newer (%d, %d)"
              % (original["identity"], final["identity"]))
        check(final["names"][1:] == original["names"][1:],
              "the chords after the chosen one are those of the restored progression (%s, %s)" % (original["names"], final["names"]))
        check(parameters.get("manualBpm") == 128.0, "the manual tempo is 128 (%s)" % parameters.get("manualBpm"))
        check(parameters.get("bpmSync") == 0.0, "picking a tempo turned synchronisation off")
    finally:
        if app:
            app.kill()
        first.cleanup()
    return checks_verdict()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
