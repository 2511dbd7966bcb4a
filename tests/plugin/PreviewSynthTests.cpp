/*
 * Checks PreviewSynth's rendering: the tanh(0.82 x) soft clip applied to the whole buffer, the
 * splitting of host blocks longer than the prepared size, which waveform a note gets and keeps
 * across timbre changes, when the synth reports itself active, and how addSample copes with bytes
 * it can't read. renderLeft feeds absolute-position note events through render block by block and
 * returns the left channel. playNote renders one note on a bare juce::Synthesiser as a reference
 * outside PreviewSynth, and power measures one frequency with the Goertzel recurrence.
 */
#include "plugin/PreviewSynth.h"
#include "plugin/ProPreviewSound.h"
#include "plugin/ProPreviewVoice.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

constexpr double rate = 44100.0;

struct NoteEvent
{
    int sample;
    int note;
    bool on;
};

// Renders total samples in host blocks of blockSize; events are at absolute sample positions.
std::vector<float> renderLeft (PreviewSynth& synth, int total, int blockSize, const std::vector<NoteEvent>& events = {})
{
    // The last block is shorter when blockSize doesn't divide total; setSize with
    // avoidReallocating keeps the buffer's memory. An event at 700 with 512-sample blocks goes
    // into the second block at offset 188.
    std::vector<float> left;
    juce::AudioBuffer<float> block (2, blockSize);
    for (int start = 0; start < total; start += blockSize)
    {
        const int n = std::min (blockSize, total - start);
        block.setSize (2, n, false, false, true);
        block.clear();
        juce::MidiBuffer midi;
        // Note-ons go at full velocity.
        for (const auto& e : events)
            if (e.sample >= start && e.sample < start + n)
                midi.addEvent (e.on ? juce::MidiMessage::noteOn (1, e.note, 1.0f) : juce::MidiMessage::noteOff (1, e.note),
                               e.sample - start);
        synth.render (block, midi);
        left.insert (left.end(), block.getReadPointer (0), block.getReadPointer (0) + n);
    }
    return left;
}

bool silent (const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX)
{
    // Compares for exact zero over [from, min(to, size)).
    for (size_t i = from; i < std::min (to, samples.size()); ++i)
        if (samples[i] != 0.0f)
            return false;
    return true;
}

TEST (PreviewSynth, SoftClipBeforeTheFirstPrepareIsAllThatRenderDoes)
{
    PreviewSynth synth;
    // Three channels, to show that the clip reaches every channel.
    juce::AudioBuffer<float> buffer (3, 4);
    const float input[] = {1.0f, 0.0f, -1.0f, 3.0f};
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 4; ++i)
            buffer.setSample (c, i, input[i]);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    synth.render (buffer, midi);

    // tanh(0.82) is about 0.6751 and the clip is odd, so -1 maps to -0.6751, 0 stays 0 and 3 maps
    // to tanh(2.46).
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR (buffer.getSample (c, 0), 0.6751, 1e-4);
        EXPECT_EQ (buffer.getSample (c, 1), 0.0f);
        EXPECT_FLOAT_EQ (buffer.getSample (c, 2), -buffer.getSample (c, 0));
        EXPECT_FLOAT_EQ (buffer.getSample (c, 3), std::tanh (0.82f * 3.0f));
    }
    // Before prepare the note-on starts no voice.
    EXPECT_FALSE (synth.isActive());
}

TEST (PreviewSynth, AHostBlockLongerThanThePreparedSizeIsRenderedInPiecesLikeTwoBlocks)
{
    PreviewSynth pieces;
    pieces.prepare (rate, 512);
    // One 1024-sample host block against a prepared size of 512, with a note at sample 700.
    const auto whole = renderLeft (pieces, 1024, 1024, {{700, 60, true}});
    // Samples 0 to 700 stay at zero and sound follows, so the note keeps its own sample instead of
    // moving to the start of a piece.
    EXPECT_TRUE (silent (whole, 0, 701));
    EXPECT_FALSE (silent (whole, 701));

    PreviewSynth blocks;
    blocks.prepare (rate, 512);
    // Two real 512-sample blocks must give exactly the same samples.
    EXPECT_EQ (renderLeft (blocks, 1024, 512, {{700, 60, true}}), whole);
}

// Strength of one frequency in the signal (Goertzel).
double power (const std::vector<float>& samples, double hertz)
{
    // Angular frequency per sample; the recurrence below keeps its last two states, from which the
    // squared magnitude of that frequency's component follows.
    const double w = juce::MathConstants<double>::twoPi * hertz / rate;
    double s1 = 0.0, s2 = 0.0;
    for (const float x : samples)
    {
        const double s = x + 2.0 * std::cos (w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - 2.0 * std::cos (w) * s1 * s2;
}

// One note at full velocity from sample at on, rendered by a bare synthesiser; the left channel.
std::vector<float> playNote (juce::Synthesiser& synth, int note, int at, int samples)
{
    synth.setCurrentPlaybackSampleRate (rate);
    // Strict one-sample subdivision, so the note-on starts exactly at sample `at`.
    synth.setMinimumRenderingSubdivisionSize (1, true);
    juce::AudioBuffer<float> buffer (2, samples);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, 1.0f), at);
    synth.renderNextBlock (buffer, midi, 0, samples);
    return {buffer.getReadPointer (0), buffer.getReadPointer (0) + samples};
}

TEST (ProPreviewVoice, Note69SoundsAt440Hertz)
{
    juce::Synthesiser synth;
    synth.addVoice (new ProPreviewVoice());
    synth.addSound (new ProPreviewSound());
    // 4410 samples, a tenth of a second: 440 Hz must carry over twenty times the power of each
    // neighbour 20 to 40 Hz away.
    const auto left = playNote (synth, 69, 0, 4410);

    const double at440 = power (left, 440.0);
    for (const double other : {400.0, 420.0, 460.0, 480.0})
        EXPECT_GT (at440, 20.0 * power (left, other)) << other;
}

TEST (PreviewSynth, ANoteUnderTheViolinTimbrePlaysTheViolinSampleAlone)
{
    PreviewSynth synth;
    synth.prepare (rate, 256);
    synth.setTimbre (mrv::Timbre::Violin);
    const auto played = renderLeft (synth, 4096, 256, {{10, 65, true}});

    juce::Synthesiser violin;
    // The violin sample alone on a bare sampler, rooted at note 65, as the reference.
    PreviewSynth::addSample (violin, "Violino F4", BinaryData::violin_F4_wav, BinaryData::violin_F4_wavSize, 65);
    const auto alone = playNote (violin, 65, 10, 4096);

    ASSERT_FALSE (silent (played));
    // The preview's output must be the reference scaled by 0.7 and then soft clipped with
    // tanh(0.82 x), sample for sample.
    for (size_t i = 0; i < 4096; ++i)
        ASSERT_NEAR (played[i], std::tanh (0.82f * 0.7f * alone[i]), 1e-6) << i;
}

TEST (PreviewSynth, AVoiceReleasingAPianoNoteKeepsThePianoWaveformWhateverTheNewTimbre)
{
    // Plays note 60 under the starting timbre for 2048 samples, applies release, then returns the
    // next 8192 samples of the tail.
    auto releaseAfterPiano = [] (auto release)
    {
        PreviewSynth synth;
        synth.prepare (rate, 512);
        renderLeft (synth, 2048, 512, {{0, 60, true}});
        release (synth);
        return renderLeft (synth, 8192, 512);
    };
    const auto underSaw = releaseAfterPiano ([] (PreviewSynth& s) { s.setTimbre (mrv::Timbre::Saw); });
    const auto underOrgan = releaseAfterPiano ([] (PreviewSynth& s) { s.setTimbre (mrv::Timbre::Organ); });
    const auto released = releaseAfterPiano ([] (PreviewSynth& s) { s.allNotesOff (true); });
    EXPECT_FALSE (silent (released));
    // A timbre change tails off the held note just as allNotesOff with tail does, and the tail
    // keeps the first waveform.
    EXPECT_EQ (underSaw, released);
    EXPECT_EQ (underOrgan, released);
}

TEST (PreviewSynth, TheNextNoteAfterATimbreChangeHasTheNewWaveform)
{
    auto noteUnder = [] (mrv::Timbre timbre)
    {
        PreviewSynth synth;
        synth.prepare (rate, 512);
        synth.setTimbre (timbre);
        return renderLeft (synth, 2048, 512, {{0, 60, true}});
    };
    const auto piano = noteUnder (mrv::Timbre::ElectricPiano);
    const auto saw = noteUnder (mrv::Timbre::Saw);
    const auto organ = noteUnder (mrv::Timbre::Organ);
    // Each timbre gives different first 2048 samples for the same note.
    EXPECT_NE (piano, saw);
    EXPECT_NE (piano, organ);
    EXPECT_NE (saw, organ);
}

TEST (PreviewSynth, IsActiveWhileASamplerVoiceReleasesUnderTheOscillatorTimbre)
{
    PreviewSynth synth;
    synth.prepare (rate, 512);
    synth.setTimbre (mrv::Timbre::AtmosphericPad);
    renderLeft (synth, 4410, 512, {{0, 60, true}});
    // The switch releases the pad note; it still sounds over the next 13230 samples, 0.3 s.
    synth.setTimbre (mrv::Timbre::ElectricPiano);
    EXPECT_TRUE (synth.isActive());
    EXPECT_FALSE (silent (renderLeft (synth, 13230, 512))); // 0.3 s of the 0.55 s release
    EXPECT_TRUE (synth.isActive());
    // From 13230 samples into the next render, 0.6 s after the switch, the output is silent.
    EXPECT_TRUE (silent (renderLeft (synth, 22050, 512), 13230));

    // Once its release has faded the sampler voice is free.
    renderLeft (synth, 441000, 4096);
    EXPECT_FALSE (synth.isActive());
}

TEST (PreviewSynth, AllNotesOffWithoutTailSilencesFromTheNextSampleWithTailLetsThemFade)
{
    struct Case
    {
        bool allowTailOff;
        bool soundsAfter;
    };
    for (const auto& c : {Case{false, false}, Case{true, true}})
    {
        PreviewSynth synth;
        synth.prepare (rate, 512);
        // Only 100 samples, so the note is still in its attack when the notes go off.
        renderLeft (synth, 100, 512, {{0, 60, true}}); // still in the attack
        synth.allNotesOff (c.allowTailOff);
        EXPECT_EQ (synth.isActive(), c.soundsAfter);
        // Without tail the next 512 samples are all zero and the synth is inactive; with tail they
        // carry sound.
        EXPECT_EQ (!silent (renderLeft (synth, 512, 512)), c.soundsAfter);
    }
}

TEST (PreviewSynth, UnreadableWavBytesLeaveTheSamplerWithVoicesButNoSound)
{
    const char garbage[] = "RIFF\x10\0\0\0WAVEnot a wave file at all";
    juce::Synthesiser sampler;
    // The bytes can't be read, yet 32 voices are added; with no sound attached a note has nothing
    // to play and renders silence.
    PreviewSynth::addSample (sampler, "Broken", garbage, sizeof (garbage), 60);
    EXPECT_EQ (sampler.getNumVoices(), 32);
    EXPECT_EQ (sampler.getNumSounds(), 0);
    EXPECT_TRUE (silent (playNote (sampler, 60, 0, 512)));
}

} // namespace
