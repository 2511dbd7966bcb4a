/*
 * Tests ChordCardComponent's painting and mouse handling. Card sets the card's public state fields
 * on a 310 by 252 card and records each callback as words appended to calls; its paint draws the
 * card onto a fresh Canvas. Drawing tests either sample pixels against expected colours or paint a
 * reference into a second Canvas and require no differing pixels in a region. Mouse tests press
 * and release through direct calls and compare the recorded call string, so the card's own hit
 * areas and state decide which callbacks fire and in what order.
 */
#include "editor/ChordCardComponent.h"
#include "editor/MorvaneTheme.h"

#include "Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace
{

using namespace MorvaneTheme;

// Colours the tests expect: the card fill per state, and the greys of the number, the lock and the
// level bars.
const juce::Colour inactiveFill (0xff030405);
const juce::Colour playingFill (0xff0e0b08);
const juce::Colour hoverFill (0xff07090a);
const juce::Colour restingFill (0xff050607);
const juce::Colour numberGrey (0xff52595e);
const juce::Colour lockGrey (0xff80878c);
const juce::Colour barGrey (0xff575c5e);

struct CardState
{
    bool active = true;
    bool playing = false;
    bool hover = false;
    bool locked = false;
    bool selected = false;
    // A right-click on a default card reports this index through onMenu as "menu2".
    int index = 2;
    float phase = 0.0f;
    std::string name = "Cmaj7";
};

struct Card
{
    explicit Card (const CardState& state = {})
    {
        card.setSize (310, 252);
        card.active = state.active;
        card.playing = state.playing;
        card.hover = state.hover;
        card.locked = state.locked;
        card.selected = state.selected;
        card.index = state.index;
        card.phase = state.phase;
        card.chord.name = state.name;
        // Each callback appends a word and a space, so order and repeats show, as in "select play
        // ".
        card.onSelect = [this] { calls += "select "; };
        card.onVariation = [this] { calls += "variation "; };
        card.onLock = [this] { calls += "lock "; };
        card.onPlay = [this] { calls += "play "; };
        card.onMenu = [this] (int index) { calls += "menu" + std::to_string (index) + " "; };
    }

    Canvas paint()
    {
        Canvas canvas (310, 252);
        canvas.paint ([this] (juce::Graphics& g) { card.paint (g); });
        return canvas;
    }

    // The qualified name reaches the free click function, which this member would otherwise hide.
    void click (juce::Point<float> at, juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier)
    {
        ::click (card, at, modifiers);
    }

    ChordCardComponent card;
    std::string calls;
};

// A card state with the card's fill and the colour of the part a test looks at.
struct StateColours
{
    const char* name;
    CardState state;
    juce::Colour fill;
    juce::Colour colour;
};

TEST (ChordCardDrawing, BackgroundAndBorderFollowTheState)
{
    // Designated initialisers leave the other fields at their defaults; an inactive card looks the
    // same whether hovered or playing.
    const StateColours rows[] = {
        {"resting", {}, restingFill, outlineColour},
        {"hover", {.hover = true}, hoverFill, accentColour},
        {"playing", {.playing = true}, playingFill, accentColour},
        {"playing under the mouse", {.playing = true, .hover = true}, playingFill, accentColour},
        {"inactive", {.active = false}, inactiveFill, outlineColour.withAlpha (0.42f)},
        {"inactive, hover and playing", {.active = false, .playing = true, .hover = true}, inactiveFill, outlineColour.withAlpha (0.42f)},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Card card (row.state);
        const auto canvas = card.paint();
        EXPECT_TRUE (colourNear (canvas.at (150.0f, 60.0f), row.fill));
        EXPECT_TRUE (colourNear (canvas.at (20.0f, 240.0f), row.fill));
        // The border on the card's edge at 0.8 (and at width - 0.8), a few units from the corners.
        const auto border = row.fill.overlaidWith (row.colour);
        EXPECT_TRUE (colourNear (canvas.at (1.1f, 126.0f), border));
        EXPECT_TRUE (colourNear (canvas.at (150.0f, 1.1f), border));
        EXPECT_TRUE (colourNear (canvas.at (308.9f, 126.0f), border));
        EXPECT_TRUE (colourNear (canvas.at (150.0f, 250.9f), border));
        // A playing card's border is 1.6 wide, from the edge of the bounds; the others' 1.0, from 0.3.
        const bool wide = row.state.active && row.state.playing;
        EXPECT_TRUE (colourNear (canvas.at (0.1f, 126.0f), wide ? accentColour : juce::Colours::transparentBlack));
    }
}

TEST (ChordCardDrawing, APlayingCardGlowsInsideItsEdge)
{
    Card card ({.playing = true});
    const auto canvas = card.paint();
    // Seven outlines, each with its outer edge on the card's: width 7 at alpha 0.018 up to width 1 at 0.126.
    Canvas expected (310, 252);
    expected.paint (
        [] (juce::Graphics& g)
        {
            const juce::Rectangle<float> edge (0.8f, 0.8f, 308.4f, 250.4f);
            g.setColour (playingFill);
            g.fillRoundedRectangle (edge, 10.0f);
            for (int w = 7; w >= 1; --w)
            {
                const auto width = static_cast<float> (w);
                g.setColour (accentColour.withAlpha (0.018f * (8.0f - width)));
                g.drawRoundedRectangle (edge.reduced (width / 2.0f), 10.0f, width);
            }
        });
    // Between the 1.6-wide border and 9 units in, along the left and the top edges.
    EXPECT_EQ (canvas.countDifferences (expected, {2.4f, 40.0f, 7.0f, 170.0f}), 0);
    EXPECT_EQ (canvas.countDifferences (expected, {40.0f, 2.4f, 60.0f, 7.0f}), 0);
    // The glow is visible four units in from the left edge.
    EXPECT_FALSE (isNear (canvas.at (4.0f, 126.0f), playingFill, 10));

    Card silent;
    // A resting card shows plain fill at the same depth, within tolerance 1.
    EXPECT_TRUE (colourNear (silent.paint().at (3.5f, 126.0f), restingFill, 1));
}

TEST (ChordCardDrawing, NumberIsTheTwoDigitPositionInItsColour)
{
    struct Row
    {
        CardState state;
        const char* text;
        juce::Colour background;
        juce::Colour colour;
    };
    // The number is index + 1 in two digits: index 0 shows "01", index 7 "08".
    const Row rows[] = {
        {{.index = 0}, "01", restingFill, numberGrey},
        {{.index = 7}, "08", restingFill, numberGrey},
        {{.playing = true, .index = 3}, "04", playingFill, accentColour},
        {{.active = false, .index = 5}, "06", inactiveFill, numberGrey.withAlpha (0.42f)},
        {{.active = false, .playing = true, .index = 6}, "07", inactiveFill, numberGrey.withAlpha (0.42f)},
    };
    const juce::Rectangle<float> box (17.0f, 16.0f, 45.0f, 24.0f);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        Card card (row.state);
        const auto canvas = card.paint();
        Canvas expected (310, 252);
        expected.paint (
            [&] (juce::Graphics& g)
            {
                g.fillAll (row.background);
                g.setColour (row.colour);
                g.setFont (MorvaneTheme::font (18.0f, true));
                g.drawText (row.text, box, juce::Justification::centredLeft, true);
            });
        // No differing pixel in the box means the same font, size, colour and position as the
        // reference.
        EXPECT_EQ (canvas.countDifferences (expected, box), 0);
        // Guards against both paintings leaving the box empty: some pixels must be the text colour
        // over the background.
        EXPECT_GT (canvas.count (row.background.overlaidWith (row.colour), box, 2), 0);
    }
}

TEST (ChordCardDrawing, IconsOnlyOnAnActiveCardAndTheLockPadWhenLocked)
{
    struct Row
    {
        const char* name;
        CardState state;
        bool icons, pad, play;
    };
    const Row rows[] = {
        {"active", {}, true, false, false},
        {"active, locked", {.locked = true}, true, true, false},
        {"playing", {.playing = true}, true, false, true},
        {"inactive, locked and playing", {.active = false, .playing = true, .locked = true}, false, false, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Card card (row.state);
        const auto canvas = card.paint();
        // The fill an active card shows follows the playing flag; an inactive card always shows
        // its own fill.
        const auto fill = row.state.active ? (row.play ? playingFill : restingFill) : inactiveFill;

        // Tolerance 60 collects the variation icon's anti-aliased edges; the search region reaches
        // two units past its area.
        const auto variation = canvas.boundsOf (juce::Colours::white, card.card.variationArea().expanded (2.0f), 60);
        EXPECT_EQ (variation.isEmpty(), !row.icons);
        if (row.icons)
        {
            EXPECT_TRUE (card.card.variationArea().expanded (0.5f).contains (variation)) << variation.toString();
            EXPECT_NEAR (variation.getCentreX(), 222.0f, 1.0f);
        }

        const auto lockColour = row.state.locked ? accentColour : lockGrey;
        // The pad behind the lock is 14 % accent over the fill, only when active and locked.
        const auto padFill = row.pad ? fill.overlaidWith (accentColour.withAlpha (0.14f)) : fill;
        EXPECT_TRUE (colourNear (canvas.at (240.0f, 28.0f), padFill));
        EXPECT_TRUE (colourNear (canvas.at (254.0f, 14.0f), padFill));
        // Just left of the pad the plain fill shows.
        EXPECT_TRUE (colourNear (canvas.at (237.5f, 28.0f), fill));
        // Lock body's left side at 242 + 0.19 x 24; the keyhole dot at (254, 16 + 0.665 x 24).
        EXPECT_EQ (isNear (canvas.at (246.6f, 34.0f), lockColour, 10), row.icons);
        EXPECT_EQ (isNear (canvas.at (254.0f, 33.0f), accentColour, 10), row.icons && row.state.locked);

        // The white play icon shows only on a playing, active card.
        EXPECT_EQ (isNear (canvas.at (283.0f, 28.0f), juce::Colours::white, 10), row.play);
        EXPECT_EQ (canvas.count (juce::Colours::white, card.card.playArea(), 100) > 0, row.play);
    }
}

TEST (ChordCardDrawing, NameOrADimmedDashForAnInactiveCard)
{
    Card active;
    // The name is looked for between y 70 and 160 and must be centred near (155, 116) and taller
    // than 30.
    const auto shown = active.paint().boundsOf (foregroundColour, {0.0f, 70.0f, 310.0f, 90.0f}, 2);
    ASSERT_FALSE (shown.isEmpty());
    EXPECT_NEAR (shown.getCentreX(), 155.0f, 2.0f);
    EXPECT_NEAR (shown.getCentreY(), 116.0f, 4.0f);
    EXPECT_GT (shown.getHeight(), 30.0f);

    Card inactive ({.active = false});
    const auto canvas = inactive.paint();
    // An inactive card draws no name; a short, wide dash in 25 % foreground over its fill takes
    // its place.
    EXPECT_EQ (canvas.count (foregroundColour, {0.0f, 70.0f, 310.0f, 90.0f}, 30), 0);
    const auto dash = canvas.boundsOf (inactiveFill.overlaidWith (foregroundColour.withAlpha (0.25f)), {0.0f, 70.0f, 310.0f, 90.0f}, 2);
    ASSERT_FALSE (dash.isEmpty());
    EXPECT_NEAR (dash.getCentreX(), 155.0f, 2.0f);
    EXPECT_LT (dash.getHeight(), 8.0f);
    EXPECT_GT (dash.getWidth(), 30.0f);
}

TEST (ChordCardDrawing, ALongNameStaysInsideItsBox)
{
    Card card ({.name = "C#m7(b5)(add9)(#11)(b13)"});
    const auto name = card.paint().boundsOf (foregroundColour, {0.0f, 70.0f, 310.0f, 90.0f}, 60);
    ASSERT_FALSE (name.isEmpty());
    // The long name must stay between 16 and 294 across.
    EXPECT_GE (name.getX(), 16.0f);
    EXPECT_LE (name.getRight(), 294.0f);
}

// Expected bar height: swing = sin(phase + 0.92k) × 0.38 + 0.62 runs from 0.24 to 1, so the factor
// 0.72 + 0.55 × swing runs from 0.852 to 1.27, clamped to 12 to 54. Base 50 at swing 1 gives 63.5,
// clamped to 54; base 16 at swing 0.24 gives 13.632.
float barHeight (float base, bool animated, float phase, int k)
{
    if (!animated)
        return base;
    const auto swing = std::sin (phase + 0.92f * static_cast<float> (k)) * 0.38f + 0.62f;
    return std::clamp (base * (swing * 0.55f + 0.72f), 12.0f, 54.0f);
}

TEST (ChordCardDrawing, LevelBarsRestOrSwingWithThePlayingFlag)
{
    constexpr float pi = 3.14159265f;
    // The phases put the fourth bar's sine at 1 and the first bar's at −1; resting rows ignore the
    // phase.
    const StateColours rows[] = {
        {"resting", {}, restingFill, barGrey},
        {"resting at another phase", {.phase = 1.0f}, restingFill, barGrey},
        {"fourth bar at full swing", {.playing = true, .phase = pi / 2.0f - 0.92f * 3.0f}, playingFill, accentColour},
        {"first bar at its lowest", {.playing = true, .phase = -pi / 2.0f}, playingFill, accentColour},
        {"inactive with the playing flag", {.active = false, .playing = true, .phase = 0.4f}, inactiveFill, barGrey.withAlpha (0.2f)},
        {"inactive", {.active = false}, inactiveFill, barGrey.withAlpha (0.2f)},
    };
    const std::array<float, 6> bases{16.0f, 28.0f, 42.0f, 50.0f, 36.0f, 20.0f};
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Card card (row.state);
        const auto canvas = card.paint();
        const auto colour = row.fill.overlaidWith (row.colour);
        for (int k = 0; k < 6; ++k)
        {
            SCOPED_TRACE (k);
            // Bars start at 107 and sit 16 apart, each 7 wide.
            const auto x = 107.0f + 16.0f * static_cast<float> (k);
            // The expected height uses the playing flag alone, active or not.
            const auto expected = barHeight (bases[static_cast<size_t> (k)], row.state.playing, row.state.phase, k);
            // Width across the middle, height down the centre line (the ends are round).
            const auto across = canvas.boundsOf (colour, {x - 2.0f, 201.0f, 11.0f, 2.0f}, 3);
            const auto bar = canvas.boundsOf (colour, {x + 3.25f, 160.0f, 0.5f, 90.0f}, 16);
            EXPECT_NEAR (across.getX(), x, 0.3f);
            EXPECT_NEAR (across.getWidth(), 7.0f, 0.3f);
            EXPECT_NEAR (bar.getCentreY(), 202.0f, 0.3f);
            EXPECT_NEAR (bar.getHeight(), expected, 0.5f);
        }
    }
    EXPECT_FLOAT_EQ (barHeight (50.0f, true, pi / 2.0f - 0.92f * 3.0f, 3), 54.0f);
    EXPECT_NEAR (barHeight (16.0f, true, -pi / 2.0f, 0), 13.632f, 1e-4f);
}

TEST (ChordCardDrawing, SelectionChangesNothingAndHoverNothingOnAnInactiveCard)
{
    const juce::Rectangle<float> everything (0.0f, 0.0f, 310.0f, 252.0f);
    // Tolerance 0: selection and hover on an inactive card must change no pixel at all.
    EXPECT_EQ (Card ({.selected = true}).paint().countDifferences (Card().paint(), everything, 0), 0);
    EXPECT_EQ (Card ({.active = false, .hover = true}).paint().countDifferences (Card ({.active = false}).paint(), everything, 0), 0);
}

TEST (ChordCardMouse, ReleasePointPicksTheAction)
{
    struct Row
    {
        const char* name;
        CardState state;
        juce::Point<float> at;
        const char* calls;
    };
    // The release point picks the action. The body selects then plays; the play area only plays
    // once the card is selected or playing; the variation area spans 211 up to but not 233 and the
    // lock 242 up to but not 266; an inactive card calls nothing.
    const Row rows[] = {
        {"body", {}, {150.0f, 120.0f}, "select play "},
        {"body of a selected card", {.selected = true}, {150.0f, 120.0f}, "select play "},
        {"play area, unselected and silent", {}, {288.0f, 28.0f}, "select play "},
        {"play area, selected", {.selected = true}, {288.0f, 28.0f}, "play "},
        {"play area, playing", {.playing = true}, {288.0f, 28.0f}, "play "},
        {"play area's left edge, selected", {.selected = true}, {276.0f, 16.0f}, "play "},
        {"right of the play area, selected", {.selected = true}, {300.0f, 20.0f}, "select play "},
        {"below the play area, selected", {.selected = true}, {288.0f, 40.0f}, "select play "},
        {"variation", {}, {222.0f, 29.0f}, "variation "},
        {"variation, locked", {.locked = true}, {222.0f, 29.0f}, "variation "},
        {"variation's top left corner", {}, {211.0f, 18.0f}, "variation "},
        {"right of variation", {}, {233.0f, 29.0f}, "select play "},
        {"lock", {}, {254.0f, 28.0f}, "lock "},
        {"lock, locked and playing", {.playing = true, .locked = true}, {254.0f, 28.0f}, "lock "},
        {"lock's top left corner", {}, {242.0f, 16.0f}, "lock "},
        {"right of the lock", {}, {266.0f, 28.0f}, "select play "},
        {"left of the lock", {}, {241.9f, 20.0f}, "select play "},
        {"inactive body", {.active = false}, {150.0f, 120.0f}, ""},
        {"inactive lock", {.active = false}, {254.0f, 28.0f}, ""},
        {"inactive variation", {.active = false}, {222.0f, 29.0f}, ""},
        {"inactive play area", {.active = false, .selected = true}, {288.0f, 28.0f}, ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Card card (row.state);
        card.click (row.at);
        EXPECT_EQ (card.calls, row.calls);
    }
}

TEST (ChordCardMouse, APopupClickAsksForTheMenuOnThePressOnly)
{
    struct Row
    {
        const char* name;
        bool active;
        juce::ModifierKeys modifiers;
        const char* onPress;
    };
    const Row rows[] = {
        {"right button", true, juce::ModifierKeys::rightButtonModifier, "menu5 "},
    // The framework counts a control-click as a popup click on macOS only.
#if JUCE_MAC
        {"control-click", true, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier), "menu5 "},
#else
        {"control-click", true, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier), ""},
#endif
        {"right button, inactive", false, juce::ModifierKeys::rightButtonModifier, ""},
        {"left button", true, juce::ModifierKeys::leftButtonModifier, ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Body, lock, variation and play-area points: a popup press asks for the menu wherever it
        // lands.
        for (const auto at : {juce::Point<float> (150.0f, 120.0f), {254.0f, 28.0f}, {222.0f, 29.0f}, {288.0f, 28.0f}})
        {
            Card card ({.active = row.active, .index = 5});
            card.card.mouseDown (mouseEvent (card.card, at, row.modifiers));
            EXPECT_EQ (card.calls, row.onPress);
            card.calls.clear();
            // The release of a popup click adds no further call.
            if (row.modifiers.isPopupMenu())
            {
                card.card.mouseUp (mouseEvent (card.card, at, row.modifiers));
                EXPECT_EQ (card.calls, "");
            }
        }
    }
}

TEST (ChordCardMouse, HoverFollowsTheMouseOnEveryCard)
{
    for (const bool active : {true, false})
    {
        Card card ({.active = active});
        // Hover is set on enter and cleared on exit, active or not.
        card.card.mouseEnter (mouseEvent (card.card, {10.0f, 10.0f}));
        EXPECT_TRUE (card.card.hover);
        card.card.mouseExit (mouseEvent (card.card, {-1.0f, 10.0f}));
        EXPECT_FALSE (card.card.hover);
    }
}

TEST (ChordCardMouse, AReleaseOutsideTheCardDoesNothing)
{
    struct Row
    {
        const char* name;
        juce::Point<float> pressed, released;
        const char* calls;
    };
    // Cards are 310 wide with a gap before the next one; the right and bottom edges are outside.
    const Row rows[] = {
        {"body, released left of the card", {150.0f, 120.0f}, {-0.5f, 120.0f}, ""},
        {"body, released over the next card", {150.0f, 120.0f}, {350.0f, 120.0f}, ""},
        {"lock, released on the right edge", {254.0f, 28.0f}, {310.0f, 28.0f}, ""},
        {"variation, released on the bottom edge", {222.0f, 29.0f}, {222.0f, 252.0f}, ""},
        {"play area, released above the card", {288.0f, 28.0f}, {288.0f, -0.5f}, ""},
        {"body, released far away", {150.0f, 120.0f}, {-400.0f, 900.0f}, ""},
        {"body, released in the top left corner", {150.0f, 120.0f}, {0.0f, 0.0f}, "select play "},
        {"body, released in the bottom right corner", {150.0f, 120.0f}, {309.9f, 251.9f}, "select play "},
        {"lock, released on the body", {254.0f, 28.0f}, {150.0f, 120.0f}, "select play "},
        {"body, released on the lock", {150.0f, 120.0f}, {254.0f, 28.0f}, "lock "},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Card card;
        card.card.mouseDown (mouseEvent (card.card, row.pressed));
        card.card.mouseUp (mouseEvent (card.card, row.released, row.pressed));
        EXPECT_EQ (card.calls, row.calls);
    }
}

TEST (ChordCardMouse, EachCallbackIsCalledWhateverTheOthersAreLeftEmpty)
{
    struct Row
    {
        const char* kept;
        juce::Point<float> at;
        juce::ModifierKeys modifiers;
        const char* calls;
    };
    const auto left = juce::ModifierKeys::leftButtonModifier;
    const auto right = juce::ModifierKeys::rightButtonModifier;
    // With only play kept a body click plays; with only select kept a lock or variation click
    // calls nothing, since those areas never select.
    const Row rows[] = {
        {"play", {150.0f, 120.0f}, left, "play "},   {"select", {150.0f, 120.0f}, left, "select "},
        {"play", {254.0f, 28.0f}, left, ""},         {"select", {222.0f, 29.0f}, left, ""},
        {"lock", {254.0f, 28.0f}, left, "lock "},    {"variation", {222.0f, 29.0f}, left, "variation "},
        {"menu", {150.0f, 120.0f}, right, "menu2 "}, {"play", {150.0f, 120.0f}, right, ""},
    };
    for (const auto& row : rows)
    {
        const std::string kept = row.kept;
        SCOPED_TRACE (kept + " at " + row.at.toString().toStdString());
        Card card ({.selected = true});
        // Every callback but the kept one is emptied, so only the kept callback's word can appear.
        if (kept != "select")
            card.card.onSelect = nullptr;
        if (kept != "variation")
            card.card.onVariation = nullptr;
        if (kept != "lock")
            card.card.onLock = nullptr;
        if (kept != "play")
            card.card.onPlay = nullptr;
        if (kept != "menu")
            card.card.onMenu = nullptr;
        card.click (row.at, row.modifiers);
        EXPECT_EQ (card.calls, row.calls);
    }
}

} // namespace
