/*
 * Paints the continue button from its expanded flag and its hover and press state. It draws a dark
 * rounded card with a dashed outline, a large sign and two captions, and the sign and both
 * captions switch with expanded.
 */
#include "editor/ContinueCard.h"

#include "editor/MorvaneTheme.h"

ContinueCard::ContinueCard() : juce::Button ("Continuar") {}

void ContinueCard::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    constexpr float corner = 10.0f;
    const auto card = getLocalBounds().toFloat().reduced (0.8f);
    const int width = getWidth();

    // Hover and press share one lighter fill; only hover changes the outline colour.
    g.setColour (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown ? juce::Colour (0xff060809) : juce::Colour (0xff030405));
    g.fillRoundedRectangle (card, corner);

    juce::Path outline;
    outline.addRoundedRectangle (card, corner);
    juce::Path dashed;
    const float dashes[] = {6.0f, 5.0f};
    // createDashedStroke turns the outline into filled dash shapes, 6 on and 5 off, which is why
    // the result is filled, not stroked.
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
    g.setColour (shouldDrawButtonAsHighlighted ? MorvaneTheme::accentColour : MorvaneTheme::outlineColour.withAlpha (0.76f));
    g.fillPath (dashed);

    g.setColour (MorvaneTheme::foregroundColour);
    g.setFont (MorvaneTheme::font (46.0f, false));
    g.drawText (expanded ? juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) : juce::String ("+"), 0, 58, width, 62,
                juce::Justification::centred, true);

    g.setFont (MorvaneTheme::font (16.0f, true));
    // Captions are inset 8 on each side and fitted to one line.
    g.drawFittedText (expanded ? "VOLTAR A 4" : "CONTINUAR", 8, 130, width - 16, 28, juce::Justification::centred, 1);

    g.setColour (juce::Colour (0xff80878c));
    g.setFont (MorvaneTheme::font (12.0f, true));
    g.drawFittedText (expanded ? "REMOVER 4" : "+4 ACORDES", 8, 157, width - 16, 22, juce::Justification::centred, 1);
}
