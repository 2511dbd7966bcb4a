/*
 * Draws one chord card and handles clicks on it. The editor writes the public state fields and
 * callbacks, and the card paints itself from those fields. A mouse release becomes at most one
 * variation or lock callback, or a select and/or play. An inactive card dims everything and
 * ignores clicks. A playing card gets an accent glow, the play icon and bars animated by phase,
 * and each hover change repaints.
 */
#include "editor/ChordCardComponent.h"

#include "editor/FigmaIcons.h"
#include "editor/MorvaneTheme.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{

// One radius for the fill, outline and glow, so their curves line up.
constexpr float corner = 10.0f;
const juce::Colour numberColour{0xff52595e};
const juce::Colour idleLockColour{0xff80878c};
const juce::Colour idleBarColour{0xff575c5e};

// Inactive beats playing and playing beats hover, so hover only changes the colour of an active
// card that is not playing.
juce::Colour backgroundFor (bool active, bool plays, bool hover)
{
    if (!active)
        return juce::Colour (0xff030405);
    if (plays)
        return juce::Colour (0xff0e0b08);
    return hover ? juce::Colour (0xff07090a) : MorvaneTheme::surfaceColour;
}

// Each pass insets by half its stroke width, so every stroke's outer edge sits on the card edge. w
// = 7 is 7 wide at alpha 0.018, inset 3.5; w = 1 is 1 wide at alpha 0.126, inset 0.5. The overlaps
// brighten towards the border.
void drawGlow (juce::Graphics& g, juce::Rectangle<float> card)
{
    // Outlines from wide and faint to narrow and strong, each with its outer edge on the card's.
    for (int w = 7; w >= 1; --w)
    {
        const auto width = static_cast<float> (w);
        g.setColour (MorvaneTheme::accentColour.withAlpha (0.018f * static_cast<float> (8 - w)));
        g.drawRoundedRectangle (card.reduced (width / 2.0f), corner, width);
    }
}

// Six bars 7 wide, 16 apart from x 107 and centred on y 202. When animated, each base height is
// scaled by sin(phase + 0.92 per bar) mapped through ×0.38+0.62, then ×0.55+0.72, a factor of
// 0.852 to 1.27. The result is clamped to 12..54, so base 50 at the peak (63.5) is cut to 54.
void drawLevelBars (juce::Graphics& g, bool animated, float phase)
{
    constexpr std::array<float, 6> baseHeights{16.0f, 28.0f, 42.0f, 50.0f, 36.0f, 20.0f};
    constexpr float centreY = 202.0f;
    for (size_t k = 0; k < baseHeights.size(); ++k)
    {
        const auto step = static_cast<float> (k);
        auto h = baseHeights[k];
        if (animated)
            h = std::clamp (h * ((std::sin (phase + 0.92f * step) * 0.38f + 0.62f) * 0.55f + 0.72f), 12.0f, 54.0f);
        g.fillRoundedRectangle (107.0f + 16.0f * step, centreY - h / 2.0f, 7.0f, h, 3.5f);
    }
}

} // namespace

ChordCardComponent::ChordCardComponent()
    : variationIcon (drawableFromSvg (FigmaIcons::variation_card)), playIcon (drawableFromSvg (FigmaIcons::play_card))
{
}

void ChordCardComponent::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void ChordCardComponent::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

// The context menu opens on the press; mouseUp drops popup clicks so the same right click does not
// also select.
void ChordCardComponent::mouseDown (const juce::MouseEvent& e)
{
    if (active && e.mods.isPopupMenu() && onMenu)
        onMenu (index);
}

void ChordCardComponent::mouseUp (const juce::MouseEvent& e)
{
    // A popup click acted on the press. The release point alone picks the action, and a release
    // outside the card (over another card, say) takes the press back.
    const auto point = e.position;
    if (e.mods.isPopupMenu() || !active || !getLocalBounds().toFloat().contains (point))
        return;

    // The three icon areas do not overlap and are tested first, so a release on one fires only
    // that callback.
    if (variationArea().contains (point))
    {
        if (onVariation)
            onVariation();
        return;
    }
    if (lockArea().contains (point))
    {
        if (onLock)
            onLock();
        return;
    }

    // On the play area of a card already selected or playing, the release only auditions; anywhere
    // else it selects, then plays.
    const bool auditionOnly = playArea().contains (point) && (selected || playing);
    if (!auditionOnly && onSelect)
        onSelect();
    if (onPlay)
        onPlay();
}

void ChordCardComponent::paint (juce::Graphics& g)
{
    const auto card = getLocalBounds().toFloat().reduced (0.8f);
    const bool plays = active && playing;
    const float dim = active ? 1.0f : 0.42f;

    g.setColour (backgroundFor (active, plays, hover));
    g.fillRoundedRectangle (card, corner);

    if (plays)
        drawGlow (g, card);

    g.setColour (plays || (active && hover) ? MorvaneTheme::accentColour : MorvaneTheme::outlineColour.withAlpha (dim));
    g.drawRoundedRectangle (card, corner, plays ? 1.6f : 1.0f);

    g.setFont (MorvaneTheme::font (18.0f, true));
    g.setColour (plays ? MorvaneTheme::accentColour : numberColour.withAlpha (dim));
    // The number is 1-based and padded to two digits, so index 0 shows "01".
    g.drawText (juce::String (index + 1).paddedLeft ('0', 2), juce::Rectangle<float> (17.0f, 16.0f, 45.0f, 24.0f),
                juce::Justification::centredLeft, true);

    if (active)
    {
        if (variationIcon != nullptr)
            variationIcon->drawWithin (g, variationArea(), juce::RectanglePlacement::centred, 1.0f);
        if (locked)
        {
            g.setColour (MorvaneTheme::accentColour.withAlpha (0.14f));
            // The tint square extends 4 units past lockArea on every side.
            g.fillRoundedRectangle (238.0f, 12.0f, 32.0f, 32.0f, 6.0f);
        }
        MorvaneTheme::drawLockIcon (g, lockArea(), locked ? MorvaneTheme::accentColour : idleLockColour, locked);
    }

    if (plays && playIcon != nullptr)
        playIcon->drawWithin (g, playArea(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (MorvaneTheme::foregroundColour.withAlpha (active ? 1.0f : 0.25f));
    g.setFont (MorvaneTheme::font (52.0f, true));
    // Text may squeeze to 82% width; the box width is clamped at zero for cards narrower than 32.
    g.drawFittedText (active ? juce::String::fromUTF8 (chord.name.c_str()) : juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94")),
                      {16, 82, std::max (getWidth() - 32, 0), 68}, juce::Justification::centred, 1, 0.82f);

    g.setColour (plays ? MorvaneTheme::accentColour : idleBarColour.withAlpha (active ? 1.0f : 0.2f));
    drawLevelBars (g, playing, phase);
}
