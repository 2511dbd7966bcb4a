/*
 * Times each public operation of ProgressionGenerator on fixed jazz and romantic settings: full
 * generation at two, four and eight chords with no locks or with every other position locked,
 * variation, extension to eight, and regeneration of a single chord. Each benchmark builds its own
 * generator and its starting progression outside the timed loop. Where the result is assigned back
 * to current, every iteration works on the previous iteration's output rather than on one fixed
 * input.
 */
#include "core/ProgressionGenerator.h"

#include <benchmark/benchmark.h>

using namespace mrv;

namespace
{

// Lock masks indexed by chord position; halfLocked locks positions 0, 2, 4 and 6.
constexpr std::array<bool, 8> nothingLocked{};
constexpr std::array<bool, 8> halfLocked{true, false, true, false, true, false, true, false};

GenerationSettings benchSettings()
{
    GenerationSettings s;
    s.style = static_cast<int32_t> (Style::Jazz);
    s.mood = static_cast<int32_t> (Mood::Romantic);
    return s;
}

void generateUnlocked (benchmark::State& state)
{
    ProgressionGenerator generator (1);
    const auto count = static_cast<int32_t> (state.range (0));
    auto current = generator.generate (benchSettings(), nullptr, nothingLocked, count);
    for (auto _ : state)
        benchmark::DoNotOptimize (current = generator.generate (benchSettings(), &current, nothingLocked, count));
}

void generateHalfLocked (benchmark::State& state)
{
    ProgressionGenerator generator (2);
    const auto count = static_cast<int32_t> (state.range (0));
    // previous is never reassigned, so every iteration regenerates from the same progression with
    // the same locks.
    const auto previous = generator.generate (benchSettings(), nullptr, nothingLocked, count);
    for (auto _ : state)
        benchmark::DoNotOptimize (generator.generate (benchSettings(), &previous, halfLocked, count));
}

void variation (benchmark::State& state)
{
    ProgressionGenerator generator (3);
    auto current = generator.generate (benchSettings(), nullptr, nothingLocked, 4);
    for (auto _ : state)
        benchmark::DoNotOptimize (current = generator.variation (current, halfLocked));
}

void continueToEight (benchmark::State& state)
{
    ProgressionGenerator generator (4);
    const auto four = generator.generate (benchSettings(), nullptr, nothingLocked, 4);
    for (auto _ : state)
        benchmark::DoNotOptimize (generator.continueToEight (four));
}

void regenerateChord (benchmark::State& state)
{
    ProgressionGenerator generator (5);
    auto current = generator.generate (benchSettings(), nullptr, nothingLocked, 8);
    int32_t position = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (current = generator.regenerateChord (current, position));
        // Cycles through positions 0..7, so each of the eight chords is regenerated in turn.
        position = (position + 1) % 8;
    }
}

} // namespace

BENCHMARK (generateUnlocked)->Arg (2)->Arg (4)->Arg (8)->Unit (benchmark::kMicrosecond);
BENCHMARK (generateHalfLocked)->Arg (2)->Arg (4)->Arg (8)->Unit (benchmark::kMicrosecond);
BENCHMARK (variation)->Unit (benchmark::kMicrosecond);
BENCHMARK (continueToEight)->Unit (benchmark::kMicrosecond);
BENCHMARK (regenerateChord)->Unit (benchmark::kMicrosecond);
