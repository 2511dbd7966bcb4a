/*
 * Draws ProLookAndFeel controls and the theme's lock and clock icons into a Canvas, then checks
 * them pixel by pixel. The checks use colours sampled at points, counts of a colour in a region,
 * and the bounds where a colour or any paint appears. Expected positions come from the fractions
 * of the box the drawing uses. They are widened by half a stroke wherever the outer edge of a line
 * is measured. Components such as ComboBox, Slider and Label are made only to be passed in, so
 * nothing is shown on screen.
 */
#include "editor/LookAndFeel.h"
#include "editor/MorvaneTheme.h"

#include "Canvas.h"

#include <gtest/gtest.h>

namespace
{

using namespace MorvaneTheme;

TEST (ComboBoxDrawing, SurfaceWithOutlineOrAccentAndAChevron)
{
    ProLookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setSize (300, 60);
    // A pressed box gets the accent border and an idle one the outline. Each edge is sampled 0.8
    // px in from its side, and the surface 4 px in.
    for (const bool down : {false, true})
    {
        SCOPED_TRACE (down);
        Canvas canvas (300, 60);
        canvas.paint ([&] (juce::Graphics& g) { lookAndFeel.drawComboBox (g, 300, 60, down, 0, 0, 300, 60, box); });
        const auto border = down ? accentColour : outlineColour;
        EXPECT_TRUE (colourNear (canvas.at (4.0f, 30.0f), surfaceColour));
        EXPECT_TRUE (colourNear (canvas.at (0.8f, 30.0f), border));
        EXPECT_TRUE (colourNear (canvas.at (150.0f, 0.8f), border));
        EXPECT_TRUE (colourNear (canvas.at (299.2f, 30.0f), border));
        EXPECT_TRUE (colourNear (canvas.at (150.0f, 59.2f), border));
        // The chevron's tip at (width - 21, 0.58 height) and its ends at (width - 29 and - 13, 0.43 height).
        const auto chevron = canvas.boundsOf (foregroundColour, {240.0f, 0.0f, 60.0f, 60.0f}, 40);
        EXPECT_NEAR (chevron.getX(), 271.0f - 0.9f, 0.5f);
        EXPECT_NEAR (chevron.getRight(), 287.0f + 0.9f, 0.5f);
        EXPECT_NEAR (chevron.getY(), 0.43f * 60.0f - 0.9f, 0.5f);
        EXPECT_NEAR (chevron.getBottom(), 0.58f * 60.0f + 0.9f, 0.75f);
    }
}

TEST (ComboBoxDrawing, TextLabelSitsRightOfTheMarginInBold22)
{
    ProLookAndFeel lookAndFeel;
    juce::ComboBox box;
    box.setSize (300, 60);
    juce::Label label;
    lookAndFeel.positionComboBoxText (box, label);
    // In a 300 by 60 box the label leaves 17 px on the left, 37 on the right (300 - 17 - 246), and
    // 1 px above and below.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (17, 1, 246, 58));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 22.0f);
    // Comparing typeface pointers checks that the bold theme face itself is used, not just a font
    // of the right height.
    EXPECT_EQ (label.getFont().getTypefacePtr(), MorvaneTheme::font (22.0f, true).getTypefacePtr());
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);
    // getComboBoxFont must agree with the font given to the label.
    const auto font = lookAndFeel.getComboBoxFont (box);
    EXPECT_FLOAT_EQ (font.getHeight(), 22.0f);
    EXPECT_EQ (font.getTypefacePtr(), MorvaneTheme::font (22.0f, true).getTypefacePtr());
}

TEST (ComboBoxDrawing, ItsColourIdsAreThePalettes)
{
    ProLookAndFeel lookAndFeel;
    struct Row
    {
        int id;
        juce::Colour colour;
    };
    // Each id must be set on the look and feel itself, so isColourSpecified is checked as well as
    // the colour findColour returns.
    const Row rows[] = {
        {juce::ResizableWindow::backgroundColourId, baseColour},
        {juce::ComboBox::backgroundColourId, surfaceColour},
        {juce::ComboBox::textColourId, foregroundColour},
        {juce::ComboBox::outlineColourId, outlineColour},
        {juce::PopupMenu::backgroundColourId, surfaceColour},
        {juce::PopupMenu::textColourId, foregroundColour},
        {juce::PopupMenu::highlightedBackgroundColourId, accentColour},
        {juce::PopupMenu::highlightedTextColourId, baseColour},
        {juce::Slider::textBoxBackgroundColourId, surfaceColour},
        {juce::Slider::textBoxTextColourId, foregroundColour},
        {juce::Slider::textBoxOutlineColourId, outlineColour},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String::toHexString (row.id));
        EXPECT_TRUE (lookAndFeel.isColourSpecified (row.id));
        EXPECT_EQ (lookAndFeel.findColour (row.id), row.colour);
    }
}

TEST (SliderDrawing, TrackFillAndThumbAlongTheCentreLine)
{
    struct Row
    {
        const char* name;
        float position;
        juce::Slider::SliderStyle style;
    };
    // Positions are absolute x on the canvas. The track's left end is at 31 and 25 lies before it,
    // so those two rows show no fill.
    const Row rows[] = {
        {"middle", 200.0f, juce::Slider::LinearHorizontal},
        {"middle, vertical style", 200.0f, juce::Slider::LinearVertical},
        {"left end", 31.0f, juce::Slider::LinearHorizontal},
        {"left of the left end", 25.0f, juce::Slider::LinearHorizontal},
    };
    ProLookAndFeel lookAndFeel;
    juce::Slider slider;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Canvas canvas (460, 40);
        // Drawn from x 30: the track runs from 31 to 429 on y 20.
        canvas.paint ([&] (juce::Graphics& g)
                      { lookAndFeel.drawLinearSlider (g, 30, 0, 400, 40, row.position, 0.0f, 0.0f, row.style, slider); });
        // The fill is sampled 13 px left of the position, just past the thumb's 11.5 radius, and
        // at x 33 near the track's start.
        const bool filled = row.position > 31.0f;
        if (filled)
        {
            EXPECT_TRUE (colourNear (canvas.at (33.0f, 20.0f), accentColour));
            EXPECT_TRUE (colourNear (canvas.at (row.position - 13.0f, 20.0f), accentColour));
        }
        else
        {
            // With no fill, nothing right of the thumb may be accent.
            EXPECT_EQ (canvas.count (accentColour, {row.position + 12.0f, 0.0f, 400.0f, 40.0f}, 40), 0);
        }
        // Right of the thumb, up to x 428.5, the track colour shows.
        EXPECT_TRUE (colourNear (canvas.at (row.position + 13.0f, 20.0f), trackColour));
        EXPECT_TRUE (colourNear (canvas.at (428.5f, 20.0f), trackColour));
        // At x 380 the track's top edge lies between y 16.2 and 16.8. At y 20 its right end lies
        // between x 428.5 and 429.2. Unpainted pixels have alpha 0.
        EXPECT_TRUE (colourNear (canvas.at (380.0f, 16.8f), trackColour));
        EXPECT_EQ (canvas.at (380.0f, 16.2f).getAlpha(), 0);
        EXPECT_EQ (canvas.at (429.2f, 20.0f).getAlpha(), 0);
        // The thumb, 23 across, centred on the position: measured above and below the track.
        const auto top = canvas.boundsOf (accentColour, {row.position - 14.0f, 0.0f, 28.0f, 16.0f}, 40);
        const auto bottom = canvas.boundsOf (accentColour, {row.position - 14.0f, 24.0f, 28.0f, 16.0f}, 40);
        EXPECT_NEAR (top.getCentreX(), row.position, 0.3f);
        EXPECT_NEAR (bottom.getCentreX(), row.position, 0.3f);
        EXPECT_NEAR (top.getY(), 20.0f - 11.5f, 0.3f);
        EXPECT_NEAR (bottom.getBottom(), 20.0f + 11.5f, 0.3f);
    }
}

TEST (LabelDrawing, OnlyTheTextInTheLabelsColourAndFont)
{
    ProLookAndFeel lookAndFeel;
    // Text, background and outline are set to three distinct colours so the test can tell what
    // drawLabel paints. It must paint only the text, starting about 2 px in, with nothing in the
    // first two columns.
    juce::Label label ({}, "CHORD");
    label.setBounds (0, 0, 200, 40);
    label.setColour (juce::Label::textColourId, juce::Colours::red);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::blue);
    label.setColour (juce::Label::outlineColourId, juce::Colours::green);
    label.setFont (MorvaneTheme::font (20.0f, true));
    label.setJustificationType (juce::Justification::centredLeft);
    Canvas canvas (200, 40);
    canvas.paint ([&] (juce::Graphics& g) { lookAndFeel.drawLabel (g, label); });
    const auto text = canvas.boundsOf (juce::Colours::red, {0.0f, 0.0f, 200.0f, 40.0f}, 2);
    EXPECT_NEAR (text.getX(), 2.0f, 1.0f);
    EXPECT_EQ (canvas.count (juce::Colours::blue, {0.0f, 0.0f, 200.0f, 40.0f}, 60), 0);
    EXPECT_EQ (canvas.count (juce::Colours::green, {0.0f, 0.0f, 200.0f, 40.0f}, 60), 0);
    EXPECT_EQ (canvas.countPainted ({0.0f, 0.0f, 2.0f, 40.0f}), 0);
}

TEST (LabelDrawing, ALabelBeingEditedIsNotPainted)
{
    ProLookAndFeel lookAndFeel;
    juce::Label label ({}, "CHORD");
    label.setBounds (0, 0, 200, 40);
    label.setEditable (true);
    // While its editor is showing, the label must not be drawn at all by drawLabel.
    label.showEditor();
    ASSERT_TRUE (label.isBeingEdited());
    Canvas canvas (200, 40);
    canvas.paint ([&] (juce::Graphics& g) { lookAndFeel.drawLabel (g, label); });
    EXPECT_EQ (canvas.countPainted ({0.0f, 0.0f, 200.0f, 40.0f}), 0);
}

TEST (ThemeIcons, PadlockHasItsKeyholeDotOnlyWhenLocked)
{
    // With the area at (10, 10) and size 100, the body's left side is at 10 + 19 = 29 and its
    // bottom at 10 + 88 = 98. The shackle's top is at 10 + 17.5 = 27.5. The point (60, 40) stays
    // clear in both states.
    const juce::Rectangle<float> area (10.0f, 10.0f, 100.0f, 100.0f);
    for (const bool locked : {false, true})
    {
        SCOPED_TRACE (locked);
        Canvas canvas (120, 120);
        canvas.paint ([&] (juce::Graphics& g) { MorvaneTheme::drawLockIcon (g, area, juce::Colours::red, locked); });
        // Body: left side at x + 0.19 w, bottom at y + 0.88 h; shackle top at about y + 0.175 h.
        EXPECT_TRUE (colourNear (canvas.at (29.0f, 70.0f), juce::Colours::red, 10));
        EXPECT_TRUE (colourNear (canvas.at (60.0f, 98.0f), juce::Colours::red, 10));
        EXPECT_TRUE (colourNear (canvas.at (60.0f, 27.5f), juce::Colours::red, 10));
        EXPECT_TRUE (colourNear (canvas.at (44.0f, 50.0f), juce::Colours::red, 10));
        EXPECT_EQ (canvas.at (60.0f, 40.0f).getAlpha(), 0);
        // The dot: 3.2 by 5 from (x + 0.5 w - 1.6, y + 0.665 h - 1.6).
        const auto dot = canvas.paintedBounds ({50.0f, 60.0f, 20.0f, 20.0f});
        if (locked)
        {
            EXPECT_NEAR (dot.getX(), 58.4f, 0.3f);
            EXPECT_NEAR (dot.getY(), 74.9f, 0.3f);
            EXPECT_NEAR (dot.getWidth(), 3.2f, 0.4f);
            EXPECT_NEAR (dot.getHeight(), 5.0f, 0.4f);
        }
        else
        {
            EXPECT_TRUE (dot.isEmpty());
        }
    }
}

TEST (ThemeIcons, ClockHasACircleInsetByTwoAndTwoHands)
{
    Canvas canvas (60, 60);
    canvas.paint ([] (juce::Graphics& g) { MorvaneTheme::drawHistoryIcon (g, {10.0f, 10.0f, 40.0f, 40.0f}, juce::Colours::red); });
    // The box from 10 to 50, inset by 2, gives a circle from 12 to 48. Half the 1.7 stroke, 0.85,
    // widens it on each side.
    const auto circle = canvas.paintedBounds ({0.0f, 0.0f, 60.0f, 60.0f});
    EXPECT_NEAR (circle.getX(), 12.0f - 0.85f, 0.3f);
    EXPECT_NEAR (circle.getRight(), 48.0f + 0.85f, 0.3f);
    EXPECT_TRUE (colourNear (canvas.at (30.0f, 20.0f), juce::Colours::red, 10)); // the upright hand
    EXPECT_TRUE (colourNear (canvas.at (40.0f, 31.8f), juce::Colours::red, 40)); // the other, to (45, 33)
    // The point (30, 40) lies below the centre, where neither hand reaches.
    EXPECT_EQ (canvas.at (30.0f, 40.0f).getAlpha(), 0);

    // A box smaller than 4 by 4 leaves the circle an empty box at (x + 2, y + 2), which the stroke makes a dot
    // of the line's width; the hands keep to the box's own measures: (3.5, 7) to the centre (3.5, 3.5), then
    // on to (0, 6.5).
    Canvas small (10, 10, 16);
    small.paint ([] (juce::Graphics& g) { MorvaneTheme::drawHistoryIcon (g, {2.0f, 2.0f, 3.0f, 3.0f}, juce::Colours::red); });
    Canvas expected (10, 10, 16);
    expected.paint (
        [] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::red);
            // The reference is a dot 1.7 across at (4, 4), which is (x + 2, y + 2), with both
            // hands as 1.7-wide lines.
            g.fillEllipse (4.0f - 0.85f, 4.0f - 0.85f, 1.7f, 1.7f);
            g.drawLine (3.5f, 7.0f, 3.5f, 3.5f, 1.7f);
            g.drawLine (3.5f, 3.5f, 0.0f, 6.5f, 1.7f);
        });
    // Channels may differ by up to 8. The painted extent then ends at the dot's right edge, 4.85,
    // and at the upright hand's lower end, 7.
    EXPECT_EQ (small.countDifferences (expected, {0.0f, 0.0f, 10.0f, 10.0f}, 8), 0);
    const auto drawn = small.paintedBounds ({0.0f, 0.0f, 10.0f, 10.0f});
    EXPECT_NEAR (drawn.getRight(), 4.0f + 0.85f, 0.1f);
    EXPECT_NEAR (drawn.getBottom(), 7.0f, 0.2f);
    EXPECT_TRUE (colourNear (small.at (3.5f, 6.5f), juce::Colours::red, 10)); // the upright hand, below the centre
    EXPECT_TRUE (colourNear (small.at (1.0f, 5.6f), juce::Colours::red, 10)); // the other, toward the left
}

} // namespace
