// The editor window: opening it, painting it and one timer tick while a card plays.

#include "../tests/editor/EditorWindowProbe.h"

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

} // namespace
