#include "plugin/ProPreviewVoice.h"

#include "plugin/ProPreviewSound.h"

#include <cmath>

namespace
{

enum class Waveform
{
    Piano,
    Saw,
    Organ,
    Silence
};

struct TimbreVoicing
{
    float factor;
    float attack;
    float decay;
    float sustain;
    float release;
    Waveform waveform;
};

// Indexed by timbre; the sampled timbres never reach this voice but keep a quiet default.
constexpr TimbreVoicing voicings[] = {
    {1.0f, 0.006f, 0.62f, 0.24f, 0.7f, Waveform::Piano},   {1.65f, 0.008f, 0.16f, 0.72f, 0.38f, Waveform::Saw},
    {1.15f, 0.015f, 0.22f, 0.78f, 0.28f, Waveform::Organ}, {0.6f, 0.01f, 0.3f, 0.5f, 0.4f, Waveform::Silence},
    {0.7f, 0.01f, 0.3f, 0.5f, 0.4f, Waveform::Silence},    {0.88f, 0.01f, 0.3f, 0.5f, 0.4f, Waveform::Silence},
};
constexpr TimbreVoicing otherVoicing{1.0f, 0.01f, 0.3f, 0.5f, 0.4f, Waveform::Silence};

// The sum of sin(k x) / k for k = 1 to n, accumulated in single precision term by term, as the timbre
// was voiced. The sines come from the angle-sum recurrence in double precision, which gives the
// same sum as n calls of the sine function at the cost of two.
float sawPartials (double x, int n)
{
    const double twoCos = 2.0 * std::cos (x);
    double previous = 0.0;
    double current = std::sin (x);
    float sum = 0.0f;
    for (int k = 1; k <= n; ++k)
    {
        sum += static_cast<float> (current / k);
        const double next = twoCos * current - previous;
        previous = current;
        current = next;
    }
    return sum;
}

const TimbreVoicing& voicingOf (int32_t timbre)
{
    return timbre >= 0 && timbre < static_cast<int32_t> (std::size (voicings)) ? voicings[timbre] : otherVoicing;
}

constexpr double twoPi = juce::MathConstants<double>::twoPi;

} // namespace

bool ProPreviewVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<ProPreviewSound*> (sound) != nullptr;
}

void ProPreviewVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int)
{
    playingTimbre = requestedTimbre;
    phase = detunedPhase = noteTime = 0.0;
    filterLeft = filterRight = 0.0f;
    phaseIncrement = twoPi * juce::MidiMessage::getMidiNoteInHertz (midiNoteNumber) / getSampleRate();

    const auto& voicing = voicingOf (playingTimbre);
    level = velocity * 0.085f * voicing.factor;
    envelope.setSampleRate (getSampleRate());
    envelope.setParameters ({voicing.attack, voicing.decay, voicing.sustain, voicing.release});
    envelope.noteOn();
    released = false;
}

void ProPreviewVoice::stopNote (float, bool allowTailOff)
{
    if (allowTailOff)
    {
        // A second note-off would start the fade over from the level reached, so a pitch that comes
        // back now and then would keep its old voices fading for ever.
        if (!released)
            envelope.noteOff();
        released = true;
        return;
    }
    envelope.reset();
    clearCurrentNote();
}

double ProPreviewVoice::oscillator() const
{
    const double p = phase;
    const double t = noteTime;
    switch (voicingOf (playingTimbre).waveform)
    {
        case Waveform::Piano:
            return 0.7 * std::sin (p) + std::exp (-1.8 * t) * (0.32 * std::sin (2.01 * p) + 0.18 * std::sin (3.99 * p)) +
                   0.16 * std::exp (-18.0 * t) * std::sin (7.03 * p);
        case Waveform::Saw:
            return 0.43f * (sawPartials (p, 16) + 0.32f * sawPartials (detunedPhase, 12));
        case Waveform::Organ:
            return (0.58 * std::sin (p) + 0.44 * std::sin (2.0 * p) + 0.31 * std::sin (3.0 * p) + 0.22 * std::sin (4.0 * p) +
                    0.14 * std::sin (8.0 * p)) *
                   (0.92 + 0.08 * std::sin (5.6 * t));
        case Waveform::Silence:
            break;
    }
    return 0.0;
}

void ProPreviewVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    if (!isVoiceActive())
        return;

    const bool saw = voicingOf (playingTimbre).waveform == Waveform::Saw;
    const double secondsPerSample = 1.0 / getSampleRate();
    const bool stereo = outputBuffer.getNumChannels() > 1;

    for (int i = startSample; i < startSample + numSamples; ++i)
    {
        if (saw)
            detunedPhase += 1.0045 * phaseIncrement;
        const double osc = oscillator();
        const float e = envelope.getNextSample();

        phase += phaseIncrement;
        if (phase > twoPi)
            phase -= twoPi;
        if (detunedPhase > twoPi)
            detunedPhase -= twoPi;
        noteTime += secondsPerSample;

        const float s = static_cast<float> (osc) * level * e;
        filterLeft += 0.18f * (s - filterLeft);
        filterRight += 0.16f * (s - filterRight);
        outputBuffer.addSample (0, i, filterLeft);
        if (stereo)
            outputBuffer.addSample (1, i, filterRight);

        if (!envelope.isActive())
        {
            clearCurrentNote();
            break;
        }
    }
}
