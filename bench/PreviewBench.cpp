/*
 * Times the processor's audio path at 48 kHz in 512-sample blocks for each of six timbres: a whole
 * progression played through, an audition storm, and a block after the notes have faded.
 * PreparedProcessor sets the timbre parameter, prepares the processor and installs an eight-chord
 * progression through AudioThreadProbe. Each benchmark then drives processBlock through that rig.
 * Each benchmark reports x_realtime as seconds of audio rendered per second of run time.
 */
#include "tests/plugin/AudioThreadProbe.h"
#include "tests/plugin/AuditionStorm.h"

#include <benchmark/benchmark.h>

namespace
{

// These must equal auditionStorm's sample rate and block size; auditionStormRender checks this at
// compile time.
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// Eight chords of five notes, as the richest progressions are.
mrv::Progression eightFiveNoteChords()
{
    static const int32_t notes[8][5] = {{48, 55, 60, 64, 71}, {45, 52, 57, 60, 67}, {41, 48, 53, 57, 64}, {43, 50, 55, 59, 65},
                                        {40, 47, 52, 55, 62}, {45, 52, 57, 60, 64}, {38, 45, 50, 53, 60}, {43, 50, 55, 59, 62}};
    mrv::Progression progression;
    progression.count = 8;
    progression.identity = 1;
    for (size_t i = 0; i < 8; ++i)
    {
        auto& chord = progression.chords[i];
        chord.noteCount = 5;
        std::copy (std::begin (notes[i]), std::end (notes[i]), chord.notes.begin());
    }
    return progression;
}

struct PreparedProcessor
{
    explicit PreparedProcessor (int timbre)
    {
        // The parameter takes a normalised value, so the timbre index is converted to 0..1 first,
        // before prepareToPlay runs.
        auto* parameter = processor.parameterState.getParameter ("timbre");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (timbre)));
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
        AudioThreadProbe::install (processor, eightFiveNoteChords());
    }

    void block()
    {
        // midi is never filled here, so each block reaches processBlock with no host events.
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    MorvaneProProcessor processor;
    juce::AudioBuffer<float> buffer{2, blockSize};
    juce::MidiBuffer midi;
};

// One iteration plays the whole progression (eight chords of two beats at 120 BPM: 8 s of audio).
void previewRender (benchmark::State& state)
{
    PreparedProcessor rig (static_cast<int> (state.range (0)));
    int64_t samples = 0;
    for (auto _ : state)
    {
        // The command starts playback; rendering continues while playingIndex is 0 or more, so
        // each iteration ends on the first whole block after playback stops.
        AudioThreadProbe::post (rig.processor, commandWord::playAll);
        do
        {
            rig.block();
            samples += blockSize;
        } while (rig.processor.playingIndex.load() >= 0);
    }
    // samples / rate is seconds of audio; as a rate counter it becomes audio seconds per second of
    // run time.
    state.counters["x_realtime"] = benchmark::Counter (static_cast<double> (samples) / rate, benchmark::Counter::kIsRate);
    state.SetLabel (mrv::Timbre (state.range (0)) == mrv::Timbre::Saw ? "saw" : "");
}
BENCHMARK (previewRender)->DenseRange (0, 5)->Unit (benchmark::kMillisecond);

// One iteration is the audition storm: 10 s of audio with an audition every 50 ms.
void auditionStormRender (benchmark::State& state)
{
    static_assert (rate == auditionStorm::sampleRate && blockSize == auditionStorm::blockSize);
    PreparedProcessor rig (static_cast<int> (state.range (0)));
    for (auto _ : state)
        auditionStorm::run (rig.processor,
                            [&rig] (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& host)
                            {
                                rig.processor.processBlock (buffer, host);
                                benchmark::DoNotOptimize (buffer.getReadPointer (0));
                            });
    state.counters["x_realtime"] =
        benchmark::Counter (static_cast<double> (state.iterations()) * auditionStorm::samples / rate, benchmark::Counter::kIsRate);
}
BENCHMARK (auditionStormRender)->DenseRange (0, 5)->Unit (benchmark::kMillisecond);

// A block with nothing to play, once every note has faded.
void idleBlock (benchmark::State& state)
{
    PreparedProcessor rig (0);
    // These 200 untimed blocks, about 2.1 s of audio at 512 samples and 48 kHz, bring the
    // processor to the state being measured before timing starts.
    for (int i = 0; i < 200; ++i)
        rig.block();
    for (auto _ : state)
        rig.block();
    state.counters["x_realtime"] =
        benchmark::Counter (static_cast<double> (state.iterations()) * blockSize / rate, benchmark::Counter::kIsRate);
}
BENCHMARK (idleBlock)->Unit (benchmark::kMicrosecond);

} // namespace
