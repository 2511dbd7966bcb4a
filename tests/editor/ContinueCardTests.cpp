/*
 * Paints ContinueCard::paintButton into a 160 by 252 Canvas and checks the pixels. It checks the
 * fill and dashed outline for each mix of highlighted and pressed, and the sign and two captions
 * for each value of expanded. Text is checked against a reference painted with the same theme
 * font, colour, box and justification onto the resting fill. No pixel inside the box may differ,
 * and the card must really paint that colour there. runsAlongTheTop turns a row of samples along
 * the top stroke into dash and gap lengths.
 */
#include "editor/ContinueCard.h"
#include "editor/MorvaneTheme.h"

#include "Canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace MorvaneTheme;

// The fills the card should paint at rest and when highlighted or pressed, and the grey of the
// smaller caption, given as fixed colours rather than theme names.
const juce::Colour restingFill (0xff030405);
const juce::Colour liveFill (0xff060809);
const juce::Colour captionGrey (0xff80878c);
constexpr int width = 160;
constexpr int height = 252;

Canvas paintCard (ContinueCard& card, bool highlighted, bool down)
{
    Canvas canvas (width, height);
    canvas.paint ([&] (juce::Graphics& g) { card.paintButton (g, highlighted, down); });
    return canvas;
}

// Builds the reference for one line of text: the resting fill behind it, then either
// drawFittedText limited to one line or plain drawText, centred in box. Only pixels inside box are
// worth comparing, since the rest holds no card.
Canvas paintText (juce::Colour colour, const juce::String& text, float size, bool bold, juce::Rectangle<int> box, bool fitted)
{
    Canvas canvas (width, height);
    canvas.paint (
        [&] (juce::Graphics& g)
        {
            g.fillAll (restingFill);
            g.setColour (colour);
            g.setFont (MorvaneTheme::font (size, bold));
            if (fitted)
                g.drawFittedText (text, box, juce::Justification::centred, 1);
            else
                g.drawText (text, box, juce::Justification::centred, true);
        });
    return canvas;
}

struct Run
{
    bool dash;
    float length;
};

// The runs of dash and of gap along the top edge, between the corners.
std::vector<Run> runsAlongTheTop (const Canvas& canvas, juce::Colour dash)
{
    std::vector<Run> runs;
    // Samples at y 1.1, inside the top stroke, from x 11 to 149 in quarter-pixel steps, and a
    // sample within 12 of dash counts as dash. A run is pushed only when the colour changes, so
    // the run still open at x 149 is left out.
    float start = 11.0f;
    bool inDash = isNear (canvas.at (start, 1.1f), dash, 12);
    for (float x = start; x < 149.0f; x += 0.25f)
    {
        const bool here = isNear (canvas.at (x, 1.1f), dash, 12);
        if (here != inDash)
        {
            runs.push_back ({inDash, x - start});
            start = x;
            inDash = here;
        }
    }
    return runs;
}

TEST (ContinueCardDrawing, IsTheContinueButton)
{
    ContinueCard card;
    // A new card is named Continuar and starts collapsed.
    EXPECT_EQ (card.getName(), "Continuar");
    EXPECT_FALSE (card.expanded);
}

TEST (ContinueCardDrawing, FillAndDashedOutlineFollowTheMouse)
{
    struct Row
    {
        const char* name;
        bool highlighted, down;
        juce::Colour fill, dash;
    };
    // Highlighting alone picks the dash colour, either accent or outline at alpha 0.76. Either
    // highlighting or pressing gives the live fill.
    const Row rows[] = {
        {"resting", false, false, restingFill, outlineColour.withAlpha (0.76f)},
        {"under the mouse", true, false, liveFill, accentColour},
        {"pressed", false, true, liveFill, outlineColour.withAlpha (0.76f)},
        {"pressed under the mouse", true, true, liveFill, accentColour},
    };
    ContinueCard card;
    card.setSize (width, height);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto canvas = paintCard (card, row.highlighted, row.down);
        EXPECT_TRUE (colourNear (canvas.at (80.0f, 40.0f), row.fill));
        // Dashes of 6 and gaps of 5 along the edge; the first and last runs are cut by the corners.
        const auto dashed = row.fill.overlaidWith (row.dash);
        const auto runs = runsAlongTheTop (canvas, dashed);
        // At least ten runs ensure there are inner runs, all whole dashes and gaps, to measure;
        // the loop skips the first and last, which the corners cut.
        ASSERT_GE (runs.size(), 10u);
        for (size_t i = 1; i + 1 < runs.size(); ++i)
            EXPECT_NEAR (runs[i].length, runs[i].dash ? 6.0f : 5.0f, 0.5f) << i;
        // A 2-wide strip down the left side, from y 100 to 152, holds both the dash and the fill
        // colour, so the side is dashed as well.
        EXPECT_GT (canvas.count (dashed, {0.0f, 100.0f, 2.0f, 52.0f}, 3), 0);
        EXPECT_GT (canvas.count (row.fill, {0.0f, 100.0f, 2.0f, 52.0f}, 3), 0);
    }
}

TEST (ContinueCardDrawing, SignAndCaptionsSayWhatAClickWillDo)
{
    struct Row
    {
        bool expanded;
        const char* sign;
        const char* caption;
        const char* subCaption;
    };
    // Expanded changes the sign and both captions. The expanded sign is given as UTF-8 bytes and
    // read through CharPointer_UTF8.
    const Row rows[] = {
        {false, "+", "CONTINUAR", "+4 ACORDES"},
        {true, "\xe2\x88\x92", "VOLTAR A 4", "REMOVER 4"},
    };
    ContinueCard card;
    card.setSize (width, height);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.caption);
        card.expanded = row.expanded;
        const auto canvas = paintCard (card, false, false);
        const juce::Rectangle<int> signBox (0, 58, width, 62), captionBox (8, 130, width - 16, 28), subBox (8, 157, width - 16, 22);
        const auto sign = paintText (foregroundColour, juce::String (juce::CharPointer_UTF8 (row.sign)), 46.0f, false, signBox, false);
        const auto caption = paintText (foregroundColour, row.caption, 16.0f, true, captionBox, true);
        const auto sub = paintText (captionGrey, row.subCaption, 12.0f, true, subBox, true);
        EXPECT_EQ (canvas.countDifferences (sign, signBox.toFloat().reduced (3.0f, 0.0f)), 0); // clear of the outline
        EXPECT_EQ (canvas.countDifferences (caption, captionBox.toFloat().withHeight (27.0f)), 0);
        EXPECT_EQ (canvas.countDifferences (sub, subBox.toFloat()), 0);
        // These counts stop the zero-difference checks from passing when both canvases are blank
        // in a box. The card must really paint the foreground and the grey there.
        EXPECT_GT (canvas.count (foregroundColour, signBox.toFloat(), 2), 0);
        EXPECT_GT (canvas.count (foregroundColour, captionBox.toFloat(), 2), 0);
        EXPECT_GT (canvas.count (captionGrey, subBox.toFloat(), 2), 0);
    }
}

} // namespace
