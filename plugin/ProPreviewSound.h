#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The oscillator synthesiser's one sound: every note on every channel. */
class ProPreviewSound : public juce::SynthesiserSound
{
public:
    ~ProPreviewSound() override = default;

    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};
