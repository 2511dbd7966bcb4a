#include "plugin/StateBlock.h"
#include "tests/plugin/StateTestSupport.h"

#include <benchmark/benchmark.h>

#include <string>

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

// The largest state the plug-in writes, restored without a window.
void restoreLargestState (benchmark::State& state)
{
    MorvaneProProcessor processor;
    const auto block = stateTest::largestState (processor);
    for (auto _ : state)
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}
BENCHMARK (restoreLargestState)->Unit (benchmark::kMicrosecond);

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

// Crafted states at the limits of what a restore reads, each of a shape slow for the framework's XML
// reader or value tree. An attribute full of character references is the slowest.
void restoreCraftedState (benchmark::State& state, const juce::MemoryBlock& block)
{
    MorvaneProProcessor processor;
    for (auto _ : state)
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

// A readable progression of eight chords, padded to the given size.
juce::MemoryBlock entityDenseState (size_t size)
{
    MorvaneProProcessor processor;
    processor.setChordCount (8);
    const auto attributes = "progressionV2=\"" + stateTest::text (processor.getProgression()) + "\" locksV2=\"00000000\"";
    return stateTest::paddedState (attributes, {}, size).block;
}

juce::MemoryBlock attributesToTheBound()
{
    std::string attributes;
    for (int i = 0; attributes.size() + 64 < maxStateSize; ++i)
        attributes += " a" + std::to_string (i) + "=\"\"";
    return stateTest::blockOfText ("<MorvaneProState" + attributes + "/>");
}

juce::MemoryBlock nestedToTheTagLimit()
{
    std::string opened;
    std::string closed;
    for (int i = 0; i < maxStateTags / 2 - 1; ++i)
    {
        opened += "<a>";
        closed += "</a>";
    }
    return stateTest::blockOfText ("<MorvaneProState>" + opened + closed + "</MorvaneProState>");
}

BENCHMARK_CAPTURE (restoreCraftedState, entityDenseAtTheBound, entityDenseState (maxStateSize))->Unit (benchmark::kMillisecond);
// Four megabytes of it took the reader seconds; it is refused unread.
BENCHMARK_CAPTURE (restoreCraftedState, entityDenseOfFourMegabytes, entityDenseState (4 << 20))->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (restoreCraftedState, attributesToTheBound, attributesToTheBound())->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (restoreCraftedState, nestedToTheTagLimit, nestedToTheTagLimit())->Unit (benchmark::kMillisecond);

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
