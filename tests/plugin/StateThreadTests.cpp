/*
 * Three threads share one processor: a host thread saves, parses and restores state, an audio
 * thread keeps calling processBlock, and the main thread issues editor commands. Each save is
 * parsed back and must hold a readable progressionV2 and an eight-flag locksV2. After every
 * command the main loop checks that the progression is valid and that the history stays within ten
 * entries. The done flag stops both threads before the final checks compare the saved properties
 * with the current progression and locks.
 */
#include "StateTestSupport.h"

#include "core/HarmonyEngine.h"
#include "plugin/ProgressionReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace stateTest;

namespace
{

// A host saves and restores on its own thread while the user works in the editor and the audio
// thread plays: every saved block must carry a whole progression, and the processor a valid one.
TEST (StateThreads, HostSavesAndRestoresWhileCommandsRunAndAudioPlays)
{
    MorvaneProProcessor processor;
    // Prepared for 256-sample blocks, the size of the audio thread's buffer.
    processor.prepareToPlay (44100.0, 256);

    MorvaneProProcessor other;
    other.setChordCount (8);
    other.toggleLock (3);
    // Restore sources: a real save with eight chords and lock 3, a handwritten block with a
    // progressionV2 attribute and a key parameter, and one carrying only a four-chord
    // progressionV1 attribute.
    const juce::MemoryBlock states[] = {
        saved (other),
        blockOfText ("<MorvaneProState progressionV2=\"3|x\"><PARAM id=\"key\" value=\"4\"/></MorvaneProState>"),
        blockOfText ("<MorvaneProState progressionV1=\"1|0,0,13,12,3,57|0,0,0,3,88,C,60.64.67;1,2,0,3,88,Dm,62.65.69;"
                     "2,4,0,3,88,Em,64.67.71;4,7,6,4,88,G7,55.59.62.65\"/>"),
    };

    std::atomic<bool> done{false};
    std::atomic<int> restores{0};
    std::atomic<int> unreadableSaves{0};
    std::thread host (
        [&]
        {
            for (int n = 0; !done.load(); ++n)
            {
                const auto block = saved (processor);
                const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
                // A save counts as unreadable if its XML fails to parse, its progression text
                // fails to read, or its lock string is not one flag per lock.
                if (xml == nullptr || !readProgression (xml->getStringAttribute ("progressionV2")) ||
                    xml->getStringAttribute ("locksV2").length() != 8)
                    unreadableSaves.fetch_add (1);
                // The sources cycle 0, 1, 2; restoring the fresh save right after returns the
                // processor to its own state, so each foreign state lives only between the two
                // calls.
                restore (processor, states[n % 3]);
                restore (processor, block);
                restores.fetch_add (2);
                // The host's generic controls move a setting now and then.
                processor.setChoice (n % 2 == 0 ? "key" : "scale", n % 9);
            }
        });
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            while (!done.load())
                processor.processBlock (buffer, midi);
        });

    // The loop runs at least 400 commands and continues until the host has made 100 restores,
    // which is 50 host iterations at two restores each.
    for (int i = 0; i < 400 || restores.load() < 100; ++i)
    {
        switch (i % 12)
        {
            case 0:
                processor.generate();
                break;
            case 1:
                processor.variation();
                break;
            case 2:
                processor.toggleLock (i % 8);
                break;
            case 3:
                processor.setKey (i % 12);
                break;
            case 4:
                processor.regenerateChord (i % 8);
                break;
            case 5:
                // Case 5 runs at i = 5, 17, 29…; i % 16 gives 5, 1, 13, so the counts are 8, 8, 2.
                processor.setChordCount (i % 16 < 8 ? 8 : 2);
                break;
            case 6:
                if (const auto choices = processor.chordChoices (1); !choices.empty())
                    processor.chooseChord (1, choices[static_cast<size_t> (i) % choices.size()]);
                break;
            case 7:
                processor.restoreHistory (0);
                break;
            case 8:
                processor.randomize();
                break;
            case 9:
                processor.playSequence();
                break;
            case 10:
                processor.setChordCount (4);
                break;
            default:
                processor.followParameters();
                processor.audition (i % 8);
                break;
        }
        ASSERT_TRUE (mrv::HarmonyEngine::valid (processor.getProgression())) << i;
        ASSERT_LE (processor.historySize(), 10);
    }
    // Both threads poll this flag, and the joins come before the checks so the counters are final.
    done.store (true);
    host.join();
    audio.join();

    EXPECT_EQ (unreadableSaves.load(), 0);
    EXPECT_GE (restores.load(), 100);
    const auto current = processor.getProgression();
    EXPECT_TRUE (mrv::HarmonyEngine::valid (current));
    // Saving writes the state tree's properties, which property then reads back.
    saved (processor);
    EXPECT_EQ (property (processor, "progressionV2"), text (current));
    EXPECT_EQ (property (processor, "locksV2"), lockString (processor));
}

} // namespace
