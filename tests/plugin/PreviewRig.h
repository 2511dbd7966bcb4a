#pragma once

#include "plugin/PluginProcessor.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

/** A progression of the given chords (each a list of MIDI notes), with a non-zero identity. */
mrv::Progression progressionOf (std::initializer_list<std::initializer_list<int32_t>> chords);

/** Sets a parameter by its plain value, as a host or an attached control would. */
void setPlainValue (MorvaneProProcessor& processor, const char* id, float plainValue);

/** One note event that reached the synthesiser, at its position from the start of the run. */
struct HeardEvent
{
    int64_t sample = 0;
    bool on = false;
    int note = 0;
    int velocity = 0;

    bool operator== (const HeardEvent&) const = default;
};

/**
    A processor driven block by block the way a host drives it, recording the events that its
    synthesiser receives and the playing index after every block.
*/
class PreviewRig
{
public:
    PreviewRig (double sampleRate = 44100.0, int blockSize = 512);

    /** Sets a parameter by its plain value, as a host or an attached control would. */
    void set (const char* id, float plainValue);

    /** Processes blocks of blockSize (the last one shorter) covering the given number of samples. */
    void run (int64_t samples);

    /** Processes one block of n samples with the given host events. */
    void block (int n, const juce::MidiBuffer& hostEvents = {});

    /** Calls before each block, for changes made between blocks. */
    std::function<void (int64_t blockStart)> beforeBlock;

    MorvaneProProcessor& processor() { return *plugin; }

    std::vector<HeardEvent> events;
    /** playingIndex after each block, with the position where that block ended. */
    std::vector<std::pair<int64_t, int32_t>> indices;
    /** Every output sample of channel 0. */
    std::vector<float> left;
    int64_t position = 0;
    int blockSize;

private:
    std::unique_ptr<MorvaneProProcessor> plugin;
    juce::AudioBuffer<float> buffer;
};

/** The distinct values of the playing index in the order they appeared. */
std::vector<int32_t> indexSequence (const std::vector<std::pair<int64_t, int32_t>>& indices);
