"""The standalone program on a virtual display, driven with the mouse as a user would.

Usage: standalone_e2e.py <standalone program> <folder for the screenshots>
Runs under xvfb-run. Exit code 0 when every check passes.
"""

import sys

from xsession import Standalone, check, checks_verdict, close_to, progression_fields, run

ACCENT = (0xff, 0x57, 0x06)
BACKGROUND = (0x02, 0x03, 0x04)
PANEL = (0x06, 0x07, 0x08)
SURFACE = (0x05, 0x06, 0x07)
CARDS = (34, 332, 1288, 252)
CONTINUE_CARD = (1358, 332, 142, 252)


def main(program, artefacts):
    app = Standalone(program, artefacts)
    try:
        app.start()
        first = app.screenshot("01-opened")
        check(close_to(app.editor_pixel(first, 620, 775), ACCENT, 2), "the generate button is filled with the accent colour")
        check(close_to(app.editor_pixel(first, 450, 615), PANEL, 2), "the bottom panels are drawn")
        check(close_to(app.editor_pixel(first, 768, 100), BACKGROUND, 2), "the window's background")
        frame = app.editor_pixel(first, 768, 0)
        check(frame != BACKGROUND and max(frame) < 0x60, "the frame line runs along the top edge (%s)" % (frame,))
        check(app.editor_region(first, 34, 332, 4, 252) != app.editor_region(first, 30, 332, 4, 252), "the first card's border is drawn")

        app.click(757, 799)
        generated = app.screenshot("02-generated")
        check(app.editor_region(first, *CARDS) != app.editor_region(generated, *CARDS), "GERAR changes the chord cards")
        check(app.editor_region(first, *CONTINUE_CARD) == app.editor_region(generated, *CONTINUE_CARD),
              "GERAR leaves the continue card as it was")

        app.click(1429, 458, settle=1.2)
        continued = app.screenshot("03-continued")
        check(app.editor_region(generated, *CARDS) != app.editor_region(continued, *CARDS), "CONTINUAR scrolls to other cards")
        check(app.editor_region(generated, *CONTINUE_CARD) != app.editor_region(continued, *CONTINUE_CARD),
              "the continue card turns to its other face")

        app.click(189, 482, button=3, settle=0.8)
        menu = app.screenshot("04-chord-menu")
        # The menu lies over the window, in the surface colour that the cards' surroundings do not have.
        before = app.editor_count(continued, SURFACE, 0, 0, 1536, 875)
        after = app.editor_count(menu, SURFACE, 0, 0, 1536, 875)
        check(after > before + 20000, "a right click on a card opens the chord menu (%d -> %d surface pixels)" % (before, after))
        run("xdotool", "key", "Escape")
        app.settle(0.5)

        app.quit()
        properties, parameters = app.saved_state()
        progression = progression_fields(properties["progressionV2"])
        check(progression["count"] == 8, "the saved state holds the eight chords of the second page")
        check(len(progression["names"]) == 8, "eight chord names are saved")
    finally:
        app.cleanup()
    return checks_verdict()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
