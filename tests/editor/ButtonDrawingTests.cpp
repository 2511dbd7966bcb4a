/*
 * Tests ProLookAndFeel's button drawing by painting a TextButton through drawButtonBackground and
 * then drawButtonText onto a Canvas and sampling it in design units. ButtonPainting owns the
 * button and the canvas of its latest painting, and each paint replaces that canvas, so every
 * reading refers to the state painted last. The component ID picks the drawing: "settings" draws
 * only an icon, "generate" an accent fill, a set of icon ids an icon column left of the text, and
 * any other id a surface with an outline. Tests check colours, bounds and icon placement per
 * state, plus what is drawn when no icon text parses.
 */
#include "editor/LookAndFeel.h"
#include "editor/MorvaneTheme.h"

#include "Canvas.h"

#include <gtest/gtest.h>

namespace
{

using namespace MorvaneTheme;

const juce::Colour white = juce::Colours::white;
// Colours the tests expect for the random icon and for the settings icon.
const juce::Colour randomOrange (0xffff5b08);
const juce::Colour settingsGrey (0xff9da1a3);

struct ButtonPainting
{
    // The constructor paints the resting state once, so the canvas can be read right after
    // construction.
    ButtonPainting (ProLookAndFeel& lookAndFeel, const juce::String& id, const juce::String& text, int width, int height)
        : canvas (width, height)
    {
        button.setComponentID (id);
        button.setButtonText (text);
        button.setSize (width, height);
        paint (lookAndFeel, false, false);
    }

    void paint (ProLookAndFeel& lookAndFeel, bool highlighted, bool down)
    {
        // A fresh, transparent canvas each time, because painting draws over what is there;
        // reusing the old one would leave the previous state's pixels under any part the new state
        // leaves transparent.
        canvas = Canvas (button.getWidth(), button.getHeight());
        canvas.paint (
            [&] (juce::Graphics& g)
            {
                lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
                lookAndFeel.drawButtonText (g, button, highlighted, down);
            });
    }

    juce::TextButton button;
    Canvas canvas;
};

struct States
{
    bool highlighted;
    bool down;
};

// All four combinations of highlighted and down.
const States allStates[] = {{false, false}, {true, false}, {false, true}, {true, true}};

// The 38 by 38 settings button paints from 1 to 37 on both axes, one unit in from each side, in
// every state.
TEST (ButtonDrawing, SettingsDrawsOnlyItsIconFillingTheButtonLessOne)
{
    ProLookAndFeel lookAndFeel;
    ButtonPainting settings (lookAndFeel, "settings", "SETTINGS", 38, 38);
    for (const auto& state : allStates)
    {
        settings.paint (lookAndFeel, state.highlighted, state.down);
        const auto painted = settings.canvas.paintedBounds ({0.0f, 0.0f, 38.0f, 38.0f});
        EXPECT_NEAR (painted.getX(), 1.0f, 0.5f);
        EXPECT_NEAR (painted.getY(), 1.0f, 0.5f);
        EXPECT_NEAR (painted.getRight(), 37.0f, 0.5f);
        EXPECT_NEAR (painted.getBottom(), 37.0f, 0.5f);
        // No surface, border or text colour anywhere.
        const auto region = juce::Rectangle<float> (0.0f, 0.0f, 38.0f, 38.0f);
        // Tolerance 2 against each theme colour, so only near-exact matches count.
        for (const auto other : {surfaceColour, hoverSurfaceColour, pressedSurfaceColour, outlineColour, accentColour, foregroundColour})
            EXPECT_EQ (settings.canvas.count (other, region, 2), 0) << other.toDisplayString (true);
        // A 6 by 6 square at the centre stays fully transparent.
        EXPECT_EQ (settings.canvas.countPainted ({16.0f, 16.0f, 6.0f, 6.0f}), 0);
        // One sample inside the icon must be the settings grey.
        EXPECT_TRUE (colourNear (settings.canvas.at (24.7f, 19.0f), settingsGrey));
    }
}

// Only the exact text "PARAR" gives pause bars; lower case, a trailing space and the empty text do
// not.
TEST (ButtonDrawing, PlayShowsPauseBarsForExactlyParar)
{
    struct Row
    {
        const char* text;
        bool pauseBars;
    };
    const Row rows[] = {{"PARAR", true}, {"REPRODUZIR", false}, {"parar", false}, {"PARAR ", false}, {"", false}};
    ProLookAndFeel lookAndFeel;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        ButtonPainting play (lookAndFeel, "play", row.text, 300, 84);
        const auto& canvas = play.canvas;
        if (row.pauseBars)
        {
            // Bars 5 by 18 at x 22 and 33, top iconTop + 5 = 33, with surface between them.
            EXPECT_TRUE (colourNear (canvas.at (24.5f, 42.0f), foregroundColour));
            EXPECT_TRUE (colourNear (canvas.at (35.5f, 42.0f), foregroundColour));
            EXPECT_TRUE (colourNear (canvas.at (30.0f, 42.0f), surfaceColour));
            // The foreground box over the icon column spans 22 to 38 across (33 + 5) and 33 to 51
            // down (33 + 18), with iconTop (84 - 28) / 2 = 28.
            const auto bars = canvas.boundsOf (foregroundColour, {0.0f, 0.0f, 44.0f, 84.0f});
            EXPECT_NEAR (bars.getX(), 22.0f, 0.3f);
            EXPECT_NEAR (bars.getRight(), 38.0f, 0.3f);
            EXPECT_NEAR (bars.getY(), 33.0f, 0.3f);
            EXPECT_NEAR (bars.getBottom(), 51.0f, 0.3f);
            // The bars replace the white icon entirely, so no white is left in the icon column.
            EXPECT_TRUE (canvas.boundsOf (white, {0.0f, 0.0f, 44.0f, 84.0f}, 2).isEmpty());
        }
        else
        {
            // Without the exact text, the point between the bars is white icon paint and the icon
            // column holds no foreground colour.
            EXPECT_TRUE (colourNear (canvas.at (30.0f, 42.0f), white));
            EXPECT_TRUE (canvas.boundsOf (foregroundColour, {0.0f, 0.0f, 44.0f, 84.0f}, 2).isEmpty());
        }
    }
}

TEST (ButtonDrawing, GenerateIsAccentWithAWhiteOverlayAndNeverABorder)
{
    struct Row
    {
        States state;
        float overlay;
    };
    // The white overlay is 0 at rest, 0.08 when only highlighted and 0.15 whenever down,
    // highlighted or not.
    const Row rows[] = {{{false, false}, 0.0f}, {{true, false}, 0.08f}, {{false, true}, 0.15f}, {{true, true}, 0.15f}};
    ProLookAndFeel lookAndFeel;
    ButtonPainting generate (lookAndFeel, "generate", "GERAR", 300, 60);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.overlay);
        generate.paint (lookAndFeel, row.state.highlighted, row.state.down);
        // With overlay 0 the expected fill is the accent itself; with 0.15 it is the accent
        // lightened by white at 15 %.
        const auto fill = accentColour.overlaidWith (white.withAlpha (row.overlay));
        EXPECT_TRUE (colourNear (generate.canvas.at (4.0f, 30.0f), fill));
        EXPECT_TRUE (colourNear (generate.canvas.at (150.0f, 4.0f), fill));
        // The fill starts 0.75 in; a border line would cover 0.25 to 1.25.
        EXPECT_EQ (generate.canvas.at (0.6f, 30.0f).getAlpha(), 0);
        EXPECT_EQ (generate.canvas.at (150.0f, 0.6f).getAlpha(), 0);
        // The text is drawn in baseColour inside the middle of the button.
        EXPECT_GT (generate.canvas.count (baseColour, {34.0f, 0.0f, 232.0f, 60.0f}, 2), 0);
        // No foreground colour anywhere, so neither text nor any border uses it.
        EXPECT_EQ (generate.canvas.count (foregroundColour, {0.0f, 0.0f, 300.0f, 60.0f}, 2), 0);
    }
}

TEST (ButtonDrawing, UnlistedIdsGetSurfaceOutlineAndTextOverTheWholeWidth)
{
    struct Row
    {
        States state;
        juce::Colour fill;
        juce::Colour border;
    };
    // The fill follows down before highlighted, and the border is the accent whenever highlighted,
    // pressed or not.
    const Row rows[] = {{{false, false}, surfaceColour, outlineColour},
                        {{true, false}, hoverSurfaceColour, accentColour},
                        {{false, true}, pressedSurfaceColour, outlineColour},
                        {{true, true}, pressedSurfaceColour, accentColour}};
    ProLookAndFeel lookAndFeel;
    // IDs match exactly: the empty id, a capitalised "Generate" and "playing" (not "play") all get
    // the plain drawing.
    for (const char* id : {"", "unknown", "Generate", "playing"})
    {
        ButtonPainting button (lookAndFeel, id, "MM", 300, 60);
        for (const auto& row : rows)
        {
            SCOPED_TRACE (juce::String (id) + " " + row.fill.toDisplayString (true));
            button.paint (lookAndFeel, row.state.highlighted, row.state.down);
            const auto& canvas = button.canvas;
            EXPECT_TRUE (colourNear (canvas.at (4.0f, 30.0f), row.fill));
            // Border samples 0.6 in from the left, top and right edges.
            EXPECT_TRUE (colourNear (canvas.at (0.6f, 30.0f), row.border));
            EXPECT_TRUE (colourNear (canvas.at (150.0f, 0.6f), row.border));
            EXPECT_TRUE (colourNear (canvas.at (299.4f, 30.0f), row.border));
            const auto text = canvas.boundsOf (foregroundColour, {0.0f, 0.0f, 300.0f, 60.0f}, 2);
            // With no icon column the text is centred on the whole 300 width.
            EXPECT_NEAR (text.getCentreX(), 150.0f, 1.0f);
            EXPECT_TRUE (canvas.boundsOf (white, {0.0f, 0.0f, 300.0f, 60.0f}, 2).isEmpty());
        }
    }
}

TEST (ButtonDrawing, IconButtonsCentreTheirTextRightOfTheIconColumn)
{
    ProLookAndFeel lookAndFeel;
    // Icon buttons centre their text in the span from 34 to 300, at 34 + 266 / 2 = 167.
    for (const char* id : {"play", "variation", "random", "history", "drag", "save"})
    {
        SCOPED_TRACE (id);
        ButtonPainting button (lookAndFeel, id, "MM", 300, 60);
        // The search starts at 44 so no icon pixel is counted as text.
        const auto text = button.canvas.boundsOf (foregroundColour, {44.0f, 0.0f, 256.0f, 60.0f}, 2);
        EXPECT_NEAR (text.getCentreX(), 34.0f + (300.0f - 34.0f) / 2.0f, 1.0f);
    }
}

TEST (ButtonDrawing, IconsSitInTheirBoxesCentredOnTheButtonsHeight)
{
    struct Row
    {
        const char* id;
        juce::Colour colour;
        float x, yBelowIconTop, size;
    };
    // Each row gives the icon box's x, its offset below iconTop and its square size; the random
    // icon's box is 24 wide at x 18, two below iconTop.
    const Row rows[] = {
        {"play", white, 16.0f, 0.0f, 28.0f}, {"variation", white, 16.0f, 0.0f, 28.0f}, {"random", randomOrange, 18.0f, 2.0f, 24.0f},
        {"drag", white, 16.0f, 0.0f, 28.0f}, {"save", white, 16.0f, 0.0f, 28.0f},
    };
    ProLookAndFeel lookAndFeel;
    for (const int height : {84, 60})
    {
        // The 28-unit icon column is centred vertically: 28 for height 84 and 16 for height 60.
        const float iconTop = (static_cast<float> (height) - 28.0f) / 2.0f;
        for (const auto& row : rows)
        {
            SCOPED_TRACE (juce::String (row.id) + " " + juce::String (height));
            ButtonPainting button (lookAndFeel, row.id, "A", 300, height);
            const juce::Rectangle<float> box (row.x, iconTop + row.yBelowIconTop, row.size, row.size);
            // Tolerance 60 takes in the icon's anti-aliased edge pixels, so the bounds reach its
            // full extent.
            const auto icon = button.canvas.boundsOf (row.colour, {0.0f, 0.0f, 46.0f, static_cast<float> (height)}, 60);
            ASSERT_FALSE (icon.isEmpty());
            // Scaled to fit, proportions kept, centred: inside the box, filling it one way (but for the
            // variation arrow's head, which its own clip cuts by about one unit).
            EXPECT_TRUE (box.expanded (0.5f).contains (icon)) << icon.toString();
            // Proportions kept means one side fills the box to within 1.25 while the other may be
            // shorter.
            EXPECT_TRUE (std::abs (icon.getWidth() - row.size) < 1.25f || std::abs (icon.getHeight() - row.size) < 1.25f)
                << icon.toString();
            EXPECT_NEAR (icon.getCentreX(), box.getCentreX(), 0.75f);
            EXPECT_NEAR (icon.getCentreY(), box.getCentreY(), 0.75f);
        }
    }
}

// At height 84 iconTop is 28, so the random box is (18, 30, 24, 24) and its right edge 18 + 24 =
// 42.
TEST (ButtonDrawing, AnEightyFourHighButtonsIconBoxIsAtY28AndTheRandomIconAt18By30)
{
    ProLookAndFeel lookAndFeel;
    ButtonPainting random (lookAndFeel, "random", "A", 300, 84);
    const auto shuffle = random.canvas.boundsOf (randomOrange, {0.0f, 0.0f, 46.0f, 84.0f}, 60);
    EXPECT_NEAR (shuffle.getX(), 18.0f, 0.3f);
    EXPECT_NEAR (shuffle.getRight(), 42.0f, 0.3f);
    EXPECT_NEAR (shuffle.getY(), 30.3f, 0.5f);

    ButtonPainting history (lookAndFeel, "history", "A", 300, 84);
    // The clock in (16, 28, 28, 28): its circle inset by 2, its hands from the top and to the right.
    const auto clock = history.canvas.boundsOf (foregroundColour, {0.0f, 0.0f, 46.0f, 84.0f}, 60);
    // The circle inset by 2 from the box (16, 28, 28, 28) spans 18 to 42 and 30 to 54; each side
    // allows a further 0.85 past it.
    EXPECT_NEAR (clock.getX(), 18.0f - 0.85f, 0.5f);
    EXPECT_NEAR (clock.getY(), 30.0f - 0.85f, 0.5f);
    EXPECT_NEAR (clock.getRight(), 42.0f + 0.85f, 0.5f);
    EXPECT_NEAR (clock.getBottom(), 54.0f + 0.85f, 0.5f);
    EXPECT_TRUE (colourNear (history.canvas.at (30.0f, 37.0f), foregroundColour));
    // The second point lies on a hand, thin enough that a looser tolerance of 20 is needed.
    EXPECT_TRUE (colourNear (history.canvas.at (36.0f, 44.0f), foregroundColour, 20));
}

TEST (ButtonDrawing, IconsThatDoNotParseAreLeftOutAndTheRestIsDrawn)
{
    // Six icon texts that the test expects not to parse.
    ProLookAndFeel lookAndFeel (ButtonIconTexts{"<svg", "not svg", "", "<html/>", "<svg width=\"28\"", "<"});

    ButtonPainting settings (lookAndFeel, "settings", "SETTINGS", 38, 38);
    // Without a parsed icon the settings button paints nothing at all.
    EXPECT_EQ (settings.canvas.countPainted ({0.0f, 0.0f, 38.0f, 38.0f}), 0);

    for (const char* id : {"play", "variation", "random", "drag", "save"})
    {
        SCOPED_TRACE (id);
        ButtonPainting button (lookAndFeel, id, "MM", 300, 84);
        const auto& canvas = button.canvas;
        EXPECT_TRUE (colourNear (canvas.at (4.0f, 42.0f), surfaceColour));
        EXPECT_TRUE (colourNear (canvas.at (0.6f, 42.0f), outlineColour));
        EXPECT_GT (canvas.count (foregroundColour, {44.0f, 0.0f, 256.0f, 84.0f}, 2), 0);
        // The whole icon column stays plain surface: no icon pixel, not even a faint one, is
        // drawn.
        EXPECT_EQ (canvas.countWhere ({10.0f, 10.0f, 34.0f, 64.0f}, [] (juce::Colour c) { return !isNear (c, surfaceColour, 2); }), 0);
    }

    // The pause bars for "PARAR" are still drawn when no icon text parsed.
    ButtonPainting stop (lookAndFeel, "play", "PARAR", 300, 84);
    EXPECT_TRUE (colourNear (stop.canvas.at (24.5f, 42.0f), foregroundColour));
}

} // namespace
