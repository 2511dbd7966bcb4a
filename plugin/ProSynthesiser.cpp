#include "plugin/ProSynthesiser.h"

#include <algorithm>

void ProSynthesiser::reserveForStealing()
{
    const juce::ScopedLock sl (lock);
    candidates.reserve (static_cast<size_t> (voices.size()));
}

juce::SynthesiserVoice* ProSynthesiser::findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int, int midiNoteNumber) const
{
    const juce::ScopedLock sl (lock);

    // The lowest and the highest notes still held (keys down or pedalled) are taken last; released ones are not protected.
    juce::SynthesiserVoice* low = nullptr;
    juce::SynthesiserVoice* top = nullptr;
    candidates.clear();
    for (auto* voice : voices)
    {
        if (!voice->canPlaySound (soundToPlay))
            continue;
        candidates.push_back (voice);
        if (voice->isPlayingButReleased())
            continue;
        const int note = voice->getCurrentlyPlayingNote();
        if (low == nullptr || note < low->getCurrentlyPlayingNote())
            low = voice;
        if (top == nullptr || note > top->getCurrentlyPlayingNote())
            top = voice;
    }

    // Oldest first. Start times are distinct, so sorting once orders the voices as the framework's
    // sorting after every addition does.
    std::sort (candidates.begin(), candidates.end(), [] (const auto* a, const auto* b) { return a->wasStartedBefore (*b); });

    const auto oldest = [this] (auto fits) -> juce::SynthesiserVoice*
    {
        const auto found = std::find_if (candidates.begin(), candidates.end(), fits);
        return found != candidates.end() ? *found : nullptr;
    };
    const auto unprotected = [low, top] (const juce::SynthesiserVoice* voice) { return voice != low && voice != top; };

    if (auto* voice = oldest ([midiNoteNumber] (const auto* v) { return v->getCurrentlyPlayingNote() == midiNoteNumber; }))
        return voice;
    if (auto* voice = oldest ([&] (const auto* v) { return unprotected (v) && v->isPlayingButReleased(); }))
        return voice;
    if (auto* voice = oldest ([&] (const auto* v) { return unprotected (v) && !v->isKeyDown(); }))
        return voice;
    if (auto* voice = oldest (unprotected))
        return voice;
    // Only the protected remain: the highest goes and the lowest stays (a single held note is both).
    return top;
}
