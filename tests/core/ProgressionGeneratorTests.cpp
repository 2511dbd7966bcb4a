/*
 * Exercises ProgressionGenerator through generate, variation, continueToEight and regenerateChord,
 * and its signature memory through remember, recentlyUsed and Probe. Each test seeds its own
 * generator, so results depend only on the seed and the exact order of calls; several tests rely
 * on that by feeding two generators the same calls. Generate, variation and continueToEight each
 * reserve a batch of 420 identities and hand out one of them, while regenerateChord takes a single
 * identity. The last test pins full output strings for one seed, so any change in the order of
 * random draws shows up there.
 */
#include "GeneratorTestSupport.h"

#include "core/HarmonyEngine.h"
#include "core/internal/Weights.h"

#include <random>
#include <set>

using namespace mrv;
using namespace mrv::testing;

namespace
{

// A chord nothing would build: copying it whole is the only way it reaches a result.
Chord markerChord (int32_t degree)
{
    Chord c;
    c.degree = degree;
    c.root = 11;
    c.kind = 10;
    c.notes = {40, 47, 53, 58, 0};
    c.noteCount = 4;
    c.velocity = 51;
    // The name prefix is what isMarker looks for, and the degree suffix keeps markers at different
    // positions apart.
    c.name = "marker" + std::to_string (degree);
    return c;
}

Progression markedProgression (int32_t count)
{
    Progression p;
    p.settings = settingsOf (3, 7, 1, 0, 9, 0, 0);
    p.count = count;
    p.identity = 77;
    // All eight slots are filled even when count is smaller, so a test can see whether slots past
    // count get copied; degrees run 0 to 6 and slot 7 wraps back to 0.
    for (int32_t i = 0; i < 8; ++i)
        p.chords[static_cast<size_t> (i)] = markerChord (i % 7);
    return p;
}

bool isMarker (const Chord& c)
{
    // rfind starting at position 0 can only match at the very start, so this is a prefix check.
    return c.name.rfind ("marker", 0) == 0;
}

} // namespace

TEST (ProgressionGenerator, CountBecomesTwoFourOrEight)
{
    struct Case
    {
        int32_t requested;
        int32_t expected;
    };
    // Requests of 2 or less, including zero and negatives, give 2; 3 to 7 give 4; 8 or more give
    // 8.
    const Case cases[] = {{3, 4}, {1, 2}, {0, 2}, {-5, 2}, {9, 8}, {2, 2}, {4, 4}, {7, 4}, {8, 8}};
    ProgressionGenerator generator (5);
    for (const auto& c : cases)
    {
        const auto p = generator.generate (settingsOf (0, 0), nullptr, noLocks, c.requested);
        EXPECT_EQ (p.count, c.expected) << "requested " << c.requested;
        EXPECT_TRUE (HarmonyEngine::valid (p));
        // Every slot from count up to 7 must stay equal to a default-constructed Chord.
        for (size_t i = static_cast<size_t> (c.expected); i < 8; ++i)
            EXPECT_TRUE (sameChord (p.chords[i], Chord{})) << "unused position " << i;
    }
}

TEST (ProgressionGenerator, EachCallTakesABatchOfIdentities)
{
    ProgressionGenerator generator (99);
    const auto first = generator.generate (settingsOf (0, 0), nullptr, noLocks, 4);
    const auto second = generator.generate (settingsOf (0, 0), &first, noLocks, 4);
    // The first call's identity lies in 1..420 and the second's in 421..840, and the counter ends
    // at 841: each call reserves a whole batch of 420 even though it returns only one identity.
    EXPECT_GE (first.identity, 1u);
    EXPECT_LE (first.identity, 420u);
    EXPECT_GE (second.identity, 421u);
    EXPECT_LE (second.identity, 840u);
    EXPECT_EQ (generator.nextIdentity(), 841u);
}

TEST (ProgressionGenerator, SameSeedSameCallsSameResults)
{
    // Two generators share a seed and one differs, so equal seeds must agree at every step while
    // the third only has to diverge somewhere.
    ProgressionGenerator a (2024);
    ProgressionGenerator b (2024);
    ProgressionGenerator other (2025);

    const GenerationSettings settings[] = {settingsOf (0, 0), settingsOf (13, 10, 3, 3, 5, 0, 1), settingsOf (2, 5, 2, 2, 11, 8, 2),
                                           settingsOf (7, 6, 0, 1, 3, 4, 3), settingsOf (12, 3, 1, 0, 7, 2, 0)};
    Progression current = a.generate (settings[0], nullptr, noLocks, 4);
    EXPECT_TRUE (sameProgression (current, b.generate (settings[0], nullptr, noLocks, 4)));
    // One differing step anywhere in the run is enough, so a single coincidental match does not
    // fail the test.
    bool otherDiffered = !sameProgression (current, other.generate (settings[0], nullptr, noLocks, 4));

    for (int32_t step = 0; step < 30; ++step)
    {
        const auto& s = settings[step % 5];
        Locks locks{};
        for (size_t i = 0; i < 8; ++i)
            locks[i] = ((step + static_cast<int32_t> (i)) % 3) == 0;

        Progression fromA;
        Progression fromB;
        Progression fromOther;
        // The same call runs on a, b and other in turn, and each call advances only its own
        // generator's state.
        const auto run = [&] (auto call)
        {
            fromA = call (a);
            fromB = call (b);
            fromOther = call (other);
        };
        // The five cases cycle through every call kind; in case 0 an even step asks for 8 chords
        // and an odd one for 2, so step 0 asks for 8 and step 5 for 2.
        switch (step % 5)
        {
            case 0:
                run ([&] (ProgressionGenerator& g) { return g.generate (s, &current, locks, step % 2 == 0 ? 8 : 2); });
                break;
            case 1:
                run ([&] (ProgressionGenerator& g) { return g.variation (current, locks); });
                break;
            case 2:
                run ([&] (ProgressionGenerator& g) { return g.continueToEight (current); });
                break;
            case 3:
                // Taking the step modulo the current count keeps the position inside the
                // progression.
                run ([&] (ProgressionGenerator& g) { return g.regenerateChord (current, step % current.count); });
                break;
            default:
                run ([&] (ProgressionGenerator& g) { return g.generate (s, nullptr, noLocks, 4); });
                break;
        }
        ASSERT_TRUE (sameProgression (fromA, fromB)) << "step " << step;
        otherDiffered = otherDiffered || !sameProgression (fromA, fromOther);
        // All three generators are fed a's result next, so their inputs stay identical and only
        // their seeds differ.
        current = fromA;
    }
    EXPECT_TRUE (otherDiffered);
    // The identity counters must match as well, which shows both generators reserved the same
    // number of batches.
    EXPECT_EQ (a.nextIdentity(), b.nextIdentity());
}

TEST (ProgressionGenerator, KindDrawUsesTwoOutputsLowHalfFirst)
{
    constexpr uint32_t seed = 31337;
    ProgressionGenerator generator (seed);
    std::mt19937 reference (seed);
    const auto settings = settingsOf (0, 0, 1);
    const auto weights = detail::kindWeights (settings, 0, 0);
    double sum = 0.0;
    for (double w : weights)
        sum += w;

    std::set<int32_t> seen;
    for (int32_t draw = 0; draw < 200; ++draw)
    {
        const uint64_t low = reference();
        const uint64_t high = reference();
        // The first 32-bit output becomes the low half and the second the high half, and
        // multiplying by 2 to the power -64 scales the 64-bit value into [0, 1).
        const auto u = static_cast<double> (low + (high << 32)) * 0x1p-64;
        // Kind 10 is the fallback when u stays at or above the running sum of the first ten
        // normalised weights.
        int32_t expected = 10;
        double cumulative = 0.0;
        for (int32_t j = 0; j < 10; ++j)
        {
            cumulative += weights[static_cast<size_t> (j)] / sum;
            if (u < cumulative)
            {
                expected = j;
                break;
            }
        }
        // chooseKind must consume exactly two outputs per call in step with the reference engine,
        // or every later draw would drift apart.
        ASSERT_EQ (generator.chooseKind (settings, 0, 0), expected) << "draw " << draw;
        seen.insert (expected);
    }
    // At least eight distinct kinds over 200 draws shows the draw really spreads across the
    // weights.
    EXPECT_GE (seen.size(), 8u);
}

TEST (ProgressionGenerator, LockedChordsAreCopiedWhole)
{
    ProgressionGenerator generator (7);
    const auto previous = markedProgression (4);
    const Locks locks{false, true, false, true, true, true, true, true};
    // Locks sit at 1 and 3, inside the previous count of 4, and at 4 to 7, which lie past it.
    const auto p = generator.generate (settingsOf (0, 0), &previous, locks, 8);

    ASSERT_EQ (p.count, 8);
    // The result takes the newly passed settings, not the previous progression's.
    EXPECT_TRUE (fieldsOf (p.settings) == fieldsOf (settingsOf (0, 0)));
    EXPECT_TRUE (sameChord (p.chords[1], previous.chords[1]));
    EXPECT_TRUE (sameChord (p.chords[3], previous.chords[3]));
    // Locks beyond the previous progression's count copy nothing.
    for (size_t i : {0u, 2u, 4u, 5u, 6u, 7u})
        EXPECT_FALSE (isMarker (p.chords[i])) << "position " << i;
    EXPECT_TRUE (HarmonyEngine::valid (p));
}

TEST (ProgressionGenerator, AllLockedAndRememberedTakesTheSecondBatch)
{
    ProgressionGenerator generator (11);
    const auto settings = settingsOf (1, 8);
    const auto first = generator.generate (settings, nullptr, noLocks, 4);
    // generate records its own result's signature in the memory.
    ASSERT_TRUE (generator.recentlyUsed (generator.signature (first)));
    const auto older = generator.generate (settings, &first, noLocks, 4);
    const auto previous = generator.generate (settings, &older, noLocks, 4);
    ASSERT_EQ (Probe::signatures (generator).size(), 3u);
    // Three generate calls used three batches, so the counter is 1261 before the next call.
    constexpr uint64_t counterBefore = 3 * 420 + 1;

    const auto p = generator.generate (settings, &previous, allLocks, 4);

    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE (sameChord (p.chords[i], previous.chords[i]));
    // The identity comes from the second batch (1681 to 2100) and the counter ends at 2101, so the
    // all-locked call skips one whole batch.
    EXPECT_GE (p.identity, counterBefore + 420);
    EXPECT_LT (p.identity, counterBefore + 840);
    EXPECT_EQ (generator.nextIdentity(), counterBefore + 840);
    // Afterwards the memory holds only the previous progression's signature.
    EXPECT_EQ (Probe::signatures (generator), std::deque<uint64_t>{generator.signature (previous)});
}

TEST (ProgressionGenerator, InvalidLockedChordReturnsThePreviousUnchanged)
{
    ProgressionGenerator generator (12);
    auto previous = generator.generate (settingsOf (0, 0), nullptr, noLocks, 4);
    // Shrinking noteCount on a chord that will be locked is what this test treats as an invalid
    // locked chord.
    previous.chords[2].noteCount = 2;
    const Locks locks{false, false, true};

    const auto p = generator.generate (settingsOf (5, 1), &previous, locks, 8);

    EXPECT_TRUE (sameProgression (p, previous));
    EXPECT_TRUE (Probe::signatures (generator).empty());
    // 1261 is the 421 left by the first call plus two batches of 420, taken even though the
    // previous progression comes back unchanged.
    EXPECT_EQ (generator.nextIdentity(), 421u + 840u);
}

TEST (ProgressionGenerator, SecondGroupNeverRepeatsTheFirstAtTheSamePlace)
{
    // Simple complexity draws the triad most of the time, so repeats would be common without the rule.
    ProgressionGenerator generator (3);
    const auto settings = settingsOf (0, 0, 0);
    int32_t sameDegree = 0;
    Progression current = generator.generate (settings, nullptr, noLocks, 8);
    for (int32_t round = 0; round < 150; ++round)
    {
        // Only positions 0 to 2 are ever locked, and on varying rounds, so the second group is
        // always freshly chosen.
        const Locks locks{round % 2 == 0, round % 3 == 0, round % 5 == 0, false, false, false, false, false};
        current = round % 2 == 0 ? generator.generate (settings, &current, locks, 8) : generator.continueToEight (current);
        for (size_t i = 4; i < 8; ++i)
        {
            const auto& early = current.chords[i - 4];
            const auto& late = current.chords[i];
            // Same-degree pairs are counted to prove the rule is actually exercised: over 600
            // pairs more than 40 must share a degree and differ only in kind.
            sameDegree += early.degree == late.degree;
            EXPECT_FALSE (early.degree == late.degree && early.kind == late.kind) << "round " << round << " position " << i;
        }
    }
    EXPECT_GT (sameDegree, 40);
}

TEST (ProgressionGenerator, ALockedLaterChordMayRepeatTheFirstGroup)
{
    ProgressionGenerator generator (4);
    auto previous = generator.generate (settingsOf (0, 0), nullptr, noLocks, 8);
    // Slot 4 becomes an exact copy of slot 0 and both are locked, so a locked chord is kept even
    // though it repeats its counterpart in the first group.
    previous.chords[4] = previous.chords[0];
    const Locks locks{true, false, false, false, true};
    const auto p = generator.generate (settingsOf (0, 0), &previous, locks, 8);
    EXPECT_TRUE (sameChord (p.chords[4], p.chords[0]));
}

TEST (ProgressionGenerator, ContinueToEightKeepsAtMostTheFirstFour)
{
    struct Case
    {
        int32_t count;
        int32_t kept;
    };
    // The kept count is the previous count clamped to 0..4: a count of 8 keeps 4, and 0 or -3 keep
    // none.
    const Case cases[] = {{2, 2}, {4, 4}, {8, 4}, {0, 0}, {-3, 0}};
    for (const auto& c : cases)
    {
        ProgressionGenerator generator (21);
        const auto previous = markedProgression (c.count);
        const auto p = generator.continueToEight (previous);
        ASSERT_EQ (p.count, 8);
        // continueToEight keeps the previous progression's settings.
        EXPECT_TRUE (fieldsOf (p.settings) == fieldsOf (previous.settings));
        for (int32_t i = 0; i < 8; ++i)
        {
            const auto at = static_cast<size_t> (i);
            if (i < c.kept)
                EXPECT_TRUE (sameChord (p.chords[at], previous.chords[at])) << "count " << c.count << " position " << i;
            else
                EXPECT_FALSE (isMarker (p.chords[at])) << "count " << c.count << " position " << i;
        }
    }
}

TEST (ProgressionGenerator, VariationUsesTheProgressionsOwnSettings)
{
    ProgressionGenerator source (8);
    const auto own = settingsOf (13, 10, 3, 3, 5, 0, 1);
    const auto original = source.generate (own, nullptr, noLocks, 8);
    const Locks locks{true, false, false, true};

    ProgressionGenerator a (50);
    ProgressionGenerator b (50);
    const auto varied = a.variation (original, locks);
    // With equal seeds, variation must match generate called with the progression's own settings,
    // the same locks and a count of 8.
    EXPECT_TRUE (sameProgression (varied, b.generate (own, &original, locks, 8)));
    EXPECT_TRUE (fieldsOf (varied.settings) == fieldsOf (own));
    EXPECT_TRUE (sameChord (varied.chords[0], original.chords[0]));
    EXPECT_TRUE (sameChord (varied.chords[3], original.chords[3]));
}

TEST (ProgressionGenerator, RememberedProgressionsAreNotReturnedAgain)
{
    // Two chords in a narrow style leave few different progressions, so repeats would be likely.
    ProgressionGenerator generator (6);
    std::set<uint64_t> signatures;
    Progression current = generator.generate (settingsOf (0, 0, 0), nullptr, noLocks, 2);
    signatures.insert (generator.signature (current));
    for (int32_t i = 0; i < 40; ++i)
    {
        current = generator.generate (settingsOf (0, 0, 0), &current, noLocks, 2);
        // insert returns false in second when the signature was already present, which flags a
        // repeated progression.
        EXPECT_TRUE (signatures.insert (generator.signature (current)).second) << "call " << i;
    }
}

TEST (ProgressionGenerator, MemoryKeepsTheLatest64Signatures)
{
    ProgressionGenerator generator (1);
    std::vector<Progression> remembered;
    for (int32_t i = 0; i < 65; ++i)
    {
        // i equals the first degree plus 7 times the second plus 49 times the kind, so each of the
        // 65 progressions is distinct; i = 50 gives degrees 1 and 0 with kind 1.
        Progression p;
        p.count = 2;
        p.chords[0].degree = i % 7;
        p.chords[1].degree = (i / 7) % 7;
        p.chords[1].kind = i / 49;
        generator.remember (p);
        remembered.push_back (p);
    }
    EXPECT_EQ (Probe::signatures (generator).size(), 64u);
    // After the 65th remember the first entry has been pushed out.
    EXPECT_FALSE (generator.recentlyUsed (generator.signature (remembered[0])));
    for (size_t i = 1; i < remembered.size(); ++i)
        EXPECT_TRUE (generator.recentlyUsed (generator.signature (remembered[i]))) << i;
}

TEST (ProgressionGenerator, SignatureHashesCountDegreesAndKindsOnly)
{
    ProgressionGenerator generator (1);
    Progression p;
    p.count = 2;
    p.chords[0] = HarmonyEngine::buildChord (p.settings, 0, ChordKind::Triad, nullptr, 0);
    p.chords[1] = HarmonyEngine::buildChord (p.settings, 4, ChordKind::Seventh, &p.chords[0], 1);
    p.chords[2].degree = 3;
    // Pins the exact hash value for this two-chord progression.
    EXPECT_EQ (generator.signature (p), 9857640763835776511ull);

    // Transposing, changing the voicing and changing the identity leave the signature unchanged,
    // while changing a kind or the count changes it.
    auto transposed = HarmonyEngine::transpose (p, 7);
    transposed.settings.voicing = 2;
    transposed.identity = 1234;
    EXPECT_EQ (generator.signature (transposed), generator.signature (p));

    auto otherKind = p;
    otherKind.chords[1].kind = 2;
    EXPECT_NE (generator.signature (otherKind), generator.signature (p));
    auto longer = p;
    longer.count = 4;
    EXPECT_NE (generator.signature (longer), generator.signature (p));
}

namespace
{

// Formats the identity, a colon, then for each chord below count a space, its name, chordText in
// parentheses and its notes as a bracketed comma list.
std::string describe (const Progression& p)
{
    std::string text = std::to_string (p.identity) + ":";
    for (int32_t i = 0; i < p.count; ++i)
    {
        const auto& c = p.chords[static_cast<size_t> (i)];
        text.append (" ").append (c.name).append ("(").append (chordText (c)).append (")");
        for (int32_t n = 0; n < c.noteCount; ++n)
            text.append (n == 0 ? "[" : ",").append (std::to_string (c.notes[static_cast<size_t> (n)]));
        text.append ("]");
    }
    return text;
}

} // namespace

// Pins the exact order of every draw: any change to it changes these results.
TEST (ProgressionGenerator, FixedSeedGivesTheseProgressions)
{
    ProgressionGenerator generator (12345);
    const auto jazz = settingsOf (13, 6, 3, 3, 2, 0, 0);
    const auto first = generator.generate (GenerationSettings{}, nullptr, noLocks, 4);
    const auto second = generator.generate (jazz, &first, {true, false, false, true}, 8);
    const auto third = generator.variation (second, {false, true, false, false, false, true});
    const auto fourth = generator.regenerateChord (third, 6);
    const auto fifth = generator.continueToEight (generator.generate (settingsOf (7, 1, 1, 1, 11, 8, 2), nullptr, noLocks, 2));

    EXPECT_EQ (describe (first), "124: Ddimadd9(1:3)[56,62,63,65] Gsus2(4:4)[55,56,62] G#(5:0)[56,60,63] Fm7(3:1)[56,60,63,65]");
    EXPECT_EQ (describe (second),
               "678: Ddimadd9(1:3)[56,62,63,65] A9(4:2)[55,57,59,61,64] D11(0:10)[54,61,62,64,67] Fm7(3:1)[56,60,63,65] "
               "Bm11(5:10)[57,59,61,62,64] Em9(1:2)[55,59,62,64,66] C#dim9(6:2)[55,59,61,62,64] D6/9(0:9)[54,57,59,62,64]");
    EXPECT_EQ (describe (third), "961: Em7(1:1)[59,62,64,67] A9(4:2)[55,57,59,61,64] D11(0:10)[54,61,62,64,67] F#m7(2:1)[54,57,61,64] "
                                 "Bm7(5:1)[54,57,59,62] Em9(1:2)[55,59,62,64,66] A11(4:10)[55,57,59,61,62] Dmaj7(0:1)[54,57,61,62]");
    EXPECT_EQ (describe (fourth), "1261: Em7(1:1)[59,62,64,67] A9(4:2)[55,57,59,61,64] D11(0:10)[54,61,62,64,67] F#m7(2:1)[54,57,61,64] "
                                  "Bm7(5:1)[54,57,59,62] Em9(1:2)[55,59,62,64,66] A7(4:6)[55,57,61,64] Dmaj7(0:1)[54,57,61,62]");
    EXPECT_EQ (describe (fifth), "1737: Gaug7(5:1)[55,59,66,75] Esus2(3:4)[52,59,66] C(1:0)[48,55,64] F#dim6(4:7)[54,57,63,72] "
                                 "Cmaj7(1:1)[60,64,71,79] F#m7b5(4:1)[54,57,64,72] B9(0:2)[59,63,66,72,81] Gaug9(5:2)[55,59,63,69,78]");
    EXPECT_EQ (generator.nextIdentity(), 2102u);
}
