#pragma once

#include "core/Types.h"

#include <array>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace mrv
{

/** The chord count a request for count chords gets: 2 below 3, 8 from 8, else 4. */
int32_t chordCountFor (int32_t count);

/** Makes every new progression; the core's one object with state. Not safe for overlapping calls. */
class ProgressionGenerator
{
public:
    /** A generator whose draws all follow from the seed. */
    explicit ProgressionGenerator (uint32_t seed);

    /** The best of a batch of random progressions of 2, 4 or 8 chords; locked chords of previous stay. */
    Progression generate (const GenerationSettings& settings, const Progression* previous, const std::array<bool, 8>& locks, int32_t count);

    /** A new progression with the given one's own settings and count, keeping its locked chords. */
    Progression variation (const Progression& progression, const std::array<bool, 8>& locks);

    /** Eight chords whose first four (or all of a shorter progression) are the given ones. */
    Progression continueToEight (const Progression& progression);

    /** The progression with the chord at position replaced by its next untried alternative. */
    Progression regenerateChord (const Progression& progression, int32_t position);

    /** Hands out the next identity. */
    uint64_t nextIdentity();

    /** Draws a chord kind 0..10 for the degree at the position. */
    int32_t chooseKind (const GenerationSettings& settings, int32_t position, int32_t degree);

    /** A hash of count, degrees and kinds; key and voicing do not enter. */
    uint64_t signature (const Progression& progression) const;

    /** True when a recently returned progression had this signature. */
    bool recentlyUsed (uint64_t signature) const;

    /** Adds the progression's signature to the recent ones. */
    void remember (const Progression& progression);

private:
    struct Option
    {
        int32_t degree = 0;
        int32_t kind = 0;
        double score = 0.0;
        uint64_t choiceKey = 0;
    };

    friend struct ProgressionGeneratorProbe;

    static constexpr size_t maxRecentSignatures = 64;
    static constexpr size_t maxRecentChoices = 32;

    /** A candidate whose copied chords are whole and whose other chords hold only the drawn degree and kind. */
    Progression drawCandidate (const GenerationSettings& settings, const Progression* previous, const std::array<bool, 8>& copies,
                               int32_t count, const std::array<double, 7>& baseWeights);
    static std::vector<Option> rankedOptions (const Progression& progression, int32_t position);

    /** Uniform in [0, 1] from two engine outputs, the first the low half. */
    double uniform();
    /** Index drawn with probability proportional to its weight, from one uniform. */
    template<size_t size> int32_t discreteDraw (const std::array<double, size>& weights);

    std::mt19937 engine;
    uint64_t identityCounter = 1;
    std::deque<uint64_t> recentSignatures;
    std::array<std::deque<uint64_t>, 8> recentChoices;
    std::array<uint64_t, 8> choiceRotation{};
};

} // namespace mrv
