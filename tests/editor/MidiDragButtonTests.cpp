#include "editor/MidiDragButton.h"
#include "editor/MidiExport.h"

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

TEST (MidiDragButton, WhatTheExportDoesNotTakeReachesTheButtonsOwnHandling)
{
    struct Row
    {
        const char* name;
        bool handler;
        juce::Point<float> to;
        bool downAfterTheDrag;
    };
    // The button's own drag handling asks whether the pointer is over it, and a button on no screen never
    // has it: a drag that reaches that handling lets the button go. One the export takes never reaches it.
    const Row rows[] = {
        {"no handler, a long drag", false, {150.0f, 30.0f}, false},
        {"a drag of five units", true, {105.0f, 30.0f}, false},
        {"a drag the export takes", true, {150.0f, 30.0f}, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        Button b;
        b.button.setVisible (true);
        if (!row.handler)
            b.button.onDragStart = nullptr;
        b.press ({100.0f, 30.0f});
        EXPECT_TRUE (b.button.isDown());
        b.drag (row.to);
        EXPECT_EQ (b.button.isDown(), row.downAfterTheDrag);
        EXPECT_EQ (b.starts, row.handler && row.downAfterTheDrag ? 1 : 0);
    }

    // A press and release in place, without a handler, is the button's ordinary click.
    Button b;
    b.button.setVisible (true);
    b.button.onDragStart = nullptr;
    int clicks = 0;
    b.button.onClick = [&clicks] { ++clicks; };
    b.press ({100.0f, 30.0f});
    b.release ({100.0f, 30.0f});
    EXPECT_EQ (clicks, 1);
    EXPECT_FALSE (b.button.isDown());
}

#if JUCE_LINUX || JUCE_BSD
// Receivers of a Linux drag read its URI list strictly: a raw "#" starts a fragment, a raw "%" an escape.
TEST (ExternalDragItem, IsAFileUriWithEveryByteButTheUnreservedAndSlashEncoded)
{
    struct Row
    {
        const char* path;
        const char* uri;
    };
    const Row rows[] = {
        {"/home/ana/.cache/Veyrant/Morvane/Cm-Gsus2-G#-Fm.mid", "file:///home/ana/.cache/Veyrant/Morvane/Cm-Gsus2-G%23-Fm.mid"},
        {"/home/Ana L\xc3\xba/100%41/C_7 Am.mid", "file:///home/Ana%20L%C3%BA/100%2541/C_7%20Am.mid"},
        {"/tmp/a~b/+&=;,!$'()*@[]?:.mid", "file:///tmp/a~b/%2B%26%3D%3B%2C%21%24%27%28%29%2A%40%5B%5D%3F%3A.mid"},
        // A path that begins like an address of its own.
        {"/tmp/http:/x/C.mid", "file:///tmp/http%3A/x/C.mid"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.path);
        EXPECT_EQ (externalDragItem (juce::File (juce::String::fromUTF8 (row.path))), juce::String (row.uri));
    }
}
#else
TEST (ExternalDragItem, IsThePlainPath)
{
    const auto file = juce::File (juce::String::fromUTF8 ("C:\\Users\\Ana L\xc3\xba\\AppData\\Local\\Temp\\Veyrant\\Morvane\\C#-F%.mid"));
    EXPECT_EQ (externalDragItem (file), file.getFullPathName());
}
#endif

} // namespace
