#pragma once

#include "core/Types.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** One chord position's card: number, name, lock, variation icon and level bars. */
class ChordCardComponent : public juce::Component
{
public:
    ChordCardComponent();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Hit areas in card units, fitted to the 310 by 252 card. */
    juce::Rectangle<float> playArea() const { return {276.0f, 16.0f, 24.0f, 24.0f}; }
    juce::Rectangle<float> variationArea() const { return {211.0f, 18.0f, 22.0f, 22.0f}; }
    juce::Rectangle<float> lockArea() const { return {242.0f, 16.0f, 24.0f, 24.0f}; }

    std::function<void()> onSelect;
    std::function<void()> onVariation;
    std::function<void()> onLock;
    std::function<void()> onPlay;
    std::function<void (int)> onMenu;

    // Written by the editor, which repaints the card afterwards.
    int32_t index = 0;
    bool locked = false;
    bool selected = false;
    bool playing = false;
    bool hover = false;
    bool active = true;
    float phase = 0.0f;
    mrv::Chord chord;

private:
    std::unique_ptr<juce::Drawable> variationIcon;
    std::unique_ptr<juce::Drawable> playIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordCardComponent)
};
