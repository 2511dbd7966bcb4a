/*
 * Drives a processor through a PreviewRig: AudioThreadProbe installs a progression and posts
 * command words as the audio thread would receive them, rig.run renders samples in blocks, and the
 * rig records the MIDI events the preview schedules and, per block, the playing index shown at
 * that block's end. Each test compares those records with events built by straightEvents or by
 * hand, and expectIndexFirstAt checks which block an index change first appears in. The later
 * tests also read the rendered left channel and the probe's view of held host notes, covering
 * gain, velocity, pass-through of host MIDI and the release of host notes on commands.
 */
#include "tests/plugin/AudioThreadProbe.h"
#include "tests/plugin/PreviewRig.h"

#include "core/HarmonyEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace
{

// Three- to five-note chords; tests that play a single chord pick it by its position in this list.
const mrv::Progression fourChords = progressionOf ({{60, 64, 67}, {57, 60, 64, 67}, {53, 57, 60}, {55, 59, 62, 65, 67}});
const mrv::Progression twoChords = progressionOf ({{62, 65, 69}, {55, 59, 62}});
// Two chords with no notes: playing them schedules no events, so only the timing of the index
// shows, and later tests use them when a command must not add sound of its own.
const mrv::Progression silentChords = progressionOf ({{}, {}});

// The straight events of chords first..last of a progression, chordLength samples each.
std::vector<HeardEvent> straightEvents (const mrv::Progression& p, int64_t chordLength, int first, int last, int velocity = 127)
{
    // All note-ons of chord i go at i * chordLength and all its note-offs on the last sample of
    // its span, ons listed before offs; with chordLength 44100, chord 1's notes start at 44100 and
    // end at 88199.
    std::vector<HeardEvent> events;
    for (int i = first; i <= last; ++i)
    {
        const auto& chord = p.chords[static_cast<size_t> (i)];
        for (int k = 0; k < chord.noteCount; ++k)
            events.push_back ({i * chordLength, true, chord.notes[static_cast<size_t> (k)], velocity});
        // Note-offs carry velocity 0 whatever the note-on velocity was.
        for (int k = 0; k < chord.noteCount; ++k)
            events.push_back ({i * chordLength + chordLength - 1, false, chord.notes[static_cast<size_t> (k)], 0});
    }
    return events;
}

// The playing index shows value first in the block that holds sample `at`, and not before.
void expectIndexFirstAt (const PreviewRig& rig, int32_t value, int64_t at)
{
    // Each entry pairs the end of a block with the index shown there; the first entry holding
    // value must end after `at` and the entry before it at or before `at`, which pins the change
    // to the block that holds `at`. With 441-sample blocks and at = 44100, that is the block
    // ending at 44541.
    const auto& indices = rig.indices;
    const auto found = std::find_if (indices.begin(), indices.end(), [value] (const auto& entry) { return entry.second == value; });
    ASSERT_NE (found, indices.end()) << "index " << value << " never shown";
    EXPECT_GT (found->first, at) << "index " << value << " shown too late";
    // When the value sits in the first entry there is no earlier block to check.
    if (found != indices.begin())
    {
        EXPECT_LE (std::prev (found)->first, at) << "index " << value << " shown too early";
    }
}

TEST (PreviewScheduling, AProgressionPlaysEachChordForItsLengthOnceAndStops)
{
    PreviewRig rig;
    AudioThreadProbe::install (rig.processor(), fourChords);
    AudioThreadProbe::post (rig.processor(), commandWord::playAll);
    rig.run (200000);

    // Four chords of 44100 samples each, back to back from sample 0.
    EXPECT_EQ (rig.events, straightEvents (fourChords, 44100, 0, 3));
    EXPECT_EQ (indexSequence (rig.indices), (std::vector<int32_t>{0, 1, 2, 3, -1}));
    for (int32_t i = 1; i < 4; ++i)
        expectIndexFirstAt (rig, i, i * 44100);
    // -1 must appear in the block that holds sample 176399, chord 3's last note-off.
    expectIndexFirstAt (rig, -1, 176400 - 1);
}

TEST (PreviewScheduling, ANoteOnThatFallsOnTheBlockEndOpensTheNextBlock)
{
    // Each size divides 44100, so every chord's note-on lands exactly on a block boundary and must
    // be scheduled at the first sample of the next block; 176400 samples end exactly with chord 3.
    for (const int blockSize : {44100, 441, 4410})
    {
        PreviewRig rig (44100.0, blockSize);
        AudioThreadProbe::install (rig.processor(), fourChords);
        AudioThreadProbe::post (rig.processor(), commandWord::playAll);
        rig.run (176400);
        EXPECT_EQ (rig.events, straightEvents (fourChords, 44100, 0, 3)) << "blocks of " << blockSize;
    }
}

TEST (PreviewScheduling, ASingleChordLastsOneBeatButAtLeastFortyFiveHundredths)
{
    struct Case
    {
        float bpm;
        int64_t length;
    };
    // At 240 BPM one beat is 11025 samples, below the 0.45 s floor of 19845; at 120 BPM one beat
    // is 22050 and at 40 BPM 66150, both above the floor.
    for (const auto& c : {Case{240, 19845}, Case{120, 22050}, Case{40, 66150}})
    {
        PreviewRig rig;
        rig.set ("manualBpm", c.bpm);
        AudioThreadProbe::install (rig.processor(), fourChords);
        // playChord + 2 previews chord 2, {53, 57, 60}, on its own; the index shows 2 and then -1.
        AudioThreadProbe::post (rig.processor(), commandWord::playChord + 2);
        rig.run (80000);

        const auto single = progressionOf ({{53, 57, 60}});
        EXPECT_EQ (rig.events, straightEvents (single, c.length, 0, 0)) << c.bpm << " BPM";
        EXPECT_EQ (indexSequence (rig.indices), (std::vector<int32_t>{2, -1}));
        expectIndexFirstAt (rig, -1, c.length - 1);
    }
}

TEST (PreviewScheduling, RhythmAndVelocityShapeTheNotesOfTheFirstChord)
{
    struct Note
    {
        int64_t on;
        int64_t off;
        int velocity;
    };
    struct Case
    {
        const char* what;
        mrv::MidiRhythm rhythm;
        float velocity;
        std::vector<Note> notes; // for fourChords' chord 1, played alone at 120 BPM over 22050 samples
    };
    // Velocity 50 gives 64, half of 127 rounded; arpeggio onsets step by 5512 samples, a quarter
    // of 22050 rounded down, and each arpeggio note lasts 4410 samples.
    const std::vector<Case> cases{
        {"straight at half velocity", mrv::MidiRhythm::Straight, 50, {{0, 22049, 64}, {0, 22049, 64}, {0, 22049, 64}, {0, 22049, 64}}},
        {"humanize", mrv::MidiRhythm::Humanize, 50, {{1323, 22049, 69}, {1455, 22049, 63}, {1588, 22049, 70}, {1720, 22049, 64}}},
        {"strum", mrv::MidiRhythm::Strum, 100, {{0, 22049, 127}, {1191, 22049, 127}, {2381, 22049, 127}, {3572, 22049, 127}}},
        {"arpeggio", mrv::MidiRhythm::Arpeggio, 100, {{0, 4409, 127}, {5512, 9921, 127}, {11024, 15433, 127}, {16536, 20945, 127}}},
    };
    for (const auto& c : cases)
    {
        PreviewRig rig;
        rig.set ("rhythm", static_cast<float> (c.rhythm));
        rig.set ("velocity", c.velocity);
        AudioThreadProbe::install (rig.processor(), fourChords);
        AudioThreadProbe::post (rig.processor(), commandWord::playChord + 1);
        rig.run (30000);

        std::vector<HeardEvent> expected;
        for (size_t k = 0; k < c.notes.size(); ++k)
        {
            const int note = fourChords.chords[1].notes[k];
            expected.push_back ({c.notes[k].on, true, note, c.notes[k].velocity});
            expected.push_back ({c.notes[k].off, false, note, 0});
        }
        // A stable sort on sample alone keeps the notes of one sample in chord order, so the
        // straight case lists all four ons at 0 before the offs at 22049.
        std::stable_sort (expected.begin(), expected.end(), [] (const auto& a, const auto& b) { return a.sample < b.sample; });
        EXPECT_EQ (rig.events, expected) << c.what;
    }
}

TEST (PreviewScheduling, AChangeOfTempoTakesEffectAtTheNextBlock)
{
    PreviewRig rig (44100.0, 1000);
    rig.set ("length", 0); // one beat: 22050 samples at 120 BPM, 11025 at 240
    // Runs before each block; the tempo switches to 240 for the block starting at 5000, while
    // chord 0 is still playing.
    rig.beforeBlock = [&rig] (int64_t blockStart)
    {
        if (blockStart == 5000)
            rig.set ("manualBpm", 240);
    };
    AudioThreadProbe::install (rig.processor(), fourChords);
    AudioThreadProbe::post (rig.processor(), commandWord::playAll);
    rig.run (50000);

    // Even chord 0, begun at 120 BPM, ends at 11024: the new beat of 11025 samples applies to the
    // chord already playing, whose end still lay ahead at the change.
    EXPECT_EQ (rig.events, straightEvents (fourChords, 11025, 0, 3));
    expectIndexFirstAt (rig, 1, 11025);
    expectIndexFirstAt (rig, -1, 44100 - 1);
}

TEST (PreviewScheduling, TheHostTempoTimesThePreviewWhenSynchronised)
{
    // A play head that reports 240 BPM and no other position data.
    struct FixedTempo : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (240.0);
            return info;
        }
    } playHead;

    for (const bool sync : {true, false})
    {
        PreviewRig rig;
        rig.processor().setPlayHead (&playHead);
        rig.set ("bpmSync", sync ? 1.0f : 0.0f);
        AudioThreadProbe::install (rig.processor(), twoChords);
        AudioThreadProbe::post (rig.processor(), commandWord::playAll);
        rig.run (100000);
        // Synchronised, the host's 240 BPM gives chords of 22050 samples; otherwise the rig's own
        // tempo gives 44100.
        EXPECT_EQ (rig.events, straightEvents (twoChords, sync ? 22050 : 44100, 0, 1)) << "sync " << sync;
        // Detached before the rig is destroyed, so no processor is left holding the play head past
        // this pass.
        rig.processor().setPlayHead (nullptr);
    }
}

TEST (PreviewScheduling, APositionBeyondTheLastChordPlaysTheLastChord)
{
    struct Case
    {
        int32_t command;
        int32_t index;
    };
    // Positions 7 and 9 lie past the last of two chords and play chord 1; playChord + 0 plays
    // chord 0.
    for (const auto& c : {Case{commandWord::playChord + 7, 1}, Case{commandWord::playChord + 9, 1}, Case{commandWord::playChord, 0}})
    {
        PreviewRig rig;
        AudioThreadProbe::install (rig.processor(), twoChords);
        AudioThreadProbe::post (rig.processor(), c.command);
        rig.run (30000);
        // Both chords of twoChords have exactly three notes, so these three make up the whole
        // chord.
        const auto single = progressionOf (
            {{twoChords.chords[static_cast<size_t> (c.index)].notes[0], twoChords.chords[static_cast<size_t> (c.index)].notes[1],
              twoChords.chords[static_cast<size_t> (c.index)].notes[2]}});
        EXPECT_EQ (rig.events, straightEvents (single, 22050, 0, 0)) << "command " << c.command;
        EXPECT_EQ (indexSequence (rig.indices), (std::vector<int32_t>{c.index, -1})) << "command " << c.command;
    }
}

TEST (PreviewScheduling, ACandidateChordIsBuiltAgainstThePreviousChordAndPlayedAlone)
{
    // INT_MAX - playCandidate is the largest position for which playCandidate + position still
    // fits in int32_t; positions 7 and that one must both clamp to the last chord, 1.
    for (const int32_t position : {1, 7, INT_MAX - commandWord::playCandidate})
    {
        PreviewRig rig;
        AudioThreadProbe::install (rig.processor(), twoChords);
        AudioThreadProbe::postCandidate (rig.processor(), position, 4, static_cast<int32_t> (mrv::ChordKind::Dominant7));
        rig.run (30000);

        // The expected chord is built for root 4 and Dominant7 with chords[0] as previous chord
        // and position 1, whatever position was posted, so a clamped position must pick that same
        // previous chord.
        const auto built = mrv::HarmonyEngine::buildChord (twoChords.settings, 4, mrv::ChordKind::Dominant7, &twoChords.chords[0], 1);
        ASSERT_GE (built.noteCount, 3);
        mrv::Progression single;
        single.chords[0] = built;
        EXPECT_EQ (rig.events, straightEvents (single, 22050, 0, 0)) << "position " << position;
        EXPECT_EQ (indexSequence (rig.indices), (std::vector<int32_t>{1, -1})) << "position " << position;
    }
}

TEST (PreviewScheduling, OtherCommandWordsLeaveAPlaybackAlone)
{
    // Posted 50000 samples in, during chord 1, none of these words may stop, restart or reshape
    // the playback.
    for (const int32_t word : {0, 2, 9, -2, INT_MIN})
    {
        PreviewRig rig;
        AudioThreadProbe::install (rig.processor(), fourChords);
        AudioThreadProbe::post (rig.processor(), commandWord::playAll);
        rig.run (50000);
        AudioThreadProbe::post (rig.processor(), word);
        rig.run (150000);
        EXPECT_EQ (rig.events, straightEvents (fourChords, 44100, 0, 3)) << "word " << word;
        EXPECT_EQ (indexSequence (rig.indices), (std::vector<int32_t>{0, 1, 2, 3, -1})) << "word " << word;
    }
}

TEST (PreviewScheduling, AStopKeepsThePlayingIndexWhileTheNotesFade)
{
    PreviewRig rig (44100.0, 441);
    AudioThreadProbe::install (rig.processor(), fourChords);
    AudioThreadProbe::post (rig.processor(), commandWord::playAll);
    rig.run (50000); // into chord 1
    const auto eventsBefore = rig.events.size();
    // Sample position at which the stop is posted; only blocks ending after it are checked below.
    const auto stoppedAt = rig.position;

    AudioThreadProbe::post (rig.processor(), commandWord::stop);
    // 31752 samples is 0.72 s at 44100; three more blocks give the index room to drop to -1 after
    // it.
    rig.run (31752 + 441 * 3);

    EXPECT_EQ (rig.events.size(), eventsBefore) << "nothing is scheduled after a stop";
    for (const auto& [end, index] : rig.indices)
    {
        if (end > stoppedAt)
        {
            // While the notes fade the index stays on chord 1; from the first block ending 31752
            // or more samples after the stop it shows -1.
            EXPECT_EQ (index, end - stoppedAt < 31752 ? 1 : -1) << "block ending at " << end;
        }
    }
}

TEST (PreviewScheduling, AStopWhileIdleChangesNothing)
{
    PreviewRig rig;
    // 5000 samples of idle rendering first, so the stop arrives mid-stream with nothing playing.
    rig.run (5000);
    AudioThreadProbe::post (rig.processor(), commandWord::stop);
    rig.run (40000);
    EXPECT_TRUE (rig.events.empty());
    EXPECT_EQ (indexSequence (rig.indices), std::vector<int32_t>{-1});
}

TEST (PreviewScheduling, AChordWithoutNotesStillRunsItsLength)
{
    PreviewRig rig;
    AudioThreadProbe::install (rig.processor(), silentChords);
    AudioThreadProbe::post (rig.processor(), commandWord::playAll);
    rig.run (100000);
    EXPECT_TRUE (rig.events.empty());
    // Empty chords still take 44100 samples each: index 1 appears at 44100 and -1 in the block
    // holding sample 88199.
    EXPECT_EQ (indexSequence (rig.indices), (std::vector<int32_t>{0, 1, -1}));
    expectIndexFirstAt (rig, 1, 44100);
    expectIndexFirstAt (rig, -1, 88200 - 1);
}

TEST (PreviewScheduling, VelocityZeroSilencesTheOutputButNotTheNotes)
{
    PreviewRig rig;
    rig.set ("velocity", 0);
    AudioThreadProbe::install (rig.processor(), fourChords);
    AudioThreadProbe::post (rig.processor(), commandWord::playAll);
    rig.run (60000);

    ASSERT_FALSE (rig.events.empty());
    for (const auto& e : rig.events)
    {
        if (e.on)
        {
            // A MIDI note-on of velocity 0 reads as a note-off, so at velocity 0 the notes still
            // go out, at velocity 1.
            EXPECT_EQ (e.velocity, 1);
        }
    }
    // The first block ramps down from the gain of before; from then on nothing is heard.
    EXPECT_TRUE (std::all_of (rig.left.begin() + rig.blockSize, rig.left.end(), [] (float x) { return x == 0.0f; }));
}

TEST (PreviewScheduling, TheGainRampsOverOneBlockFromTheLastLevelToTheNewOne)
{
    // Two identical processors hear one held note; one of them halves its preview level.
    PreviewRig steady (44100.0, 1024);
    PreviewRig halved (44100.0, 1024);
    juce::MidiBuffer held;
    held.addEvent (juce::MidiMessage::noteOn (1, 69, 1.0f), 0);
    for (auto* rig : {&steady, &halved})
    {
        // Timbre 2 for both; the note held from sample 0 plus three more blocks bring both rigs to
        // sample 4096 at the same level.
        rig->set ("timbre", 2);
        rig->block (1024, held);
        rig->run (1024 * 3);
    }
    // Only the halved rig's level changes, between blocks, so its ramp begins at sample 4096.
    halved.set ("previewGain", 0.34f);
    steady.run (2048);
    halved.run (2048);

    const size_t rampStart = 1024 * 4;
    // The test takes 0.68 as the level both rigs start from, so the gain falls by 0.34/1024 per
    // sample: at sample 512 of the ramp it is 0.51 and the ratio of the two outputs 0.75.
    const double step = (0.34 - 0.68) / 1024.0;
    for (size_t i = rampStart; i < steady.left.size(); ++i)
    {
        // Near-zero samples are skipped so that no ratio is taken between tiny values.
        if (std::abs (steady.left[i]) < 1.0e-3f)
            continue;
        const double k = static_cast<double> (std::min<size_t> (i - rampStart, 1024));
        const double expectedGain = i - rampStart < 1024 ? 0.68 + k * step : 0.34;
        EXPECT_NEAR (halved.left[i] / steady.left[i], expectedGain / 0.68, 1.0e-4) << "sample " << i - rampStart << " of the ramp";
    }
}

TEST (PreviewScheduling, HostNotesPlayThePreviewAndAreNotPassedOn)
{
    PreviewRig rig;
    juce::MidiBuffer host;
    host.addEvent (juce::MidiMessage::noteOn (1, 64, 0.8f), 10);
    host.addEvent (juce::MidiMessage::noteOff (1, 64), 400);
    host.addEvent (juce::MidiMessage::noteOn (2, 67, 0.5f), 600); // beyond a 512-sample block

    // processBlock gets a copy, so the original shows whether the host's buffer came back as it
    // went in.
    juce::MidiBuffer passed (host);
    juce::AudioBuffer<float> buffer (2, 512);
    rig.processor().processBlock (buffer, passed);

    EXPECT_EQ (passed.getNumEvents(), host.getNumEvents());
    EXPECT_TRUE (std::equal (passed.data.begin(), passed.data.end(), host.data.begin(), host.data.end()))
        << "the host's buffer is left as it came";
    // The note-on at 10 and the note-off at 400 fall inside the 512 samples; the note-on at 600
    // does not.
    const auto& heard = AudioThreadProbe::blockEvents (rig.processor());
    EXPECT_EQ (heard.getNumEvents(), 2) << "only the events inside the block reach the synthesiser";
    EXPECT_GT (buffer.getMagnitude (0, 0, 512), 0.0f);
}

TEST (PreviewScheduling, APreviewCommandOrATimbreChangeReleasesHeldHostNotes)
{
    struct Case
    {
        const char* what;
        std::function<void (PreviewRig&)> act;
        bool released;
    };
    const std::vector<Case> cases{
        {"nothing", [] (PreviewRig&) {}, false},
        {"stop", [] (PreviewRig& rig) { AudioThreadProbe::post (rig.processor(), commandWord::stop); }, true},
        {"play all", [] (PreviewRig& rig) { AudioThreadProbe::post (rig.processor(), commandWord::playAll); }, true},
        {"play a chord", [] (PreviewRig& rig) { AudioThreadProbe::post (rig.processor(), commandWord::playChord + 1); }, true},
        {"timbre", [] (PreviewRig& rig) { rig.set ("timbre", 1); }, true},
    };
    for (const auto& c : cases)
    {
        PreviewRig rig;
        // With silent chords a play command schedules no notes of its own, so any sound left
        // afterwards comes from the held host note.
        AudioThreadProbe::install (rig.processor(), silentChords);
        juce::MidiBuffer held;
        held.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
        rig.block (512, held);
        // The host note goes in with the first block and stays held while 8820 more samples
        // render.
        rig.run (8820);
        ASSERT_TRUE (AudioThreadProbe::sounding (rig.processor())) << c.what;

        c.act (rig);
        rig.run (66150); // 1.5 s: past the electric piano's release of 0.7 s
        // "nothing" must leave the host note sounding; every other act must release it and let it
        // fade to silence.
        EXPECT_EQ (AudioThreadProbe::sounding (rig.processor()), !c.released) << c.what;
        const bool silentAtEnd = std::all_of (rig.left.end() - 512, rig.left.end(), [] (float x) { return x == 0.0f; });
        EXPECT_EQ (silentAtEnd, c.released) << c.what;
    }
}

} // namespace
