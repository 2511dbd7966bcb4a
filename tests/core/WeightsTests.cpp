/*
 * Calls the weighting and scoring functions in mrv::detail directly, with no generator involved.
 * It covers degreeWeights by style and mood, kindWeights by complexity, style, mood, tension,
 * position and degree, transitionScore, and sequenceScore. Expected values are hand-written
 * tables, and out-of-range inputs show which fallback each function takes. The three base kind
 * rows defined here are what kindWeights returns when no adjustment applies.
 */
#include "core/internal/Weights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace mrv;
using namespace mrv::detail;

namespace
{

// Sets only style, mood, complexity and tension, leaving every other field at its default.
GenerationSettings settingsOf (int32_t style, int32_t mood, int32_t complexity = 3, int32_t tension = 0)
{
    GenerationSettings s;
    s.style = style;
    s.mood = mood;
    s.complexity = complexity;
    s.tension = tension;
    return s;
}

// The base kind rows for complexities 0, 1 and 2, called simple, colorful and rich in these tests.
constexpr std::array<double, 11> simpleRow{12, 1, 0.2, 2, 2, 2, 0.4, 1, 0.1, 0.1, 0.1};
constexpr std::array<double, 11> colorfulRow{4, 3, 1.5, 5, 3, 3, 1.2, 3, 0.4, 1.5, 0.8};
constexpr std::array<double, 11> richRow{1.2, 6, 6, 2.5, 1.5, 1.5, 2.5, 2.5, 1.5, 5, 4};

constexpr std::array<bool, 8> noLocks{};

void expectNear (const std::array<double, 11>& actual, const std::array<double, 11>& expected)
{
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR (actual[k], expected[k], 1e-9) << "kind " << k;
}

} // namespace

TEST (DegreeWeights, StyleRowPlusMoodRow)
{
    struct Case
    {
        int32_t style;
        int32_t mood;
        std::array<double, 7> expected;
    };
    // An out-of-range style (14 or -1) gives the same row as style 0, and an out-of-range mood (13
    // or -1) the same as mood 0.
    const Case cases[] = {
        {0, 0, {9, 3, 5, 5, 8, 4, 6}},      {13, 10, {18, 20, 5, 5, 27, 11, 14}}, {14, 0, {9, 3, 5, 5, 8, 4, 6}},
        {-1, 0, {9, 3, 5, 5, 8, 4, 6}},     {0, 13, {9, 3, 5, 5, 8, 4, 6}},       {0, -1, {9, 3, 5, 5, 8, 4, 6}},
        {1, 1, {17, 7, 5, 16, 14, 17, 6}},  {2, 2, {16, 3, 9, 11, 14, 16, 6}},    {3, 3, {14, 8, 5, 14, 8, 17, 6}},
        {4, 4, {18, 7, 5, 18, 15, 11, 6}},  {5, 5, {24, 10, 5, 11, 8, 16, 6}},    {6, 6, {15, 8, 5, 17, 13, 17, 6}},
        {7, 7, {14, 8, 5, 19, 8, 18, 6}},   {8, 8, {27, 8, 5, 10, 13, 11, 6}},    {9, 9, {14, 10, 16, 10, 8, 4, 13}},
        {10, 11, {27, 3, 5, 15, 22, 4, 6}}, {11, 12, {26, 9, 5, 11, 23, 4, 6}},   {12, 0, {15, 7, 5, 5, 8, 10, 11}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (degreeWeights (settingsOf (c.style, c.mood)), c.expected) << "style " << c.style << " mood " << c.mood;
}

TEST (KindWeights, BaseRowsWithoutAdjustments)
{
    expectNear (kindWeights (settingsOf (0, 0, 0), 0, 0), simpleRow);
    expectNear (kindWeights (settingsOf (0, 0, 1), 0, 0), colorfulRow);
    expectNear (kindWeights (settingsOf (0, 0, 2), 0, 0), richRow);
    // Complexity 3 with style 0 and mood 0 resolves to the simple row.
    expectNear (kindWeights (settingsOf (0, 0, 3), 0, 0), simpleRow);
}

TEST (KindWeights, EffectiveComplexity)
{
    enum Effective
    {
        simple,
        colorful,
        rich
    };
    struct Case
    {
        int32_t complexity;
        int32_t style;
        int32_t mood;
        Effective expected;
    };
    // Complexities 0, 1 and 2 hold whatever the style and mood; 4 and -1 act as rich; 3 chooses by
    // style and mood, and falls back to simple for style 14 or mood 13.
    const Case cases[] = {
        {0, 13, 6, simple},   {1, 13, 6, colorful}, {2, 0, 0, rich},     {4, 0, 0, rich},     {-1, 0, 0, rich},
        {3, 0, 0, simple},    {3, 1, 6, rich},      {3, 0, 3, colorful}, {3, 1, 0, colorful}, {3, 9, 0, colorful},
        {3, 12, 0, colorful}, {3, 4, 0, rich},      {3, 7, 0, rich},     {3, 13, 0, rich},    {3, 0, 9, rich},
        {3, 12, 9, rich},     {3, 14, 0, simple},   {3, 0, 13, simple},  {3, 8, 7, simple},
    };
    // No adjustment touches the first kind but high tension, which sets it by effective complexity.
    constexpr double triad[] = {12, 4, 1.2};
    // Tension 3 cuts the first kind to a quarter: 12 becomes 3, 4 becomes 1 and 1.2 becomes 0.3.
    constexpr double tenseTriad[] = {3, 1, 0.3};
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("complexity " + std::to_string (c.complexity) + " style " + std::to_string (c.style) + " mood " +
                      std::to_string (c.mood));
        EXPECT_DOUBLE_EQ (kindWeights (settingsOf (c.style, c.mood, c.complexity), 0, 0)[0], triad[c.expected]);
        EXPECT_DOUBLE_EQ (kindWeights (settingsOf (c.style, c.mood, c.complexity, 3), 0, 0)[0], tenseTriad[c.expected]);
    }
}

TEST (KindWeights, AdjustmentRows)
{
    struct Case
    {
        const char* what;
        GenerationSettings settings;
        int32_t position;
        int32_t degree;
        std::array<double, 11> expected;
    };
    // Against the base rows, high tension adds 12, 10 and 8 to kinds 6, 8 and 10, and degree 4 at
    // positions 1, 2, 5 and 6 adds 4 to kind 6. Dark adds 4 to kind 4, 3 to kind 6, and 3 to kind
    // 8, or 7 on degrees 0 and 5.
    const Case cases[] = {
        {"jazz, high tension, dominant in mid phrase",
         settingsOf (13, 0, 3, 3),
         1,
         4,
         {0.3, 15, 16, 2.5, 1.5, 1.5, 40.5, 2.5, 11.5, 12, 18}},
        {"jazz off the dominant", settingsOf (13, 0, 3, 0), 0, 2, {1.2, 15, 16, 2.5, 1.5, 1.5, 2.5, 2.5, 1.5, 12, 10}},
        {"r&b", settingsOf (4, 0, 2), 0, 0, {1.2, 12, 14, 2.5, 1.5, 1.5, 2.5, 2.5, 1.5, 10, 8}},
        {"lo-fi", settingsOf (7, 0, 0), 0, 0, {12, 7, 8.2, 2, 2, 2, 0.4, 1, 0.1, 5.1, 4.1}},
        {"atmospheric", settingsOf (0, 3, 0), 0, 0, {12, 1, 0.2, 8, 7, 2, 0.4, 1, 0.1, 0.1, 4.1}},
        {"cinematic", settingsOf (12, 0, 0), 0, 0, {12, 1, 0.2, 8, 7, 2, 0.4, 1, 0.1, 0.1, 4.1}},
        {"playful", settingsOf (0, 4, 0), 0, 0, {12, 1, 0.2, 2, 2, 5, 5.4, 7, 0.1, 0.1, 0.1}},
        {"latin", settingsOf (11, 0, 0), 0, 0, {12, 1, 0.2, 2, 2, 5, 5.4, 7, 0.1, 0.1, 0.1}},
        {"dark on the tonic", settingsOf (0, 5, 0), 0, 0, {12, 1, 0.2, 2, 6, 2, 3.4, 1, 7.1, 0.1, 0.1}},
        {"dark on the sixth step", settingsOf (0, 5, 0), 0, 5, {12, 1, 0.2, 2, 6, 2, 3.4, 1, 7.1, 0.1, 0.1}},
        {"dark elsewhere", settingsOf (0, 5, 0), 0, 3, {12, 1, 0.2, 2, 6, 2, 3.4, 1, 3.1, 0.1, 0.1}},
        {"tense excludes emotional's row", settingsOf (0, 10, 0), 0, 1, {12, 1, 0.2, 2, 6, 2, 3.4, 1, 3.1, 0.1, 0.1}},
        {"emotional", settingsOf (0, 2, 0), 0, 0, {12, 6, 5.2, 2, 2, 2, 0.4, 1, 0.1, 4.1, 0.1}},
        {"simple, high tension", settingsOf (0, 0, 0, 3), 0, 0, {3, 1, 0.2, 2, 2, 2, 12.4, 1, 10.1, 0.1, 8.1}},
        {"colorful, high tension", settingsOf (0, 0, 1, 3), 0, 0, {1, 3, 1.5, 5, 3, 3, 13.2, 3, 10.4, 1.5, 8.8}},
        {"medium tension", settingsOf (0, 0, 0, 2), 0, 0, {12, 6, 0.2, 2, 2, 5, 5.4, 1, 0.1, 0.1, 0.1}},
        {"soft tension", settingsOf (0, 0, 0, 1), 0, 0, {12, 1, 0.2, 6, 5, 2, 0.4, 5, 0.1, 0.1, 0.1}},
        {"tension out of range", settingsOf (0, 0, 0, 4), 0, 0, simpleRow},
        {"dominant at position 2", settingsOf (0, 0, 0), 2, 4, {12, 1, 0.2, 2, 2, 2, 4.4, 1, 0.1, 0.1, 0.1}},
        {"dominant at position 5", settingsOf (0, 0, 0), 5, 4, {12, 1, 0.2, 2, 2, 2, 4.4, 1, 0.1, 0.1, 0.1}},
        {"dominant at position 6", settingsOf (0, 0, 0), 6, 4, {12, 1, 0.2, 2, 2, 2, 4.4, 1, 0.1, 0.1, 0.1}},
        {"dominant at position 3", settingsOf (0, 0, 0), 3, 4, simpleRow},
        {"dominant at position 4", settingsOf (0, 0, 0), 4, 4, simpleRow},
        {"other degree at position 1", settingsOf (0, 0, 0), 1, 3, simpleRow},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        expectNear (kindWeights (c.settings, c.position, c.degree), c.expected);
    }
}

TEST (KindWeights, EveryWeightIsPositive)
{
    // Sweeps every in-range combination at position 1, where degree 4 also picks up its extra
    // weight.
    for (int32_t complexity = 0; complexity < 4; ++complexity)
        for (int32_t style = 0; style < 14; ++style)
            for (int32_t mood = 0; mood < 13; ++mood)
                for (int32_t tension = 0; tension < 4; ++tension)
                    for (int32_t degree = 0; degree < 7; ++degree)
                        for (double w : kindWeights (settingsOf (style, mood, complexity, tension), 1, degree))
                            ASSERT_GT (w, 0.0);
}

TEST (TransitionScore, ReadsRowFromColumnTo)
{
    // The first argument picks the row and the second the column, and the table is not symmetric:
    // 4 to 0 scores 12 but 0 to 4 scores 7.
    EXPECT_EQ (transitionScore (4, 0), 12.0);
    EXPECT_EQ (transitionScore (0, 4), 7.0);
    EXPECT_EQ (transitionScore (6, 0), 12.0);
    EXPECT_EQ (transitionScore (5, 1), 9.0);
    EXPECT_EQ (transitionScore (2, 5), 9.0);
    EXPECT_EQ (transitionScore (3, 2), 1.0);
}

TEST (SequenceScore, Examples)
{
    struct Case
    {
        const char* what;
        int32_t style;
        std::array<int32_t, 8> degrees;
        int32_t count;
        std::array<bool, 8> locks;
        double expected;
    };
    // The log terms use the style 0 weights of degrees 0, 4, 5 and 3, which are 9, 8, 4 and 5.
    const double ln = 2.2 * (std::log (10.0) + std::log (9.0) + std::log (5.0) + std::log (6.0));
    // For the first case the transitions are 7, 9 and 8 plus a 29 bonus for the full pattern: 2.2
    // ln 2700 is about 17.382, and adding 53 gives 70.382.
    const Case cases[] = {
        {"a full pattern", 0, {0, 4, 5, 3}, 4, noLocks, ln + 7 + 9 + 8 + 29},
        {"about 70.382", 0, {0, 4, 5, 3}, 4, noLocks, 70.382},
        {"jazz pattern and turnaround", 13, {1, 4, 0, 5}, 4, noLocks, 101.341},
        {"two turnarounds, one cut off", 13, {1, 4, 0, 1, 4, 0, 1, 4}, 8, noLocks, 182.145},
        {"a repeated degree, both locked", 0, {0, 0}, 2, {true, true}, -8.869},
        {"count 0", 0, {0, 0, 0}, 0, {true, true, true}, 0.0},
        {"negative count", 13, {1, 4, 0}, -3, noLocks, 0.0},
        {"a style out of range uses the first patterns",
         14,
         {5, 3, 0, 4},
         4,
         noLocks,
         2.2 * (std::log (5.0) + std::log (6.0) + std::log (10.0) + std::log (9.0)) + 8 + 7 + 7 + 29},
        {"only the degrees below count count", 0, {0, 4, 6, 6, 6, 6, 6, 6}, 2, noLocks, 2.2 * (std::log (10.0) + std::log (9.0)) + 7 + 13},
    };
    // The loose 1e-3 tolerance covers expectations written to three decimals.
    for (const auto& c : cases)
        EXPECT_NEAR (sequenceScore (settingsOf (c.style, 0), c.degrees, c.count, c.locks), c.expected, 1e-3) << c.what;
}

TEST (SequenceScore, MoodChangesOnlyTheChordTerms)
{
    const std::array<int32_t, 8> degrees{0, 4, 5, 3};
    const auto plain = sequenceScore (settingsOf (0, 0), degrees, 4, noLocks);
    const auto melancholic = sequenceScore (settingsOf (0, 1), degrees, 4, noLocks);
    // Melancholic adds 6 to degree 3 and 8 to degree 5.
    EXPECT_NEAR (melancholic - plain, 2.2 * (std::log (13.0 / 5.0) + std::log (12.0 / 6.0)), 1e-9);
}

TEST (SequenceScore, WindowsOfFourScoreSeparately)
{
    // Style 2, second window matches 0-6-5-3 fully; the first 5-2-6-0 only partly.
    const std::array<int32_t, 8> degrees{5, 2, 6, 1, 0, 6, 5, 3};
    const auto w = degreeWeights (settingsOf (2, 0));
    double expected = 0.0;
    for (int32_t d : degrees)
        expected += 2.2 * std::log (1.0 + w[static_cast<size_t> (d)]);
    // Seven transitions for eight degrees, including 1 to 0 across the window boundary.
    expected += 2 + 2 + 2 + 2 + 1 + 2 + 8;
    // The partly matching first window earns 5 + 8 + 8.
    expected += 5 + 8 + 8;
    // The fully matching second window earns the 29 bonus.
    expected += 29;
    EXPECT_NEAR (sequenceScore (settingsOf (2, 0), degrees, 8, noLocks), expected, 1e-9);
}

TEST (SequenceScore, EveryStylePatternEarnsTheFullBonus)
{
    struct Case
    {
        int32_t style;
        std::array<std::array<int32_t, 4>, 3> patterns;
    };
    const Case cases[] = {
        {0, {{{0, 4, 5, 3}, {0, 5, 3, 4}, {5, 3, 0, 4}}}},  {1, {{{0, 4, 5, 3}, {0, 5, 3, 4}, {5, 3, 0, 4}}}},
        {2, {{{0, 5, 2, 6}, {0, 6, 5, 3}, {5, 2, 6, 0}}}},  {3, {{{5, 3, 0, 4}, {0, 2, 5, 3}, {1, 5, 3, 4}}}},
        {4, {{{1, 4, 0, 5}, {5, 1, 4, 0}, {3, 2, 5, 1}}}},  {5, {{{0, 4, 5, 3}, {5, 3, 0, 4}, {0, 3, 5, 4}}}},
        {6, {{{0, 5, 3, 4}, {5, 3, 0, 4}, {0, 3, 4, 5}}}},  {7, {{{1, 4, 0, 5}, {5, 3, 1, 4}, {0, 2, 5, 3}}}},
        {8, {{{0, 5, 1, 4}, {0, 1, 5, 3}, {5, 0, 1, 4}}}},  {9, {{{0, 2, 3, 5}, {0, 3, 2, 5}, {5, 3, 0, 2}}}},
        {10, {{{0, 3, 4, 5}, {5, 3, 0, 4}, {0, 4, 5, 3}}}}, {11, {{{0, 6, 5, 4}, {0, 3, 4, 5}, {5, 3, 0, 4}}}},
        {12, {{{0, 5, 1, 6}, {5, 3, 0, 4}, {0, 1, 5, 6}}}}, {13, {{{1, 4, 0, 5}, {5, 1, 4, 0}, {0, 5, 1, 4}}}},
        {-4, {{{0, 4, 5, 3}, {0, 5, 3, 4}, {5, 3, 0, 4}}}},
    };
    for (const auto& c : cases)
        for (const auto& pattern : c.patterns)
        {
            const auto settings = settingsOf (c.style, 0);
            // The unused slots stay zero, but count 4 keeps them out of the score.
            const std::array<int32_t, 8> degrees{pattern[0], pattern[1], pattern[2], pattern[3]};
            const auto w = degreeWeights (settings);
            double rest = 0.0;
            for (size_t i = 0; i < 4; ++i)
                rest += 2.2 * std::log (1.0 + w[static_cast<size_t> (pattern[i])]);
            for (size_t i = 1; i < 4; ++i)
                rest += transitionScore (pattern[i - 1], pattern[i]);
            // Jazz adds 20 for a 1-4-0 run starting at slot 0 or 1, so that amount goes into rest
            // and the difference still has to be exactly 29.
            if (c.style == 13 &&
                ((pattern[0] == 1 && pattern[1] == 4 && pattern[2] == 0) || (pattern[1] == 1 && pattern[2] == 4 && pattern[3] == 0)))
                rest += 20.0;
            EXPECT_NEAR (sequenceScore (settings, degrees, 4, noLocks) - rest, 29.0, 1e-9)
                << "style " << c.style << " pattern " << pattern[0] << pattern[1] << pattern[2] << pattern[3];
        }
}
