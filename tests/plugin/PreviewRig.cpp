/*
 * Drives a processor the way a host does for the playback tests. It prepares the processor, cuts a
 * run into blocks, and after each block records the synthesiser's note events at run-wide
 * positions, the left channel and the playing index.
 */
#include "tests/plugin/PreviewRig.h"

#include "tests/plugin/AudioThreadProbe.h"

#include <gtest/gtest.h>

mrv::Progression progressionOf (std::initializer_list<std::initializer_list<int32_t>> chords)
{
    mrv::Progression progression;
    progression.count = static_cast<int32_t> (chords.size());
    // A fixed non-zero identity, with every chord named by a single 'X'.
    progression.identity = 7;
    size_t i = 0;
    for (const auto& notes : chords)
    {
        auto& chord = progression.chords[i++];
        chord.noteCount = static_cast<int32_t> (notes.size());
        std::copy (notes.begin(), notes.end(), chord.notes.begin());
        chord.name.assign (1, 'X');
    }
    return progression;
}

void setPlainValue (MorvaneProProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.parameterState.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

PreviewRig::PreviewRig (double sampleRate, int size) : blockSize (size), plugin (std::make_unique<MorvaneProProcessor>()), buffer (2, size)
{
    plugin->setRateAndBufferSizeDetails (sampleRate, size);
    plugin->prepareToPlay (sampleRate, size);
}

void PreviewRig::set (const char* id, float plainValue)
{
    setPlainValue (*plugin, id, plainValue);
}

void PreviewRig::run (int64_t samples)
{
    for (int64_t done = 0; done < samples;)
    {
        // The last block takes the remainder: 1200 samples in blocks of 512 become 512, 512 and
        // 176.
        const int n = static_cast<int> (std::min<int64_t> (blockSize, samples - done));
        block (n);
        done += n;
    }
}

void PreviewRig::block (int n, const juce::MidiBuffer& hostEvents)
{
    if (beforeBlock)
        beforeBlock (position);
    // Resizes without reallocating when the buffer already has room, and without keeping the old
    // samples.
    buffer.setSize (2, n, false, false, true);
    juce::MidiBuffer midi (hostEvents);
    plugin->processBlock (buffer, midi);

    for (const auto metadata : AudioThreadProbe::blockEvents (*plugin))
    {
        // Every event the synthesiser received must lie inside this block.
        EXPECT_GE (metadata.samplePosition, 0);
        EXPECT_LT (metadata.samplePosition, n);
        const auto message = metadata.getMessage();
        if (message.isNoteOnOrOff())
            events.push_back ({position + metadata.samplePosition, message.isNoteOn(), message.getNoteNumber(), message.getVelocity()});
    }
    left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
    position += n;
    // Recorded after the position moves, so each entry pairs the index with the sample where its
    // block ended.
    indices.emplace_back (position, plugin->playingIndex.load());
}

std::vector<int32_t> indexSequence (const std::vector<std::pair<int64_t, int32_t>>& indices)
{
    std::vector<int32_t> sequence;
    for (const auto& [end, index] : indices)
        if (sequence.empty() || sequence.back() != index)
            sequence.push_back (index);
    return sequence;
}
