#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's fonts, palette and the two painted icons. */
namespace MorvaneTheme
{

// The palette: 32-bit ARGB, alpha first.
inline const juce::Colour baseColour{0xff020304};
inline const juce::Colour surfaceColour{0xff050607};
inline const juce::Colour hoverSurfaceColour{0xff080a0b};
inline const juce::Colour pressedSurfaceColour{0xff0b0d0e};
inline const juce::Colour outlineColour{0xff3d454a};
inline const juce::Colour menuLineColour{0xff1f2426};
inline const juce::Colour accentColour{0xffff5706};
inline const juce::Colour foregroundColour{0xfff7f7f7};
inline const juce::Colour disabledColour{0xff52595e};
inline const juce::Colour trackColour{0xff252a2d};

/** Inter Bold or Regular at a height of size design units; safe to call from any thread. */
juce::Font font (float size, bool bold);

/** A padlock in colour, with a keyhole dot when locked. */
void drawLockIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool locked);

/** A clock face with two hands. */
void drawHistoryIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

} // namespace MorvaneTheme
