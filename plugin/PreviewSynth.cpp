/*
 * Builds the preview instrument from one oscillator synthesiser and three sampler synthesisers
 * loaded from embedded WAV data, then mixes them every block. prepare must run first: it sizes the
 * scratch buffer that render cuts each block into. render feeds the block's events only to the
 * active timbre's synthesiser, renders all four into the scratch buffer, adds them at fixed gains
 * and soft-clips the sum.
 */
#include "plugin/PreviewSynth.h"

#include "plugin/ProPreviewSound.h"
#include "plugin/ProPreviewVoice.h"
#include "plugin/ProSamplerVoice.h"

#include <BinaryData.h>

#include <cmath>

namespace
{

constexpr int oscillatorVoices = 48;
constexpr int samplerVoices = 32;
constexpr int scratchMidiBytes = 16384;
constexpr double samplerAttackSeconds = 0.008;
constexpr double samplerReleaseSeconds = 0.55;

} // namespace

PreviewSynth::PreviewSynth()
{
    for (int i = 0; i < oscillatorVoices; ++i)
        oscillatorSynth.addVoice (new ProPreviewVoice());
    oscillatorSynth.addSound (new ProPreviewSound());

    addSample (padSynth, "Pad C4", BinaryData::pad_C4_wav, BinaryData::pad_C4_wavSize, 60);
    addSample (violinSynth, "Violino F4", BinaryData::violin_F4_wav, BinaryData::violin_F4_wavSize, 65);
    addSample (fluteSynth, "Flauta F#4", BinaryData::flute_Fsharp4_wav, BinaryData::flute_Fsharp4_wavSize, 66);
    for (auto* synth : {&oscillatorSynth, &padSynth, &violinSynth, &fluteSynth})
        synth->reserveForStealing();

    setTimbre (static_cast<mrv::Timbre> (activeTimbre));
}

void PreviewSynth::addSample (juce::Synthesiser& synth, const juce::String& name, const void* data, size_t size, int rootNote)
{
    for (int i = 0; i < samplerVoices; ++i)
        synth.addVoice (new ProSamplerVoice (samplerReleaseSeconds));

    juce::WavAudioFormat wav;
    // True lets the reader delete the stream if opening fails; false keeps the memory stream from
    // copying the data.
    const std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::MemoryInputStream (data, size, false), true));
    // With no sound added, this synthesiser has nothing to play and stays silent.
    if (reader == nullptr)
        return;

    juce::BigInteger allNotes;
    allNotes.setRange (0, 128, true);
    // Every note 0..127 transposes the recording from rootNote; at most 30 seconds of it are
    // loaded.
    synth.addSound (new juce::SamplerSound (name, *reader, allNotes, rootNote, samplerAttackSeconds, samplerReleaseSeconds, 30.0));
}

void PreviewSynth::prepare (double sampleRate, int blockSize)
{
    for (auto* synth : {&oscillatorSynth, &padSynth, &violinSynth, &fluteSynth})
    {
        synth->allNotesOff (0, false);
        synth->setCurrentPlaybackSampleRate (sampleRate);
        // Every event starts exactly at its sample, so scheduled chords keep their timing.
        synth->setMinimumRenderingSubdivisionSize (1, true);
    }

    // A block size of zero or less still gets a one-sample buffer, so render's piece size is never
    // zero after prepare.
    const int samples = std::max (1, blockSize);
    if (scratchBuffer.getNumChannels() != 2 || scratchBuffer.getNumSamples() != samples)
        scratchBuffer.setSize (2, samples);
    scratchMidi.ensureSize (scratchMidiBytes);
}

void PreviewSynth::setTimbre (mrv::Timbre timbre)
{
    // Releasing first matters: later note-offs go only to the new timbre's synthesiser and would
    // never reach these notes.
    allNotesOff (true);
    activeTimbre = static_cast<int32_t> (timbre);
    for (int i = 0; i < oscillatorSynth.getNumVoices(); ++i)
        if (auto* voice = dynamic_cast<ProPreviewVoice*> (oscillatorSynth.getVoice (i)))
            voice->setRequestedTimbre (activeTimbre);
}

void PreviewSynth::render (juce::AudioBuffer<float>& output, const juce::MidiBuffer& events)
{
    struct Mix
    {
        juce::Synthesiser* synth;
        float gain;
    };
    const Mix mixes[] = {{&oscillatorSynth, 1.0f}, {&padSynth, 0.6f}, {&violinSynth, 0.7f}, {&fluteSynth, 0.88f}};

    const auto* active = mixes[0].synth;
    if (activeTimbre == static_cast<int32_t> (mrv::Timbre::AtmosphericPad))
        active = &padSynth;
    else if (activeTimbre == static_cast<int32_t> (mrv::Timbre::Violin))
        active = &violinSynth;
    else if (activeTimbre == static_cast<int32_t> (mrv::Timbre::Flute))
        active = &fluteSynth;

    const int n = output.getNumSamples();
    const int piece = scratchBuffer.getNumSamples();
    const int channels = std::min (2, output.getNumChannels());

    // Example: a 1024-sample block with a 256-sample scratch buffer renders four pieces, at 0,
    // 256, 512 and 768. Before prepare the piece size is 0 and nothing renders.
    for (int start = 0; piece > 0 && start < n; start += piece)
    {
        const int length = std::min (n - start, piece);
        for (const auto& mix : mixes)
        {
            scratchBuffer.clear();
            scratchMidi.clear();
            if (mix.synth == active)
                scratchMidi.addEvents (events, start, length, -start);
            mix.synth->renderNextBlock (scratchBuffer, scratchMidi, 0, length);
            // Mono output gets only the left channel; channels beyond the second get nothing
            // added.
            for (int c = 0; c < channels; ++c)
                output.addFrom (c, start, scratchBuffer, c, 0, length, mix.gain);
        }
    }

    // Applied to every channel and sample; near zero the curve is about 0.82 times the input, and
    // peaks level off toward 1.
    for (int c = 0; c < output.getNumChannels(); ++c)
    {
        auto* samples = output.getWritePointer (c);
        for (int i = 0; i < n; ++i)
            samples[i] = std::tanh (0.82f * samples[i]);
    }
}

void PreviewSynth::allNotesOff (bool allowTailOff)
{
    for (auto* synth : {&oscillatorSynth, &padSynth, &violinSynth, &fluteSynth})
        synth->allNotesOff (0, allowTailOff);
}

bool PreviewSynth::isActive() const
{
    for (const auto* synth : {&oscillatorSynth, &padSynth, &violinSynth, &fluteSynth})
        for (int i = 0; i < synth->getNumVoices(); ++i)
            if (synth->getVoice (i)->isVoiceActive())
                return true;
    return false;
}
