#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdint>

/**
    The framework's sampler voice, but free as soon as its release has faded, and released only once.
    The framework's own keeps the voice until the end of its recording (up to 10.5 s), so a few chords
    would use up every voice and each further note would cut a sounding one short.
*/
class ProSamplerVoice : public juce::SamplerVoice
{
public:
    /** A voice for sounds whose release lasts releaseSeconds. */
    explicit ProSamplerVoice (double releaseSeconds) : releaseSeconds (releaseSeconds) {}

    void startNote (int note, float velocity, juce::SynthesiserSound* sound, int pitchWheel) override
    {
        releaseLeft = -1;
        juce::SamplerVoice::startNote (note, velocity, sound, pitchWheel);
    }

    void stopNote (float velocity, bool allowTailOff) override
    {
        // A second release would start the fade over, and a pitch that comes back now and then would
        // keep its old voices fading for ever.
        if (allowTailOff && releaseLeft >= 0)
            return;
        releaseLeft = allowTailOff && isVoiceActive() ? static_cast<int64_t> (std::ceil (releaseSeconds * getSampleRate())) + 2 : -1;
        juce::SamplerVoice::stopNote (velocity, allowTailOff);
    }

    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override
    {
        if (releaseLeft < 0 || releaseLeft > numSamples)
        {
            juce::SamplerVoice::renderNextBlock (output, startSample, numSamples);
            releaseLeft = releaseLeft < 0 ? releaseLeft : releaseLeft - numSamples;
            return;
        }
        juce::SamplerVoice::renderNextBlock (output, startSample, static_cast<int> (releaseLeft));
        stopNote (0.0f, false);
    }

private:
    const double releaseSeconds;
    int64_t releaseLeft = -1; // samples until the release has faded; -1 while not releasing
};
