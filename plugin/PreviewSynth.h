#pragma once

#include "core/Types.h"
#include "plugin/ProSynthesiser.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstddef>
#include <cstdint>

/**
    The preview instrument: an oscillator synthesiser for the electric piano, saw and organ timbres
    and three sampler synthesisers (pad, violin, flute). Events go to the active timbre's synthesiser
    only, but all four render every block, so notes of the previous timbre fade out.
*/
class PreviewSynth
{
public:
    PreviewSynth();

    /** Readies all synthesisers for the rate; blocks longer than blockSize are rendered in pieces. */
    void prepare (double sampleRate, int blockSize);

    /** Releases every note and sends later notes to the timbre's synthesiser. */
    void setTimbre (mrv::Timbre timbre);

    /** Adds one block of the preview (events in the block's sample positions) into a cleared output, soft-clipped. */
    void render (juce::AudioBuffer<float>& output, const juce::MidiBuffer& events);

    /** Stops every note of every synthesiser, with its release or at once. */
    void allNotesOff (bool allowTailOff);

    /** True while any voice of any synthesiser still sounds. */
    bool isActive() const;

    /** Gives a synthesiser 32 sampler voices and, when the WAV bytes can be read, one sound across all notes. */
    static void addSample (juce::Synthesiser& synth, const juce::String& name, const void* data, size_t size, int rootNote);

private:
    ProSynthesiser oscillatorSynth;
    ProSynthesiser padSynth;
    ProSynthesiser violinSynth;
    ProSynthesiser fluteSynth;
    juce::AudioBuffer<float> scratchBuffer;
    juce::MidiBuffer scratchMidi;
    int32_t activeTimbre = 0;
};
