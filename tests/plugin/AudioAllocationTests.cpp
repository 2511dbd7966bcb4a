/*
 * Google Test cases checking that the preview's audio path makes no heap allocation once prepared.
 * Each case wraps only the calls under test in AllocationCounter::start and stop, so setup on the
 * same thread is not counted. WatchedHost drives MorvaneProProcessor block by block and adds up
 * the count of every processBlock, while commands reach the audio thread through AudioThreadProbe
 * as the editor would post them.
 */
#include "plugin/ProPreviewSound.h"
#include "plugin/ProPreviewVoice.h"
#include "plugin/ProSynthesiser.h"
#include "tests/plugin/AllocationCounter.h"
#include "tests/plugin/AudioThreadProbe.h"
#include "tests/plugin/AuditionStorm.h"
#include "tests/plugin/PreviewRig.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Four chords twice, five notes each, so all eight positions exist for the commands playChord + 0
// to 7.
const mrv::Progression eightChords = progressionOf ({{48, 55, 60, 64, 67},
                                                     {45, 52, 57, 60, 64},
                                                     {41, 48, 53, 57, 60},
                                                     {43, 50, 55, 59, 62},
                                                     {48, 55, 60, 64, 67},
                                                     {45, 52, 57, 60, 64},
                                                     {41, 48, 53, 57, 60},
                                                     {43, 50, 55, 59, 62}});

TEST (AudioAllocation, TheCounterSeesBothKindsOfAllocation)
{
    AllocationCounter::start();
    auto object = std::make_unique<int> (1);
    juce::HeapBlock<char> block (100);
    // Keeps the compiler from leaving out the allocations.
    asm volatile("" : : "r"(object.get()), "r"(block.get()) : "memory");
    // One allocation from operator new for the int and one from the C allocator for the
    // HeapBlock's 100 bytes; a count of 1 would mean one path is missed.
    EXPECT_EQ (AllocationCounter::stop(), 2);
}

// Every voice busy, then one more note: the framework's stealing allocates, ours must not.
TEST (AudioAllocation, StealingAVoiceAllocatesOnlyInTheFrameworksSynthesiser)
{
    // Eight voices and eight held notes, 60 to 67, leave no free voice, so note 70 forces a steal
    // and only that noteOn is counted. reserveForStealing is called only when the synthesiser is a
    // ProSynthesiser, before any note.
    const auto allocationsOfOneSteal = [] (juce::Synthesiser& synth)
    {
        for (int i = 0; i < 8; ++i)
            synth.addVoice (new ProPreviewVoice());
        synth.addSound (new ProPreviewSound());
        if (auto* ours = dynamic_cast<ProSynthesiser*> (&synth))
            ours->reserveForStealing();
        synth.setCurrentPlaybackSampleRate (48000.0);
        for (int note = 60; note < 68; ++note)
            synth.noteOn (1, note, 0.8f);
        AllocationCounter::start();
        synth.noteOn (1, 70, 0.8f);
        return AllocationCounter::stop();
    };
    juce::Synthesiser framework;
    ProSynthesiser ours;
    // The framework's synthesiser must show allocations, so that the zero expected for ours means
    // something.
    EXPECT_GT (allocationsOfOneSteal (framework), 0);
    EXPECT_EQ (allocationsOfOneSteal (ours), 0);
}

// The host drives the processor; only its calls of processBlock are watched.
class WatchedHost
{
public:
    // Prepared at the storm's rate and block size before the progression is installed; the host
    // buffer is reserved so that adding events later need not grow it.
    WatchedHost()
    {
        processor.setRateAndBufferSizeDetails (auditionStorm::sampleRate, auditionStorm::blockSize);
        processor.prepareToPlay (auditionStorm::sampleRate, auditionStorm::blockSize);
        host.ensureSize (1024);
        AudioThreadProbe::install (processor, eightChords);
    }

    void set (const char* id, float plainValue) { setPlainValue (processor, id, plainValue); }

    // Only the first block of a call carries events, the note-on at sample 100 and the note-off at
    // 300, each only when its number is zero or above. Each block's count is added to a total that
    // is never reset.
    void blocks (int count, int noteOn = -1, int noteOff = -1)
    {
        for (int i = 0; i < count; ++i)
        {
            host.clear();
            if (i == 0 && noteOn >= 0)
                host.addEvent (juce::MidiMessage::noteOn (1, noteOn, 0.9f), 100);
            if (i == 0 && noteOff >= 0)
                host.addEvent (juce::MidiMessage::noteOff (1, noteOff), 300);
            AllocationCounter::start();
            processor.processBlock (buffer, host);
            allocations += AllocationCounter::stop();
        }
    }

    MorvaneProProcessor processor;
    juce::AudioBuffer<float> buffer{2, auditionStorm::blockSize};
    juce::MidiBuffer host;
    long allocations = 0;
};

TEST (AudioAllocation, ThePlaybackPathAllocatesNothingAfterPrepare)
{
    WatchedHost rig;
    rig.set ("length", 0); // one beat per chord: eight chords in four seconds
    for (int timbre = 0; timbre < 6; ++timbre)
    {
        rig.set ("timbre", static_cast<float> (timbre));
        rig.set ("rhythm", static_cast<float> (timbre % 4));
        AudioThreadProbe::post (rig.processor, commandWord::playAll);
        rig.blocks (1, 72);
        // 400 blocks of 512 samples are 204,800 samples, about 4.27 s at 48000 Hz, past the four
        // seconds the progression lasts, so playback must have ended and playingIndex be back at
        // -1.
        rig.blocks (400, -1, 72); // the whole progression and past its end
        EXPECT_EQ (rig.processor.playingIndex.load(), -1) << "timbre " << timbre;

        for (int i = 0; i < 8; ++i)
        {
            AudioThreadProbe::post (rig.processor, commandWord::playChord + i);
            // Each chord gets two blocks with a host note on and off at the same pitch, 60 + i.
            rig.blocks (2, 60 + i, 60 + i);
        }
        AudioThreadProbe::post (rig.processor, commandWord::playAll);
        rig.blocks (50);
        AudioThreadProbe::post (rig.processor, commandWord::stop);
        rig.blocks (50);
        AudioThreadProbe::post (rig.processor, commandWord::none);
        rig.blocks (50);
        // rig.allocations runs on across timbres, so an allocation in one timbre also fails every
        // later one.
        EXPECT_EQ (rig.allocations, 0) << "timbre " << timbre;
    }
}

// Candidate auditions (command 20 + i) build their chord on the audio thread by design; the storm leaves them out.
TEST (AudioAllocation, AnAuditionStormAllocatesNothingInAnyTimbre)
{
    // The storm covers 480,000 samples in blocks of 512 with an audition every 2,400 samples.
    // Counting wraps processBlock only, so the audition calls the storm makes between blocks are
    // not counted, and each timbre keeps its own total.
    WatchedHost rig;
    rig.set ("rhythm", 0); // every note of a chord at once
    for (int timbre = 0; timbre < 6; ++timbre)
    {
        rig.set ("timbre", static_cast<float> (timbre));
        long allocations = 0;
        auditionStorm::run (rig.processor,
                            [&rig, &allocations] (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& host)
                            {
                                AllocationCounter::start();
                                rig.processor.processBlock (buffer, host);
                                allocations += AllocationCounter::stop();
                            });
        EXPECT_EQ (allocations, 0) << "timbre " << timbre;
    }
}

} // namespace
