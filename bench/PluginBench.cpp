#include "plugin/PluginProcessor.h"
#include "plugin/PreviewSynth.h"

#include <benchmark/benchmark.h>

namespace
{

// One host block of the preview with a chord of eight notes held, per timbre: the audio thread's
// main cost (the saw computes 28 sines per sample and voice).
void renderBlockWithEightNotes (benchmark::State& state)
{
    const auto timbre = static_cast<mrv::Timbre> (state.range (0));
    PreviewSynth synth;
    synth.prepare (44100.0, 512);
    synth.setTimbre (timbre);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer notes;
    for (int k = 0; k < 8; ++k)
        notes.addEvent (juce::MidiMessage::noteOn (1, 48 + 3 * k, 0.8f), 0);
    auto startChord = [&]
    {
        synth.allNotesOff (false);
        buffer.clear();
        synth.render (buffer, notes);
    };
    startChord();

    const juce::MidiBuffer none;
    int blocks = 0;
    for (auto _ : state)
    {
        // The recordings end after 6 to 10 s; start the chord again well before.
        if (++blocks % 400 == 0)
        {
            state.PauseTiming();
            startChord();
            state.ResumeTiming();
        }
        buffer.clear();
        synth.render (buffer, none);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.SetLabel (juce::String (512.0 / 44100.0 * 1000.0, 1).toStdString() + " ms of audio per block");
}
BENCHMARK (renderBlockWithEightNotes)->DenseRange (0, 5)->Unit (benchmark::kMicrosecond);

// A new plug-in instance: parameters, the first progression and the decoding of the three recordings.
void constructProcessor (benchmark::State& state)
{
    for (auto _ : state)
    {
        MorvaneProProcessor processor;
        benchmark::DoNotOptimize (processor.getProgression().identity);
    }
}
BENCHMARK (constructProcessor)->Unit (benchmark::kMillisecond);

} // namespace
