/*
 * Times HarmonyEngine::buildChord across every voicing and chord kind, feeding each result back as
 * the next call's previous chord. BENCHMARK_MAIN below supplies this executable's main.
 */
#include "core/HarmonyEngine.h"

#include <benchmark/benchmark.h>

using namespace mrv;

namespace
{
// Every kind under every voicing, each chord voiced against the one built before it, as the generator does.
void buildChordAfterPrevious (benchmark::State& state)
{
    GenerationSettings settings;
    Chord previous = HarmonyEngine::buildChord (settings, 0, ChordKind::Triad, nullptr, 0);
    int32_t degree = 0;
    int64_t chords = 0;
    for (auto _ : state)
    {
        for (int32_t voicing = 0; voicing < 4; ++voicing)
        {
            settings.voicing = voicing;
            for (int32_t kind = 0; kind <= static_cast<int32_t> (ChordKind::Eleventh); ++kind)
            {
                // Stepping by 3 modulo 7 visits all seven degrees in turn: 0, 3, 6, 2, 5, 1, 4.
                degree = (degree + 3) % 7;
                previous = HarmonyEngine::buildChord (settings, degree, static_cast<ChordKind> (kind), &previous, kind % 8);
                benchmark::DoNotOptimize (previous);
                ++chords;
            }
        }
    }
    // kIsRate combined with kInvert turns the chord count into seconds per chord rather than
    // chords per second.
    state.counters["time per chord"] =
        benchmark::Counter (static_cast<double> (chords), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (buildChordAfterPrevious);
} // namespace

BENCHMARK_MAIN();
