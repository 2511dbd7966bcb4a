// The window against a host that restores states, sends values again and moves parameters, from the
// message thread and from threads of its own: the document stays the host's, the window shows it.

#include "../plugin/HostThreads.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace stateTest;

namespace
{

/** Runs f on a thread of its own that holds the message manager's lock, as the Linux VST3 wrapper builds
    its window; this thread goes on delivering messages meanwhile, which the lock needs. */
template<typename F> void withTheMessageLockOnAnotherThread (F&& f)
{
    std::atomic<bool> done{false};
    std::thread host (
        [&]
        {
            const juce::MessageManagerLock lock;
            f();
            done.store (true);
        });
    while (!done.load())
        pumpMessages (5);
    host.join();
}

/** A saved state unlike a fresh processor's: eight chords, two locks, every setting moved. */
juce::MemoryBlock aProject()
{
    MorvaneProProcessor source;
    setChoices (source, {{"key", 5}, {"scale", 3}, {"style", 6}, {"mood", 4}, {"voicing", 1}, {"rhythm", 2}, {"length", 0}});
    source.generate();
    source.setChordCount (8);
    source.toggleLock (2);
    source.toggleLock (5);
    return saved (source);
}

/** The parts of a saved state that must come back: progression, locks and every parameter. */
std::string documentOf (MorvaneProProcessor& processor)
{
    const auto block = saved (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    auto document = xml->getStringAttribute ("progressionV2") + " " + xml->getStringAttribute ("locksV2");
    for (const auto* id : parameterIds)
        document << " " << raw (processor, id);
    return document.toStdString();
}

/** What the window shows of the document: chords, locks, length labels and both segment choices. */
void expectWindowShows (OpenEditor& open)
{
    const auto p = open.processor.getProgression();
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (i);
        auto& card = open.probe.card (i);
        EXPECT_EQ (card.active, i < p.count);
        EXPECT_EQ (card.isVisible(), i < 4 || p.count > 4);
        if (i < p.count)
        {
            EXPECT_EQ (card.chord.name, p.chords[static_cast<size_t> (i)].name);
        }
        EXPECT_EQ (card.locked, open.processor.isLocked (i));
    }
    const auto length = static_cast<int> (raw (open.processor, "length"));
    const auto lengthLabels = p.count > 4 ? juce::StringArray{"2/8", "4/8", "8/8"} : juce::StringArray{"1/4", "2/4", "4/4"};
    EXPECT_EQ (open.probe.box ("length").getText(), lengthLabels[length]);
    EXPECT_EQ (open.probe.voicingSegments().selected, static_cast<int> (raw (open.processor, "voicing")));
    EXPECT_EQ (open.probe.rhythmSegments().selected, static_cast<int> (raw (open.processor, "rhythm")));
    EXPECT_EQ (open.probe.box ("key").getSelectedItemIndex(), static_cast<int> (raw (open.processor, "key")));
}

struct RestoreMoment
{
    const char* name;
    std::function<void (OpenEditor&)> before;
    int ticksAfter;
};

// Whatever the window is doing, and from whichever thread, a restore brings the project back exactly; the
// window shows it at its next tick. Back to four waits for the scroll to reach the first page: a restore
// meanwhile drops the wait, so the restored eight chords stay as they came.
TEST (EditorAndHost, ARestoreWithTheWindowOpenIsExactAndShownAtTheNextTick)
{
    const auto project = aProject();
    MorvaneProProcessor reference;
    restore (reference, project);
    const auto wanted = documentOf (reference);

    const RestoreMoment moments[] = {
        {"after a generation", [] (OpenEditor& open) { open.processor.generate(); }, 1},
        {"during the scroll back to four chords",
         [] (OpenEditor& open)
         {
             open.probe.continueCard().onClick();
             open.probe.tick (20);
             open.probe.continueCard().onClick();
             open.probe.tick (5);
         },
         20},
    };
    for (const auto& moment : moments)
        for (const bool fromAnotherThread : {false, true})
        {
            SCOPED_TRACE (juce::String (moment.name) + (fromAnotherThread ? ", from another thread" : ", on the message thread"));
            OpenEditor open;
            moment.before (open);
            if (fromAnotherThread)
                onAnotherThread ([&] { restore (open.processor, project); });
            else
                restore (open.processor, project);
            pumpMessages (50);
            open.probe.tick (moment.ticksAfter);

            EXPECT_EQ (documentOf (open.processor), wanted);
            EXPECT_EQ (open.historySize(), 1u);
            EXPECT_EQ (open.probe.pageOffset(), 0.0f);
            expectWindowShows (open);
        }
}

// Some hosts build the window on a thread that is not yet the message thread, holding the message
// manager's lock: the boxes then learn their values later, after their handlers are set.
TEST (EditorAndHost, AWindowBuiltOffTheMessageThreadChangesNothingWhenItsBoxesCatchUp)
{
    MorvaneProProcessor processor;
    restore (processor, aProject());
    const auto before = documentOf (processor);

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    withTheMessageLockOnAnotherThread ([&] { editor.reset (processor.createEditor()); });
    pumpMessages (100);
    MorvaneProEditorProbe probe{*static_cast<MorvaneProEditor*> (editor.get())};
    probe.tick();

    EXPECT_EQ (documentOf (processor), before);
    EXPECT_EQ (processor.historySize(), 0);
    EXPECT_EQ (probe.voicingSegments().selected, 1);
    EXPECT_EQ (probe.rhythmSegments().selected, 2);
    EXPECT_EQ (probe.box ("key").getText(), "F");

    // Made and dropped at once, as hosts do to ask whether there is a window.
    for (int i = 0; i < 5; ++i)
        withTheMessageLockOnAnotherThread ([&] { std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor()); });
    editor.reset();
    pumpMessages (100);
    EXPECT_EQ (documentOf (processor), before);
    EXPECT_EQ (processor.historySize(), 0);
}

TEST (EditorAndHost, ValuesSentAgainChangeNothing)
{
    OpenEditor open;
    restore (open.processor, aProject());
    pumpMessages (20);
    const auto before = documentOf (open.processor);
    for (int round = 0; round < 3; ++round)
    {
        sendEveryValueAgain (open.processor);
        pumpMessages (50);
        open.probe.tick();
    }
    EXPECT_EQ (documentOf (open.processor), before);
    EXPECT_EQ (open.historySize(), 0u);
}

struct HostMoveRow
{
    const char* id;
    int value;
    bool transposes;
};

// Open or closed, on the message thread or from another: a moved key transposes, a moved setting rebuilds, once.
TEST (EditorAndHost, HostMovesAreAnsweredOnceWithTheWindowOpenAsWithoutIt)
{
    for (const auto& row : {HostMoveRow{"key", 9, true}, HostMoveRow{"scale", 6, false}, HostMoveRow{"voicing", 2, false}})
        for (const bool fromAnotherThread : {false, true})
        {
            SCOPED_TRACE (juce::String (row.id) + (fromAnotherThread ? " from another thread" : " on the message thread"));
            OpenEditor open;
            open.processor.toggleLock (0);
            const auto before = open.processor.getProgression();
            if (fromAnotherThread)
                onAnotherThread ([&] { open.processor.setChoice (row.id, row.value); });
            else
                open.processor.setChoice (row.id, row.value);
            pumpMessages (50);
            open.probe.tick();

            const auto after = open.processor.getProgression();
            EXPECT_TRUE (after.settings == open.processor.settingsFromParams());
            EXPECT_EQ (after.identity == before.identity, row.transposes);
            EXPECT_EQ (open.historySize(), row.transposes ? 0u : 1u);
            if (!row.transposes)
            {
                EXPECT_EQ (after.chords[0].name, before.chords[0].name);
            }
            expectWindowShows (open);
        }
}

TEST (EditorAndHost, RhythmSegmentsFollowTheParameterHoweverItChanges)
{
    OpenEditor open;
    open.processor.setChoice ("rhythm", 2);
    EXPECT_EQ (open.probe.rhythmSegments().selected, 2);
    onAnotherThread ([&] { open.processor.setChoice ("rhythm", 1); });
    open.probe.tick();
    EXPECT_EQ (open.probe.rhythmSegments().selected, 1);
    onAnotherThread ([&] { restore (open.processor, aProject()); });
    open.probe.tick();
    EXPECT_EQ (open.probe.rhythmSegments().selected, 2);
    EXPECT_EQ (open.historySize(), 0u);
}

Canvas paintedWindow (juce::Component& editor)
{
    Canvas canvas (960, 547, 1);
    canvas.paint (editor);
    return canvas;
}

// The window that was open during a restore paints, after one tick, what a window opened on the
// restored state paints: chords, locks, pages, boxes and segment choices.
TEST (EditorAndHost, TheFirstPaintAfterARestoreShowsTheRestoredChordsAndSelections)
{
    const auto project = aProject();
    OpenEditor open;
    const auto beforeRestore = paintedWindow (*open.editor);
    restore (open.processor, project);
    pumpMessages (20);
    open.probe.tick();
    const auto afterRestore = paintedWindow (*open.editor);

    OpenEditor fresh;
    restore (fresh.processor, project);
    fresh.editor.reset (static_cast<MorvaneProEditor*> (fresh.processor.createEditor()));
    const auto opened = paintedWindow (*fresh.editor);

    const juce::Rectangle<float> window (0.0f, 0.0f, 960.0f, 547.0f);
    EXPECT_GT (beforeRestore.countDifferences (opened, window), 1000);
    EXPECT_EQ (afterRestore.countDifferences (opened, window), 0);
    // The third rhythm segment ("STRUM") and the second voicing segment are the selected, accent-filled ones.
    const auto accent = juce::Colour (0xffff5706);
    EXPECT_TRUE (colourNear (opened.at (775.0f * 0.625f, 665.0f * 0.625f), accent));
    EXPECT_TRUE (colourNear (opened.at (209.0f * 0.625f, 665.0f * 0.625f), accent));
    EXPECT_FALSE (isNear (opened.at (573.0f * 0.625f, 665.0f * 0.625f), accent));
}

} // namespace
