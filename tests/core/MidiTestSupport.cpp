/*
 * Builds progressions from plain note lists and reads back the files MidiFile writes, so tests can
 * compare notes and hex dumps instead of raw byte vectors.
 */
#include "MidiTestSupport.h"

#include <cstdio>
#include <stdexcept>

namespace mrv::test
{

Progression progressionOf (const std::vector<std::vector<int32_t>>& chords)
{
    Progression progression;
    progression.count = static_cast<int32_t> (chords.size());
    for (std::size_t i = 0; i < chords.size(); ++i)
    {
        Chord& chord = progression.chords[i];
        // Only the first count chords and each chord's first noteCount notes are set; the rest
        // keep their defaults.
        chord.noteCount = static_cast<int32_t> (chords[i].size());
        for (std::size_t j = 0; j < chords[i].size(); ++j)
            chord.notes[j] = chords[i][j];
    }
    return progression;
}

std::string hex (const std::vector<uint8_t>& bytes)
{
    std::string text;
    for (const uint8_t b : bytes)
    {
        // Room for a space, two hex digits and the terminating null.
        char pair[4];
        std::snprintf (pair, sizeof pair, " %02X", b);
        // Skipping the first pair's space leaves no leading space in the text.
        text.append (pair + (text.empty() ? 1 : 0));
    }
    return text;
}

std::vector<ReadNote> readNotes (const std::vector<uint8_t>& file)
{
    std::vector<ReadNote> notes;
    std::vector<bool> open;
    std::size_t at = 22;
    int32_t tick = 0;
    const auto next = [&]
    {
        if (at >= file.size())
            throw std::runtime_error ("track ends early");
        return file[at++];
    };
    for (;;)
    {
        uint32_t delta = 0;
        uint8_t b = 0;
        do
        {
            b = next();
            // Seven bits per byte, the high bit meaning more follow: 0x87 0x28 gives 7 × 128 + 40
            // = 936.
            delta = (delta << 7) | (b & 0x7F);
        } while (b & 0x80);
        tick += static_cast<int32_t> (delta);
        const uint8_t status = next();
        // The first meta event ends the read; its remaining bytes are never looked at.
        if (status == 0xFF)
            return notes;
        const int32_t note = next();
        const int32_t velocity = next();
        if (status == 0x90)
        {
            notes.push_back ({note, tick, -1, velocity});
            open.push_back (true);
            continue;
        }
        std::size_t k = 0;
        // A release closes the earliest still-open note of its pitch; a release without an open
        // match, or any status other than note-on, note-off or meta, throws.
        while (k < notes.size() && !(open[k] && notes[k].note == note))
            ++k;
        if (status != 0x80 || k == notes.size())
            throw std::runtime_error ("unexpected event");
        notes[k].end = tick;
        open[k] = false;
    }
}

} // namespace mrv::test
