#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A button that hands a drag gesture of more than five units to onDragStart, once per press. */
class MidiDragButton : public juce::TextButton
{
public:
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    std::function<void()> onDragStart;
    bool dragging = false;
};
