#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

/** One voice of the oscillator timbres (electric piano, saw, organ) with its envelope and filters. */
class ProPreviewVoice : public juce::SynthesiserVoice
{
public:
    ~ProPreviewVoice() override = default;

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound* sound, int currentPitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    /** The timbre of the next note; a sounding note keeps its own through its release. */
    void setRequestedTimbre (int32_t timbre) { requestedTimbre = timbre; }

private:
    double oscillator() const;

    int32_t playingTimbre = 0;
    int32_t requestedTimbre = 0;
    double phase = 0.0;
    double phaseIncrement = 0.0;
    double detunedPhase = 0.0;
    double noteTime = 0.0;
    float level = 0.0f;
    float filterLeft = 0.0f;
    float filterRight = 0.0f;
    juce::ADSR envelope;
    bool released = false; // the envelope fades; a further note-off leaves it alone
};
