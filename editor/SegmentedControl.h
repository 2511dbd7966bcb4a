#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A row of segments of which one is selected. */
class SegmentedControl : public juce::Component
{
public:
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** The segment under a point, or -1 outside the control or without items; a gap belongs to the segment before it. */
    int indexAt (juce::Point<float> position) const;

    /** Called when the user picks another segment. */
    std::function<void (int)> onChange;
    juce::StringArray items;
    int32_t selected = 0;
    int32_t hover = -1;
};
