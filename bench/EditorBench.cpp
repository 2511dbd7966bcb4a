// The editor window: opening it, painting it, one timer tick while a card plays, and a project reloaded under it.

#include "../tests/editor/EditorWindowProbe.h"
#include "../tests/plugin/StateTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

// The first editor of the process also loads the two typefaces and parses the look's icons: the cold
// figure is its single iteration, registered first.
void openEditorAndPaint (benchmark::State& state)
{
    MorvaneProProcessor processor;
    juce::Image image (juce::Image::ARGB, 960, 547, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);
    }
}
BENCHMARK (openEditorAndPaint)->Name ("openEditorColdAndPaint")->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (openEditorAndPaint)->Name ("openEditorWarmAndPaint")->Unit (benchmark::kMillisecond);

void repaintWholeWindow (benchmark::State& state)
{
    MorvaneProProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    juce::Image image (juce::Image::ARGB, 960, 547, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);
    }
}
BENCHMARK (repaintWholeWindow)->Unit (benchmark::kMillisecond);

// What a host's window does for one tick while chord 2 plays: the tick, then the card's area painted again.
void timerTickWhileACardPlays (benchmark::State& state)
{
    MorvaneProProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    MorvaneProEditorProbe probe{*static_cast<MorvaneProEditor*> (editor.get())};
    processor.playingIndex.store (2);
    juce::Image image (juce::Image::ARGB, 960, 547, true, juce::SoftwareImageType());
    const auto cardArea = editor->getLocalArea (&probe.card (2), probe.card (2).getLocalBounds()).expanded (1);
    for (auto _ : state)
    {
        probe.tick();
        juce::Graphics g (image);
        g.reduceClipRegion (cardArea);
        editor->paintEntireComponent (g, false);
    }
}
BENCHMARK (timerTickWhileACardPlays)->Unit (benchmark::kMicrosecond);

// A host reloads the largest state the plug-in writes while its window is open: the restore, then the
// window's next tick, which shows it.
void restoreLargestStateUnderTheWindow (benchmark::State& state)
{
    MorvaneProProcessor processor;
    const auto fresh = stateTest::saved (processor);
    const auto largest = stateTest::largestState (processor);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    MorvaneProEditorProbe probe{*static_cast<MorvaneProEditor*> (editor.get())};
    for (auto _ : state)
    {
        state.PauseTiming();
        stateTest::restore (processor, fresh);
        probe.tick();
        state.ResumeTiming();
        stateTest::restore (processor, largest);
        probe.tick();
    }
}
BENCHMARK (restoreLargestStateUnderTheWindow)->Unit (benchmark::kMicrosecond);

} // namespace
