#pragma once

#include "plugin/PluginProcessor.h"

#include <cstdint>

/**
    Auditions as fast as a mouse sweeping down the chord menu starts them: audition(i) of every position
    in turn, 20 a second for 10 s of audio, and halfway through one block with note-ons of 64 pitches
    from the host (more than any of the preview's synthesisers has voices).
*/
namespace auditionStorm
{
/** The processor must be prepared for this rate and block size. */
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int64_t samples = 480000;

/** Runs the storm; process (buffer, hostEvents) processes each block, as the host would. */
template<typename Process> void run (MorvaneProProcessor& processor, Process&& process)
{
    constexpr int64_t auditionSpacing = 2400;
    constexpr int64_t burstStart = samples / 2;
    constexpr int64_t burstReleased = burstStart + 9600;

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer host;
    host.ensureSize (4096);
    int64_t nextAudition = 0;
    int position = 0;
    for (int64_t start = 0; start < samples; start += blockSize)
    {
        const int64_t end = start + blockSize;
        if (nextAudition < end)
        {
            processor.audition (position);
            position = (position + 1) % 8;
            nextAudition += auditionSpacing;
        }
        host.clear();
        for (int i = 0; i < 64; ++i)
        {
            if (start <= burstStart && burstStart < end)
                host.addEvent (juce::MidiMessage::noteOn (1, 30 + i, 0.8f), 8 * i);
            if (start <= burstReleased && burstReleased < end)
                host.addEvent (juce::MidiMessage::noteOff (1, 30 + i), 8 * i);
        }
        process (buffer, host);
    }
}
} // namespace auditionStorm
