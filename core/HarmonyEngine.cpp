/*
 * Builds voiced, named chords from a scale degree. rowOf picks a row of semitone offsets, and
 * intervalsOf stacks the chord's intervals from that row. bestVoicing then tries inversions and
 * octave shifts and keeps the cheapest candidate inside 36..96, while suffixOf names the chord
 * from the same intervals. The cost favours notes near the previous chord and shared pitch
 * classes, so a progression built in order, as transpose does, leads smoothly. Tones is the
 * working form throughout, and nothing is kept between calls.
 */
#include "core/HarmonyEngine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>

namespace mrv
{
namespace
{
using ScaleRow = std::array<int32_t, 7>;

// Each row holds seven ascending semitone offsets; rowOf falls back to row 0 for any scale outside
// 0..8.
constexpr std::array<ScaleRow, 9> scaleRows = {{
    {0, 2, 4, 5, 7, 9, 11},
    {0, 2, 3, 5, 7, 8, 10},
    {0, 2, 3, 5, 7, 8, 11},
    {0, 2, 3, 5, 7, 9, 11},
    {0, 2, 3, 5, 7, 9, 10},
    {0, 1, 3, 5, 7, 8, 10},
    {0, 2, 4, 6, 7, 9, 11},
    {0, 2, 4, 5, 7, 9, 10},
    {0, 1, 4, 5, 7, 8, 10},
}};

constexpr const char* noteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// Every voiced note must fall within these bounds; bestVoicing discards any candidate outside
// them.
constexpr int32_t lowestNote = 36;
constexpr int32_t highestNote = 96;
constexpr int32_t distanceCap = 99;

/** Up to five ascending semitone offsets or notes. */
struct Tones
{
    std::array<int32_t, 5> values{};
    int32_t count = 0;
};

/** Insertion sort: at most five values, and std::sort trips GCC's array-bounds analysis here. */
void sortAscending (Tones& tones)
{
    for (int32_t i = 1; i < tones.count; ++i)
    {
        const int32_t value = tones.values[static_cast<std::size_t> (i)];
        int32_t j = i;
        // Shifts larger values right until value's slot is found; the strict > keeps equal values
        // in their order.
        for (; j > 0 && tones.values[static_cast<std::size_t> (j - 1)] > value; --j)
            tones.values[static_cast<std::size_t> (j)] = tones.values[static_cast<std::size_t> (j - 1)];
        tones.values[static_cast<std::size_t> (j)] = value;
    }
}

int32_t wrap (int32_t value, int32_t modulus)
{
    // C++ % keeps the sign of the dividend, so a negative rest is lifted: wrap(-1, 12) = 11.
    const int32_t rest = value % modulus;
    return rest < 0 ? rest + modulus : rest;
}

const ScaleRow& rowOf (int32_t scale)
{
    return scale >= 0 && scale < static_cast<int32_t> (scaleRows.size()) ? scaleRows[static_cast<std::size_t> (scale)] : scaleRows[0];
}

Tones intervalsOf (const ScaleRow& row, int32_t degree, ChordKind kind)
{
    // Gives the offset from the chord root to the scale step k above degree, adding 12 for each
    // octave crossed; degree must be 0..6. With row 0 and degree 4, step(2) = 11 - 7 = 4 and
    // step(4) = 2 + 12 - 7 = 7.
    const auto step = [&] (int32_t k)
    {
        const int32_t s = degree + k;
        return row[static_cast<std::size_t> (s % 7)] + 12 * (s / 7) - row[static_cast<std::size_t> (degree)];
    };
    const auto list = [] (std::initializer_list<int32_t> values)
    {
        Tones tones;
        for (int32_t value : values)
            tones.values[static_cast<std::size_t> (tones.count++)] = value;
        return tones;
    };

    switch (kind)
    {
        case ChordKind::Seventh:
            return list ({0, step (2), step (4), step (6)});
        case ChordKind::Ninth:
            return list ({0, step (2), step (4), step (6), step (8)});
        case ChordKind::Add9:
            return list ({0, step (2), step (4), step (8)});
        case ChordKind::Sus2:
            return list ({0, step (1), step (4)});
        case ChordKind::Sus4:
            return list ({0, step (3), step (4)});
        // Dominant7 and MinorMajor7 use fixed intervals whatever the scale; Sixth and SixNine fix
        // only their added 9 and 14.
        case ChordKind::Dominant7:
            return list ({0, 4, 7, 10});
        case ChordKind::Sixth:
            return list ({0, step (2), step (4), 9});
        case ChordKind::MinorMajor7:
            return list ({0, 3, 7, 11});
        case ChordKind::SixNine:
            return list ({0, step (2), step (4), 9, 14});
        case ChordKind::Eleventh:
            return list ({0, step (2), step (6), step (8), step (10)});
        case ChordKind::Triad:
        default:
            return list ({0, step (2), step (4)});
    }
}

std::string suffixOf (ChordKind kind, const Tones& intervals)
{
    // values[1] and values[2] are the third and fifth for most kinds, and quality comes from them.
    // For example, {0, 3, 6, 10} gives dim here and then m7b5 for a Seventh.
    const int32_t third = intervals.values[1] % 12;
    const int32_t fifth = intervals.values[2] % 12;
    const int32_t seventh = intervals.count >= 4 ? intervals.values[3] % 12 : 0;
    const std::string quality = third == 3 && fifth == 6 ? "dim" : third == 4 && fifth == 8 ? "aug" : third == 3 ? "m" : "";

    switch (kind)
    {
        case ChordKind::Seventh:
            if (quality.empty() && seventh == 11)
                return "maj7";
            if (quality == "m" && seventh == 10)
                return "m7";
            if (quality == "dim" && seventh == 10)
                return "m7b5";
            return quality + "7";
        case ChordKind::Ninth:
            if (quality.empty() && seventh == 11)
                return "maj9";
            if (quality == "m" && seventh == 10)
                return "m9";
            return quality + "9";
        case ChordKind::Add9:
            return quality + "add9";
        case ChordKind::Sus2:
            return "sus2";
        case ChordKind::Sus4:
            return "sus4";
        case ChordKind::Dominant7:
            return "7";
        case ChordKind::Sixth:
            return quality + "6";
        case ChordKind::MinorMajor7:
            return "mMaj7";
        case ChordKind::SixNine:
            return quality + "6/9";
        case ChordKind::Eleventh:
            // For Eleventh, values[2] is step(6), so only the third decides the name.
            return third == 3 ? "m11" : "11";
        case ChordKind::Triad:
        default:
            return quality;
    }
}

/** Sum over the notes of the distance to the nearest note of `from`, each capped; `from` must have notes. */
int32_t leadingDistance (const Tones& notes, const Chord& from)
{
    int32_t total = 0;
    for (int32_t i = 0; i < notes.count; ++i)
    {
        int32_t nearest = distanceCap;
        for (int32_t j = 0; j < from.noteCount; ++j)
            nearest = std::min (nearest, std::abs (notes.values[static_cast<std::size_t> (i)] - from.notes[static_cast<std::size_t> (j)]));
        total += nearest;
    }
    return total;
}

int32_t sharedPitchClassPairs (const Tones& notes, const Chord& from)
{
    int32_t pairs = 0;
    for (int32_t j = 0; j < from.noteCount; ++j)
        for (int32_t i = 0; i < notes.count; ++i)
            pairs += wrap (from.notes[static_cast<std::size_t> (j)], 12) == wrap (notes.values[static_cast<std::size_t> (i)], 12);
    return pairs;
}

int32_t costOf (const Tones& candidate, const Chord* previous, int32_t voicing)
{
    const int32_t n = candidate.count;
    const int32_t low = candidate.values[0];
    const int32_t span = candidate.values[static_cast<std::size_t> (n - 1)] - low;
    int32_t cost = 0;

    if (previous == nullptr)
    {
        // Without a previous chord, the cost is the distance of the integer mean from 62: {60, 64,
        // 67} sums to 191, the mean is 63, and the cost is 1.
        int32_t sum = 0;
        for (int32_t i = 0; i < n; ++i)
            sum += candidate.values[static_cast<std::size_t> (i)];
        cost = std::abs (sum / n - 62);
    }
    else
    {
        // The cost is the voice-leading distance minus 3 per shared pitch-class pair, plus half
        // the bass note's move; an empty previous chord charges distanceCap per note.
        cost = previous->noteCount < 1 ? distanceCap * n
                                       : leadingDistance (candidate, *previous) - 3 * sharedPitchClassPairs (candidate, *previous);
        cost += std::abs (low - previous->notes[0]) / 2;
    }

    // Closed pays for a span of 13 semitones or more, and Open pays for a span under 17. These
    // penalties steer each voicing toward its shape without ruling other shapes out.
    if (voicing == static_cast<int32_t> (Voicing::Closed) && span >= 13)
        cost += 80;
    if (voicing == static_cast<int32_t> (Voicing::Open) && span < 17)
        cost += 30;
    return cost;
}

Tones notesOf (const Chord& chord)
{
    Tones tones;
    tones.count = chord.noteCount;
    std::copy_n (chord.notes.begin(), chord.noteCount, tones.values.begin());
    return tones;
}

/** Among the inversions and octave shifts the voicing allows, the cheapest candidate within range (count 0 when none fits). */
Tones bestVoicing (const Tones& intervals, int32_t base, const Chord* previous, int32_t voicing, int32_t index)
{
    const int32_t n = intervals.count;
    // raised is how many of the lowest intervals go up an octave, that is, the inversion tried.
    // Open tries root position only, Invert tries one inversion in 1..n-1 chosen from index, and
    // any other voicing tries all of 0..n-1. For example, n = 3 and index 4 give wrap(4, 2) + 1 =
    // 1.
    int32_t firstRaise = 0;
    int32_t lastRaise = n - 1;
    if (voicing == static_cast<int32_t> (Voicing::Open))
        lastRaise = 0;
    else if (voicing == static_cast<int32_t> (Voicing::Invert))
        firstRaise = lastRaise = wrap (index, n - 1) + 1;

    Tones best;
    int32_t bestCost = INT32_MAX;
    for (int32_t raised = firstRaise; raised <= lastRaise; ++raised)
    {
        Tones shape = intervals;
        for (int32_t i = 0; i < raised; ++i)
            shape.values[static_cast<std::size_t> (i)] += 12;
        sortAscending (shape);
        if (voicing == static_cast<int32_t> (Voicing::Open))
        {
            shape.values[static_cast<std::size_t> (n - 2)] += 12;
            sortAscending (shape);
        }

        // Each shape is tried at five octaves around base; the strict < keeps the earliest of
        // equally cheap candidates.
        for (int32_t shift : {-24, -12, 0, 12, 24})
        {
            Tones candidate = shape;
            for (int32_t i = 0; i < n; ++i)
                candidate.values[static_cast<std::size_t> (i)] += base + shift;
            if (candidate.values[0] < lowestNote || candidate.values[static_cast<std::size_t> (n - 1)] > highestNote)
                continue;
            const int32_t cost = costOf (candidate, previous, voicing);
            if (cost < bestCost)
            {
                bestCost = cost;
                best = candidate;
            }
        }
    }
    // best keeps count 0 when no candidate fit the range, and buildChord passes that count on as
    // noteCount.
    return best;
}
} // namespace

std::vector<int32_t> HarmonyEngine::scaleIntervals (ScaleType scale)
{
    const auto& row = rowOf (static_cast<int32_t> (scale));
    return {row.begin(), row.end()};
}

std::array<int32_t, 7> HarmonyEngine::scaleNotes (int32_t key, ScaleType scale)
{
    const auto& row = rowOf (static_cast<int32_t> (scale));
    // The key is wrapped first, so key -3 gives tonic 9; each note is then reduced mod 12.
    const int32_t tonic = wrap (key, 12);
    std::array<int32_t, 7> notes{};
    for (std::size_t s = 0; s < notes.size(); ++s)
        notes[s] = (tonic + row[s]) % 12;
    return notes;
}

Chord HarmonyEngine::buildChord (const GenerationSettings& settings, int32_t degree, ChordKind kind, const Chord* previous, int32_t index)
{
    // The degree wraps into 0..6 before it indexes the scale row, which intervalsOf's step relies
    // on.
    const int32_t d = wrap (degree, 7);
    const int32_t root = scaleNotes (settings.key, static_cast<ScaleType> (settings.scale))[static_cast<std::size_t> (d)];
    const Tones intervals = intervalsOf (rowOf (settings.scale), d, kind);
    // Voicing starts from the root in the octave 48..59. For example, key 0, scale 0, degree 4 and
    // Triad give root 7, base 55 and intervals {0, 4, 7} before inversions and shifts are weighed.
    const Tones voiced = bestVoicing (intervals, root + 48, previous, settings.voicing, index);

    Chord chord;
    chord.degree = d;
    chord.root = root;
    chord.kind = static_cast<int32_t> (kind);
    chord.noteCount = voiced.count;
    chord.notes = voiced.values;
    const bool soft = settings.voicing == static_cast<int32_t> (Voicing::Open) || settings.mood == static_cast<int32_t> (Mood::Atmospheric);
    chord.velocity = soft ? 82 : 88;
    // The name comes from the unvoiced intervals, so neither inversion nor octave changes it; root
    // is 0..11, so the index stays in range.
    chord.name = noteNames[root] + suffixOf (kind, intervals);
    return chord;
}

Progression HarmonyEngine::transpose (const Progression& progression, int32_t key)
{
    Progression result = progression;
    result.settings.key = wrap (key, 12);
    for (int32_t i = 0; i < progression.count; ++i)
    {
        const auto& old = progression.chords[static_cast<std::size_t> (i)];
        // Each chord is voiced against the chord before it as already rebuilt, not the old one,
        // and its position is passed as index.
        const Chord* previous = i > 0 ? &result.chords[static_cast<std::size_t> (i - 1)] : nullptr;
        result.chords[static_cast<std::size_t> (i)] =
            buildChord (result.settings, old.degree, static_cast<ChordKind> (old.kind), previous, i);
    }
    return result;
}

bool HarmonyEngine::valid (const Progression& progression)
{
    if (progression.count != 2 && progression.count != 4 && progression.count != 8)
        return false;
    for (int32_t i = 0; i < progression.count; ++i)
    {
        const auto& chord = progression.chords[static_cast<std::size_t> (i)];
        if (chord.noteCount < 3 || chord.noteCount > 5 || chord.name.empty())
            return false;
        const auto first = chord.notes.begin();
        const auto last = first + chord.noteCount;
        // greater_equal finds any neighbouring pair that does not rise, so notes must be strictly
        // ascending; once they are, checking the two ends bounds them all.
        if (*first < 0 || *(last - 1) > 127 || std::adjacent_find (first, last, std::greater_equal<int32_t>()) != last)
            return false;
    }
    return true;
}

int32_t HarmonyEngine::movement (const Chord& from, const Chord& to)
{
    // An empty target costs nothing; an empty source charges distanceCap per target note.
    if (to.noteCount < 1)
        return 0;
    if (from.noteCount < 1)
        return distanceCap * to.noteCount;
    return leadingDistance (notesOf (to), from);
}

bool HarmonyEngine::nameMatches (const Chord& chord)
{
    // Only checks that a name is present, not that it matches the notes.
    return !chord.name.empty();
}

} // namespace mrv
