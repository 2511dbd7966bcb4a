// What the host hears from the window: each user action that changes the chords or locks once, and
// nothing from opening, ticking, playing, saving files or closing.

#include "../plugin/SaveRequests.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace stateTest;

namespace
{

// One user action run against an open window, with the number of host notices it must cause;
// notices defaults to zero, which is what every quiet action expects.
struct WindowAction
{
    const char* name;
    std::function<void (OpenEditor&)> run;
    int notices = 0;
};

/** What the host is told of the action, message loop included, in a window that shows a progression
    with one earlier one in the history: four chords, or eight with the second page in view. */
int noticesOf (const WindowAction& action, bool eightChords)
{
    OpenEditor open;
    open.probe.button ("generate").onClick();
    // With eightChords, CONTINUAR and twenty ticks run before the action, so cases such as the
    // scroll back to four start from eight chords.
    if (eightChords)
    {
        open.probe.continueCard().onClick();
        open.probe.tick (20);
    }
    // Lets messages queued by the setup drain before counting begins.
    pumpMessages (150);

    // Made only after the setup has settled, so the notices from generating and paging happen
    // before it exists.
    SaveRequests requests (open.processor);
    action.run (open);
    // An action may close the window, as the closing-during-scroll case does; ticking through the
    // probe then would reach a destroyed editor.
    if (open.editor != nullptr)
        open.probe.tick (3);
    // The longer pump gives any notice posted asynchronously time to arrive, so a late duplicate
    // would still be counted.
    pumpMessages (300);
    return requests.take();
}

TEST (WindowSaveRequests, EachUserEditIsToldOnce)
{
    // Every edit expects one notice except the two rows that make two separate edits: the lock
    // toggled twice, and CONTINUAR followed by its return.
    const WindowAction edits[] = {
        {"GERAR", [] (OpenEditor& open) { open.probe.button ("generate").onClick(); }, 1},
        {"VARIAÇÃO", [] (OpenEditor& open) { open.probe.button ("variation").onClick(); }, 1},
        {"ALEATÓRIO", [] (OpenEditor& open) { open.probe.button ("random").onClick(); }, 1},
        {"a card's arrow", [] (OpenEditor& open) { click (open.probe.card (1), cardVariationArea); }, 1},
        {"a lock clicked on, then off",
         [] (OpenEditor& open)
         {
             click (open.probe.card (2), cardLockArea);
             pumpMessages (150);
             click (open.probe.card (2), cardLockArea);
         },
         2},
        {"a chord chosen from the menu", [] (OpenEditor& open) { open.probe.chordChoiceResult (3) (2); }, 1},
        {"a history entry restored", [] (OpenEditor& open) { open.probe.historyResult() (1); }, 1},
        {"CONTINUAR", [] (OpenEditor& open) { open.probe.continueCard().onClick(); }, 1},
        {"CONTINUAR, then back to four once the scroll arrives",
         [] (OpenEditor& open)
         {
             open.probe.continueCard().onClick();
             open.probe.tick (20);
             pumpMessages (150);
             // The second click comes only after twenty ticks and a pump, once the scroll to the
             // second page has arrived.
             open.probe.continueCard().onClick();
             open.probe.tick (20);
         },
         2},
        {"the key box", [] (OpenEditor& open) { open.probe.box ("key").setSelectedItemIndex (5, juce::sendNotificationSync); }, 1},
        {"a voicing segment", [] (OpenEditor& open) { open.probe.voicingSegments().onChange (3); }, 1},
    };
    for (const auto& edit : edits)
    {
        SCOPED_TRACE (edit.name);
        EXPECT_EQ (noticesOf (edit, false), edit.notices);
    }
}

TEST (WindowSaveRequests, OpeningPlayingSavingAndClosingTellNothing)
{
    // A real file for the save action, deleted after the loop.
    const auto file = juce::File::createTempFile (".mid");
    const WindowAction quiet[] = {
        {"a second window made and dropped",
         [] (OpenEditor& open) { std::unique_ptr<juce::AudioProcessorEditor> (open.processor.createEditor()); }},
        {"a minute of ticks", [] (OpenEditor& open) { open.probe.tick (1800); }},
        {"REPRODUZIR, then PARAR",
         [] (OpenEditor& open)
         {
             open.probe.button ("play").onClick();
             open.processor.playingIndex.store (0);
             open.probe.tick();
             open.probe.button ("play").onClick();
             open.processor.playingIndex.store (-1);
         }},
        {"a card clicked and its play icon",
         [] (OpenEditor& open)
         {
             click (open.probe.card (0), cardBody);
             click (open.probe.card (0), cardPlayArea);
         }},
        {"a chord heard in the menu, which is then dismissed",
         [] (OpenEditor& open)
         {
             open.processor.auditionChord (1, open.processor.chordChoices (1).front());
             // Result 0 closes the chord menu without a choice, after the chord was only
             // auditioned.
             open.probe.chordChoiceResult (1) (0);
         }},
        {"the history menu dismissed", [] (OpenEditor& open) { open.probe.historyResult() (0); }},
        {"a tempo picked in the settings", [] (OpenEditor& open) { open.probe.settingsResult (true) (1000 + 128); }},
        {"rhythm, length and volume",
         [] (OpenEditor& open)
         {
             open.probe.rhythmSegments().onChange (2);
             open.probe.box ("length").setSelectedItemIndex (0, juce::sendNotificationSync);
             open.probe.velocitySlider().setValue (40.0, juce::sendNotificationSync);
         }},
        {"the MIDI file saved", [&file] (OpenEditor& open) { open.probe.saveResult() (file); }},
        {"closed during the scroll back to four",
         [] (OpenEditor& open)
         {
             open.probe.continueCard().onClick();
             open.probe.tick (5);
             // The window closes five ticks into the scroll, so noticesOf skips its ticks and only
             // pumps messages.
             open.editor.reset();
         }},
    };
    for (const auto& action : quiet)
    {
        SCOPED_TRACE (action.name);
        // The quiet actions start from eight chords, which the scroll-back case needs.
        EXPECT_EQ (noticesOf (action, true), 0);
    }
    file.deleteFile();
}

// A host that closes the window while the volume is dragged must see the drag end, or it keeps the
// parameter touched (and its automation written) for good.
TEST (WindowGestures, ClosingTheWindowDuringADragEndsTheGesture)
{
    struct Gestures : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        // Counts gestures still open: each start adds one, and each end takes one away.
        void parameterGestureChanged (int, bool starting) override { open += starting ? 1 : -1; }
        int open = 0;
    } gestures;

    OpenEditor open;
    auto* velocity = open.processor.parameterState.getParameter ("velocity");
    velocity->addListener (&gestures);
    auto& slider = open.probe.velocitySlider();
    // A press and drag on the volume slider start a gesture without releasing it.
    slider.mouseDown (mouseEvent (slider, {20.0f, 30.0f}));
    slider.mouseDrag (mouseEvent (slider, {60.0f, 30.0f}, {20.0f, 30.0f}));
    EXPECT_EQ (gestures.open, 1);
    // Destroying the editor mid-drag must bring the count back to zero.
    open.editor.reset();
    EXPECT_EQ (gestures.open, 0);
    // Detached before gestures, a local, goes out of scope.
    velocity->removeListener (&gestures);
}

} // namespace
