"""Reads the writer's MIDI files back with mido, an independent Standard MIDI File reader, and checks
every note against timings computed here from the export rules."""

import math
import os
import subprocess
import sys
import tempfile
import unittest
from collections import defaultdict, deque

import mido

TOOL = None  # set from the command line

# (root, notes) per chord: a two-chord progression and a varied full one (empty chord, one note, five notes, extremes).
PROGRESSIONS = {
    "two": [(0, [60, 64, 67]), (7, [59, 62, 67])],
    "eight": [
        (9, [57, 60, 64]),
        (2, [50, 53, 57, 60]),
        (7, [43, 55, 59, 62, 65]),
        (0, []),
        (5, [0, 5, 9]),
        (11, [71]),
        (4, [52, 56, 59, 62, 127]),
        (10, [46, 50, 53, 56]),
    ],
}
LENGTHS = [1.0, 2.0, 4.0, 0.1]  # 0.1 beats is below the shortest chord and so lasts 120 ticks
VELOCITIES = [1, 64, 127]
RHYTHMS = [0, 1, 2, 3, 9]  # straight, humanize, strum, arpeggio, and an unknown value that plays straight
STYLES = list(range(14)) + [14, -1]


def chord_ticks(beats):
    return max(120, math.floor(beats * 960 + 0.5))


def chord_notes(chords, beats, velocity, rhythm):
    length = chord_ticks(beats)
    notes = []
    for i, (_, pitches) in enumerate(chords):
        count = len(pitches)
        for j, pitch in enumerate(pitches):
            on, off, v = 0, length - 24, velocity
            if rhythm == 1:
                on = (47 * i + 71 * j) % 72 + 12
                v = velocity + (11 * i + 7 * j) % 13 - 6
            elif rhythm == 2:
                on = 52 * j
            elif rhythm == 3:
                step = max(90, length // count)
                on = step * j
                off = min(on + (4 * step) // 5, length - 12)
            on = min(on, length - 48)
            off = max(off, on + 24)
            v = min(127, max(1, v))
            notes.append((length * i + on, length * i + off, pitch, v))
    return notes


def bass_onsets(style, length):
    if style in (0, 4, 12):
        return [0]
    if style in (5, 6):
        return list(range(0, length, 960))
    if style in (10, 11):
        return [0, min(length - 1, 1440), min(length - 1, 2880)]
    if style in (2, 3, 8):
        return [0, min(length - 1, 2880)]
    return [0, min(length - 1, 1920)]


def bass_notes(chords, beats, velocity, style):
    length = chord_ticks(beats)
    onsets = bass_onsets(style, length)
    v = min(127, velocity - 12) if velocity >= 13 else 1
    notes = []
    for i, (root, _) in enumerate(chords):
        pitch = root + 48 if root <= 4 else root + 36
        for k, onset in enumerate(onsets):
            following = onsets[k + 1] if k + 1 < len(onsets) else length
            start = length * i + onset
            notes.append((start, max(start + 60, length * i + following - 36), pitch, v))
    return notes


def export(folder, kind, chords, beats, velocity, rhythm, style):
    path = os.path.join(folder, f"{kind}-{len(chords)}-{beats}-{velocity}-{rhythm}-{style}.mid")
    specs = [f"{root}:{','.join(map(str, pitches))}" for root, pitches in chords]
    subprocess.run([TOOL, path, kind, str(beats), str(velocity), str(rhythm), str(style), *specs], check=True)
    return path


class ReadBack(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def notes_read(self, path):
        """Checks the file's frame and event order and returns its notes as (start, end, pitch, velocity)."""
        song = mido.MidiFile(path)
        self.assertEqual(song.type, 0)
        self.assertEqual(len(song.tracks), 1)
        self.assertEqual(song.ticks_per_beat, 960)
        messages = list(song.tracks[0])
        self.assertTrue(messages[-1].is_meta and messages[-1].type == "end_of_track")
        self.assertEqual(messages[-1].time, 0)
        tick, last_on_tick = 0, -1
        sounding = defaultdict(deque)
        notes = []
        for message in messages[:-1]:
            self.assertFalse(message.is_meta, message)
            self.assertIn(message.type, ("note_on", "note_off"))
            self.assertEqual(message.channel, 0)
            tick += message.time
            if message.type == "note_on":
                self.assertGreaterEqual(message.velocity, 1)
                sounding[message.note].append((tick, message.velocity))
                last_on_tick = tick
            else:
                self.assertEqual(message.velocity, 0)
                self.assertNotEqual(tick, last_on_tick, "a release follows a note-on at the same tick")
                self.assertTrue(sounding[message.note], f"release of silent note {message.note} at {tick}")
                start, velocity = sounding[message.note].popleft()
                notes.append((start, tick, message.note, velocity))
        self.assertFalse(any(sounding.values()), "a note is left hanging")
        return sorted(notes)

    def test_every_rhythm_length_and_velocity(self):
        for name, chords in PROGRESSIONS.items():
            for rhythm in RHYTHMS:
                for beats in LENGTHS:
                    for velocity in VELOCITIES:
                        with self.subTest(progression=name, rhythm=rhythm, beats=beats, velocity=velocity):
                            path = export(self.folder.name, "chords", chords, beats, velocity, rhythm, 0)
                            self.assertEqual(self.notes_read(path), sorted(chord_notes(chords, beats, velocity, rhythm)))

    def test_every_bass_line_style_and_length(self):
        chords = PROGRESSIONS["eight"]
        for style in STYLES:
            for beats in LENGTHS:
                for velocity in (1, 13, 100, 127):
                    with self.subTest(style=style, beats=beats, velocity=velocity):
                        path = export(self.folder.name, "bass", chords, beats, velocity, 0, style)
                        self.assertEqual(self.notes_read(path), sorted(bass_notes(chords, beats, velocity, style)))


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main(verbosity=1)
