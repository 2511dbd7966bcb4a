#include "editor/MorvaneTheme.h"

#include "editor/EmbeddedFonts.h"

#include <mutex>

namespace MorvaneTheme
{
namespace
{

juce::Typeface::Ptr load (const char* data, int size)
{
    // The framework's font loading (on Linux one shared FreeType library) is not safe to enter
    // from two threads at once, so the two faces are never loaded together either.
    static std::mutex loading;
    const std::scoped_lock lock (loading);
    return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
}

// Function-local statics: each face is made once, on first use, even when two threads get there together.
juce::Typeface::Ptr regularTypeface()
{
    static const juce::Typeface::Ptr typeface = load (EmbeddedFonts::interRegular, EmbeddedFonts::interRegularSize);
    return typeface;
}

juce::Typeface::Ptr boldTypeface()
{
    static const juce::Typeface::Ptr typeface = load (EmbeddedFonts::interBold, EmbeddedFonts::interBoldSize);
    return typeface;
}

} // namespace

juce::Font font (float size, bool bold)
{
    return juce::Font (bold ? boldTypeface() : regularTypeface()).withHeight (size);
}

void drawLockIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool locked)
{
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();
    constexpr float lineWidth = 1.8f;
    g.setColour (colour);

    g.drawRoundedRectangle (x + 0.19f * w, y + 0.45f * h, 0.62f * w, 0.43f * h, 2.2f, lineWidth);

    juce::Path shackle;
    shackle.startNewSubPath (x + 0.34f * w, y + 0.45f * h);
    shackle.lineTo (x + 0.34f * w, y + 0.34f * h);
    shackle.cubicTo (x + 0.34f * w, y + 0.12f * h, x + 0.66f * w, y + 0.12f * h, x + 0.66f * w, y + 0.34f * h);
    shackle.lineTo (x + 0.66f * w, y + 0.45f * h);
    g.strokePath (shackle, juce::PathStrokeType (lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    if (locked)
        g.fillEllipse (x + 0.5f * w - 1.6f, y + 0.45f * h + 0.215f * h - 1.6f, 3.2f, 5.0f);
}

void drawHistoryIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    constexpr float lineWidth = 1.7f;
    const auto centre = area.getCentre();
    g.setColour (colour);
    g.drawEllipse (area.reduced (2.0f), lineWidth);
    g.drawLine (centre.x, area.getY() + 5.0f, centre.x, centre.y, lineWidth);
    g.drawLine (centre.x, centre.y, area.getRight() - 5.0f, centre.y + 3.0f, lineWidth);
}

} // namespace MorvaneTheme
