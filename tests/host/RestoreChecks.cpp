// A project reloaded as a DAW does it: the state restored from the host's thread or another one, with
// the window open, closed, made only to ask whether there is one, or opened afterwards; parameters
// sent again, moved by the host and automated in the audio thread.

#include "RestoreChecks.h"

#include "EditorWindow.h"
#include "HostState.h"

#if JUCE_LINUX
#include "tests/plugin/AllocationCounter.h"
#endif

#include <functional>
#include <thread>

namespace
{

// Two chords with the first one locked, style 4, mood 5, voicing 1 and rhythm 2, parameters that agree.
const char* const projectProgression = "3|2,0,0,4,5,3,0,1,57|0,0,0,3,88,C,60.64.67;4,7,6,4,88,G7,55.59.62.65;";

// Starts from the instance's current saved state, so every attribute and parameter not set here
// keeps the instance's own value. Each id written must exist as a PARAM child, since the lookup
// result is used without a test.
std::unique_ptr<juce::XmlElement> projectState (juce::AudioPluginInstance& instance)
{
    auto state = pluginState (saved (instance));
    state->setAttribute ("progressionV2", projectProgression);
    state->setAttribute ("locksV2", "10000000");
    for (const auto& [id, value] :
         {std::pair{"key", 0}, {"scale", 0}, {"style", 4}, {"mood", 5}, {"complexity", 3}, {"tension", 0}, {"voicing", 1}, {"rhythm", 2}})
        state->getChildByAttribute ("id", id)->setAttribute ("value", value);
    return state;
}

/** The header field of a saved progression: 1 the key, 2 the scale, 8 the identity. */
juce::String headerField (const juce::String& progression, int field)
{
    // Splits at "|" and takes the second piece, then splits that at ",". For projectProgression,
    // piece 1 is "2,0,0,4,5,3,0,1,57", so field 1 gives "0" and field 8 gives "57".
    return juce::StringArray::fromTokens (juce::StringArray::fromTokens (progression, "|", "")[1], ",", "")[field];
}

void moveParameter (juce::AudioPluginInstance& instance, const char* name, float value)
{
    auto* parameter = parameterNamed (instance, juce::String::fromUTF8 (name));
    // Moves the value the way a host does, through setValueNotifyingHost. The name must exist: a
    // null lookup is not tested.
    parameter->setValueNotifyingHost (value);
}

struct RestoreScenario
{
    const char* name;
    std::function<juce::String (juce::AudioPluginInstance&, const juce::MemoryBlock&)> run;
};

} // namespace

juce::String restoresBringTheProjectBackExactly (LoadedPlugin& plugin)
{
    auto& instance = plugin.instance;
    const auto original = saved (instance);
    const auto wanted = projectState (instance);
    // Built once from the original block, so every scenario restores the same bytes and is
    // measured against the same wanted state.
    const auto project = withPluginState (original, *wanted);

    const RestoreScenario scenarios[] = {
        {"window open, restored on the message thread",
         [] (juce::AudioPluginInstance& p, const juce::MemoryBlock& block)
         {
             // The window is given 300 ms to come up before the restore arrives while it is open.
             EditorWindow shown (p);
             runMessages (300);
             restore (p, block);
             settle();
             return juce::String();
         }},
        {"window open, restored from another thread",
         [] (juce::AudioPluginInstance& p, const juce::MemoryBlock& block)
         {
             EditorWindow shown (p);
             runMessages (300);
             // The restore runs on a thread of its own while this thread keeps serving messages,
             // as a host's restore needs.
             onAnotherThread ([&] { restore (p, block); });
             settle();
             return juce::String();
         }},
        {"restored, then a window made and dropped at once",
         [] (juce::AudioPluginInstance& p, const juce::MemoryBlock& block)
         {
             restore (p, block);
             // Made only to ask whether there is an editor. editorBeingDeleted tells the processor
             // before the editor is destroyed, as a host does when it drops one.
             std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
             p.editorBeingDeleted (editor.get());
             editor.reset();
             settle();
             return juce::String();
         }},
        {"restored, then the window opened",
         [] (juce::AudioPluginInstance& p, const juce::MemoryBlock& block)
         {
             restore (p, block);
             EditorWindow shown (p);
             // A full second lets the window read the restored state and draw it before the screen
             // is sampled.
             runMessages (1000);
#if JUCE_LINUX
             // Voicing "FECHADO" and rhythm "STRUM" selected, "RETO" not.
             return screenProblems (*shown.editor, {{"voicing segment 2", 130, 415, 0xff5706},
                                                    {"rhythm segment 3", 484, 415, 0xff5706},
                                                    {"rhythm segment 1", 358, 415, 0x050607}});
#else
             return juce::String();
#endif
         }},
        {"window open, every value sent again",
         [] (juce::AudioPluginInstance& p, const juce::MemoryBlock& block)
         {
             restore (p, block);
             EditorWindow shown (p);
             runMessages (300);
             // Three rounds of sending each current value back, with messages served between them.
             // None of them may alter the saved state.
             for (int round = 0; round < 3; ++round)
             {
                 for (auto* parameter : ownParameters (p))
                     parameter->setValueNotifyingHost (parameter->getValue());
                 runMessages (100);
             }
             settle();
             return juce::String();
         }},
    };

    juce::StringArray problems;
    for (const auto& scenario : scenarios)
    {
        // Start from another progression, so that a restore that does not take shows.
        restore (instance, original);
        problems.add (scenario.run (instance, project));
        // The state is read after each scenario has fully returned, so its window is already
        // closed.
        problems.add (compareStates (scenario.name, pluginState (saved (instance)).get(), *wanted));
    }
    // Leaves the instance as it was found for the checks that follow.
    restore (instance, original);
    problems.removeEmptyStrings();
    return problems.joinIntoString ("; ");
}

juce::String hostMovesAreAnsweredAliveOrNotTheWindow (LoadedPlugin& plugin)
{
    auto& instance = plugin.instance;
    const auto original = saved (instance);
    const auto project = withPluginState (original, *projectState (instance));

    struct Move
    {
        const char* parameter;
        float value;
        int headerField;
        const char* wanted;
    };
    juce::StringArray problems;
    // A key of 7/11 must make header field 1 read "7"; a scale of 3/8 must make field 2 read "3".
    for (const auto& move : {Move{"Tom", 7.0f / 11.0f, 1, "7"}, Move{"Escala", 3.0f / 8.0f, 2, "3"}})
    {
        juce::StringArray results;
        for (const bool windowOpen : {false, true})
        {
            const auto when = juce::String (move.parameter) + (windowOpen ? " with the window open" : " with the window closed");
            restore (instance, project);
            // Null when the window is closed, so the same steps run with and without an editor.
            std::unique_ptr<EditorWindow> shown (windowOpen ? new EditorWindow (instance) : nullptr);
            runMessages (300);
            moveParameter (instance, move.parameter, move.value);
            settle();
            const auto progression = progressionOf (instance);
            // The window closes only after the progression is read, so it is still open while the
            // move is answered.
            shown.reset();

            if (headerField (progression, move.headerField) != move.wanted)
                problems.add (when + ": the progression is " + progression);
            // The identity "57" from projectProgression must stay after a key move (a
            // transposition) and change after a scale move (a rebuild).
            const bool transposed = headerField (progression, 8) == "57";
            if (transposed != (move.headerField == 1))
                problems.add (when + ": identity " + headerField (progression, 8));
            // The locked first chord stays through a rebuild.
            if (move.headerField != 1 && !progression.fromLastOccurrenceOf ("|", false, false).startsWith ("0,0,0,3,88,C,60.64.67;"))
                problems.add (when + ": the locked chord was lost in " + progression);
            // Kept so that the two key-move results can be compared with each other after the
            // loop.
            results.add (progression);
        }
        // A transposition is the same whoever made it.
        if (move.headerField == 1 && results[0] != results[1])
            problems.add ("the key moved with the window closed gives " + results[0] + ", with it open " + results[1]);
    }
    restore (instance, original);
    return problems.joinIntoString ("; ");
}

juce::String automationIsAnsweredOnTheMessageThread (LoadedPlugin& plugin)
{
    auto& instance = plugin.instance;
    constexpr int blockSize = 512;
    instance.setPlayConfigDetails (0, 2, 44100.0, blockSize);
    instance.prepareToPlay (44100.0, blockSize);
    const auto original = saved (instance);
    // Loads the two-chord project, so the check can tell whether the block itself touched the
    // progression.
    restore (instance, withPluginState (original, *projectState (instance)));

    juce::StringArray problems;
    {
        // With the window open the plug-in's messages are the host's: nothing of them runs until pumped.
        EditorWindow shown (instance);
        runMessages (300);
        auto* key = parameterNamed (instance, "Tom");
        long plainAllocations = 0, automatedAllocations = 0;
        // Stands in for the host's audio thread: the automated value and the processed blocks come
        // from a thread other than the message thread.
        std::thread audio (
            [&]
            {
                juce::AudioBuffer<float> buffer (2, blockSize);
                juce::MidiBuffer midi;
                // The first automated block of a thread sets up the wrapper's thread-local data; a parameter
                // without a control in the window takes that cost.
                parameterNamed (instance, juce::String::fromUTF8 ("Volume de prévia"))->setValue (0.5f);
                // Warm-up blocks run before counting, so setup costs of a first block don't count
                // against the automated one.
                for (int i = 0; i < 8; ++i)
                    instance.processBlock (buffer, midi);
#if JUCE_LINUX
                AllocationCounter::start();
                instance.processBlock (buffer, midi);
                // A plain block's allocations are the baseline the automated block is held to.
                plainAllocations = AllocationCounter::stop();
                AllocationCounter::start();
#endif
                // setValue without notifying the host, as automation read inside a block arrives.
                key->setValue (7.0f / 11.0f);
                instance.processBlock (buffer, midi);
#if JUCE_LINUX
                automatedAllocations = AllocationCounter::stop();
#endif
            });
        audio.join();

        // The thread has joined but no messages have run, so the progression must still be the
        // project's exactly.
        const auto during = progressionOf (instance);
        if (during != projectProgression)
            problems.add ("the audio thread changed the progression to " + during);
        // On platforms other than Linux, both counts stay 0 and this never reports.
        if (automatedAllocations > plainAllocations)
            problems.add ("the automated block allocated " + juce::String (automatedAllocations) + " times, a plain one " +
                          juce::String (plainAllocations));
        // The key must now be answered on the message thread as a transposition: field 1 reads "7"
        // and the identity stays "57".
        settle();
        const auto after = progressionOf (instance);
        if (headerField (after, 1) != "7" || headerField (after, 8) != "57")
            problems.add ("after the message thread ran, the progression is " + after);
    }
    // Undoes prepareToPlay and the project, so the instance is left as it was found.
    instance.releaseResources();
    restore (instance, original);
    return problems.joinIntoString ("; ");
}
