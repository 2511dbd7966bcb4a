/*
 * Builds a chord for every key, scale, degree, kind, voicing and mood index, both in range and
 * past it. Each result is checked against expectations computed here from scale and chord-tone
 * tables. expectedChord gives the pitch classes, the heights above the root and the name;
 * invertedBass and problemWith then judge the notes, inversion, velocity and name. Each
 * combination is built with and without a previous chord, and valid must accept it as a two-chord
 * progression.
 */
#include "core/HarmonyEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace mrv;

namespace
{
// The expectations are derived here from the musical tables alone, as pitch classes, so they do not share the engine's arithmetic.
constexpr int32_t scaleTable[9][7] = {
    {0, 2, 4, 5, 7, 9, 11}, {0, 2, 3, 5, 7, 8, 10}, {0, 2, 3, 5, 7, 8, 11}, {0, 2, 3, 5, 7, 9, 11}, {0, 2, 3, 5, 7, 9, 10},
    {0, 1, 3, 5, 7, 8, 10}, {0, 2, 4, 6, 7, 9, 11}, {0, 2, 4, 5, 7, 9, 10}, {0, 1, 4, 5, 7, 8, 10},
};

const char* const noteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

/** A chord tone: a scale step above the chord's degree, or a fixed number of semitones above the root. */
struct Tone
{
    // True: amount is semitones above the root. False: amount is scale steps above the chord's
    // degree, taken from the key's scale.
    bool fixed;
    int32_t amount;
};

constexpr Tone S (int32_t steps)
{
    return {false, steps};
}
constexpr Tone F (int32_t semitones)
{
    return {true, semitones};
}

// One row per kind from 0 to 10, tones listed from the root up. Fixed tones ignore the scale, so
// row 6 is always a dominant seventh and row 8 a minor-major seventh.
const std::vector<std::vector<Tone>> tonesByKind = {
    {S (0), S (2), S (4)},
    {S (0), S (2), S (4), S (6)},
    {S (0), S (2), S (4), S (6), S (8)},
    {S (0), S (2), S (4), S (8)},
    {S (0), S (1), S (4)},
    {S (0), S (3), S (4)},
    {F (0), F (4), F (7), F (10)},
    {S (0), S (2), S (4), F (9)},
    {F (0), F (3), F (7), F (11)},
    {S (0), S (2), S (4), F (9), F (14)},
    {S (0), S (2), S (6), S (8), S (10)},
};

// A modulus that never goes negative: wrap (-1, 12) is 11, and so is wrap (-25, 12).
int32_t wrap (int32_t value, int32_t modulus)
{
    return ((value % modulus) + modulus) % modulus;
}

struct Expected
{
    int32_t degree = 0;
    int32_t root = 0;
    std::vector<int32_t> pitchClasses; // in the kind's tone order
    std::vector<int32_t> semitones;    // above the root, same order
    std::string name;
};

std::string suffix (int32_t kind, int32_t third, int32_t fifth, int32_t seventh)
{
    // The arguments are the semitones above the root of the kind's second, third and fourth tones,
    // or 0 when the chord has none. A third of 3 with a fifth of 6 is dim, 4 with 8 is aug, any
    // other 3 is minor and anything else major. For B in C major, kind 1 with 3, 6 and 10 gives
    // "m7b5". Kinds 4, 5, 6 and 8 ignore the quality, and kind 10 reads only the third.
    const std::string quality = third == 3 && fifth == 6 ? "dim" : third == 4 && fifth == 8 ? "aug" : third == 3 ? "m" : "";
    switch (kind)
    {
        case 1:
            if (quality.empty() && seventh == 11)
                return "maj7";
            if (quality == "m" && seventh == 10)
                return "m7";
            if (quality == "dim" && seventh == 10)
                return "m7b5";
            return quality + "7";
        case 2:
            if (quality.empty() && seventh == 11)
                return "maj9";
            if (quality == "m" && seventh == 10)
                return "m9";
            return quality + "9";
        case 3:
            return quality + "add9";
        case 4:
            return "sus2";
        case 5:
            return "sus4";
        case 6:
            return "7";
        case 7:
            return quality + "6";
        case 8:
            return "mMaj7";
        case 9:
            return quality + "6/9";
        case 10:
            return (third == 3 ? "m" : "") + std::string ("11");
        default:
            return quality;
    }
}

Expected expectedChord (int32_t key, int32_t scale, int32_t degree, int32_t kind)
{
    // Scales outside 0 to 8 read the major row, matching the engine's expected fallback.
    const auto& row = scaleTable[scale >= 0 && scale <= 8 ? scale : 0];
    const int32_t d = wrap (degree, 7);
    const int32_t root = wrap (key + row[d], 12);
    Expected expected;
    expected.degree = d;
    expected.root = root;
    for (const Tone& tone : tonesByKind[static_cast<std::size_t> (kind)])
    {
        // A step tone counts from the degree within the scale and wraps past the seventh step. In
        // C major, degree 6 with S (2) reads row[1], giving D.
        const int32_t pitchClass = tone.fixed ? wrap (root + tone.amount, 12) : wrap (key + row[(d + tone.amount) % 7], 12);
        expected.pitchClasses.push_back (pitchClass);
        // Step tones of seven or more (the ninth and eleventh) sit an octave up: the ninth above C
        // has pitch class 2 and height 14.
        expected.semitones.push_back (tone.fixed ? tone.amount : wrap (pitchClass - root, 12) + (tone.amount >= 7 ? 12 : 0));
    }
    // A tone the kind lacks counts as 0, so a triad's missing seventh never matches 10 or 11.
    const auto above = [&] (std::size_t i) { return i < expected.pitchClasses.size() ? wrap (expected.pitchClasses[i] - root, 12) : 0; };
    expected.name = noteNames[root] + suffix (kind, above (1), above (2), above (3));
    return expected;
}

/** The pitch class in the bass once the `raised` lowest tones go up an octave (a ninth can end up above the raised root). */
int32_t invertedBass (const Expected& expected, int32_t raised)
{
    // Raised tones, taken in the kind's tone order, gain twelve. The strict comparison keeps the
    // earlier tone on a tie. For a C triad with 1 raised, heights 12, 4 and 7 put E in the bass.
    std::size_t lowest = 0;
    const auto height = [&] (std::size_t i) { return expected.semitones[i] + (static_cast<int32_t> (i) < raised ? 12 : 0); };
    for (std::size_t i = 1; i < expected.semitones.size(); ++i)
        if (height (i) < height (lowest))
            lowest = i;
    return expected.pitchClasses[lowest];
}

/** What is wrong with a built chord, or an empty text. */
std::string problemWith (const Chord& chord, const Expected& expected, int32_t kind, int32_t voicing, int32_t index, int32_t velocity)
{
    // The checks run in order and the first failure is returned, so a wrong note count hides every
    // later problem.
    const auto n = static_cast<int32_t> (expected.pitchClasses.size());
    if (chord.noteCount != n)
        return "note count " + std::to_string (chord.noteCount);
    for (int32_t i = 0; i < 5; ++i)
    {
        const int32_t note = chord.notes[static_cast<std::size_t> (i)];
        if (i >= n && note != 0)
            return "unused slot not 0";
        if (i < n && (note < 36 || note > 96 || (i > 0 && note <= chord.notes[static_cast<std::size_t> (i - 1)])))
            return "notes not strictly rising within 36..96";
    }
    std::vector<int32_t> actualClasses;
    for (int32_t i = 0; i < n; ++i)
        actualClasses.push_back (chord.notes[static_cast<std::size_t> (i)] % 12);
    auto expectedClasses = expected.pitchClasses;
    std::sort (actualClasses.begin(), actualClasses.end());
    std::sort (expectedClasses.begin(), expectedClasses.end());
    if (actualClasses != expectedClasses)
        return "wrong pitch classes";
    const int32_t bass = chord.notes[0] % 12;
    // The number of raised tones is wrap (index, n - 1) + 1, which lies between 1 and n - 1. A
    // triad at index 0 or 2 raises one tone, and at index 1 it raises two.
    if (voicing == static_cast<int32_t> (Voicing::Invert) && bass != invertedBass (expected, wrap (index, n - 1) + 1))
        return "wrong inversion";
    if (voicing == static_cast<int32_t> (Voicing::Open) && bass != expected.root)
        return "open voicing not in root position";
    // The kind field must keep the raw kind, even -1 or 11, while the notes and name follow the
    // triad expectation.
    if (chord.degree != expected.degree || chord.root != expected.root || chord.kind != kind)
        return "wrong degree, root or kind";
    if (chord.velocity != velocity)
        return "velocity " + std::to_string (chord.velocity);
    if (chord.name != expected.name)
        return "name " + chord.name + ", expected " + expected.name;
    return {};
}

Chord chordWithNotes (std::initializer_list<int32_t> notes)
{
    Chord chord;
    chord.noteCount = static_cast<int32_t> (notes.size());
    std::copy (notes.begin(), notes.end(), chord.notes.begin());
    return chord;
}
} // namespace

TEST (HarmonyEngineSweep, EveryChordIsPlayableWithTheRightNotesAndName)
{
    // The previous chords are one with no notes, one at the bottom of the range, one reaching its
    // top, and one spread over two octaves.
    const std::vector<Chord> fixedPrevious = {chordWithNotes ({}), chordWithNotes ({36, 40, 43}), chordWithNotes ({84, 88, 91, 94, 96}),
                                              chordWithNotes ({50, 62, 74})};
    Chord lastBuilt = chordWithNotes ({60, 64, 67});
    Progression pair;
    pair.count = 2;
    int64_t built = 0;
    int32_t failures = 0;

    // Each range reaches past the valid values on both sides: 38 keys, 11 scales, 23 degrees, 13
    // kinds, 6 voicings and 8 indices.
    for (int32_t key = -13; key <= 24; ++key)
        for (int32_t scale = -1; scale <= 9; ++scale)
            for (int32_t degree = -8; degree <= 14; ++degree)
                for (int32_t kind = -1; kind <= 11; ++kind)
                {
                    const int32_t tableKind = kind >= 0 && kind <= 10 ? kind : 0;
                    const Expected expected = expectedChord (key, scale, degree, tableKind);
                    for (int32_t voicing = -1; voicing <= 4; ++voicing)
                        for (int32_t index = 0; index < 8; ++index)
                        {
                            GenerationSettings settings;
                            settings.key = key;
                            settings.scale = scale;
                            settings.voicing = voicing;
                            // The index also serves as the mood. Open voicing or an index equal to
                            // Atmospheric expects velocity 82, and everything else expects 88.
                            settings.mood = index;
                            const bool soft =
                                voicing == static_cast<int32_t> (Voicing::Open) || index == static_cast<int32_t> (Mood::Atmospheric);

                            // Every combination is built alone, and once more after a previous chord that rotates through the
                            // last chord built, one without notes, and chords pinned to the edges of the range.
                            const auto rotation = built % 5;
                            // built rises by two per combination, so its remainder cycles through
                            // all five values. Remainder 0 takes the last standalone chord, and 1
                            // to 4 take the fixed chords in order.
                            const Chord& other = rotation == 0 ? lastBuilt : fixedPrevious[static_cast<std::size_t> (rotation - 1)];
                            for (const Chord* previous : {&other, static_cast<const Chord*> (nullptr)})
                            {
                                const Chord chord =
                                    HarmonyEngine::buildChord (settings, degree, static_cast<ChordKind> (kind), previous, index);
                                ++built;
                                std::string problem = problemWith (chord, expected, kind, voicing, index, soft ? 82 : 88);
                                // Both chords of the count-2 progression are the built one, so
                                // valid sees the chord both alone and repeated.
                                pair.chords[0] = chord;
                                pair.chords[1] = chord;
                                if (problem.empty() && !HarmonyEngine::valid (pair))
                                    problem = "not valid";
                                // Only the first 20 failures are printed; the count keeps rising
                                // for the final check.
                                if (!problem.empty() && ++failures <= 20)
                                    ADD_FAILURE() << problem << " (key " << key << ", scale " << scale << ", degree " << degree << ", kind "
                                                  << kind << ", voicing " << voicing << ", index " << index << ", previous "
                                                  << (previous == nullptr ? -1 : previous->noteCount) << ")";
                                // Only the build without a previous chord becomes lastBuilt, so
                                // the rotated previous chord never depends on another previous
                                // chord.
                                if (previous == nullptr)
                                    lastBuilt = chord;
                            }
                        }
                }
    EXPECT_EQ (failures, 0);
    // The product comes to 11,998,272 builds.
    EXPECT_EQ (built, 38 * 11 * 23 * 13 * 6 * 8 * 2);
}
