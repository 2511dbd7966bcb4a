/*
 * Turns a progression and its lock flags into the text the saved state stores. The progression
 * text is "3|", then the count, seven settings and identity, then one record per chord holding
 * five numbers, the name and the notes, with every field ending in its own separator.
 */
#include "plugin/ProgressionString.h"

#include <algorithm>

namespace
{

void append (std::string& text, int64_t number, char separator)
{
    text += std::to_string (number);
    text += separator;
}

} // namespace

std::string progressionText (const mrv::Progression& progression)
{
    const auto& s = progression.settings;
    std::string text = "3|";
    for (const int32_t field : {progression.count, s.key, s.scale, s.style, s.mood, s.complexity, s.tension, s.voicing})
        append (text, field, ',');
    // The identity's bits, read as a signed number.
    append (text, static_cast<int64_t> (progression.identity), '|');

    // Only stored chords are written. A count above the array's size still heads the text but
    // yields only as many records as the array holds, and a negative count yields none.
    const int count = std::clamp (progression.count, 0, static_cast<int32_t> (progression.chords.size()));
    for (int i = 0; i < count; ++i)
    {
        const auto& chord = progression.chords[static_cast<size_t> (i)];
        for (const int32_t field : {chord.degree, chord.root, chord.kind, chord.noteCount, chord.velocity})
            append (text, field, ',');
        text += chord.name;
        text += ',';
        const int notes = std::clamp (chord.noteCount, 0, static_cast<int32_t> (chord.notes.size()));
        for (int k = 0; k < notes; ++k)
            append (text, chord.notes[static_cast<size_t> (k)], k + 1 < notes ? '.' : ';');
        if (notes == 0)
            text += ';';
    }
    return text;
}

std::string lockText (const std::array<bool, 8>& locks)
{
    std::string text;
    for (const bool locked : locks)
        text += locked ? '1' : '0';
    return text;
}
