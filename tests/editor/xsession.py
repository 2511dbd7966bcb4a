"""Drives the standalone program on a virtual X display: start, find its window, click, take screenshots."""

import base64
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
import xml.etree.ElementTree as ElementTree

DESIGN_SCALE = 0.625
EDITOR_WIDTH = 960
EDITOR_HEIGHT = 547


failures = []


def check(condition, what):
    print(("PASS " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def checks_verdict():
    """Prints how many checks failed and gives the script's exit code."""
    print("%d checks failed" % len(failures))
    return 1 if failures else 0


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


class Screenshot:
    """The whole screen as RGB pixels."""

    def __init__(self, path):
        ppm = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.pixels = ppm[header.end():]
        self.path = path

    def pixel(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self.pixels[offset:offset + 3])

    def count(self, colour, x, y, width, height):
        """How many pixels of a rectangle show exactly this colour."""
        data = self.region(x, y, width, height)
        wanted = bytes(colour)
        return sum(1 for i in range(0, len(data), 3) if data[i:i + 3] == wanted)

    def region(self, x, y, width, height):
        return b"".join(self.pixels[3 * ((y + row) * self.width + x):3 * ((y + row) * self.width + x + width)]
                        for row in range(height))


def changed_area(before, after, least=8):
    """The bounding box (x, y, width, height) of what changed between two screenshots, or None. Rows and
    columns with fewer than `least` changed pixels (a control's fading edge) do not count."""
    def changed(a, b):
        return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])

    rows = [y for y in range(after.height)
            if changed(before.region(0, y, before.width, 1), after.region(0, y, after.width, 1)) >= least]
    if not rows:
        return None
    top, height = rows[0], rows[-1] - rows[0] + 1
    columns = [x for x in range(after.width)
               if changed(before.region(x, top, 1, height), after.region(x, top, 1, height)) >= least]
    return (columns[0], top, columns[-1] - columns[0] + 1, height)


def open_menu(app, name, design_x, design_y, button=1):
    """Clicks a control and returns the screen area of the menu that opened, or None."""
    # The control under the mouse loses its hover look when the menu takes the mouse: photograph it without.
    app.hover(0, 0)
    before = app.screenshot(name + "-before")
    app.click(design_x, design_y, button=button, settle=0.8)
    area = changed_area(before, app.screenshot(name))
    check(area is not None, "%s opens (%s)" % (name, area))
    return area


def close_to(colour, expected, tolerance=6):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


class Standalone:
    """The standalone program with a fresh home folder, so that it starts with new settings."""

    def __init__(self, program, artefacts, home=None):
        self.program = program
        self.artefacts = artefacts
        self.home = home or tempfile.mkdtemp(prefix="morvane-e2e-")
        self.process = None
        self.origin = None
        os.makedirs(artefacts, exist_ok=True)

    def start(self):
        # The temporary and cache folders lie in the fresh home too, so dragged files can be found and go with it.
        env = dict(os.environ, HOME=self.home, TMPDIR=self.temporary_folder())
        env.pop("XDG_CACHE_HOME", None)
        self.process = subprocess.Popen([self.program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = run("xdotool", "search", "--sync", "--onlyvisible", "--name", "^Morvane$").split()[0]
        self.window = window
        self.origin = self._find_editor()
        return self

    def _find_editor(self):
        """The editor's top-left screen pixel: the first row of the window whose left end shows its frame."""
        deadline = time.time() + 20
        while time.time() < deadline:
            geometry = dict(line.split("=") for line in run("xdotool", "getwindowgeometry", "--shell", self.window).split())
            x, y = int(geometry["X"]), int(geometry["Y"])
            width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
            if width >= EDITOR_WIDTH and height >= EDITOR_HEIGHT:
                # The editor fills the window inside its border, under the window's own title bar.
                border = (width - EDITOR_WIDTH) // 2
                origin = (x + border, y + height - border - EDITOR_HEIGHT)
                shot = self.screenshot("locate")
                if close_to(shot.pixel(origin[0] + 480, origin[1] + 60), (0x02, 0x03, 0x04)):
                    return origin
            time.sleep(0.2)
        raise AssertionError("the editor did not appear")

    def temporary_folder(self):
        folder = os.path.join(self.home, "tmp")
        os.makedirs(folder, exist_ok=True)
        return folder

    def drag(self, design_x, design_y, distance):
        """Presses at a point and moves the mouse to the right by distance pixels before releasing."""
        x, y = self.point(design_x, design_y)
        self.drag_screen((x, y), (x + distance, y), distance)

    def drag_screen(self, start, end, steps):
        """Presses at a screen point, moves to another in even steps and releases there."""
        run("xdotool", "mousemove", "--sync", str(start[0]), str(start[1]))
        time.sleep(0.15)
        run("xdotool", "mousedown", "1")
        for step in range(1, steps + 1):
            run("xdotool", "mousemove", str(start[0] + (end[0] - start[0]) * step // steps),
                str(start[1] + (end[1] - start[1]) * step // steps))
            time.sleep(0.02)
        time.sleep(0.3)
        run("xdotool", "mouseup", "1")
        self.settle(0.5)

    def point(self, design_x, design_y):
        """A screen pixel of a point in the editor's design units."""
        return (self.origin[0] + round(design_x * DESIGN_SCALE), self.origin[1] + round(design_y * DESIGN_SCALE))

    def settle(self, least=0.2, patience=10.0):
        """Waits at least `least` seconds, then until two screenshots in a row are the same."""
        time.sleep(least)
        deadline = time.time() + patience
        previous = None
        while time.time() < deadline:
            current = subprocess.run(["import", "-window", "root", "ppm:-"], check=True, capture_output=True).stdout
            if current == previous:
                return
            previous = current
            time.sleep(0.1)

    def hover(self, design_x, design_y, settle=0.5):
        x, y = self.point(design_x, design_y)
        run("xdotool", "mousemove", "--sync", str(x), str(y))
        self.settle(settle)

    def click(self, design_x, design_y, button=1, settle=0.4):
        self.click_screen(*self.point(design_x, design_y), button=button, settle=settle)

    def click_screen(self, x, y, button=1, settle=0.4):
        run("xdotool", "mousemove", "--sync", str(x), str(y))
        time.sleep(0.15)
        # Held as a hand holds it: open menus watch the button by polling and miss an instant click.
        run("xdotool", "mousedown", str(button))
        time.sleep(0.15)
        run("xdotool", "mouseup", str(button))
        self.settle(settle)

    def screenshot(self, name):
        path = os.path.join(self.artefacts, name + ".png")
        run("import", "-window", "root", path)
        return Screenshot(path)

    def editor_pixel(self, shot, design_x, design_y):
        return shot.pixel(*self.point(design_x, design_y))

    def editor_count(self, shot, colour, design_x, design_y, design_width, design_height):
        x, y = self.point(design_x, design_y)
        return shot.count(colour, x, y, round(design_width * DESIGN_SCALE), round(design_height * DESIGN_SCALE))

    def editor_region(self, shot, design_x, design_y, design_width, design_height):
        x, y = self.point(design_x, design_y)
        return shot.region(x, y, round(design_width * DESIGN_SCALE), round(design_height * DESIGN_SCALE))

    def quit(self):
        """Closes the window with its own close button, so that the program saves its state."""
        geometry = dict(line.split("=") for line in run("xdotool", "getwindowgeometry", "--shell", self.window).split())
        x, y, width = int(geometry["X"]), int(geometry["Y"]), int(geometry["WIDTH"])
        title_height = self.origin[1] - y
        self.click_screen(x + width - title_height // 2 - 2, y + title_height // 2, settle=0.2)
        try:
            self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError("the program did not quit from its close button")

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def saved_state(self):
        """The properties and parameters of the state that the program saved on quitting."""
        settings = os.path.join(self.home, ".config", "Morvane.settings")
        shutil.copy(settings, os.path.join(self.artefacts, "Morvane.settings"))
        root = ElementTree.parse(settings).getroot()
        encoded = next(v.get("val") for v in root.iter("VALUE") if v.get("name") == "filterState")
        block = juce_base64(encoded)
        magic, size = struct.unpack("<II", block[:8])
        assert magic == 0x21324356, "not the framework's XML state block"
        state = ElementTree.fromstring(block[8:8 + size].decode("utf-8"))
        parameters = {p.get("id"): float(p.get("value")) for p in state.iter("PARAM")}
        return state.attrib, parameters

    def cleanup(self):
        self.kill()
        shutil.rmtree(self.home, ignore_errors=True)


def juce_base64(text):
    """Decodes the framework's own base64 form of a memory block: "<size>.<characters>"."""
    size_text, _, body = text.partition(".")
    size = int(size_text)
    alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
    bits = bytearray(size)
    position = 0
    for ch in body:
        value = alphabet.index(ch)
        for bit in range(6):
            if value & (1 << bit):
                byte_index = position // 8
                if byte_index < size:
                    bits[byte_index] |= 1 << (position % 8)
            position += 1
    return bytes(bits)


def progression_fields(text):
    """Count, identity and the chord names of a stored progression string."""
    header, _, chords = text.partition("|")[2].partition("|")
    fields = header.split(",")
    names = [chord.split(",")[5] for chord in chords.split(";") if chord]
    return {"count": int(fields[0]), "identity": int(fields[8]), "names": names}
