#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{

juce::MemoryBlock savedState (MorvaneProProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// What a host pays at every project save: the saved properties rewritten and the tree as XML.
void saveState (benchmark::State& state)
{
    MorvaneProProcessor processor;
    processor.setChordCount (8);
    for (auto _ : state)
        benchmark::DoNotOptimize (savedState (processor).getSize());
}
BENCHMARK (saveState)->Unit (benchmark::kMicrosecond);

// A project load: the tree replaced and a progression of eight chords read back.
void restoreState (benchmark::State& state)
{
    MorvaneProProcessor processor;
    processor.setChordCount (8);
    const auto block = savedState (processor);
    for (auto _ : state)
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}
BENCHMARK (restoreState)->Unit (benchmark::kMicrosecond);

// A load whose progression cannot be read: a fresh one is generated.
void restoreUnreadableState (benchmark::State& state)
{
    MorvaneProProcessor processor;
    processor.parameterState.state.setProperty ("progressionV2", "3|unreadable", nullptr);
    juce::MemoryBlock block;
    if (const auto xml = processor.parameterState.copyState().createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    for (auto _ : state)
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}
BENCHMARK (restoreUnreadableState)->Unit (benchmark::kMicrosecond);

// The editor's commands run synchronously on the message thread.
void generateCommand (benchmark::State& state)
{
    MorvaneProProcessor processor;
    processor.setChordCount (static_cast<int> (state.range (0)));
    for (auto _ : state)
        processor.generate();
}
BENCHMARK (generateCommand)->Arg (4)->Arg (8)->Unit (benchmark::kMicrosecond);

void chordChoicesMenu (benchmark::State& state)
{
    MorvaneProProcessor processor;
    processor.setChordCount (8);
    for (auto _ : state)
        benchmark::DoNotOptimize (processor.chordChoices (5).size());
}
BENCHMARK (chordChoicesMenu)->Unit (benchmark::kMicrosecond);

} // namespace
