#pragma once

#include "core/Types.h"

#include <array>
#include <vector>

namespace mrv
{

/** Scales, chord voicing and naming, transposition and validation; stateless and thread-safe. */
class HarmonyEngine
{
public:
    /** The semitone offsets of the scale's seven steps (major outside the enumeration). */
    static std::vector<int32_t> scaleIntervals (ScaleType scale);

    /** The pitch class 0..11 of each of the scale's seven steps in the key. */
    static std::array<int32_t, 7> scaleNotes (int32_t key, ScaleType scale);

    /** Builds, voices against the previous chord (or none) and names one chord. */
    static Chord buildChord (const GenerationSettings& settings, int32_t degree, ChordKind kind, const Chord* previous, int32_t index);

    /** The progression rebuilt in another key; count and identity stay. */
    static Progression transpose (const Progression& progression, int32_t key);

    /** True when count is 2, 4 or 8 and every used chord has 3..5 rising notes in 0..127 and a name. */
    static bool valid (const Progression& progression);

    /** Voice-leading distance from one chord to the next. */
    static int32_t movement (const Chord& from, const Chord& to);

    /** True when the chord carries a name. */
    static bool nameMatches (const Chord& chord);
};

} // namespace mrv
