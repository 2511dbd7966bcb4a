#pragma once

#include "core/ProgressionGenerator.h"
#include "core/Types.h"
#include "plugin/PreviewSynth.h"
#include "plugin/ProgressionHandOver.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

/**
    The plug-in: its 14 parameters, the current progression with its locks and its hand-over to the
    audio thread, and the preview synthesiser that auditions it.
*/
class MorvaneProProcessor : public juce::AudioProcessor, private juce::Timer, private juce::AsyncUpdater
{
public:
    /** One replaced progression with the playback parameters it had then. */
    struct HistoryEntry
    {
        mrv::Progression progression;
        int32_t rhythm = 0;
        int32_t length = 0;
        int32_t velocity = 0;
    };

    MorvaneProProcessor();
    ~MorvaneProProcessor() override;

    // Parameters and the values derived from them

    /** The 14 parameters in the order hosts list them. */
    static juce::AudioProcessorValueTreeState::ParameterLayout layout();

    /** The generation settings held by the parameters. */
    mrv::GenerationSettings settingsFromParams() const;

    /** Options of MIDI export and preview; the host's tempo only with the play head of processBlock. */
    mrv::MidiOptions midiOptions (juce::AudioPlayHead* playHead = nullptr) const;

    /** The host's tempo when synchronised and sensible (20 to 400), else the manual tempo. */
    double hostBpm (juce::AudioPlayHead* playHead) const;

    /** Sets a choice or integer parameter and tells the host; unknown IDs are skipped. */
    void setChoice (const char* id, int value);

    // The current progression and its locks

    /** A copy of the current progression (message thread). */
    mrv::Progression getProgression() const;

    /** The lock flag of position 0 to 7; false elsewhere. */
    bool isLocked (int position) const;

    /** The eight lock flags in position order. */
    std::array<bool, 8> lockSnapshot() const;

    /** The two progression slots, for inspection on the message thread. */
    const ProgressionHandOver& handOver() const { return progression; }

    /** Writes the current progression and the locks into the state tree. */
    void persistProgression();

    /** Grows by one at every change of the current progression or of a lock, so that a window knows when to show them again. */
    uint32_t documentRevision() const { return revision.load(); }

    /** Grows by one at every restored state, so that a command decided before a restore can be dropped after it. */
    uint32_t restoreCount() const { return restores.load(); }

    // The framework's fixed questions

    const juce::String getName() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& name) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Saved state

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Makes the tree's saved progression current (and its locks); false when it cannot be read. */
    bool restoreProgression();

    // Commands and history (message thread)

    /** A new progression from the parameters' settings, keeping the locked chords. */
    void generate();
    /** The same as generate, after a change of the settings. */
    void rebuildForSettings();
    /** A new progression with the current one's own settings, keeping the locked chords. */
    void variation();
    /** Random key, scale, style, mood, complexity and tension, then generate. */
    void randomize();
    /** Two chords below 3, eight from 8, else four; growing keeps the present chords. */
    void setChordCount (int n);
    void continueToEight();
    void reduceToFour();
    /** setChordCount, unless a state was restored since restoreCount() answered restoresSeen: a window's
        delayed change of the count never reshapes the project that the host brought back meanwhile. */
    void setChordCountUnlessRestored (int n, uint32_t restoresSeen);
    /** The next alternative at an unlocked position of the progression. */
    void regenerateChord (int position);
    /** Flips the lock of position 0 to 7, then rewrites the saved properties whatever the position. */
    void toggleLock (int position);
    /** Transposes the current progression; its identity stays. */
    void setKey (int key);
    /** Answers setting parameters changed since the progression last followed them, from the host or a box:
        transposes when only the key changed, rebuilds when anything else did, does nothing otherwise. */
    void followParameters();
    /** Every chord that fits the position: degrees not used elsewhere in its group, every kind. */
    std::vector<mrv::Chord> chordChoices (int position) const;
    /** Puts the chord's degree and kind at the position and voices the later chords again. */
    void chooseChord (int position, const mrv::Chord& chord);
    /** Auditions the chord's degree and kind at position 0 to 7. */
    void auditionChord (int position, const mrv::Chord& chord);
    /** Auditions chord 0 to 7 of the progression (the position is clamped). */
    void audition (int position);
    void playSequence();
    void stopPreview();
    int historySize() const;
    /** The chord names of history entry index, joined by a middle dot; empty out of range. */
    juce::String historyLabel (int index) const;
    /** Brings history entry index back with its settings; false out of range. */
    bool restoreHistory (int index);
    /** Makes p current: stops the preview, records the replaced progression, hands over, persists. */
    void publish (const mrv::Progression& p, bool addToHistory);

    // Audio thread

    void prepareToPlay (double rate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    /** The parameters, and the state tree that also carries the saved progression. */
    juce::AudioProcessorValueTreeState parameterState;

private:
    /** Makes p the current progression for both threads (message thread). */
    void installProgression (const mrv::Progression& p);

    /** Follows the parameters on the message thread, window or not; hosts automate them on the audio thread. */
    void timerCallback() override;

    /** A command changed the saved progression or a lock: the host is told once, later on the message thread
        and outside the state lock, that the project needs saving. A restore is never reported. */
    void reportEdit();
    void handleAsyncUpdate() override;

    /** The saved progression, the locks and one child per parameter with its current value: all that a restore reads. */
    juce::ValueTree stateThisBuildReads() const;

    // Serialises the state calls of host threads with the message thread's commands: every writer of
    // the slots, the generator, the locks and the tree's saved properties. The audio thread never takes it.
    juce::CriticalSection stateLock;

    // The setting parameters that the current progression answers to; followParameters acts on their
    // differences only. A restore sets them from what it brought, which may disagree with the progression.
    mrv::GenerationSettings settledSettings;
    // True while a restore replaces the tree: the parameter changes it makes are not the host's.
    bool restoringState = false;
    std::atomic<uint32_t> revision{0};
    std::atomic<uint32_t> restores{0};

    friend struct MorvaneProProcessorProbe;

    /** Gives the synthesiser the "timbre" parameter's timbre when it changed. */
    void setPreviewTimbreIfNeeded();

    float rawValue (const char* id) const;
    int32_t rawInt (const char* id) const;

    mrv::ProgressionGenerator generator;
    ProgressionHandOver progression;
    std::vector<HistoryEntry> history;
    std::array<std::atomic<bool>, 8> locks{};
    PreviewSynth synth;
    double sampleRate = 44100.0;
    float currentGain = 0.68f;
    std::atomic<int32_t> pendingCommand{0};

public:
    /** The chord position being played, -1 when silent; written by the audio thread, polled by the editor. */
    std::atomic<int32_t> playingIndex{-1};

private:
    std::atomic<int32_t> auditionDegree{0};
    std::atomic<int32_t> auditionKind{0};
    mrv::Chord auditionedChord;
    bool useAuditionedChord = false;
    int64_t playPosition = 0;
    int64_t tailSamples = 0;
    int32_t currentIndex = -1;
    bool singleChordMode = false;
    int32_t currentTimbre = -1;

    // The audio thread's copy of the current progression, taken at the start of every block.
    mrv::Progression blockSnapshot;

    // Preview scheduling on the audio thread

    /** Starts or stops a playback for the command word taken at the start of the block. */
    void actOnCommand (int32_t command);
    /** Adds the notes of the playback that fall into this block and moves the playback on. */
    void schedulePlayback (int numSamples);
    /** Adds the events of one chord's notes that fall inside [blockStart, blockEnd). */
    void scheduleChord (juce::MidiBuffer& events, const mrv::Chord& chord, int32_t index, int64_t start, int64_t length, int64_t blockStart,
                        int64_t blockEnd, const mrv::MidiOptions& options) const;
    /** Ramps the output from the last block's gain to the present velocity and preview level. */
    void applyPreviewGain (juce::AudioBuffer<float>& buffer);
    /** Clears the playing index once a stop's fade has run out. */
    void countDownTail (int numSamples);

    // The host's notes and the scheduled ones for one block; reserved in prepareToPlay.
    juce::MidiBuffer blockEvents;

    // Tests and benchmarks drive and watch the audio thread through this.
    friend struct AudioThreadProbe;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorvaneProProcessor)
};
