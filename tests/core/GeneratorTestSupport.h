/*
 * Shared helpers for the generator tests: a probe that reads the generator's recent signatures,
 * per-position recent choices and rotation counters, preset lock arrays, and field-by-field
 * comparisons built on std::tie. The tuples compare members in the listed order with ==, so chords
 * compare their whole notes array, unused slots included.
 */
#pragma once

#include "core/ProgressionGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace mrv
{

// Reads the generator's memory, which no operation reports.
struct ProgressionGeneratorProbe
{
    static const std::deque<uint64_t>& signatures (const ProgressionGenerator& generator) { return generator.recentSignatures; }

    // The position is cast and indexed without a check, so callers must pass one inside the
    // generator's arrays.
    static const std::deque<uint64_t>& choices (const ProgressionGenerator& generator, int32_t position)
    {
        return generator.recentChoices[static_cast<size_t> (position)];
    }

    static uint64_t rotation (const ProgressionGenerator& generator, int32_t position)
    {
        return generator.choiceRotation[static_cast<size_t> (position)];
    }
};

} // namespace mrv

namespace mrv::testing
{

using Probe = ProgressionGeneratorProbe;
using Locks = std::array<bool, 8>;

constexpr Locks noLocks{};
constexpr Locks allLocks{true, true, true, true, true, true, true, true};

inline auto fieldsOf (const Chord& c)
{
    return std::tie (c.degree, c.root, c.kind, c.notes, c.noteCount, c.velocity, c.name);
}

inline auto fieldsOf (const GenerationSettings& s)
{
    return std::tie (s.key, s.scale, s.style, s.mood, s.complexity, s.tension, s.voicing);
}

inline bool sameChord (const Chord& a, const Chord& b)
{
    return fieldsOf (a) == fieldsOf (b);
}

// Compares every stored chord, even those past count, and returns an AssertionResult so
// EXPECT_TRUE can print which part differed.
inline ::testing::AssertionResult sameProgression (const Progression& a, const Progression& b)
{
    if (fieldsOf (a.settings) != fieldsOf (b.settings))
        return ::testing::AssertionFailure() << "settings differ";
    if (a.count != b.count || a.identity != b.identity)
        return ::testing::AssertionFailure() << "count or identity differ: " << a.count << "/" << a.identity << " vs " << b.count << "/"
                                             << b.identity;
    for (size_t i = 0; i < a.chords.size(); ++i)
        if (!sameChord (a.chords[i], b.chords[i]))
            return ::testing::AssertionFailure() << "chord " << i << " differs: " << a.chords[i].name << " vs " << b.chords[i].name;
    return ::testing::AssertionSuccess();
}

// The arguments put style and mood first, but the braces fill the members in their own order, key
// then scale and so on, as fieldsOf lists them. The defaults give complexity 3 and scale 1.
inline GenerationSettings settingsOf (int32_t style, int32_t mood, int32_t complexity = 3, int32_t tension = 0, int32_t key = 0,
                                      int32_t scale = 1, int32_t voicing = 0)
{
    return {key, scale, style, mood, complexity, tension, voicing};
}

// Degree 4 with kind 1 gives "4:1".
inline std::string chordText (const Chord& c)
{
    return std::to_string (c.degree) + ":" + std::to_string (c.kind);
}

} // namespace mrv::testing
