/*
 * Turns a progression into a Standard MIDI File held in memory, either as voiced chords or as a
 * one-note bass line, and can write either to disk. Both builders place chord i over the ticks
 * from i·L to (i+1)·L, with L taken from beatsPerChord. They collect paired note-on and note-off
 * events and hand them, unsorted, to encode. encode orders the events, writes delta times and puts
 * one track chunk behind a format-0 header, so the builders only decide when notes sound.
 */
#include "core/MidiFile.h"

#include "core/FileReplace.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace mrv
{
namespace
{
// Also written into the header as the file's division, so every tick value below counts 960ths of
// a quarter note.
constexpr int32_t ticksPerQuarter = 960;
constexpr int32_t shortestChord = 120;

// Chord length in ticks: beatsPerChord quarters, rounded, never below shortestChord. For example
// 1.0 gives 960 and 2.5 gives 2400, while 0.1 gives 96, which is raised to 120.
int32_t chordTicks (const MidiOptions& options)
{
    return static_cast<int32_t> (std::max<long> (shortestChord, std::lround (options.beatsPerChord * ticksPerQuarter)));
}

// on and off are offsets from the chord's first tick; bytes adds chordLength · i to them.
struct NoteTiming
{
    int32_t on = 0;
    int32_t off = 0;
    int32_t velocity = 0;
};

// Offsets from the chord's start of note j (of noteCount) in chord i, and its velocity.
NoteTiming noteTiming (int32_t rhythm, int32_t chordLength, int32_t i, int32_t j, int32_t noteCount, int32_t velocity)
{
    // Straight timing: every note starts with the chord and stops 24 ticks before it ends, e.g.
    // 0..936 in a 960-tick chord.
    NoteTiming t{0, chordLength - 24, velocity};
    switch (static_cast<MidiRhythm> (rhythm))
    {
        case MidiRhythm::Humanize:
            // The spread comes from the chord and note indices, not from a random draw, so the
            // same progression always exports identically. on falls in 12..83 and the velocity
            // moves by -6..+6.
            t.on = (47 * i + 71 * j) % 72 + 12;
            t.velocity += (11 * i + 7 * j) % 13 - 6;
            break;
        case MidiRhythm::Strum:
            // Each higher note starts 52 ticks after the one below it.
            t.on = 52 * j;
            break;
        case MidiRhythm::Arpeggio:
        {
            // Notes are spread evenly but at least 90 ticks apart. In a 960-tick triad the step is
            // 320, so the notes start at 0, 320 and 640 and end at 256, 576 and 896.
            const int32_t step = std::max (90, chordLength / noteCount);
            t.on = step * j;
            t.off = std::min (t.on + 4 * step / 5, chordLength - 12);
            break;
        }
        case MidiRhythm::Straight:
        default:
            break;
    }
    // Every note starts early enough to sound at least 24 ticks.
    t.on = std::min (t.on, chordLength - 48);
    t.off = std::max (t.off, t.on + 24);
    // Keeps the velocity a valid 7-bit MIDI data value even after the humanize offset.
    t.velocity = std::clamp (t.velocity, 1, 127);
    return t;
}

std::vector<int32_t> bassOnsets (int32_t style, int32_t chordLength)
{
    // Pins an onset that would fall past the chord onto its last tick, e.g. 2880 in a 1920-tick
    // chord becomes 1919.
    const auto within = [chordLength] (int32_t tick) { return std::min (chordLength - 1, tick); };
    switch (static_cast<Style> (style))
    {
        case Style::Default:
        case Style::RnB:
        case Style::Cinematic:
            return {0};
        case Style::Edm:
        case Style::House:
        {
            std::vector<int32_t> onsets;
            // One onset per quarter note: a 1920-tick chord gets 0 and 960.
            for (int32_t tick = 0; tick < chordLength; tick += ticksPerQuarter)
                onsets.push_back (tick);
            return onsets;
        }
        case Style::BrazilianFunk:
        case Style::Latin:
            return {0, within (1440), within (2880)};
        case Style::Trap:
        case Style::HipHop:
        case Style::Phonk:
            return {0, within (2880)};
        default:
            return {0, within (1920)};
    }
}

// The root pitch class placed in MIDI 41..52, so the line stays in one low octave.
int32_t bassNote (int32_t root)
{
    return root >= 0 && root <= 4 ? root + 48 : root + 36;
}

// MIDI variable-length quantity: seven bits per byte, most significant group first, with the high
// bit set on every byte but the last. 200 splits into the groups 72 and 1 and is written as 0x81
// 0x48. Zero still writes one byte.
void appendVariableLength (std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t groups[5]{};
    int count = 0;
    do
    {
        groups[count++] = static_cast<uint8_t> (value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        out.push_back (static_cast<uint8_t> (groups[--count] | 0x80));
    out.push_back (groups[0]);
}

void appendChunkId (std::vector<uint8_t>& out, std::string_view id)
{
    for (const char c : id)
        out.push_back (static_cast<uint8_t> (c));
}
} // namespace

std::vector<uint8_t> MidiFile::bytes (const Progression& progression, const MidiOptions& options)
{
    const int32_t chordLength = chordTicks (options);
    std::vector<Event> events;
    for (int32_t i = 0; i < progression.count; ++i)
    {
        const Chord& chord = progression.chords[static_cast<std::size_t> (i)];
        for (int32_t j = 0; j < chord.noteCount; ++j)
        {
            // Every note yields one on and one off event; their order relative to other notes is
            // settled later in encode.
            const auto t = noteTiming (options.rhythm, chordLength, i, j, chord.noteCount, options.velocity);
            const int32_t start = chordLength * i;
            const int32_t note = chord.notes[static_cast<std::size_t> (j)];
            events.push_back ({start + t.on, true, note, t.velocity});
            events.push_back ({start + t.off, false, note, 0});
        }
    }
    return encode (std::move (events));
}

std::vector<uint8_t> MidiFile::basslineBytes (const Progression& progression, const MidiOptions& options)
{
    const int32_t chordLength = chordTicks (options);
    const auto onsets = bassOnsets (options.style, chordLength);
    // The bass sits 12 below the chord velocity with a floor of 1: 127 gives 115, and 10 gives 1.
    const int32_t velocity = options.velocity >= 13 ? std::min (127, options.velocity - 12) : 1;
    std::vector<Event> events;
    for (int32_t i = 0; i < progression.count; ++i)
    {
        const int32_t start = chordLength * i;
        const int32_t note = bassNote (progression.chords[static_cast<std::size_t> (i)].root);
        for (std::size_t k = 0; k < onsets.size(); ++k)
        {
            // Each bass note ends 36 ticks before the next onset, or before the chord's end, but
            // lasts at least 60 ticks. Trap with a 3840-tick chord has onsets at 0 and 2880, and
            // its notes end at 2844 and 3804.
            const int32_t next = k + 1 < onsets.size() ? onsets[k + 1] : chordLength;
            const int32_t on = start + onsets[k];
            events.push_back ({on, true, note, velocity});
            events.push_back ({std::max (on + 60, start + next - 36), false, note, 0});
        }
    }
    return encode (std::move (events));
}

bool MidiFile::write (const Progression& progression, const std::filesystem::path& path, const MidiOptions& options)
{
    // Returns whatever replaceFile reports; the whole byte vector is built before it is called.
    return replaceFile (path, bytes (progression, options));
}

bool MidiFile::writeBassline (const Progression& progression, const std::filesystem::path& path, const MidiOptions& options)
{
    return replaceFile (path, basslineBytes (progression, options));
}

std::vector<uint8_t> MidiFile::encode (std::vector<Event> events)
{
    // A note that ends where another begins is released first.
    std::stable_sort (events.begin(), events.end(),
                      [] (const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : !a.noteOn && b.noteOn; });

    std::vector<uint8_t> track;
    int32_t previousTick = 0;
    for (const Event& e : events)
    {
        // Deltas are non-negative only because the events were sorted by tick first.
        appendVariableLength (track, static_cast<uint32_t> (e.tick - previousTick));
        previousTick = e.tick;
        // Status bytes 0x90 and 0x80 address channel 1; an off event always carries velocity 0.
        track.push_back (e.noteOn ? 0x90 : 0x80);
        track.push_back (static_cast<uint8_t> (e.note));
        track.push_back (static_cast<uint8_t> (e.noteOn ? e.velocity : 0));
    }
    // End-of-track meta event at delta 0, which closes the track chunk.
    track.insert (track.end(), {0x00, 0xFF, 0x2F, 0x00});

    std::vector<uint8_t> file;
    // Header chunk: length 6, format 0, one track, then the tick division, all big-endian.
    appendChunkId (file, "MThd");
    be32 (file, 6);
    be16 (file, 0);
    be16 (file, 1);
    be16 (file, ticksPerQuarter);
    appendChunkId (file, "MTrk");
    // The length counts only the track data, end-of-track event included.
    be32 (file, static_cast<uint32_t> (track.size()));
    file.insert (file.end(), track.begin(), track.end());
    return file;
}

// High half first, so 6 is written as 00 00 00 06.
void MidiFile::be32 (std::vector<uint8_t>& out, uint32_t value)
{
    be16 (out, static_cast<uint16_t> (value >> 16));
    be16 (out, static_cast<uint16_t> (value & 0xFFFF));
}

void MidiFile::be16 (std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back (static_cast<uint8_t> (value >> 8));
    out.push_back (static_cast<uint8_t> (value & 0xFF));
}

} // namespace mrv
