#include "plugin/ProgressionReader.h"

#include "core/HarmonyEngine.h"
#include "plugin/Utf8.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace
{

// The framework's tokenizer takes stray bytes for separators and then copies a token of negative
// length, so the readers refuse every text that is not UTF-8 before they split it.
juce::StringArray split (const juce::String& text, const char* separator)
{
    return juce::StringArray::fromTokens (text, separator, "");
}

// As the framework's own integer reading (white space, an optional "-", digits, wrapping like its
// unsigned sum), but without negating the smallest value as a signed number, which is undefined.
template<typename Int> Int readInteger (const juce::String& text)
{
    using Unsigned = std::make_unsigned_t<Int>;
    auto s = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *s == '-';
    if (negative)
        ++s;
    Unsigned value = 0;
    for (auto c = s.getAndAdvance(); c >= '0' && c <= '9'; c = s.getAndAdvance())
        value = static_cast<Unsigned> (value * 10u + static_cast<Unsigned> (c - '0'));
    return static_cast<Int> (negative ? static_cast<Unsigned> (Unsigned{} - value) : value);
}

int32_t readInt (const juce::String& text)
{
    return readInteger<int32_t> (text);
}

// Older strings numbered the default style and mood last and every other one down by one.
int32_t fromOlderNumbering (int32_t stored, int32_t olderDefault)
{
    if (stored == olderDefault)
        return 0;
    // The largest value stays as it is: out of range either way.
    return stored < std::numeric_limits<int32_t>::max() ? stored + 1 : stored;
}

constexpr int32_t olderDefaultStyle = 13;
constexpr int32_t olderDefaultMood = 12;

bool readChord (const juce::String& piece, bool clampVelocity, mrv::Chord& chord)
{
    const auto fields = split (piece, ",");
    if (fields.size() < 7)
        return false;
    chord.degree = readInt (fields[0]);
    chord.root = readInt (fields[1]);
    chord.kind = readInt (fields[2]);
    chord.noteCount = std::clamp (readInt (fields[3]), 1, 5);
    chord.velocity = clampVelocity ? std::clamp (readInt (fields[4]), 1, 127) : readInt (fields[4]);
    chord.name = fields[5].toStdString();
    if (chord.name.size() > maxChordNameLength)
        return false;
    const auto notes = split (fields[6], ".");
    if (notes.size() != chord.noteCount)
        return false;
    for (int k = 0; k < chord.noteCount; ++k)
        chord.notes[static_cast<size_t> (k)] = readInt (notes[k]);
    return true;
}

bool inRange (int32_t value, int32_t last)
{
    return value >= 0 && value <= last;
}

// The ranges that the harmony core trusts, then the core's own validity check.
bool acceptable (const mrv::Progression& p)
{
    const auto& s = p.settings;
    if (!inRange (s.key, 11) || !inRange (s.scale, 8) || !inRange (s.style, 13) || !inRange (s.mood, 12) || !inRange (s.complexity, 3) ||
        !inRange (s.tension, 3) || !inRange (s.voicing, 3))
        return false;
    for (int32_t i = 0; i < std::clamp (p.count, 0, 8); ++i)
    {
        const auto& chord = p.chords[static_cast<size_t> (i)];
        if (!inRange (chord.degree, 6) || !inRange (chord.root, 11) || !inRange (chord.kind, 10))
            return false;
    }
    return mrv::HarmonyEngine::valid (p);
}

bool readChords (const juce::StringArray& pieces, bool clampVelocity, mrv::Progression& p)
{
    for (int i = 0; i < p.count; ++i)
        if (!readChord (pieces[i], clampVelocity, p.chords[static_cast<size_t> (i)]))
            return false;
    return acceptable (p);
}

} // namespace

std::optional<mrv::Progression> readProgression (const juce::String& text)
{
    if (!isValidUtf8 (text))
        return std::nullopt;
    const auto sections = split (text, "|");
    if (sections.size() != 3 || (sections[0] != "3" && sections[0] != "2"))
        return std::nullopt;
    const bool older = sections[0] == "2";

    const auto header = split (sections[1], ",");
    if (header.size() < 9)
        return std::nullopt;
    mrv::Progression p;
    const int32_t count = std::min (readInt (header[0]), 8);
    p.count = count < 3 ? 2 : count;
    auto& s = p.settings;
    s.key = readInt (header[1]);
    s.scale = readInt (header[2]);
    s.style = readInt (header[3]);
    s.mood = readInt (header[4]);
    if (older)
    {
        s.style = fromOlderNumbering (s.style, olderDefaultStyle);
        s.mood = fromOlderNumbering (s.mood, olderDefaultMood);
    }
    s.complexity = readInt (header[5]);
    s.tension = readInt (header[6]);
    s.voicing = readInt (header[7]);
    p.identity = static_cast<uint64_t> (readInteger<int64_t> (header[8]));

    // Every chord ends with ";", so one empty piece may follow the last chord.
    const auto pieces = split (sections[2], ";");
    const bool finalSeparator = pieces.size() == p.count + 1 && pieces[p.count].isEmpty();
    if (pieces.size() != p.count && !finalSeparator)
        return std::nullopt;
    if (!readChords (pieces, true, p))
        return std::nullopt;
    return p;
}

std::optional<mrv::Progression> readProgressionV1 (const juce::String& text)
{
    if (!isValidUtf8 (text))
        return std::nullopt;
    const auto sections = split (text, "|");
    if (sections.size() != 3 || sections[0] != "1")
        return std::nullopt;
    const auto header = split (sections[1], ",");
    const auto pieces = split (sections[2], ";");
    if (header.size() < 6 || pieces.size() != 4)
        return std::nullopt;

    mrv::Progression p;
    p.count = 4;
    auto& s = p.settings;
    s.key = readInt (header[0]);
    s.scale = readInt (header[1]);
    s.style = fromOlderNumbering (readInt (header[2]), olderDefaultStyle);
    s.mood = fromOlderNumbering (readInt (header[3]), olderDefaultMood);
    s.complexity = readInt (header[4]);
    s.tension = 0;
    s.voicing = 0;
    p.identity = static_cast<uint64_t> (readInteger<int64_t> (header[5]));
    if (!readChords (pieces, false, p))
        return std::nullopt;
    return p;
}

std::optional<std::array<bool, 8>> readLocks (const juce::String& text)
{
    if (!isValidUtf8 (text))
        return std::nullopt;
    std::array<bool, 8> locks{};
    const int length = text.length();
    for (int i = 0; i < static_cast<int> (locks.size()); ++i)
        locks[static_cast<size_t> (i)] = i < length && text[i] == '1';
    return locks;
}
