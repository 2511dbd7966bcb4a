/*
 * Supplies the numbers the generator draws and scores with. These are per-degree weights from
 * style and mood, per-kind weights from complexity, style, mood, tension and position, and a score
 * for a whole degree sequence. Everything is table lookups plus fixed additions, and no state is
 * kept. Out-of-range style or mood values fall back to the first row or to no addition, while
 * degrees must already lie in 0..6.
 */
#include "core/internal/Weights.h"

#include <algorithm>
#include <cmath>

namespace mrv::detail
{
namespace
{

using DegreeRow = std::array<double, 7>;
using KindRow = std::array<double, 11>;
using Pattern = std::array<int32_t, 4>;

constexpr int32_t styleCount = 14;
constexpr int32_t moodCount = 13;

// One row per Style in enumerator order, one column per degree 0..6.
constexpr std::array<DegreeRow, styleCount> styleDegreeWeights{{
    {9, 3, 5, 5, 8, 4, 6},
    {17, 3, 5, 10, 14, 9, 6},
    {16, 3, 9, 5, 8, 11, 6},
    {14, 3, 5, 9, 8, 10, 6},
    {9, 7, 5, 12, 8, 11, 6},
    {17, 3, 5, 11, 8, 10, 6},
    {15, 3, 5, 10, 13, 9, 6},
    {9, 8, 5, 12, 8, 11, 6},
    {17, 8, 5, 5, 8, 11, 6},
    {14, 3, 10, 10, 8, 4, 6},
    {18, 3, 5, 9, 14, 4, 6},
    {17, 3, 5, 11, 16, 4, 6},
    {15, 7, 5, 5, 8, 10, 11},
    {18, 13, 5, 5, 19, 11, 6},
}};

// Added on top of the style row; the Default mood row adds nothing.
constexpr std::array<DegreeRow, moodCount> moodDegreeAdditions{{
    {0, 0, 0, 0, 0, 0, 0},
    {0, 4, 0, 6, 0, 8, 0},
    {0, 0, 0, 6, 6, 5, 0},
    {0, 5, 0, 5, 0, 7, 0},
    {9, 0, 0, 6, 7, 0, 0},
    {7, 7, 0, 0, 0, 6, 0},
    {0, 5, 0, 7, 0, 8, 0},
    {5, 0, 0, 7, 0, 7, 0},
    {10, 0, 0, 5, 5, 0, 0},
    {0, 7, 6, 0, 0, 0, 7},
    {0, 7, 0, 0, 8, 0, 8},
    {9, 0, 0, 6, 8, 0, 0},
    {9, 6, 0, 0, 7, 0, 0},
}};

enum EffectiveComplexity
{
    simple,
    colorful,
    rich
};

// Rows by effective complexity, columns by ChordKind; the simple row weights the first kind 12
// against at most 2 for the others.
constexpr std::array<KindRow, 3> baseKindWeights{{
    {12, 1, 0.2, 2, 2, 2, 0.4, 1, 0.1, 0.1, 0.1},
    {4, 3, 1.5, 5, 3, 3, 1.2, 3, 0.4, 1.5, 0.8},
    {1.2, 6, 6, 2.5, 1.5, 1.5, 2.5, 2.5, 1.5, 5, 4},
}};

// The first kind's weight under high tension, by effective complexity.
constexpr std::array<double, 3> highTensionTriadWeight{3, 1, 0.3};

// The row is the degree moved from and the column the degree moved to. The zero diagonal never
// counts, because sequenceScore scores a repeat as -30 instead.
constexpr std::array<DegreeRow, 7> transitions{{
    {0, 2, 2, 6, 7, 6, 1},
    {2, 0, 1, 3, 10, 2, 5},
    {1, 2, 0, 5, 2, 9, 2},
    {7, 3, 1, 0, 10, 4, 4},
    {12, 1, 4, 2, 0, 9, 1},
    {5, 9, 2, 8, 6, 0, 2},
    {12, 2, 6, 1, 5, 2, 0},
}};

// Styles 0 and 1 share the first row, so row s serves style s + 1 from there on.
constexpr std::array<std::array<Pattern, 3>, styleCount - 1> stylePatterns{{
    {{{0, 4, 5, 3}, {0, 5, 3, 4}, {5, 3, 0, 4}}},
    {{{0, 5, 2, 6}, {0, 6, 5, 3}, {5, 2, 6, 0}}},
    {{{5, 3, 0, 4}, {0, 2, 5, 3}, {1, 5, 3, 4}}},
    {{{1, 4, 0, 5}, {5, 1, 4, 0}, {3, 2, 5, 1}}},
    {{{0, 4, 5, 3}, {5, 3, 0, 4}, {0, 3, 5, 4}}},
    {{{0, 5, 3, 4}, {5, 3, 0, 4}, {0, 3, 4, 5}}},
    {{{1, 4, 0, 5}, {5, 3, 1, 4}, {0, 2, 5, 3}}},
    {{{0, 5, 1, 4}, {0, 1, 5, 3}, {5, 0, 1, 4}}},
    {{{0, 2, 3, 5}, {0, 3, 2, 5}, {5, 3, 0, 2}}},
    {{{0, 3, 4, 5}, {5, 3, 0, 4}, {0, 4, 5, 3}}},
    {{{0, 6, 5, 4}, {0, 3, 4, 5}, {5, 3, 0, 4}}},
    {{{0, 5, 1, 6}, {5, 3, 0, 4}, {0, 1, 5, 6}}},
    {{{1, 4, 0, 5}, {5, 1, 4, 0}, {0, 5, 1, 4}}},
}};

bool inRange (int32_t value, int32_t size)
{
    return value >= 0 && value < size;
}

template<typename Enumeration> bool isAnyOf (int32_t value, std::initializer_list<Enumeration> values)
{
    return std::find (values.begin(), values.end(), static_cast<Enumeration> (value)) != values.end();
}

EffectiveComplexity effectiveComplexity (const GenerationSettings& settings)
{
    switch (static_cast<Complexity> (settings.complexity))
    {
        case Complexity::Simple:
            return simple;
        case Complexity::Colorful:
            return colorful;
        case Complexity::Automatic:
            // Automatic checks style first, then mood, and tests rich before colorful. Pop with a
            // Romantic mood is therefore rich.
            if (isAnyOf (settings.style, {Style::RnB, Style::LoFi, Style::Jazz}) ||
                isAnyOf (settings.mood, {Mood::Romantic, Mood::Mysterious}))
                return rich;
            if (isAnyOf (settings.style, {Style::Pop, Style::Indie, Style::Cinematic}) || isAnyOf (settings.mood, {Mood::Atmospheric}))
                return colorful;
            return simple;
        // Rich, and any value outside the enumeration, ends up as rich.
        case Complexity::Rich:
            break;
    }
    return rich;
}

// Adds each (kind, amount) pair to the row.
void add (KindRow& row, std::initializer_list<std::pair<ChordKind, double>> additions)
{
    for (const auto& [kind, amount] : additions)
        row[static_cast<size_t> (kind)] += amount;
}

const std::array<Pattern, 3>& patternsOf (int32_t style)
{
    // Styles 0 and 1 use row 0, style s ≥ 2 uses row s − 1, and an out-of-range style uses row 0.
    return stylePatterns[static_cast<size_t> (inRange (style, styleCount) ? std::max (style - 1, 0) : 0)];
}

// Five for each degree that matches, three more where the one before matched too.
double patternScore (const std::array<int32_t, 8>& degrees, int32_t start, int32_t count, const Pattern& pattern)
{
    double score = 0.0;
    // Pattern {0, 4, 5, 3} against the degrees {0, 4, 2, 3} scores 5, then 5 + 3, then nothing,
    // then 5, for 18 in all. A group cut short by count scores only the chords present.
    for (int32_t k = 0; k < 4 && start + k < count; ++k)
    {
        const auto at = static_cast<size_t> (start + k);
        if (degrees[at] != pattern[static_cast<size_t> (k)])
            continue;
        score += 5.0;
        if (k >= 1 && degrees[at - 1] == pattern[static_cast<size_t> (k - 1)])
            score += 3.0;
    }
    return score;
}

} // namespace

std::array<double, 7> degreeWeights (const GenerationSettings& settings)
{
    // Pop with a Playful mood: {17, 3, 5, 10, 14, 9, 6} + {9, 0, 0, 6, 7, 0, 0} = {26, 3, 5, 16,
    // 21, 9, 6}.
    auto weights = styleDegreeWeights[static_cast<size_t> (inRange (settings.style, styleCount) ? settings.style : 0)];
    if (inRange (settings.mood, moodCount))
        for (size_t d = 0; d < weights.size(); ++d)
            weights[d] += moodDegreeAdditions[static_cast<size_t> (settings.mood)][d];
    return weights;
}

std::array<double, 11> kindWeights (const GenerationSettings& settings, int32_t position, int32_t degree)
{
    const auto complexity = effectiveComplexity (settings);
    const auto style = settings.style;
    const auto mood = settings.mood;
    auto w = baseKindWeights[complexity];

    // Style and mood additions stack: Jazz in a Romantic mood receives both the Jazz increases and
    // the Emotional/Romantic ones.
    if (isAnyOf (style, {Style::RnB, Style::LoFi}))
        add (w, {{ChordKind::Seventh, 6}, {ChordKind::Ninth, 8}, {ChordKind::SixNine, 5}, {ChordKind::Eleventh, 4}});
    else if (isAnyOf (style, {Style::Jazz}))
        add (w, {{ChordKind::Seventh, 9},
                 {ChordKind::Ninth, 10},
                 {ChordKind::Dominant7, degree == 4 ? 22 : 0},
                 {ChordKind::SixNine, 7},
                 {ChordKind::Eleventh, 6}});

    if (isAnyOf (style, {Style::Indie, Style::Cinematic}) || isAnyOf (mood, {Mood::Atmospheric}))
        add (w, {{ChordKind::Add9, 6}, {ChordKind::Sus2, 5}, {ChordKind::Eleventh, 4}});

    if (isAnyOf (mood, {Mood::Playful}) || isAnyOf (style, {Style::BrazilianFunk, Style::Latin}))
        add (w, {{ChordKind::Sus4, 3}, {ChordKind::Dominant7, 5}, {ChordKind::Sixth, 6}});

    if (isAnyOf (mood, {Mood::Dark, Mood::Mysterious, Mood::Tense}))
        add (w, {{ChordKind::Sus2, 4}, {ChordKind::Dominant7, 3}, {ChordKind::MinorMajor7, degree == 0 || degree == 5 ? 7 : 3}});
    else if (isAnyOf (mood, {Mood::Emotional, Mood::Romantic}))
        add (w, {{ChordKind::Seventh, 5}, {ChordKind::Ninth, 5}, {ChordKind::SixNine, 4}});

    switch (static_cast<Tension> (settings.tension))
    {
        case Tension::High:
            // High tension replaces the triad weight instead of adding to it: 3, 1 or 0.3
            // depending on complexity.
            w[0] = highTensionTriadWeight[complexity];
            add (w, {{ChordKind::Dominant7, 12}, {ChordKind::MinorMajor7, 10}, {ChordKind::Eleventh, 8}});
            break;
        case Tension::Medium:
            add (w, {{ChordKind::Seventh, 5}, {ChordKind::Sus4, 3}, {ChordKind::Dominant7, 5}});
            break;
        case Tension::Soft:
            add (w, {{ChordKind::Add9, 4}, {ChordKind::Sus2, 3}, {ChordKind::Sixth, 4}});
            break;
        case Tension::Default:
            break;
    }

    // The dominant leans towards its seventh in the middle of a phrase.
    if (degree == 4 && (position % 4 == 1 || position % 4 == 2))
        add (w, {{ChordKind::Dominant7, 4}});

    return w;
}

double transitionScore (int32_t from, int32_t to)
{
    // No range check is made: from and to must be degrees 0..6.
    return transitions[static_cast<size_t> (from)][static_cast<size_t> (to)];
}

double sequenceScore (const GenerationSettings& settings, const std::array<int32_t, 8>& degrees, int32_t count,
                      const std::array<bool, 8>& locks)
{
    if (count <= 0)
        return 0.0;

    const auto weights = degreeWeights (settings);
    double total = 0.0;

    for (int32_t i = 0; i < count; ++i)
    {
        const auto at = static_cast<size_t> (i);
        // Each chord adds 2.2·ln(1 + weight), about 5.07 for a weight of 9, plus 3 when it is
        // locked.
        total += 2.2 * std::log (1.0 + weights[static_cast<size_t> (degrees[at])]);
        if (locks[at])
            total += 3.0;
    }

    for (int32_t i = 1; i < count; ++i)
    {
        const auto from = degrees[static_cast<size_t> (i - 1)];
        const auto to = degrees[static_cast<size_t> (i)];
        // A repeated neighbour costs 30, which outweighs any single transition, worth at most 12.
        total += from == to ? -30.0 : transitionScore (from, to);
    }

    // Each group of four adds only the score of its best-matching pattern; an 8-chord sequence
    // counts as two groups.
    for (int32_t start = 0; start < count; start += 4)
    {
        double best = 0.0;
        for (const auto& pattern : patternsOf (settings.style))
            best = std::max (best, patternScore (degrees, start, count, pattern));
        total += best;
    }

    // Jazz adds 20 for every place where degrees 1, 4 and 0 follow one another.
    if (isAnyOf (settings.style, {Style::Jazz}))
        for (int32_t i = 0; i + 2 < count; ++i)
        {
            const auto at = static_cast<size_t> (i);
            if (degrees[at] == 1 && degrees[at + 1] == 4 && degrees[at + 2] == 0)
                total += 20.0;
        }

    return total;
}

} // namespace mrv::detail
