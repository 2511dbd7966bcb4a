#pragma once

#include "../plugin/StateTestSupport.h"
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

/** A synthesised mouse event at a point in the component's own units. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, position, now, 1, false);
}

/** A left click (press and release) at a point of a chord card. */
inline void clickCard (ChordCardComponent& card, juce::Point<float> position)
{
    const auto event = mouseEventAt (card, position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    card.mouseDown (event);
    card.mouseUp (event);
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
