/*
 * Builds chord progressions by random search. Each request draws hundreds of candidate
 * degree-and-kind sequences and scores them with the detail weight functions. Only the candidates
 * that could still beat the best so far are voiced through HarmonyEngine. Locked chords are copied
 * from the previous progression, and drawn chords are voiced in order so each is built against the
 * one before it. State persists across calls: the seeded engine, the identity counter, a bounded
 * history of returned signatures that steers away from repeats, and the per-position histories and
 * rotations that make regenerateChord cycle through alternatives.
 */
#include "core/ProgressionGenerator.h"

#include "core/HarmonyEngine.h"
#include "core/internal/Weights.h"

#include <algorithm>
#include <cmath>

namespace mrv
{
namespace
{

// At most 2 × 420 = 840 candidates per call.
constexpr int32_t attemptsPerBatch = 420;
constexpr int32_t batchesAtMost = 2;
// Any real score lies far above noScoreYet, so bestScore ≥ acceptedScoreFloor means at least one
// candidate was kept.
constexpr double noScoreYet = -1.0e12;
constexpr double acceptedScoreFloor = -1.0e11;
constexpr int32_t kindCount = 11;
constexpr std::array<bool, 8> nothingLocked{};

// A degree already heard in the group of four is made unlikely, the chord just before even more so.
constexpr double sameGroupFactor = 0.025;
constexpr double previousChordFactor = 0.01;

// First position of the group of four that holds position: 5 gives 4, 3 gives 0.
int32_t groupStart (int32_t position)
{
    return position - position % 4;
}

// Packs a degree and a kind into one key. Kinds stay below 256, so distinct pairs never collide;
// degree 4 with kind 6 gives 1030.
uint64_t choiceKeyOf (int32_t degree, int32_t kind)
{
    return static_cast<uint64_t> (static_cast<int64_t> (degree) * 256 + kind);
}

// Keeps only the newest limit values, dropping the oldest from the front.
void appendBounded (std::deque<uint64_t>& queue, uint64_t value, size_t limit)
{
    queue.push_back (value);
    while (queue.size() > limit)
        queue.pop_front();
}

bool contains (const std::deque<uint64_t>& queue, uint64_t value)
{
    return std::find (queue.begin(), queue.end(), value) != queue.end();
}

// Positions from count up to 7 stay 0.
std::array<int32_t, 8> degreesOf (const Progression& progression, int32_t count)
{
    std::array<int32_t, 8> degrees{};
    for (int32_t i = 0; i < count; ++i)
        degrees[static_cast<size_t> (i)] = progression.chords[static_cast<size_t> (i)].degree;
    return degrees;
}

int32_t totalMovement (const Progression& progression)
{
    int32_t total = 0;
    for (int32_t j = 1; j < progression.count; ++j)
        total += HarmonyEngine::movement (progression.chords[static_cast<size_t> (j - 1)], progression.chords[static_cast<size_t> (j)]);
    return total;
}

Chord buildAfter (const Progression& progression, int32_t degree, int32_t kind, int32_t position)
{
    // The first chord is built with no predecessor.
    const Chord* before = position == 0 ? nullptr : &progression.chords[static_cast<size_t> (position - 1)];
    return HarmonyEngine::buildChord (progression.settings, degree, static_cast<ChordKind> (kind), before, position);
}

// Only positions that exist in previous can be copied. Locks at or past previous->count, or with
// no previous at all, are ignored.
std::array<bool, 8> copiedPositions (const Progression* previous, const std::array<bool, 8>& locks, int32_t n)
{
    std::array<bool, 8> copies{};
    if (previous != nullptr)
        for (int32_t i = 0; i < std::min (n, previous->count); ++i)
            copies[static_cast<size_t> (i)] = locks[static_cast<size_t> (i)];
    return copies;
}

// Freshly built chords always pass validation, so whether a candidate passes depends on its copied chords alone.
bool copiedChordsValid (const GenerationSettings& settings, const Progression* previous, const std::array<bool, 8>& copies, int32_t n)
{
    Progression probe;
    probe.count = n;
    const auto fresh = HarmonyEngine::buildChord (settings, 0, ChordKind::Triad, nullptr, 0);
    for (size_t i = 0; i < static_cast<size_t> (n); ++i)
        probe.chords[i] = copies[i] ? previous->chords[i] : fresh;
    return HarmonyEngine::valid (probe);
}

// Builds the chords whose degree and kind were drawn, each against the chord before it.
void voiceDrawnChords (Progression& candidate, const std::array<bool, 8>& copies)
{
    // Runs front to back because each chord is voiced against the one before it, which must
    // already be final.
    for (int32_t i = 0; i < candidate.count; ++i)
    {
        const auto& chord = candidate.chords[static_cast<size_t> (i)];
        if (!copies[static_cast<size_t> (i)])
            candidate.chords[static_cast<size_t> (i)] = buildAfter (candidate, chord.degree, chord.kind, i);
    }
}

} // namespace

int32_t chordCountFor (int32_t count)
{
    // For example 9 gives 8, 5 gives 4, 3 gives 4, and 2 or 0 gives 2.
    if (count >= 8)
        return 8;
    return count >= 3 ? 4 : 2;
}

ProgressionGenerator::ProgressionGenerator (uint32_t seed) : engine (seed) {}

Progression ProgressionGenerator::generate (const GenerationSettings& settings, const Progression* previous,
                                            const std::array<bool, 8>& locks, int32_t count)
{
    const auto n = chordCountFor (count);
    const auto baseWeights = detail::degreeWeights (settings);
    const auto copies = copiedPositions (previous, locks, n);
    // Checked once per call: candidates differ only in their drawn chords, so one answer holds for
    // every attempt.
    const auto copiesValid = copiedChordsValid (settings, previous, copies, n);

    // When no candidate is ever accepted, the previous progression comes back unchanged.
    Progression best = previous != nullptr ? *previous : Progression{};
    double bestScore = noScoreYet;

    for (int32_t batch = 0; batch < batchesAtMost; ++batch)
    {
        // Everything recent was refused: forget it and try once more.
        if (batch > 0)
            recentSignatures.clear();

        for (int32_t attempt = 0; attempt < attemptsPerBatch; ++attempt)
        {
            auto candidate = drawCandidate (settings, previous, copies, n, baseWeights);
            // With invalid copies every attempt is skipped, so both batches fail and best comes
            // back without being remembered.
            if (!copiesValid || recentlyUsed (signature (candidate)))
                continue;

            // Noise in [-2.5, 2.5) separates equal sequences so that repeated calls vary.
            const auto noise = 5.0 * uniform() - 2.5;
            const auto withoutMovement = detail::sequenceScore (settings, degreesOf (candidate, n), n, locks) + noise;
            // Voice leading only lowers a score, so a candidate that cannot win is never voiced.
            if (withoutMovement <= bestScore)
                continue;

            voiceDrawnChords (candidate, copies);
            // Each unit of movement between neighbouring chords costs 0.08.
            const auto score = withoutMovement + (-0.08 * totalMovement (candidate));
            if (score > bestScore)
            {
                bestScore = score;
                best = std::move (candidate);
            }
        }

        // The batch's best is accepted as soon as any candidate was scored.
        if (bestScore >= acceptedScoreFloor)
        {
            remember (best);
            return best;
        }
    }
    return best;
}

Progression ProgressionGenerator::drawCandidate (const GenerationSettings& settings, const Progression* previous,
                                                 const std::array<bool, 8>& copies, int32_t n, const std::array<double, 7>& baseWeights)
{
    Progression candidate;
    candidate.settings = settings;
    candidate.count = n;
    // Every candidate takes a fresh identity, so rejected draws use up identities too.
    candidate.identity = nextIdentity();

    auto& chords = candidate.chords;
    const auto degreeAt = [&chords] (int32_t position) { return static_cast<size_t> (chords[static_cast<size_t> (position)].degree); };

    for (int32_t i = 0; i < n; ++i)
    {
        const auto at = static_cast<size_t> (i);
        if (copies[at])
        {
            chords[at] = previous->chords[at];
            continue;
        }

        auto weights = baseWeights;
        // Copied chords count too. When the chord just before lies in the same group, both factors
        // apply to it: 0.025 × 0.01 = 0.00025.
        for (int32_t j = groupStart (i); j < i; ++j)
            weights[degreeAt (j)] *= sameGroupFactor;
        if (i >= 1)
            weights[degreeAt (i - 1)] *= previousChordFactor;

        const auto degree = discreteDraw (weights);
        auto kind = chooseKind (settings, i, degree);
        // The second group of four never repeats the first one's chord at the same place.
        if (i >= 4 && chords[at - 4].degree == degree && chords[at - 4].kind == kind)
            kind = (kind + 1) % kindCount;

        chords[at].degree = degree;
        chords[at].kind = kind;
    }
    return candidate;
}

Progression ProgressionGenerator::variation (const Progression& progression, const std::array<bool, 8>& locks)
{
    // count passes through chordCountFor, so a 3-chord progression comes back with 4.
    return generate (progression.settings, &progression, locks, progression.count);
}

Progression ProgressionGenerator::continueToEight (const Progression& progression)
{
    // Positions 4..7 are never copied because previous has at most four entries marked here, so
    // they are always drawn anew.
    std::array<bool, 8> keepFirst{};
    for (int32_t i = 0; i < std::min (progression.count, 4); ++i)
        keepFirst[static_cast<size_t> (i)] = true;
    return generate (progression.settings, &progression, keepFirst, 8);
}

Progression ProgressionGenerator::regenerateChord (const Progression& progression, int32_t position)
{
    auto result = progression;
    // An out-of-range position returns an unchanged copy: same identity, not remembered, rotation
    // untouched.
    if (position < 0 || position >= progression.count)
        return result;

    const auto at = static_cast<size_t> (position);
    const auto options = rankedOptions (progression, position);
    const auto optionCount = options.size();
    // The rotation advances on every call, so repeated regenerations start their search at
    // successive ranks.
    const auto start = static_cast<size_t> (choiceRotation[at] % optionCount);
    ++choiceRotation[at];

    const auto& current = progression.chords[at];
    const auto currentKey = choiceKeyOf (current.degree, current.kind);
    auto& recent = recentChoices[at];

    const Option* chosen = nullptr;
    for (size_t t = 0; t < optionCount && chosen == nullptr; ++t)
    {
        const auto& option = options[(start + t) % optionCount];
        // Skips the chord already in place and anything chosen at this position within the last
        // maxRecentChoices picks.
        if (option.choiceKey != currentKey && !contains (recent, option.choiceKey))
            chosen = &option;
    }
    if (chosen == nullptr)
    {
        // Every alternative was tried here lately: start over from the best one.
        recent.clear();
        // Takes the highest-ranked option that differs from the current chord.
        chosen = &*std::find_if (options.begin(), options.end(), [currentKey] (const Option& o) { return o.choiceKey != currentKey; });
    }

    result.chords[at] = buildAfter (result, chosen->degree, chosen->kind, position);
    // Later chords keep their degree and kind but are re-voiced, since each was built against the
    // chord before it.
    for (int32_t j = position + 1; j < result.count; ++j)
    {
        const auto& later = result.chords[static_cast<size_t> (j)];
        result.chords[static_cast<size_t> (j)] = buildAfter (result, later.degree, later.kind, j);
    }

    result.identity = nextIdentity();
    appendBounded (recent, chosen->choiceKey, maxRecentChoices);
    remember (result);
    return result;
}

std::vector<ProgressionGenerator::Option> ProgressionGenerator::rankedOptions (const Progression& progression, int32_t position)
{
    const auto& settings = progression.settings;
    const auto count = progression.count;
    // The group of four around position, cut at count; position 5 of 8 looks at 4..7.
    const auto groupEnd = std::min (count, groupStart (position) + 4);

    std::array<bool, 7> usedInGroup{};
    for (int32_t j = groupStart (position); j < groupEnd; ++j)
        if (j != position)
            usedInGroup[static_cast<size_t> (progression.chords[static_cast<size_t> (j)].degree)] = true;

    auto degrees = degreesOf (progression, count);
    std::vector<Option> options;
    options.reserve (7 * kindCount);
    for (int32_t degree = 0; degree < 7; ++degree)
    {
        if (usedInGroup[static_cast<size_t> (degree)])
            continue;
        degrees[static_cast<size_t> (position)] = degree;
        const auto kindWeights = detail::kindWeights (settings, position, degree);
        // The sequence score depends only on the degree, so it is computed once and shared by all
        // that degree's kinds; locks play no part here.
        const auto sequence = detail::sequenceScore (settings, degrees, count, nothingLocked);
        for (int32_t kind = 0; kind < kindCount; ++kind)
        {
            const auto weight = kindWeights[static_cast<size_t> (kind)];
            // Kinds this unlikely are never offered as alternatives.
            if (weight >= 0.25)
                options.push_back ({degree, kind, sequence + 3.0 * std::log (1.0 + weight), choiceKeyOf (degree, kind)});
        }
    }

    // Stable, so equal scores keep degree and kind order.
    std::stable_sort (options.begin(), options.end(), [] (const Option& a, const Option& b) { return a.score > b.score; });
    return options;
}

uint64_t ProgressionGenerator::nextIdentity()
{
    // Post-increment, so the first identity handed out is 1.
    return identityCounter++;
}

int32_t ProgressionGenerator::chooseKind (const GenerationSettings& settings, int32_t position, int32_t degree)
{
    return discreteDraw (detail::kindWeights (settings, position, degree));
}

uint64_t ProgressionGenerator::signature (const Progression& progression) const
{
    constexpr uint64_t offsetBasis = 14695981039346656037ull;
    constexpr uint64_t prime = 1099511628211ull;
    // Each value is raised by 1 before mixing, so a zero degree or kind still changes the hash.
    // The count goes in first, so sequences of different lengths start from different states.
    const auto mix = [] (uint64_t hash, int32_t value)
    { return (hash ^ static_cast<uint64_t> (static_cast<int64_t> (value) + 1)) * prime; };

    auto hash = mix (offsetBasis, progression.count);
    for (int32_t i = 0; i < progression.count; ++i)
    {
        const auto& chord = progression.chords[static_cast<size_t> (i)];
        hash = mix (mix (hash, chord.degree), chord.kind);
    }
    return hash;
}

bool ProgressionGenerator::recentlyUsed (uint64_t value) const
{
    return contains (recentSignatures, value);
}

void ProgressionGenerator::remember (const Progression& progression)
{
    appendBounded (recentSignatures, signature (progression), maxRecentSignatures);
}

double ProgressionGenerator::uniform()
{
    // The first output is the low half, so every standard library gives the same number.
    const uint64_t low = engine();
    const uint64_t high = engine();
    // Two 32-bit outputs form one 64-bit integer, which is scaled by 2^-64 into the unit interval.
    return static_cast<double> (low + (high << 32)) * 0x1p-64;
}

template<size_t size> int32_t ProgressionGenerator::discreteDraw (const std::array<double, size>& weights)
{
    // The weights need not sum to 1; each is divided by the total.
    double sum = 0.0;
    for (const auto weight : weights)
        sum += weight;

    const auto u = uniform();
    double cumulative = 0.0;
    // The last index takes whatever remains, so rounding in the cumulative sum cannot run past the
    // end. For weights {1, 3}, u < 0.25 draws 0 and anything else draws 1.
    for (size_t j = 0; j + 1 < size; ++j)
    {
        cumulative += weights[j] / sum;
        if (u < cumulative)
            return static_cast<int32_t> (j);
    }
    return static_cast<int32_t> (size - 1);
}

} // namespace mrv
