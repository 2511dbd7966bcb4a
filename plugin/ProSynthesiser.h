#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/**
    The framework's synthesiser, but its voice stealing allocates nothing. The framework's own frees
    and regrows its list of candidates at every stolen voice, on the audio thread; this one makes the
    same choice in a list reserved beforehand.
*/
class ProSynthesiser : public juce::Synthesiser
{
public:
    /** Makes room to weigh every voice added so far; call it once the voices are added. */
    void reserveForStealing();

protected:
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel, int midiNoteNumber) const override;

private:
    mutable std::vector<juce::SynthesiserVoice*> candidates; // guarded by the synthesiser's lock
};
