#pragma once

#include "../plugin/MessagePump.h"
#include "../plugin/StateTestSupport.h"
#include "Canvas.h"
#include "EditorWindowProbe.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Points of a chord card: its body, and its play, lock and regenerate icons.
inline const juce::Point<float> cardBody{150.0f, 200.0f};
inline const juce::Point<float> cardPlayArea{288.0f, 28.0f};
inline const juce::Point<float> cardLockArea{254.0f, 28.0f};
inline const juce::Point<float> cardVariationArea{222.0f, 29.0f};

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
