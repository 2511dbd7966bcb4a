#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

/** A transparent software image painted in design units at a magnification, read back in design units.
    With MORVANE_EDITOR_SNAPSHOTS set to a folder, every painting is also written there as PNG. */
class Canvas
{
public:
    Canvas (int width, int height, int scale = 4);

    void paint (const std::function<void (juce::Graphics&)>& painter);
    void paint (juce::Component& component);

    /** The colour of the pixel that covers the design point. */
    juce::Colour at (float x, float y) const;

    /** How many pixels inside the design region are within tolerance of the colour. */
    int count (juce::Colour colour, juce::Rectangle<float> region, int tolerance = 6) const;

    /** How many pixels inside the design region match. */
    int countWhere (juce::Rectangle<float> region, const std::function<bool (juce::Colour)>& match) const;

    /** How many pixels inside the design region differ by more than tolerance from another canvas's. */
    int countDifferences (const Canvas& other, juce::Rectangle<float> region, int tolerance = 1) const;

    /** How many pixels inside the design region are not fully transparent. */
    int countPainted (juce::Rectangle<float> region) const;

    /** The design-unit box of the pixels in the region that are within tolerance of the colour; empty when none. */
    juce::Rectangle<float> boundsOf (juce::Colour colour, juce::Rectangle<float> region, int tolerance = 6) const;

    /** The design-unit box of the pixels in the region that are not fully transparent; empty when none. */
    juce::Rectangle<float> paintedBounds (juce::Rectangle<float> region) const;

    const juce::Image& image() const { return pixels; }
    int scale() const { return magnification; }

private:
    juce::Rectangle<int> pixelRegion (juce::Rectangle<float> region) const;
    juce::Rectangle<float> boundsWhere (juce::Rectangle<float> region, const std::function<bool (juce::Colour)>& match) const;
    void forEachPixel (juce::Rectangle<float> region, const std::function<void (int, int, juce::Colour)>& visit) const;

    int magnification;
    juce::Image pixels;
};

/** Channel by channel within tolerance, alpha included. */
bool isNear (juce::Colour actual, juce::Colour expected, int tolerance = 3);

/** Succeeds when the colour is near the expected one, and shows both in hexadecimal otherwise. */
testing::AssertionResult colourNear (juce::Colour actual, juce::Colour expected, int tolerance = 3);

/** An event at a point of the component, pressed at pressedAt (the same point by default). */
juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                             juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier);
juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, juce::Point<float> pressedAt,
                             juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier);

/** A press and a release at the same point of the component, delivered to it directly. */
void click (juce::Component& component, juce::Point<float> at, juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier);
