/*
 * Checks how the processor answers parameter values that arrive from outside the message thread
 * with no editor open. Each test moves parameters from a joined thread or sends every value again.
 * It then pumps messages so the processor's timer can react, and reads the progression, settings
 * and history size. A key change transposes the progression in place, while the harmonic
 * parameters rebuild it into a new history entry and the rest leave it alone. Restored states and
 * values sent again unchanged must trigger neither.
 */
#include "HostThreads.h"
#include "MessagePump.h"
#include "StateTestSupport.h"

#include <gtest/gtest.h>

using namespace stateTest;

namespace
{

/** Writes a parameter from a thread of its own, as a host's automation or generic controls do. */
void setFromAnotherThread (MorvaneProProcessor& processor, const char* id, int value)
{
    onAnotherThread ([&] { processor.setChoice (id, value); });
}

/** Long enough for several ticks of the processor's timer. */
void letTheMessageThreadRun()
{
    pumpMessages (300);
}

/** The processor's saved state with some parameters written over, as a project file may hold them. */
juce::MemoryBlock savedWithParameters (MorvaneProProcessor& processor, std::initializer_list<std::pair<const char*, int>> values)
{
    // Reads the saved state as XML, overwrites the value attribute of each named parameter child
    // and encodes it back, so the parameters disagree with the progression saved beside them. Each
    // id must name a child of that XML.
    const auto block = saved (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    for (const auto& [id, value] : values)
        xml->getChildByAttribute ("id", id)->setAttribute ("value", value);
    juce::MemoryBlock changed;
    juce::AudioProcessor::copyXmlToBinary (*xml, changed);
    return changed;
}

// What the progression is expected to do once a host's change to the parameter has been answered.
enum class Follows
{
    nothing,
    transposes,
    rebuilds
};

struct HostChangeRow
{
    const char* id;
    int value;
    Follows follows;
};

// No window: the processor answers on the message thread, never on the thread that moved the parameter.
TEST (HostParameters, ChangesFromAnotherThreadAreAnsweredOnTheMessageThreadAsTheWindowWould)
{
    const HostChangeRow rows[] = {
        {"key", 7, Follows::transposes},    {"scale", 4, Follows::rebuilds},      {"style", 3, Follows::rebuilds},
        {"mood", 2, Follows::rebuilds},     {"complexity", 1, Follows::rebuilds}, {"tension", 2, Follows::rebuilds},
        {"voicing", 3, Follows::rebuilds},  {"rhythm", 2, Follows::nothing},      {"length", 0, Follows::nothing},
        {"velocity", 10, Follows::nothing}, {"timbre", 3, Follows::nothing},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        MorvaneProProcessor processor;
        // Locking chord 1 lets a rebuild be told apart: the identity changes while the locked
        // chord keeps its name.
        processor.toggleLock (1);
        const auto before = processor.getProgression();

        setFromAnotherThread (processor, row.id, row.value);
        // Straight after the write nothing has moved yet, because the answer waits for the message
        // thread.
        EXPECT_EQ (text (processor.getProgression()), text (before));
        letTheMessageThreadRun();

        const auto after = processor.getProgression();
        EXPECT_TRUE (after.settings == processor.settingsFromParams());
        switch (row.follows)
        {
            case Follows::nothing:
                EXPECT_EQ (text (after), text (before));
                EXPECT_EQ (processor.historySize(), 0);
                break;
            case Follows::transposes:
                EXPECT_EQ (after.identity, before.identity);
                // For example, a root of 9 with a value of 7 gives 16 % 12 = 4.
                EXPECT_EQ (after.chords[0].root, (before.chords[0].root + row.value) % 12);
                EXPECT_EQ (processor.historySize(), 0);
                break;
            case Follows::rebuilds:
                EXPECT_NE (after.identity, before.identity);
                EXPECT_EQ (after.chords[1].name, before.chords[1].name);
                // A rebuild adds one history entry, while a transpose adds none.
                EXPECT_EQ (processor.historySize(), 1);
                break;
        }
    }
}

TEST (HostParameters, ValuesSentAgainRestoresAndTheProcessorsOwnWritesAreAnsweredByNothingMore)
{
    MorvaneProProcessor processor;
    processor.generate();
    const auto block = saved (processor);
    const auto current = text (processor.getProgression());

    // Values sent again around the restore, as hosts do at load, must not be read as a change.
    sendEveryValueAgain (processor);
    restore (processor, block);
    letTheMessageThreadRun();
    EXPECT_EQ (text (processor.getProgression()), current);
    // Only the generate call above made an entry.
    EXPECT_EQ (processor.historySize(), 1);

    processor.randomize();
    const auto randomized = text (processor.getProgression());
    letTheMessageThreadRun();
    EXPECT_EQ (text (processor.getProgression()), randomized);
    EXPECT_EQ (processor.historySize(), 2);

    ASSERT_TRUE (processor.restoreHistory (1));
    const auto restored = text (processor.getProgression());
    letTheMessageThreadRun();
    EXPECT_EQ (text (processor.getProgression()), restored);
    // Restoring from history changes the progression without adding an entry, and the pump
    // afterwards leaves it as restored.
    EXPECT_EQ (processor.historySize(), 2);
}

// Older builds saved such states when the host moved the key without a window: they come back as
// saved, and only a later change of the parameters is answered.
TEST (HostParameters, AStateWhoseParametersDisagreeWithItsProgressionComesBackAsSaved)
{
    MorvaneProProcessor source;
    source.toggleLock (2);
    const auto progression = text (source.getProgression());
    // The saved parameters say key 7, scale 5 and complexity 0, while the saved progression keeps
    // the source's settings with chord 2 locked.
    const auto block = savedWithParameters (source, {{"key", 7}, {"scale", 5}, {"complexity", 0}});

    for (const bool sentAgain : {false, true})
    {
        SCOPED_TRACE (sentAgain ? "values sent again" : "restored");
        MorvaneProProcessor processor;
        restore (processor, block);
        if (sentAgain)
            sendEveryValueAgain (processor);
        letTheMessageThreadRun();
        EXPECT_EQ (text (processor.getProgression()), progression);
        // One lock flag per chord, with only chord 2 set, as in the source.
        EXPECT_EQ (lockString (processor), "00100000");
        EXPECT_EQ (raw (processor, "key"), 7.0f);
        EXPECT_EQ (raw (processor, "scale"), 5.0f);
        EXPECT_EQ (processor.historySize(), 0);

        setFromAnotherThread (processor, "key", 2);
        letTheMessageThreadRun();
        const auto moved = processor.getProgression();
        EXPECT_EQ (moved.settings.key, 2);
        // Moving the key transposes the saved progression, so its scale stays the source's rather
        // than the 5 held by the parameter.
        EXPECT_EQ (moved.settings.scale, source.getProgression().settings.scale);
        EXPECT_EQ (processor.historySize(), 0);
    }
}

} // namespace
