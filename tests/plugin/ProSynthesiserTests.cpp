/*
 * Compares ProSynthesiser with juce::Synthesiser by driving both with the same events and
 * comparing their voices and output. Twins builds the pair with one equip function, sets both to
 * 44100 Hz with one-sample rendering subdivision, and calls reserveForStealing on ours once its
 * voices exist. HeldVoice keeps every note until it is stopped without tail, so the events alone
 * decide which voice a new note steals, and voicesOf turns each synth's voices into text of note,
 * key, pedals and age rank so two states compare as strings. The tests run a table of stealing
 * situations, 20000 random steps of notes and pedals, and a rendered storm of chords through the
 * preview's own voices.
 */
#include "plugin/PreviewSynth.h"
#include "plugin/ProPreviewSound.h"
#include "plugin/ProPreviewVoice.h"
#include "plugin/ProSynthesiser.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{

// Sounds until it is stopped without tail, so the events alone decide which voices are busy.
class HeldVoice : public juce::SynthesiserVoice
{
public:
    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int, float, juce::SynthesiserSound*, int) override {}
    // A note-off with tail, as apply sends it, leaves the voice busy with its key released; only a
    // stop without tail frees it.
    void stopNote (float, bool allowTailOff) override
    {
        if (!allowTailOff)
            clearCurrentNote();
    }
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}
    using juce::SynthesiserVoice::renderNextBlock;
};

struct Event
{
    // Only On, Off and the pedal kinds use channel; note matters only for On and Off.
    enum Kind
    {
        On,
        Off,
        SustainDown,
        SustainUp,
        SostenutoDown,
        SostenutoUp,
        AllOffAtOnce
    };
    Kind kind;
    int note = 0;
    int channel = 1;
};

Event on (int note, int channel = 1)
{
    return {Event::On, note, channel};
}

Event off (int note, int channel = 1)
{
    return {Event::Off, note, channel};
}

void apply (juce::Synthesiser& synth, const Event& e)
{
    switch (e.kind)
    {
        case Event::On:
            synth.noteOn (e.channel, e.note, 0.8f);
            break;
        case Event::Off:
            // With tail: a HeldVoice stays busy, key up.
            synth.noteOff (e.channel, e.note, 0.0f, true);
            break;
        case Event::SustainDown:
        case Event::SustainUp:
            synth.handleSustainPedal (e.channel, e.kind == Event::SustainDown);
            break;
        case Event::SostenutoDown:
        case Event::SostenutoUp:
            synth.handleSostenutoPedal (e.channel, e.kind == Event::SostenutoDown);
            break;
        case Event::AllOffAtOnce:
            // Channel 0 and no tail, so each HeldVoice the call stops is freed at once.
            synth.allNotesOff (0, false);
            break;
    }
}

// Our synthesiser and the framework's, each with its own voices of one kind and its own sounds.
struct Twins
{
    // equip must give each synth the same voices and sounds.
    explicit Twins (const std::function<void (juce::Synthesiser&)>& equip)
    {
        for (auto* synth : both())
        {
            equip (*synth);
            synth->setCurrentPlaybackSampleRate (44100.0);
            // Strict one-sample subdivision, so both synths handle every event at the same sample.
            synth->setMinimumRenderingSubdivisionSize (1, true);
        }
        // Called once the voices are in place.
        ours.reserveForStealing();
    }

    std::vector<juce::Synthesiser*> both() { return {&ours, &framework}; }

    ProSynthesiser ours;
    juce::Synthesiser framework;
};

std::function<void (juce::Synthesiser&)> heldVoices (int count)
{
    return [count] (juce::Synthesiser& synth)
    {
        for (int i = 0; i < count; ++i)
            synth.addVoice (new HeldVoice());
        synth.addSound (new ProPreviewSound());
    };
}

// Per voice: its note, key, sustain and sostenuto, and how many voices started before it.
std::string voicesOf (const juce::Synthesiser& synth)
{
    std::string text;
    for (int i = 0; i < synth.getNumVoices(); ++i)
    {
        const auto* voice = synth.getVoice (i);
        // Counts how many voices started before this one, an age rank that doesn't depend on the
        // absolute start values either synth keeps.
        int startedEarlier = 0;
        for (int j = 0; j < synth.getNumVoices(); ++j)
            startedEarlier += synth.getVoice (j)->wasStartedBefore (*voice);
        // Voice 2 playing 67 with its key down and two older voices reads "2:67k#2 "; an idle
        // voice shows -1 for its note.
        text += std::to_string (i) + ":" + std::to_string (voice->getCurrentlyPlayingNote()) + (voice->isKeyDown() ? "k" : "") +
                (voice->isSustainPedalDown() ? "s" : "") + (voice->isSostenutoPedalDown() ? "o" : "") + "#" +
                std::to_string (startedEarlier) + " ";
    }
    return text;
}

// The voice that started last: the one that took the latest note.
int newestVoice (const juce::Synthesiser& synth)
{
    // Moves to any voice started after the current pick; among equal starts the lower index stays.
    int newest = 0;
    for (int i = 1; i < synth.getNumVoices(); ++i)
        if (synth.getVoice (newest)->wasStartedBefore (*synth.getVoice (i)))
            newest = i;
    return newest;
}

TEST (ProSynthesiser, StealsTheVoiceThatTheFrameworkStealsInEverySituation)
{
    struct Situation
    {
        const char* what;
        int voices;
        std::vector<Event> before;
        int note;   // needs a voice when every voice is busy
        int stolen; // the voice it takes
    };
    const Event sustainDown{Event::SustainDown};
    const Event sostenutoDown{Event::SostenutoDown};
    // Each situation fills all voices with its events before the new note, which must then take
    // the listed voice in both synths. In "two held notes: the higher", notes 60 and 64 hold both
    // voices and note 70 takes voice 1, the one playing 64.
    const Situation situations[] = {
        {"a voice of the same pitch, even the highest held", 4, {on (60), on (64), on (67), on (72)}, 72, 3},
        {"a voice of the same pitch on another channel", 4, {on (60), on (64), on (67, 2), on (72)}, 67, 2},
        {"the earliest started of the released voices", 5, {on (60), on (64), on (67), on (72), on (76), off (67), off (64)}, 50, 1},
        {"a released lowest note is not protected", 4, {on (48), on (60), on (64), on (67), off (48)}, 70, 0},
        {"a released highest note is not protected", 4, {on (60), on (64), on (80), on (67), off (80)}, 70, 2},
        {"a key let go under the sustain pedal before held keys", 4, {sustainDown, on (60), on (64), on (67), on (72), off (67)}, 80, 2},
        {"a key let go under the sostenuto pedal before held keys",
         4,
         {on (60), on (64), on (67), on (72), sostenutoDown, off (67)},
         80,
         2},
        {"a released voice before an older pedalled one",
         5,
         {{Event::SustainDown, 0, 2}, on (48), on (62, 2), on (64), on (67), on (84), off (62, 2), off (64)},
         70,
         2},
        {"a pedalled lowest note stays protected", 4, {sustainDown, on (48), on (60), on (64), on (67), off (48)}, 70, 1},
        {"all keys held: the oldest between the lowest and the highest", 4, {on (60), on (72), on (64), on (67)}, 80, 2},
        {"two held notes: the higher", 2, {on (60), on (64)}, 70, 1},
        {"one held note: its voice", 1, {on (60)}, 62, 0},
        {"of two equal lowest notes the first voice is protected", 4, {on (60), on (60, 2), on (72), on (64)}, 80, 1},
        {"of two equal highest notes the first voice is protected", 4, {on (72), on (72, 2), on (60), on (64)}, 50, 1},
    };

    for (const auto& s : situations)
    {
        // A fresh pair per situation, so no state carries over.
        Twins twins (heldVoices (s.voices));
        for (auto* synth : twins.both())
        {
            for (const auto& e : s.before)
                apply (*synth, e);
            apply (*synth, on (s.note));
            // Checks the voice each synth chose; after both, their whole voice states are
            // compared.
            EXPECT_EQ (newestVoice (*synth), s.stolen) << s.what << (synth == &twins.ours ? " (ours)" : " (framework's)");
        }
        EXPECT_EQ (voicesOf (twins.ours), voicesOf (twins.framework)) << s.what;
    }
}

TEST (ProSynthesiser, KeepsEveryVoiceAsTheFrameworkDoesThroughRandomNotesAndPedals)
{
    Twins twins (heldVoices (8));
    // Fixed seed, so a failure reproduces at the same step.
    std::mt19937 random (15);
    const auto pick = [&random] (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); };
    for (int step = 0; step < 20000; ++step)
    {
        const int roll = pick (0, 99);
        const int note = pick (40, 70);
        const int channel = pick (1, 2);
        Event e = on (note, channel);
        // Rolls 0-59 give a note-on, 60-89 a note-off, 90-95 sustain down, sustain up or sostenuto
        // up by roll % 3, 96-98 sostenuto down and 99 all notes off at once.
        if (roll >= 96)
            e = {roll == 99 ? Event::AllOffAtOnce : Event::SostenutoDown, 0, channel};
        else if (roll >= 90)
            e = {roll % 3 == 0 ? Event::SustainDown : roll % 3 == 1 ? Event::SustainUp : Event::SostenutoUp, 0, channel};
        else if (roll >= 60)
            e = off (note, channel);
        for (auto* synth : twins.both())
            apply (*synth, e);
        // ASSERT stops at the first step where the two diverge.
        ASSERT_EQ (voicesOf (twins.ours), voicesOf (twins.framework)) << "step " << step;
    }
}

// 20 five-note chords a second and one block of 64 note-ons, through the preview's real voices.
std::vector<float> renderStorm (juce::Synthesiser& synth)
{
    constexpr int blockSize = 512;
    constexpr int chordSpacing = 2205;
    const int chords[4][5] = {{48, 55, 60, 64, 67}, {45, 52, 57, 60, 64}, {41, 48, 53, 57, 60}, {43, 50, 55, 59, 62}};
    std::vector<float> left;
    juce::AudioBuffer<float> buffer (2, blockSize);
    // 4 s in 512-sample blocks; chord holds the index of the next chord to start and carries over
    // between blocks.
    for (int start = 0, chord = 0; start < 4 * 44100; start += blockSize)
    {
        juce::MidiBuffer midi;
        // Every chord starting before this block ends gets its events here at its offset in the
        // block: the previous chord's five note-offs, then its own five note-ons; chord 0 has no
        // previous chord.
        for (int at = chord * chordSpacing; at < start + blockSize; at = ++chord * chordSpacing)
        {
            for (int k = 0; chord > 0 && k < 5; ++k)
                midi.addEvent (juce::MidiMessage::noteOff (1, chords[(chord - 1) % 4][k]), at - start);
            for (int k = 0; k < 5; ++k)
                midi.addEvent (juce::MidiMessage::noteOn (1, chords[chord % 4][k], 0.9f), at - start);
        }
        // In block 100, from sample 51200, notes 30 to 93 start every 8 samples: 64 at once, more
        // voices than either instrument has, so stealing happens while sound renders.
        if (start == 100 * blockSize)
            for (int i = 0; i < 64; ++i)
                midi.addEvent (juce::MidiMessage::noteOn (1, 30 + i, 0.7f), 8 * i);
        buffer.clear();
        synth.renderNextBlock (buffer, midi, 0, blockSize);
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }
    return left;
}

TEST (ProSynthesiser, SoundsAsTheFrameworksThroughAStormOfChordsWithThePreviewsVoices)
{
    struct Instrument
    {
        const char* name;
        std::function<void (juce::Synthesiser&)> equip;
    };
    const Instrument instruments[] = {
        {"oscillator",
         [] (juce::Synthesiser& synth)
         {
             // 48 oscillator voices sharing one sound.
             for (int i = 0; i < 48; ++i)
                 synth.addVoice (new ProPreviewVoice());
             synth.addSound (new ProPreviewSound());
         }},
        {"pad", [] (juce::Synthesiser& synth)
         { PreviewSynth::addSample (synth, "Pad C4", BinaryData::pad_C4_wav, BinaryData::pad_C4_wavSize, 60); }},
    };
    for (const auto& instrument : instruments)
    {
        // A fresh pair per instrument.
        Twins twins (instrument.equip);
        const auto ours = renderStorm (twins.ours);
        const auto framework = renderStorm (twins.framework);
        // The left channels must match sample for sample, and the voice states must match at the
        // end.
        EXPECT_EQ (ours, framework) << instrument.name;
        EXPECT_EQ (voicesOf (twins.ours), voicesOf (twins.framework)) << instrument.name;
    }
}

} // namespace
