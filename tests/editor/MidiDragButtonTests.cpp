#include "editor/MidiDragButton.h"

#include "Canvas.h"

#include <gtest/gtest.h>

namespace
{

struct Button
{
    Button()
    {
        button.setSize (200, 60);
        button.onDragStart = [this] { ++starts; };
    }

    void press (juce::Point<float> at)
    {
        pressedAt = at;
        button.mouseDown (mouseEvent (button, at));
    }

    void drag (juce::Point<float> to) { button.mouseDrag (mouseEvent (button, to, pressedAt)); }
    void release (juce::Point<float> at) { button.mouseUp (mouseEvent (button, at, pressedAt)); }

    MidiDragButton button;
    juce::Point<float> pressedAt;
    int starts = 0;
};

TEST (MidiDragButton, StartsTheExportOnlyPastFiveUnits)
{
    struct Row
    {
        juce::Point<float> to;
        bool starts;
    };
    const Row rows[] = {
        {{105.0f, 30.0f}, false}, {{100.0f, 25.0f}, false}, {{103.0f, 34.0f}, false}, {{105.4f, 30.0f}, false},
        {{105.5f, 30.0f}, true},  {{106.0f, 30.0f}, true},  {{94.0f, 30.0f}, true},   {{104.3f, 34.3f}, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.to.toString());
        Button b;
        b.press ({100.0f, 30.0f});
        b.drag (row.to);
        EXPECT_EQ (b.starts, row.starts ? 1 : 0);
        EXPECT_EQ (b.button.dragging, row.starts);
    }
}

TEST (MidiDragButton, StartsOncePerPress)
{
    Button b;
    b.press ({100.0f, 30.0f});
    for (const float x : {102.0f, 105.0f, 106.0f, 110.0f, 150.0f, 100.0f})
        b.drag ({x, 30.0f});
    EXPECT_EQ (b.starts, 1);
    EXPECT_TRUE (b.button.dragging);
    b.release ({100.0f, 30.0f});
    EXPECT_FALSE (b.button.dragging);

    b.press ({50.0f, 30.0f});
    EXPECT_FALSE (b.button.dragging);
    b.drag ({50.0f, 36.0f});
    b.drag ({50.0f, 50.0f});
    EXPECT_EQ (b.starts, 2);
}

TEST (MidiDragButton, WithoutAHandlerADragStaysAnOrdinaryPress)
{
    Button b;
    b.button.onDragStart = nullptr;
    b.press ({100.0f, 30.0f});
    b.drag ({150.0f, 30.0f});
    EXPECT_FALSE (b.button.dragging);
    b.release ({150.0f, 30.0f});
    EXPECT_FALSE (b.button.dragging);
    EXPECT_EQ (b.starts, 0);
}

} // namespace
