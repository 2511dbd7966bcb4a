/*
 * Draws a row of rounded, labelled segments and turns mouse positions into segment indices.
 * indexAt and paint both use segmentWidth, so a click lands on the segment drawn under it. Moving
 * the mouse updates hover and releasing it changes selected; onChange is called only for a release
 * that picks a different segment.
 */
#include "editor/SegmentedControl.h"

#include "editor/MorvaneTheme.h"

#include <algorithm>

namespace
{

// The segments share the width less 24, with 8 between neighbours.
float segmentWidth (int width, int count)
{
    return static_cast<float> (width - 24) / static_cast<float> (count);
}

} // namespace

int SegmentedControl::indexAt (juce::Point<float> position) const
{
    const int count = items.size();
    if (count == 0 || !getLocalBounds().toFloat().contains (position))
        return -1;

    // A pitch of zero or less leaves no room for any segment but the first.
    const float pitch = segmentWidth (getWidth(), count) + 8.0f;
    if (pitch <= 0.0f)
        return 0;
    // Example: width 224 with two items gives segments of 100 and a pitch of 108, so x = 220
    // yields 2, which is clamped to the last index, 1.
    return std::clamp (static_cast<int> (position.x / pitch), 0, count - 1);
}

void SegmentedControl::mouseMove (const juce::MouseEvent& e)
{
    const int under = indexAt (e.position);
    if (under != hover)
    {
        hover = under;
        repaint();
    }
}

void SegmentedControl::mouseExit (const juce::MouseEvent&)
{
    hover = -1;
    repaint();
}

void SegmentedControl::mouseUp (const juce::MouseEvent& e)
{
    const int picked = indexAt (e.position);
    // A release outside the control, or on the segment already selected, neither repaints nor
    // calls onChange.
    if (picked < 0 || picked == selected)
        return;

    selected = picked;
    repaint();
    if (onChange)
        onChange (picked);
}

void SegmentedControl::paint (juce::Graphics& g)
{
    const int count = items.size();
    if (count == 0)
        return;

    constexpr float corner = 7.0f;
    const float s = segmentWidth (getWidth(), count);
    const float h = static_cast<float> (getHeight());
    g.setFont (MorvaneTheme::font (15.0f, true));

    for (int i = 0; i < count; ++i)
    {
        const float x = static_cast<float> (i) * (s + 8.0f);
        const bool isSelected = i == selected;

        g.setColour (isSelected ? MorvaneTheme::accentColour : MorvaneTheme::surfaceColour);
        g.fillRoundedRectangle (x, 0.0f, s, h, corner);

        g.setColour (isSelected || i == hover ? MorvaneTheme::accentColour : MorvaneTheme::outlineColour);
        // The half-pixel inset keeps the 1-pixel outline inside the fill, and the max stops sizes
        // going negative on a very small control.
        g.drawRoundedRectangle (x + 0.5f, 0.5f, std::max (s - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f), corner, 1.0f);

        g.setColour (isSelected ? MorvaneTheme::baseColour : MorvaneTheme::foregroundColour);
        g.drawFittedText (items[i], juce::roundToInt (x) + 8, 0, std::max (juce::roundToInt (s) - 16, 0), std::max (getHeight(), 0),
                          juce::Justification::centred, 1);
    }
}
