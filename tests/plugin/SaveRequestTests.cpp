// What the host hears of the document: every change of the chords or locks once, on the message
// thread; restores, previews and values sent again never, or an opened project would show as modified.

#include "HostThreads.h"
#include "MessagePump.h"
#include "SaveRequests.h"
#include "StateTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace stateTest;

namespace
{

// A named step run on a processor; the name is the SCOPED_TRACE label.
struct Action
{
    const char* name;
    std::function<void (MorvaneProProcessor&)> run;
};

/** An eight-chord progression with one lock and one history entry, settled on the message thread. */
void prepare (MorvaneProProcessor& processor)
{
    // The message pump at the end delivers the notices these commands cause before a SaveRequests
    // is attached, so they are not counted.
    processor.generate();
    processor.continueToEight();
    processor.toggleLock (1);
    pumpMessages (150);
}

std::string document (const MorvaneProProcessor& processor)
{
    // The two stored properties a real change must alter, compared before and after each edit.
    return property (processor, "progressionV2") + " " + lockString (processor);
}

TEST (SaveRequests, EachChangeOfTheChordsOrLocksIsToldOnceFromTheMessageLoop)
{
    // Each command here changes the chords or the locks, including a parameter changed from
    // another thread and one changed on the message thread.
    const Action edits[] = {
        {"generate", [] (MorvaneProProcessor& p) { p.generate(); }},
        {"variation", [] (MorvaneProProcessor& p) { p.variation(); }},
        {"randomize", [] (MorvaneProProcessor& p) { p.randomize(); }},
        {"regenerate a chord", [] (MorvaneProProcessor& p) { p.regenerateChord (6); }},
        {"choose a chord", [] (MorvaneProProcessor& p) { p.chooseChord (2, p.chordChoices (2).back()); }},
        {"lock", [] (MorvaneProProcessor& p) { p.toggleLock (4); }},
        {"unlock", [] (MorvaneProProcessor& p) { p.toggleLock (1); }},
        {"back to four", [] (MorvaneProProcessor& p) { p.reduceToFour(); }},
        {"down to two", [] (MorvaneProProcessor& p) { p.setChordCount (2); }},
        {"a delayed count change with no restore since",
         [] (MorvaneProProcessor& p) { p.setChordCountUnlessRestored (4, p.restoreCount()); }},
        {"history entry restored", [] (MorvaneProProcessor& p) { p.restoreHistory (0); }},
        {"key moved by the host", [] (MorvaneProProcessor& p) { onAnotherThread ([&p] { p.setChoice ("key", 4); }); }},
        {"scale moved on the message thread", [] (MorvaneProProcessor& p) { p.setChoice ("scale", 5); }},
    };
    for (const auto& edit : edits)
    {
        SCOPED_TRACE (edit.name);
        MorvaneProProcessor processor;
        prepare (processor);
        // Attached only after prepare, so only the edit's notices are counted.
        SaveRequests requests (processor);
        const auto before = document (processor);

        edit.run (processor);
        // Told from the message loop, never while the command holds the state lock.
        EXPECT_EQ (requests.take(), 0);
        // The notice is delivered only once the message loop runs.
        pumpMessages (300);
        // Exactly one notice per edit; take also resets the count to zero.
        EXPECT_EQ (requests.take(), 1);
        // The edit did change what is saved.
        EXPECT_NE (document (processor), before);
    }
}

TEST (SaveRequests, RestoresPreviewsAndWhatChangesNoChordTellNothing)
{
    // A second project with eight chords and position 3 locked.
    MorvaneProProcessor other;
    other.continueToEight();
    other.toggleLock (3);
    const auto otherProject = saved (other);
    // The same saved block with progressionV2 replaced by text that does not parse, giving a state
    // whose chords are refused.
    auto unreadable = juce::AudioProcessor::getXmlFromBinary (otherProject.getData(), static_cast<int> (otherProject.getSize()));
    unreadable->setAttribute ("progressionV2", "3|not a progression");
    juce::MemoryBlock unreadableProject;
    juce::AudioProcessor::copyXmlToBinary (*unreadable, unreadableProject);

    // None of these may notify: restores, count changes overtaken by a restore, parameters that
    // leave the chords alone, saving, previews and commands with nothing to do.
    const Action quiet[] = {
        {"restored", [&] (MorvaneProProcessor& p) { restore (p, otherProject); }},
        {"restored from another thread", [&] (MorvaneProProcessor& p) { onAnotherThread ([&] { restore (p, otherProject); }); }},
        {"restored with a progression it cannot read", [&] (MorvaneProProcessor& p) { restore (p, unreadableProject); }},
        {"an edit overtaken by a restore",
         [&] (MorvaneProProcessor& p)
         {
             // The notice from generate is still pending when the restore replaces the state, and
             // no notice follows.
             p.generate();
             restore (p, otherProject);
         }},
        {"a delayed count change after a restore",
         [&] (MorvaneProProcessor& p)
         {
             // The count taken before the restore no longer matches, so the delayed count change
             // is dropped.
             const auto seen = p.restoreCount();
             restore (p, otherProject);
             p.setChordCountUnlessRestored (4, seen);
         }},
        {"values sent again", [] (MorvaneProProcessor& p) { sendEveryValueAgain (p); }},
        {"rhythm, length, velocity, timbre and tempo moved",
         [] (MorvaneProProcessor& p) {
             setChoices (p, {{"rhythm", 3}, {"length", 0}, {"velocity", 20}, {"timbre", 4}, {"bpmSync", 0}, {"manualBpm", 90}});
         }},
        {"saved", [] (MorvaneProProcessor& p) { saved (p); }},
        {"previews",
         [] (MorvaneProProcessor& p)
         {
             p.playSequence();
             p.audition (3);
             p.auditionChord (2, p.chordChoices (2).front());
             p.stopPreview();
         }},
        {"commands that do not apply",
         [] (MorvaneProProcessor& p)
         {
             // Position 1 is the one prepare locked.
             p.regenerateChord (1); // locked
             // Index 9 lies past the eight positions.
             p.chooseChord (9, p.getProgression().chords[0]);
             // There are already eight chords after prepare.
             p.setChordCount (8);
             // prepare leaves a single history entry, so index 5 does not exist.
             p.restoreHistory (5);
             // Lock position 9 is out of range.
             p.toggleLock (9);
         }},
    };
    for (const auto& action : quiet)
    {
        SCOPED_TRACE (action.name);
        MorvaneProProcessor processor;
        prepare (processor);
        SaveRequests requests (processor);
        action.run (processor);
        pumpMessages (300);
        // Zero after the full pump, not only before it.
        EXPECT_EQ (requests.take(), 0);
    }
}

} // namespace
