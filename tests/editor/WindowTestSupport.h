#pragma once

#include "../plugin/StateTestSupport.h"
#include "Canvas.h"
#include "EditorWindowProbe.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace juce
{
// The framework's own step of its message loop; its loop functions are left out of plug-in builds.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Delivers the message thread's pending messages (asynchronous calls, updates) for a while. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Counts the repaint requests that reach a component from itself or any of its children. */
class RepaintCounter : public juce::CachedComponentImage
{
public:
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return true;
    }
    void releaseResources() override {}

    int count = 0;
};

/** A processor with its editor, as a host holds them while the window is shown. */
struct OpenEditor
{
    MorvaneProProcessor processor;
    std::unique_ptr<MorvaneProEditor> editor{static_cast<MorvaneProEditor*> (processor.createEditor())};
    MorvaneProEditorProbe probe{*editor};

    size_t historySize() const { return MorvaneProProcessorProbe::history (processor).size(); }
    int32_t command() const { return MorvaneProProcessorProbe::command (processor); }
};
