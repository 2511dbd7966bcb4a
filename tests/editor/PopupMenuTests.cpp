/*
 * Tests the popup-menu drawing and sizing of ProLookAndFeel by painting onto an offscreen Canvas
 * and sampling pixel colours, painted counts and the bounds of a colour. paintItem passes an
 * Item's flags, text, shortcut, icon and text colour to drawPopupMenuItem. ItemWithEveryColumn
 * fills the tick, icon, shortcut and arrow columns, so the tests can check where each column sits
 * and what happens when the row is too narrow for them. The metrics tests compare the build's
 * popupMenuMetrics with the Windows or macOS table chosen by JUCE_MAC. They then trace
 * idealPopupMenuItemSize through both tables for separators, standard heights and items with no
 * standard height.
 */
#include "editor/LookAndFeel.h"
#include "editor/MorvaneTheme.h"

#include "Canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace MorvaneTheme;

// The arguments of drawPopupMenuItem other than the graphics, area and separator flag. The
// defaults describe an active, plain row of four wide letters; the null pointers mean no icon and
// no text colour of its own.
struct Item
{
    bool active = true;
    bool highlighted = false;
    bool ticked = false;
    bool subMenu = false;
    juce::String text = "MMMM";
    juce::String shortcut;
    const juce::Drawable* icon = nullptr;
    const juce::Colour* textColour = nullptr;
};

// Ticked, with a red square for its icon, a shortcut and a submenu.
struct ItemWithEveryColumn
{
    // The square is 10 by 10 and filled red, so boundsOf red finds exactly the drawn icon.
    // item.icon points at this object's own square, so the whole ItemWithEveryColumn must outlive
    // every paint that uses item.
    ItemWithEveryColumn()
    {
        square.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 10.0f)));
        square.setFill (juce::Colours::red);
        item.ticked = true;
        item.icon = &square;
        item.subMenu = true;
        item.shortcut = "MM";
    }

    juce::DrawableRectangle square;
    Item item;
};

// The canvas reaches 10 units past the area's right and bottom edges, so anything drawn outside
// the area still lands on pixels that the tests can count.
Canvas paintItem (ProLookAndFeel& lookAndFeel, const Item& item, juce::Rectangle<int> area, bool separator = false)
{
    Canvas canvas (area.getRight() + 10, area.getBottom() + 10);
    canvas.paint (
        [&] (juce::Graphics& g)
        {
            lookAndFeel.drawPopupMenuItem (g, area, separator, item.active, item.highlighted, item.ticked, item.subMenu, item.text,
                                           item.shortcut, item.icon, item.textColour);
        });
    return canvas;
}

// Points half a unit in from each edge fall on the one-unit border line. The point at 1.5 falls on
// the surface just inside it, which shows the line is no thicker than one unit, matching a border
// size of 1.
TEST (PopupMenuDrawing, BackgroundIsSurfaceInsideALineOfOne)
{
    ProLookAndFeel lookAndFeel;
    Canvas canvas (200, 100);
    canvas.paint ([&] (juce::Graphics& g) { lookAndFeel.drawPopupMenuBackground (g, 200, 100); });
    EXPECT_TRUE (colourNear (canvas.at (100.0f, 50.0f), surfaceColour));
    EXPECT_TRUE (colourNear (canvas.at (1.5f, 50.0f), surfaceColour));
    for (const auto& edge : {juce::Point<float> (0.5f, 50.0f), {199.5f, 50.0f}, {100.0f, 0.5f}, {100.0f, 99.5f}})
        EXPECT_TRUE (colourNear (canvas.at (edge.x, edge.y), menuLineColour));
    EXPECT_EQ (lookAndFeel.getPopupMenuBorderSize(), 1);
}

// Each row fixes one combination of state. An inactive item is always drawn in disabledColour,
// even when highlighted or given its own colour. An active, highlighted item gets an accent fill
// with baseColour text, and its own colour is ignored.
TEST (PopupMenuDrawing, ItemColoursFollowActivityHighlightAndOwnColour)
{
    const juce::Colour own (0xff20c0ff);
    struct Row
    {
        const char* name;
        bool active, highlighted;
        const juce::Colour* textColour;
        juce::Colour expectedText;
        bool accentFill;
    };
    const Row rows[] = {
        {"inactive", false, false, nullptr, disabledColour, false},
        {"inactive, highlighted", false, true, &own, disabledColour, false},
        {"active", true, false, nullptr, foregroundColour, false},
        {"active, own colour", true, false, &own, own, false},
        {"active, highlighted", true, true, nullptr, baseColour, true},
        {"active, highlighted, own colour", true, true, &own, baseColour, true},
    };
    ProLookAndFeel lookAndFeel;
    const juce::Rectangle<int> area (0, 10, 300, 34);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Item item;
        item.active = row.active;
        item.highlighted = row.highlighted;
        item.textColour = row.textColour;
        const auto canvas = paintItem (lookAndFeel, item, area);
        // The point (2, 12) lies just inside the area, which starts at y 10. An alpha of 0 there
        // means that rows without a highlight draw no background at all.
        if (row.accentFill)
            EXPECT_TRUE (colourNear (canvas.at (2.0f, 12.0f), accentColour));
        else
            EXPECT_EQ (canvas.at (2.0f, 12.0f).getAlpha(), 0);
        const auto text = canvas.boundsOf (row.expectedText, area.toFloat(), 2);
        ASSERT_FALSE (text.isEmpty());
        EXPECT_NEAR (text.getX(), 12.0f, 1.5f); // centred-left after the 12-unit margin
        // Every candidate colour other than the expected one must be absent from the row. For
        // example, a highlighted row with its own colour must not show that colour anywhere.
        for (const auto other : {disabledColour, foregroundColour, own, baseColour})
        {
            if (other != row.expectedText)
            {
                EXPECT_EQ (canvas.count (other, area.toFloat(), 2), 0) << other.toDisplayString (true);
            }
        }
    }
}

// The area is 11 tall from y 20, so its middle is 25.5. The line is drawn at the integer row 25,
// covering y 25 to 26. The samples at 24.9 and 26.1 being empty prove that the line is one unit
// thick.
TEST (PopupMenuDrawing, SeparatorIsOneLineAtTheIntegerMiddle)
{
    ProLookAndFeel lookAndFeel;
    const auto canvas = paintItem (lookAndFeel, {}, {10, 20, 100, 11}, true);
    EXPECT_TRUE (colourNear (canvas.at (50.0f, 25.5f), menuLineColour));
    EXPECT_TRUE (colourNear (canvas.at (10.2f, 25.5f), menuLineColour));
    EXPECT_TRUE (colourNear (canvas.at (109.8f, 25.5f), menuLineColour));
    EXPECT_EQ (canvas.at (50.0f, 24.9f).getAlpha(), 0);
    EXPECT_EQ (canvas.at (50.0f, 26.1f).getAlpha(), 0);
    // The canvas is 120 by 41 (the area's right and bottom edges plus 10). Counting the whole
    // canvas and the one-row strip alike shows that the separator paints nothing outside that
    // strip.
    EXPECT_EQ (canvas.countPainted ({0.0f, 0.0f, 120.0f, 41.0f}), canvas.countPainted ({10.0f, 25.0f, 100.0f, 1.0f}));
}

TEST (PopupMenuDrawing, ColumnsOfTickIconShortcutAndSubmenuArrow)
{
    ProLookAndFeel lookAndFeel;
    ItemWithEveryColumn full;
    auto& item = full.item;
    const juce::Rectangle<int> area (0, 0, 400, 34);
    const auto canvas = paintItem (lookAndFeel, item, area);

    // The tick column is the 20 units after the 12-unit left margin, from x 12 to 32.
    const auto tick = canvas.boundsOf (foregroundColour, {12.0f, 0.0f, 20.0f, 34.0f}, 2);
    EXPECT_FALSE (tick.isEmpty());
    // The icon within the 22-unit column after the tick, less 2 on every side: 18 by 30, centred.
    const auto icon = canvas.boundsOf (juce::Colours::red, area.toFloat(), 2);
    // The icon column runs from 32 to 54, so the icon drawn 2 units in from each side spans 34 to
    // 52. The red square is scaled into that 18 by 30 space with its centre at the row's middle,
    // 17.
    EXPECT_NEAR (icon.getX(), 34.0f, 0.3f);
    EXPECT_NEAR (icon.getRight(), 52.0f, 0.3f);
    EXPECT_NEAR (icon.getCentreY(), 17.0f, 0.3f);
    // The text starts right of the icon column; the shortcut ends 18 units short of the margin.
    const auto text = canvas.boundsOf (foregroundColour, {54.0f, 0.0f, 100.0f, 34.0f}, 2);
    EXPECT_NEAR (text.getX(), 54.0f, 1.5f);
    const auto shortcut = canvas.boundsOf (foregroundColour, {300.0f, 0.0f, 70.0f, 34.0f}, 2);
    EXPECT_NEAR (shortcut.getRight(), 400.0f - 12.0f - 18.0f, 1.5f);
    // The arrow: (R - 13, M - 4), (R - 13, M + 4), (R - 8, M).
    const auto arrow = canvas.boundsOf (foregroundColour, {380.0f, 0.0f, 20.0f, 34.0f}, 60);
    EXPECT_NEAR (arrow.getX(), 387.0f, 0.5f);
    EXPECT_NEAR (arrow.getRight(), 392.0f, 0.75f);
    EXPECT_NEAR (arrow.getCentreY(), 17.0f, 0.5f);
}

TEST (PopupMenuDrawing, ARowNarrowerThanItsColumnsLeavesTheTextNoRoom)
{
    ProLookAndFeel lookAndFeel;
    ItemWithEveryColumn full;
    auto& item = full.item;
    // The longer text has more to fit, but the row still gives it no room.
    item.text = "MMMMMMMM";
    // 70 wide: 46 inside the margins, 20 for the tick, 22 for the icon, the last 4 to the arrow.
    const auto canvas = paintItem (lookAndFeel, item, {0, 0, 70, 34});
    EXPECT_FALSE (canvas.boundsOf (foregroundColour, {12.0f, 0.0f, 20.0f, 34.0f}, 2).isEmpty());
    const auto icon = canvas.boundsOf (juce::Colours::red, {0.0f, 0.0f, 80.0f, 44.0f}, 2);
    EXPECT_NEAR (icon.getX(), 34.0f, 0.3f);
    EXPECT_NEAR (icon.getRight(), 52.0f, 0.3f);
    EXPECT_EQ (canvas.countPainted ({54.0f, 0.0f, 3.0f, 34.0f}), 0);
    EXPECT_EQ (canvas.countPainted ({0.0f, 0.0f, 12.0f, 34.0f}), 0);

    // Narrower than the margins: nothing but the arrow.
    const auto tiny = paintItem (lookAndFeel, item, {0, 0, 20, 34});
    EXPECT_EQ (tiny.countPainted ({0.0f, 0.0f, 7.0f, 34.0f}), 0);
}

// What the build's own platform must use: the macOS build the larger values, every other build the Windows
// ones; an item with no standard height is the menu font's height times the factor, rounded.
#if JUCE_MAC
const PopupMenuMetrics& platformValues = macPopupMenuMetrics;
// macOS: 18 × 1.55 = 27.9, which rounds to 28.
constexpr int platformEmptyItemHeight = 28;
#else
const PopupMenuMetrics& platformValues = windowsPopupMenuMetrics;
// Windows: 16 × 1.35 = 21.6, which rounds to 22.
constexpr int platformEmptyItemHeight = 22;
#endif

// The exact float comparisons pin both tables to fixed values. The look-and-feel's menu font must
// then have the platform's menu size and the same typeface as the theme font at that size.
TEST (PopupMenuMetrics, EachBuildUsesItsPlatformsValues)
{
    EXPECT_EQ (popupMenuMetrics.itemTextSize, platformValues.itemTextSize);
    EXPECT_EQ (popupMenuMetrics.menuFontSize, platformValues.menuFontSize);
    EXPECT_EQ (popupMenuMetrics.leastItemHeight, platformValues.leastItemHeight);
    EXPECT_EQ (popupMenuMetrics.itemHeightFactor, platformValues.itemHeightFactor);
    EXPECT_EQ (windowsPopupMenuMetrics.itemTextSize, 15.0f);
    EXPECT_EQ (windowsPopupMenuMetrics.menuFontSize, 16.0f);
    EXPECT_EQ (windowsPopupMenuMetrics.leastItemHeight, 34);
    EXPECT_EQ (windowsPopupMenuMetrics.itemHeightFactor, 1.35f);
    EXPECT_EQ (macPopupMenuMetrics.itemTextSize, 17.0f);
    EXPECT_EQ (macPopupMenuMetrics.menuFontSize, 18.0f);
    EXPECT_EQ (macPopupMenuMetrics.leastItemHeight, 38);
    EXPECT_EQ (macPopupMenuMetrics.itemHeightFactor, 1.55f);

    ProLookAndFeel lookAndFeel;
    const auto font = lookAndFeel.getPopupMenuFont();
    EXPECT_FLOAT_EQ (font.getHeight(), platformValues.menuFontSize);
    EXPECT_EQ (font.getTypefacePtr(), MorvaneTheme::font (platformValues.menuFontSize, false).getTypefacePtr());
}

// A separator is always 50 by 10, whatever its text. A standard height below leastItemHeight is
// raised to it (30 becomes 38 on macOS and 34 on Windows). A larger one is kept (45 and 40). A
// standard height of 0 falls back to font height times factor (28 and 22).
TEST (PopupMenuMetrics, IdealItemSizesForBothPlatforms)
{
    struct Row
    {
        const char* name;
        const PopupMenuMetrics* metrics;
        bool separator;
        int standardHeight;
        int width, height; // width -1: the text's width plus twice the height
    };
    const Row rows[] = {
        {"macOS separator", &macPopupMenuMetrics, true, 30, 50, 10},
        {"macOS standard 30", &macPopupMenuMetrics, false, 30, -1, 38},
        {"macOS standard 45", &macPopupMenuMetrics, false, 45, -1, 45},
        {"macOS none", &macPopupMenuMetrics, false, 0, -1, 28},
        {"Windows separator", &windowsPopupMenuMetrics, true, 0, 50, 10},
        {"Windows standard 30", &windowsPopupMenuMetrics, false, 30, -1, 34},
        {"Windows standard 40", &windowsPopupMenuMetrics, false, 40, -1, 40},
        {"Windows none", &windowsPopupMenuMetrics, false, 0, -1, 22},
    };
    for (const auto& row : rows)
    {
        for (const juce::String text : {"", "CM7 (IV)", "VOLTAR A 4"})
        {
            SCOPED_TRACE (juce::String (row.name) + " '" + text + "'");
            int width = 0, height = 0;
            ProLookAndFeel::idealPopupMenuItemSize (*row.metrics, text, row.separator, row.standardHeight, width, height);
            EXPECT_EQ (height, row.height);
            const auto textWidth = MorvaneTheme::font (row.metrics->menuFontSize, false).getStringWidthFloat (text);
            // For items that are not separators, the width is the text width rounded up plus twice
            // the height. An empty text therefore gives exactly 2 × height.
            EXPECT_EQ (width, row.width >= 0 ? row.width : static_cast<int> (std::ceil (textWidth)) + 2 * row.height);
        }
    }

    ProLookAndFeel lookAndFeel;
    int width = 0, height = 0;
    // The instance method uses the build's own metrics, so an empty item with no standard height
    // comes out at the platform's empty height and twice that width.
    lookAndFeel.getIdealPopupMenuItemSize ("", false, 0, width, height);
    EXPECT_EQ (height, platformEmptyItemHeight);
    EXPECT_EQ (width, 2 * platformEmptyItemHeight);
}

} // namespace
