/*
 * Puts the processor through unusual hosting via the preview rig: many rates and block sizes,
 * blocks larger than prepared, empty blocks, a second prepare, a rate of one or less, releasing
 * resources mid-play, and repeated strikes of one pitch. Most tests install a four-chord
 * progression on the audio thread and post a play command. They then compare heard events, the
 * playing-index sequence and the left channel against a plain run or exact numbers. Output must
 * hold no non-finite, over-range or subnormal samples.
 */
#include "tests/plugin/AudioThreadProbe.h"
#include "tests/plugin/PreviewRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Four chords of five notes each, so a full play gives twenty note-ons and twenty note-offs.
const mrv::Progression fourChords =
    progressionOf ({{48, 60, 64, 67, 72}, {45, 57, 60, 64, 69}, {41, 53, 57, 60, 65}, {43, 55, 59, 62, 67}});

// Counts the samples that a validator would flag: not finite, beyond full scale, or subnormal.
int faultySamples (const std::vector<float>& samples)
{
    int faults = 0;
    for (const float x : samples)
        if (!std::isfinite (x) || std::abs (x) > 1.0f || std::fpclassify (x) == FP_SUBNORMAL)
            ++faults;
    return faults;
}

TEST (PreviewRobustness, EveryRateAndBlockSizeGivesCleanOutputAndTheWholeProgression)
{
    const double rates[] = {22050, 44100, 48000, 96000, 192000};
    const int blockSizes[] = {1, 7, 64, 512, 4096};
    int row = 0;
    for (const double rate : rates)
        for (const int blockSize : blockSizes)
        {
            // Each of the 25 pairs of rate and block size takes the next of six timbres in turn,
            // so every timbre is heard across the table.
            const auto what = juce::String (rate) + " Hz, blocks of " + juce::String (blockSize) + ", timbre " + juce::String (row % 6);
            PreviewRig rig (rate, blockSize);
            rig.set ("timbre", static_cast<float> (row++ % 6));
            rig.set ("manualBpm", 240);
            rig.set ("length", 0); // a quarter of a second per chord
            AudioThreadProbe::install (rig.processor(), fourChords);
            AudioThreadProbe::post (rig.processor(), commandWord::playAll);
            juce::MidiBuffer host;
            host.addEvent (juce::MidiMessage::noteOn (1, 84, 1.0f), 0);
            rig.block (blockSize, host);
            // At 240 BPM with a quarter second per chord, the four chords take one second, and 1.2
            // s leaves 0.2 s after them.
            rig.run (static_cast<int64_t> (rate * 1.2));

            EXPECT_EQ (faultySamples (rig.left), 0) << what;
            EXPECT_EQ (indexSequence (rig.indices), (std::vector<int32_t>{0, 1, 2, 3, -1})) << what;
            // 41 events: the host's single note-on, plus 4 chords times 5 notes times on and off.
            EXPECT_EQ (rig.events.size(), 1u + 4u * 5u * 2u) << what; // the host's note and the chords'
            EXPECT_GT (*std::max_element (rig.left.begin(), rig.left.end()), 0.01f) << what;
        }
}

TEST (PreviewRobustness, BlocksLargerThanPreparedRenderAsThePreparedOnes)
{
    PreviewRig prepared (48000.0, 4096);
    PreviewRig smaller (48000.0, 64);
    // Prepared for 64-sample blocks but then fed blocks of 4096, which must render as the rig
    // prepared for 4096 does.
    smaller.blockSize = 4096;
    for (auto* rig : {&prepared, &smaller})
    {
        AudioThreadProbe::install (rig->processor(), fourChords);
        AudioThreadProbe::post (rig->processor(), commandWord::playAll);
        rig->run (48000 * 5);
    }
    EXPECT_EQ (smaller.events, prepared.events);
    EXPECT_EQ (faultySamples (smaller.left), 0);
    ASSERT_EQ (smaller.left.size(), prepared.left.size());
    for (size_t i = 0; i < prepared.left.size(); ++i)
        ASSERT_NEAR (smaller.left[i], prepared.left[i], 1.0e-6f) << "sample " << i;
}

TEST (PreviewRobustness, EmptyBlocksBetweenTheOthersChangeNothing)
{
    PreviewRig plain (44100.0, 512);
    PreviewRig interleaved (44100.0, 512);
    interleaved.beforeBlock = [&interleaved] (int64_t)
    {
        // A zero-sample block before every real one must leave the events and samples exactly as
        // in the plain run.
        juce::AudioBuffer<float> empty (2, 0);
        juce::MidiBuffer none;
        interleaved.processor().processBlock (empty, none);
    };
    for (auto* rig : {&plain, &interleaved})
    {
        AudioThreadProbe::install (rig->processor(), fourChords);
        AudioThreadProbe::post (rig->processor(), commandWord::playAll);
        rig->run (200000);
    }
    EXPECT_EQ (interleaved.events, plain.events);
    EXPECT_EQ (interleaved.left, plain.left);
}

TEST (PreviewRobustness, PreparingAgainStopsThePlaybackAndTakesTheNewRate)
{
    PreviewRig rig (44100.0, 512);
    AudioThreadProbe::install (rig.processor(), fourChords);
    AudioThreadProbe::post (rig.processor(), commandWord::playAll);
    rig.run (50000);
    const auto heard = rig.events.size();

    rig.processor().prepareToPlay (48000.0, 256);
    // Preparing twice in a row; no event may be heard after it.
    rig.processor().prepareToPlay (48000.0, 256);
    rig.blockSize = 256;
    rig.run (48000);
    EXPECT_EQ (rig.events.size(), heard) << "the second prepare stopped the playback";
    EXPECT_EQ (rig.indices.back().second, -1);

    rig.events.clear();
    const auto restart = rig.position;
    AudioThreadProbe::post (rig.processor(), commandWord::playAll);
    rig.run (48000 * 2 + 100);
    ASSERT_FALSE (rig.events.empty());
    // The run covers 2 * 48000 + 100 samples, so the last event expected is a note-on 96000
    // samples after the restart, where the third 48000-sample chord begins.
    EXPECT_TRUE (rig.events.back().on);
    EXPECT_EQ (rig.events.back().sample - restart, 2 * 48000) << "chords of 48000 samples at the new rate";
    EXPECT_EQ (faultySamples (rig.left), 0);
}

TEST (PreviewRobustness, ARateOfOneOrLessCountsAs44100)
{
    for (const double rate : {0.0, 1.0, -48000.0})
    {
        PreviewRig rig (rate, 512);
        AudioThreadProbe::install (rig.processor(), fourChords);
        AudioThreadProbe::post (rig.processor(), commandWord::playChord);
        rig.run (30000);
        ASSERT_FALSE (rig.events.empty());
        // The same expected sample for rates 0, 1 and -48000 shows that all three are replaced by
        // one rate.
        EXPECT_EQ (rig.events.back().sample, 22049) << rate;
    }
}

TEST (PreviewRobustness, ReleasingResourcesMidPlaybackSilencesAtOnce)
{
    PreviewRig rig (44100.0, 512);
    AudioThreadProbe::install (rig.processor(), fourChords);
    AudioThreadProbe::post (rig.processor(), commandWord::playAll);
    rig.run (30000);
    ASSERT_TRUE (AudioThreadProbe::sounding (rig.processor()));

    rig.processor().releaseResources();
    EXPECT_EQ (rig.processor().playingIndex.load(), -1);
    EXPECT_FALSE (AudioThreadProbe::sounding (rig.processor()));

    const auto heard = rig.events.size();
    const auto released = rig.left.size();
    rig.run (60000);
    EXPECT_EQ (rig.events.size(), heard);
    // Every sample from the release onward must be exactly zero, not just quiet.
    EXPECT_TRUE (
        std::all_of (rig.left.begin() + static_cast<std::ptrdiff_t> (released), rig.left.end(), [] (float x) { return x == 0.0f; }));
    // 60000 samples in blocks of 512 make 118 blocks, so the last 100 entries all come after the
    // release.
    EXPECT_EQ (indexSequence ({rig.indices.end() - 100, rig.indices.end()}), std::vector<int32_t>{-1});
}

TEST (PreviewRobustness, VoicesAreFreeOnceTheirReleaseHasFadedEvenWhenTheirPitchComesBack)
{
    struct Case
    {
        int timbre;
        int64_t release; // samples at 48 kHz
    };
    // Release lengths in samples at 48 kHz; for example, 33600 is 0.7 s.
    for (const auto& c : {Case{0, 33600}, Case{1, 18240}, Case{3, 26400}, Case{4, 26400}, Case{5, 26400}})
    {
        PreviewRig rig (48000.0, 480);
        rig.set ("timbre", static_cast<float> (c.timbre));
        // The same pitch struck and let go every 0.1 s for a second.
        for (int strike = 0; strike < 10; ++strike)
        {
            juce::MidiBuffer host;
            host.addEvent (juce::MidiMessage::noteOn (1, 62, 1.0f), 0);
            host.addEvent (juce::MidiMessage::noteOff (1, 62), 240);
            rig.block (480, host);
            // Each strike is 480 + 4320 = 4800 samples, so ten of them end at sample 48000.
            rig.run (4800 - 480);
        }
        const auto lastRelease = rig.position - 4800 + 240;
        // The last note-off was at 48000 - 4800 + 240 = 43440. For timbre 0 the run ends at 43440
        // + 33600 + 960 = 78000, two blocks past the release.
        rig.run (lastRelease + c.release + 960 - rig.position);
        EXPECT_FALSE (AudioThreadProbe::sounding (rig.processor())) << "timbre " << c.timbre;
    }
}

} // namespace
