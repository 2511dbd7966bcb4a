#pragma once

#include "core/HarmonyEngine.h"
#include "plugin/PluginProcessor.h"
#include "plugin/ProgressionString.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

/** Reaches the command word and the history of a processor for the tests. */
struct MorvaneProProcessorProbe
{
    static int32_t command (const MorvaneProProcessor& p) { return p.pendingCommand.load(); }
    static void clearCommand (MorvaneProProcessor& p) { p.pendingCommand.store (0); }
    static int32_t auditionDegree (const MorvaneProProcessor& p) { return p.auditionDegree.load(); }
    static int32_t auditionKind (const MorvaneProProcessor& p) { return p.auditionKind.load(); }
    static const std::vector<MorvaneProProcessor::HistoryEntry>& history (const MorvaneProProcessor& p) { return p.history; }
};

namespace stateTest
{

inline juce::MemoryBlock saved (MorvaneProProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void restore (MorvaneProProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

/** The framework's block for XML state around the given bytes, written as they are. */
inline juce::MemoryBlock blockOfText (const std::string& xmlText)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (xmlText.size() + 1));
    out.write (xmlText.data(), xmlText.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

/** A state block of an exact size and the text its padding attribute reads as. */
struct PaddedState
{
    juce::MemoryBlock block;
    std::string padding;
};

/** The framework's block of exactly `size` bytes (or the unpadded state when that is larger) around
    a root with the given attributes and children, padded by one more attribute full of character
    references: the slowest case of the framework's XML reader. */
inline PaddedState paddedState (const std::string& attributes, const std::string& children, size_t size)
{
    const auto head = "<MorvaneProState " + attributes + " padding=\"";
    const auto tail = "\">" + children + "</MorvaneProState>";
    constexpr size_t blockOverhead = 9; // the magic number, the length and the final zero
    const auto used = blockOverhead + head.size() + tail.size();
    const auto fill = size > used ? size - used : 0;
    std::string text = head;
    PaddedState state;
    for (size_t i = 0; i < fill / 4; ++i)
        text += "&gt;";
    state.padding.assign (fill / 4, '>');
    text.append (fill % 4, 'x');
    state.padding.append (fill % 4, 'x');
    state.block = blockOfText (text + tail);
    return state;
}

/** Writes choice and integer parameters in the order given, as the processor's own commands do. */
inline void setChoices (MorvaneProProcessor& processor, std::initializer_list<std::pair<const char*, int>> values)
{
    for (const auto& [id, value] : values)
        processor.setChoice (id, value);
}

inline float raw (const MorvaneProProcessor& processor, const char* id)
{
    return processor.parameterState.getRawParameterValue (id)->load();
}

inline std::string text (const mrv::Progression& p)
{
    return progressionText (p);
}

inline std::string property (const MorvaneProProcessor& processor, const char* name)
{
    return processor.parameterState.state.getProperty (name).toString().toStdString();
}

inline std::string lockString (const MorvaneProProcessor& processor)
{
    std::string flags;
    for (int i = 0; i < 8; ++i)
        flags += processor.isLocked (i) ? '1' : '0';
    return flags;
}

/** The largest progression the plug-in writes: eight five-note chords with the longest name such a chord
    can have, the loudest velocity and the longest numbers. */
inline mrv::Progression largestProgression()
{
    mrv::Chord longest;
    for (int32_t key = 0; key < 12; ++key)
        for (int32_t scale = 0; scale < 9; ++scale)
            for (int32_t degree = 0; degree < 7; ++degree)
                for (const auto kind : {mrv::ChordKind::Ninth, mrv::ChordKind::SixNine, mrv::ChordKind::Eleventh})
                {
                    const auto chord = mrv::HarmonyEngine::buildChord ({key, scale}, degree, kind, nullptr, 0);
                    if (chord.noteCount == 5 && chord.name.size() > longest.name.size())
                        longest = chord;
                }
    longest.velocity = 127;
    mrv::Progression largest;
    largest.settings = {11, 8, 13, 12, 3, 3, 3};
    largest.count = 8;
    largest.identity = uint64_t{1} << 63;
    largest.chords.fill (longest);
    return largest;
}

/** The processor's saved state, every parameter as it is, with the largest progression and every lock. */
inline juce::MemoryBlock largestState (MorvaneProProcessor& processor)
{
    const auto block = saved (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    xml->setAttribute ("progressionV2", juce::String::fromUTF8 (text (largestProgression()).c_str()));
    xml->setAttribute ("locksV2", "11111111");
    juce::MemoryBlock largest;
    juce::AudioProcessor::copyXmlToBinary (*xml, largest);
    return largest;
}

inline const char* const parameterIds[] = {"key",     "scale",  "style",  "mood",     "complexity",  "tension", "timbre",
                                           "voicing", "rhythm", "length", "velocity", "previewGain", "bpmSync", "manualBpm"};

} // namespace stateTest
