#include "plugin/PluginProcessor.h"

#include "core/HarmonyEngine.h"
#include "plugin/ProgressionString.h"
#include "plugin/StateBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

// One processor for the whole run, as a host keeps one instance through many restores. Neither it
// nor the framework is ever torn down: the run ends in the fuzzing engine's own exit.
juce::ScopedJuceInitialiser_GUI* framework = nullptr;
MorvaneProProcessor* processor = nullptr;
juce::String readableProgression;

void fail (const char* what)
{
    std::fprintf (stderr, "state fuzzer: %s\n", what);
    std::abort();
}

void checkProcessor()
{
    if (!mrv::HarmonyEngine::valid (processor->getProgression()))
        fail ("the current progression is not valid");
    for (auto* parameter : processor->getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const float value = processor->parameterState.getRawParameterValue (ranged->paramID)->load();
        const auto& range = ranged->getNormalisableRange();
        if (!std::isfinite (value) || value < range.start || value > range.end)
            fail ("a parameter is out of its range");
    }
}

// Whatever was restored, saving it and restoring that gives the same progression and locks back;
// only a velocity that a version-1 string kept out of range comes back clamped.
void checkRoundTrip()
{
    auto expected = processor->getProgression();
    for (auto& chord : expected.chords)
        chord.velocity = std::clamp (chord.velocity, 1, 127);
    const auto progression = progressionText (expected);
    const auto locks = processor->lockSnapshot();
    juce::MemoryBlock block;
    processor->getStateInformation (block);
    if (!isReadableStateBlock (block.getData(), static_cast<int> (block.getSize())))
        fail ("a saved state is a block that a restore refuses");
    processor->setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    if (progressionText (processor->getProgression()) != progression || processor->lockSnapshot() != locks)
        fail ("a saved state does not restore to itself");
}

void restoreFromProperties (const juce::String& progressionV2, const juce::String& locksV2, const juce::String& progressionV1)
{
    auto& tree = processor->parameterState.state;
    tree.setProperty ("progressionV2", progressionV2, nullptr);
    tree.setProperty ("locksV2", locksV2, nullptr);
    tree.setProperty ("progressionV1", progressionV1, nullptr);
    processor->restoreProgression();
}

} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    framework = new juce::ScopedJuceInitialiser_GUI();
    processor = new MorvaneProProcessor();
    readableProgression = processor->parameterState.state.getProperty ("progressionV2").toString();
    return 0;
}

// The first byte chooses what the rest is: a saved state as a host hands it over, or the text of
// the version-3/2 string, the version-1 string or the lock string.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const auto* rest = reinterpret_cast<const char*> (data + 1);
    const auto restSize = static_cast<int> (size - 1);
    const auto text = juce::String::fromUTF8 (rest, restSize);
    switch (data[0] % 4)
    {
        case 0:
            processor->setStateInformation (rest, restSize);
            break;
        case 1:
            restoreFromProperties (text, {}, {});
            break;
        case 2:
            restoreFromProperties ({}, {}, text);
            break;
        default:
            restoreFromProperties (readableProgression, text, {});
            break;
    }
    checkProcessor();
    checkRoundTrip();
    return 0;
}
