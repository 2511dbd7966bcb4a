/*
 * Tests SegmentedControl's painting, hit-testing and mouse handling on a 416 by 44 control with
 * four items. The Control fixture records every index passed to onChange, so the tests can check
 * how many selections each release caused. Release sends a mouseUp with separate release and press
 * points and a choice of button. The drawing and hit-testing tests lay four segments 98 wide with
 * 8-unit gaps across the full width. Because selection and hover are plain fields, the tests set
 * them directly before painting.
 */
#include "editor/MorvaneTheme.h"
#include "editor/SegmentedControl.h"

#include "Canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace MorvaneTheme;

struct Control
{
    Control()
    {
        // 4 × 98 + 3 × 8 = 416. Every pixel position in the tests below depends on this width.
        control.setSize (416, 44);
        // A juce::String first: a braced list of plain pointers would read the UTF-8 as Latin-1.
        control.items = {juce::String::fromUTF8 ("PADR\xc3\x83O"), "FECHADO", "ABERTO", "INVERTER"};
        // The callback captures this, so each selection is appended to this object's changes.
        control.onChange = [this] (int index) { changes.push_back (index); };
    }

    Canvas paint()
    {
        Canvas canvas (416, 44);
        canvas.paint ([this] (juce::Graphics& g) { control.paint (g); });
        return canvas;
    }

    void release (juce::Point<float> at, juce::Point<float> pressedAt,
                  juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier)
    {
        control.mouseUp (mouseEvent (control, at, pressedAt, modifiers));
    }

    SegmentedControl control;
    std::vector<int> changes;
};

// Segment i starts at i × (98 + 8), giving 0, 106, 212 and 318. The selected segment 1 has an
// accent fill and border with baseColour text. The hovered segment 2 keeps the surface fill and
// gains only an accent border.
TEST (SegmentedControlDrawing, FourSegmentsOf98WithGapsOf8FillTheWidth)
{
    Control c;
    c.control.selected = 1;
    c.control.hover = 2;
    const auto canvas = c.paint();
    const float lefts[] = {0.0f, 106.0f, 212.0f, 318.0f};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        const auto left = lefts[i];
        const bool selected = i == 1;
        const auto fill = selected ? accentColour : surfaceColour;
        const auto border = selected || i == 2 ? accentColour : outlineColour;
        EXPECT_TRUE (colourNear (canvas.at (left + 4.0f, 22.0f), fill));
        EXPECT_TRUE (colourNear (canvas.at (left + 94.0f, 22.0f), fill));
        // The outline on the segment inset by a half: from left to left + 1, and from 97 to 98.
        EXPECT_TRUE (colourNear (canvas.at (left + 0.6f, 22.0f), border));
        EXPECT_TRUE (colourNear (canvas.at (left + 97.4f, 22.0f), border));
        EXPECT_TRUE (colourNear (canvas.at (left + 49.0f, 0.6f), border));
        EXPECT_TRUE (colourNear (canvas.at (left + 49.0f, 43.4f), border));
        if (i < 3)
        {
            // The 8-unit gap after each of the first three segments stays unpainted.
            EXPECT_EQ (canvas.countPainted ({left + 98.0f, 0.0f, 8.0f, 44.0f}), 0);
        }
        const auto label = canvas.boundsOf (selected ? baseColour : foregroundColour, {left, 0.0f, 98.0f, 44.0f}, 2);
        ASSERT_FALSE (label.isEmpty());
        EXPECT_NEAR (label.getCentreX(), left + 49.0f, 2.0f);
        EXPECT_NEAR (label.getCentreY(), 22.0f, 2.0f);
        // The label keeps at least 8 units clear of each side of its segment.
        EXPECT_GE (label.getX(), left + 8.0f);
        EXPECT_LE (label.getRight(), left + 90.0f);
    }
}

TEST (SegmentedControlDrawing, NothingWithoutItems)
{
    Control c;
    c.control.items.clear();
    EXPECT_EQ (c.paint().countPainted ({0.0f, 0.0f, 416.0f, 44.0f}), 0);
}

// The x-values 100 and 105.9 fall in the gap after segment 0 and still give 0. The right edge of
// 416 and the bottom edge of 44 are outside, like any negative coordinate, and give −1. With no
// items every point gives −1.
TEST (SegmentedControlGeometry, IndexAtGivesGapsToTheSegmentBeforeThem)
{
    struct Row
    {
        float x, y;
        int index;
    };
    const Row rows[] = {
        {0.0f, 22.0f, 0},   {97.9f, 22.0f, 0},  {100.0f, 22.0f, 0}, {105.9f, 22.0f, 0},  {106.0f, 22.0f, 1}, {211.9f, 22.0f, 1},
        {212.0f, 22.0f, 2}, {318.0f, 22.0f, 3}, {415.9f, 22.0f, 3}, {416.0f, 22.0f, -1}, {-0.1f, 22.0f, -1}, {50.0f, -0.1f, -1},
        {50.0f, 0.0f, 0},   {50.0f, 43.9f, 0},  {50.0f, 44.0f, -1}, {500.0f, 22.0f, -1},
    };
    Control c;
    for (const auto& row : rows)
        EXPECT_EQ (c.control.indexAt ({row.x, row.y}), row.index) << row.x << ", " << row.y;

    c.control.items.clear();
    EXPECT_EQ (c.control.indexAt ({50.0f, 22.0f}), -1);
}

// A release at x 100 lands in the gap after segment 0 and selects it. The right-button release at
// x 300 selects segment 2 even though the press began at x 20 over segment 0.
TEST (SegmentedControlMouse, ReleasingOnAnotherSegmentSelectsItOnce)
{
    Control c;
    c.control.selected = 2;
    c.release ({100.0f, 22.0f}, {100.0f, 22.0f});
    EXPECT_EQ (c.control.selected, 0);
    EXPECT_EQ (c.changes, std::vector<int>{0});

    // Any button: the release alone counts, wherever the press began.
    c.release ({300.0f, 10.0f}, {20.0f, 10.0f}, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (c.control.selected, 2);
    EXPECT_EQ (c.changes, (std::vector<int>{0, 2}));
}

// A release on the already-selected segment, or beyond any of the four edges, changes nothing and
// calls no one. With the items cleared, a release inside the bounds does nothing either.
TEST (SegmentedControlMouse, ReleasingOnTheSelectedSegmentOrOutsideCallsNothing)
{
    Control c;
    c.control.selected = 1;
    c.release ({150.0f, 22.0f}, {150.0f, 22.0f});
    c.release ({420.0f, 22.0f}, {20.0f, 22.0f});
    c.release ({20.0f, 50.0f}, {20.0f, 22.0f});
    c.release ({-3.0f, 22.0f}, {20.0f, 22.0f});
    EXPECT_EQ (c.control.selected, 1);
    EXPECT_TRUE (c.changes.empty());

    c.control.items.clear();
    c.release ({20.0f, 22.0f}, {20.0f, 22.0f});
    EXPECT_EQ (c.control.selected, 1);
    EXPECT_TRUE (c.changes.empty());
}

// Hover follows indexAt. At x 210 the mouse is in the gap after segment 1, so hover is 1. Leaving
// the control, by moving past it or by mouseExit, sets hover to −1. Hover never fires onChange.
TEST (SegmentedControlMouse, HoverFollowsTheMouseAndLeavesWithIt)
{
    Control c;
    c.control.mouseMove (mouseEvent (c.control, {250.0f, 22.0f}));
    EXPECT_EQ (c.control.hover, 2);
    c.control.mouseMove (mouseEvent (c.control, {210.0f, 22.0f}));
    EXPECT_EQ (c.control.hover, 1);
    c.control.mouseMove (mouseEvent (c.control, {420.0f, 22.0f}));
    EXPECT_EQ (c.control.hover, -1);
    c.control.mouseMove (mouseEvent (c.control, {10.0f, 22.0f}));
    c.control.mouseExit (mouseEvent (c.control, {-5.0f, 22.0f}));
    EXPECT_EQ (c.control.hover, -1);
    EXPECT_TRUE (c.changes.empty());
}

} // namespace
