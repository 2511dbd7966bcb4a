/*
 * Checks regenerateChord, which swaps the chord at one position for a different degree and kind,
 * keeps the chords before it and rebuilds the chords after it. rankedKeys recomputes the ranking
 * of alternatives from the Weights functions, and the walk test requires the generator's picks to
 * follow that ranking. It models a per-position rotation counter and a list of recent choices, and
 * compares both against Probe after every call. Other tests cover which degrees are offered, the
 * 32-entry choice memory, and positions outside the progression, which must leave all state alone.
 */
#include "GeneratorTestSupport.h"

#include "core/HarmonyEngine.h"
#include "core/internal/Weights.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using namespace mrv;
using namespace mrv::testing;

namespace
{

// Each chord is built with the previous chord as its reference and its own index, and the identity
// is fixed at 500.
Progression progressionOf (const GenerationSettings& settings, std::initializer_list<int32_t> degrees, int32_t kind = 0)
{
    Progression p;
    p.settings = settings;
    p.count = static_cast<int32_t> (degrees.size());
    p.identity = 500;
    int32_t i = 0;
    for (int32_t degree : degrees)
    {
        const auto at = static_cast<size_t> (i);
        p.chords[at] = HarmonyEngine::buildChord (settings, degree, static_cast<ChordKind> (kind), i == 0 ? nullptr : &p.chords[at - 1], i);
        ++i;
    }
    return p;
}

uint64_t keyOf (const Chord& c)
{
    // Packs degree and kind into one key that ignores voicing, which is unique while kind stays
    // below 256; degree 4 with kind 2 gives 1026.
    return static_cast<uint64_t> (c.degree * 256 + c.kind);
}

// The alternatives at a position, best first; equal scores in degree and kind order.
std::vector<uint64_t> rankedKeys (const Progression& p, int32_t position)
{
    struct Ranked
    {
        uint64_t key;
        double score;
    };
    std::set<int32_t> used;
    // The group starts at the nearest lower multiple of 4: position 5 gives a group covering 4 to
    // 7, clipped by count.
    const auto group = position - position % 4;
    for (int32_t j = group; j < std::min (p.count, group + 4); ++j)
        if (j != position)
            used.insert (p.chords[static_cast<size_t> (j)].degree);

    std::array<int32_t, 8> degrees{};
    for (int32_t j = 0; j < p.count; ++j)
        degrees[static_cast<size_t> (j)] = p.chords[static_cast<size_t> (j)].degree;

    std::vector<Ranked> ranked;
    // Degrees held by other chords in the group are skipped, as are kinds weighted below 0.25.
    // Each candidate scores the sequence score with it in place plus 3 times ln(1 + kind weight).
    for (int32_t m = 0; m < 7; ++m)
    {
        if (used.count (m) != 0)
            continue;
        degrees[static_cast<size_t> (position)] = m;
        const auto s = detail::sequenceScore (p.settings, degrees, p.count, noLocks);
        const auto kw = detail::kindWeights (p.settings, position, m);
        for (int32_t k = 0; k < 11; ++k)
            if (kw[static_cast<size_t> (k)] >= 0.25)
                ranked.push_back ({static_cast<uint64_t> (m * 256 + k), s + 3.0 * std::log (1.0 + kw[static_cast<size_t> (k)])});
    }
    // A stable sort keeps insertion order, degree then kind, among equal scores.
    std::stable_sort (ranked.begin(), ranked.end(), [] (const Ranked& a, const Ranked& b) { return a.score > b.score; });
    std::vector<uint64_t> keys;
    for (const auto& r : ranked)
        keys.push_back (r.key);
    return keys;
}

} // namespace

TEST (RegenerateChord, ReplacesOneChordAndRevoicesTheLaterOnes)
{
    ProgressionGenerator generator (17);
    const auto original = progressionOf (settingsOf (0, 0, 0, 0, 2, 0, 1), {0, 3, 4, 5, 1, 2, 6, 0}, 1);
    const auto r = generator.regenerateChord (original, 2);

    EXPECT_TRUE (fieldsOf (r.settings) == fieldsOf (original.settings));
    EXPECT_EQ (r.count, 8);
    // regenerateChord takes a single identity from a fresh generator, not a batch of 420.
    EXPECT_EQ (r.identity, 1u);
    EXPECT_EQ (generator.nextIdentity(), 2u);
    EXPECT_TRUE (generator.recentlyUsed (generator.signature (r)));
    EXPECT_NE (keyOf (r.chords[2]), keyOf (original.chords[2]));
    for (size_t i : {0u, 1u})
        EXPECT_TRUE (sameChord (r.chords[i], original.chords[i]));
    EXPECT_TRUE (sameChord (r.chords[2], HarmonyEngine::buildChord (r.settings, r.chords[2].degree,
                                                                    static_cast<ChordKind> (r.chords[2].kind), &r.chords[1], 2)));
    // Later chords keep their degree and kind but are rebuilt along the new chain of previous
    // chords, so their voicing can change.
    for (size_t j = 3; j < 8; ++j)
    {
        EXPECT_EQ (keyOf (r.chords[j]), keyOf (original.chords[j]));
        EXPECT_TRUE (sameChord (r.chords[j], HarmonyEngine::buildChord (r.settings, original.chords[j].degree,
                                                                        static_cast<ChordKind> (original.chords[j].kind), &r.chords[j - 1],
                                                                        static_cast<int32_t> (j))));
    }
}

TEST (RegenerateChord, NeverRepeatsTheCurrentChordAndSkipsTheGroupsDegrees)
{
    struct Case
    {
        const char* what;
        Progression progression;
        int32_t position;
        std::set<int32_t> offered;
    };
    // For position 5 of {0,3,4,5,1,2,6,0} the group is 4 to 7, whose other slots hold 1, 6 and 0,
    // leaving degrees 2, 3, 4 and 5.
    const Case cases[] = {
        {"position 5 of eight", progressionOf (settingsOf (0, 0, 0), {0, 3, 4, 5, 1, 2, 6, 0}), 5, {2, 3, 4, 5}},
        {"position 1 of two", progressionOf (settingsOf (13, 0, 2), {3, 0}), 1, {0, 1, 2, 4, 5, 6}},
        {"position 0 of four", progressionOf (settingsOf (4, 6), {2, 5, 5, 1}), 0, {0, 2, 3, 4, 6}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProgressionGenerator generator (23);
        auto current = c.progression;
        std::set<int32_t> seen;
        for (int32_t call = 0; call < 90; ++call)
        {
            const auto next = generator.regenerateChord (current, c.position);
            const auto& chord = next.chords[static_cast<size_t> (c.position)];
            // No call may hand back the key that is already at the position.
            ASSERT_NE (keyOf (chord), keyOf (current.chords[static_cast<size_t> (c.position)])) << "call " << call;
            seen.insert (chord.degree);
            current = next;
        }
        EXPECT_EQ (seen, c.offered);
    }
}

TEST (RegenerateChord, WalksTheRankingOneStepFurtherEachCall)
{
    struct Case
    {
        const char* what;
        Progression progression;
        int32_t position;
        size_t optionCount;
        bool startOnTheBest;
        bool runsOut;
    };
    const Case cases[] = {
        // Seven kinds on each of four free degrees: few enough to run out of untried options.
        {"simple, eight chords", progressionOf (settingsOf (0, 0, 0), {0, 3, 4, 5, 1, 2, 6, 0}), 5, 28, true, true},
        // Every kind on six free degrees: more options than the memory holds, so only the rotation moves on.
        {"rich, two chords", progressionOf (settingsOf (0, 0, 2), {0, 4}), 1, 66, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto ranking = rankedKeys (c.progression, c.position);
        ASSERT_EQ (ranking.size(), c.optionCount);
        const auto at = static_cast<size_t> (c.position);

        auto current = c.progression;
        // Starting on the best option forces the very first call to skip it.
        if (c.startOnTheBest)
            current.chords[at] = HarmonyEngine::buildChord (current.settings, static_cast<int32_t> (ranking[0] / 256),
                                                            static_cast<ChordKind> (ranking[0] % 256), &current.chords[at - 1], c.position);

        ProgressionGenerator generator (29);
        std::deque<uint64_t> recent;
        int32_t clears = 0;
        for (size_t call = 0; call < 3 * ranking.size(); ++call)
        {
            const auto currentKey = keyOf (current.chords[at]);
            const auto untried = [&] (uint64_t key)
            { return key != currentKey && std::find (recent.begin(), recent.end(), key) == recent.end(); };
            // The model scans the ranking cyclically, starting at the call count, for the first
            // key that is neither current nor recent; if none is left it clears the recent list
            // and takes the best key, or the second best when the best is current.
            size_t t = 0;
            while (t < ranking.size() && !untried (ranking[(call + t) % ranking.size()]))
                ++t;
            uint64_t expected = 0;
            if (t < ranking.size())
                expected = ranking[(call + t) % ranking.size()];
            else
            {
                recent.clear();
                ++clears;
                expected = ranking[0] != currentKey ? ranking[0] : ranking[1];
            }
            recent.push_back (expected);
            // The recent list is capped at the 32 newest choices.
            if (recent.size() > 32)
                recent.pop_front();

            current = generator.regenerateChord (current, c.position);
            ASSERT_EQ (keyOf (current.chords[at]), expected) << "call " << call;
            ASSERT_EQ (Probe::choices (generator, c.position), recent) << "call " << call;
            // The rotation counter for the position advances by exactly one per call.
            ASSERT_EQ (Probe::rotation (generator, c.position), call + 1);
        }
        EXPECT_EQ (clears > 0, c.runsOut);
    }
}

TEST (RegenerateChord, RemembersTheLatest32ChoicesPerPosition)
{
    // Rich complexity offers every kind: 66 options, so the walk never runs out here.
    const auto original = progressionOf (settingsOf (0, 0, 2), {0, 4});
    ProgressionGenerator generator (31);
    auto current = original;
    std::vector<uint64_t> chosen;
    for (int32_t call = 0; call < 33; ++call)
    {
        current = generator.regenerateChord (current, 1);
        chosen.push_back (keyOf (current.chords[1]));
    }
    // Of 33 choices the memory keeps the last 32, so only the first one is dropped.
    EXPECT_EQ (Probe::choices (generator, 1), std::deque<uint64_t> (chosen.begin() + 1, chosen.end()));
    // Choices are tracked per position, so position 0 stays empty.
    EXPECT_TRUE (Probe::choices (generator, 0).empty());
    EXPECT_EQ (std::set<uint64_t> (chosen.begin(), chosen.end()).size(), 33u);
}

TEST (RegenerateChord, OutOfRangePositionChangesNothing)
{
    const auto original = progressionOf (settingsOf (0, 0), {0, 5, 3, 4});
    ProgressionGenerator generator (37);
    // The progression has count 4, so 4, 7 and 8 lie past its end just as -1 and 1000 do.
    for (int32_t position : {-1, 4, 7, 8, 1000})
    {
        const auto r = generator.regenerateChord (original, position);
        EXPECT_TRUE (sameProgression (r, original)) << position;
    }
    // No rotation, choice, signature or identity is consumed by an out-of-range call.
    for (int32_t position = 0; position < 8; ++position)
    {
        EXPECT_EQ (Probe::rotation (generator, position), 0u);
        EXPECT_TRUE (Probe::choices (generator, position).empty());
    }
    EXPECT_TRUE (Probe::signatures (generator).empty());
    EXPECT_EQ (generator.nextIdentity(), 1u);
}
