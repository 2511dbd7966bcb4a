#include "plugin/PluginProcessor.h"

#include "plugin/ProgressionReader.h"
#include "plugin/ProgressionString.h"
#include "plugin/StateBlock.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{

// The framework's number reader overflows an int on an exponent of more than nine digits (leading
// zeros aside) and then returns a wrong value; nine nines make the number as large or small.
juce::String withBoundedExponents (const juce::String& text)
{
    auto bytes = text.toStdString();
    const auto isDigit = [&bytes] (size_t i) { return i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; };
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (bytes[i] != 'e' && bytes[i] != 'E')
            continue;
        auto start = i + 1;
        if (start < bytes.size() && (bytes[start] == '+' || bytes[start] == '-'))
            ++start;
        while (start < bytes.size() && bytes[start] == '0')
            ++start;
        auto end = start;
        while (isDigit (end))
            ++end;
        if (end - start > 9)
            bytes.replace (start, end - start, "999999999");
    }
    return juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));
}

// The framework's names for a parameter's child of the state tree and its two properties.
const juce::Identifier parameterType ("PARAM");
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

// A value that is not a finite number would reach the preview as NaN, so it takes the parameter's
// default; every other value is clamped to the parameter's range. The framework reads every child.
void sanitiseParameterValues (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    for (auto child : tree)
    {
        const auto* parameter = parameters.getParameter (child.getProperty (idProperty).toString());
        if (parameter == nullptr || !child.hasProperty (valueProperty))
            continue;
        const auto& range = parameter->getNormalisableRange();
        const auto& stored = child.getProperty (valueProperty);
        const double value = stored.isString() ? withBoundedExponents (stored.toString()).getDoubleValue() : static_cast<double> (stored);
        const double safe = std::isfinite (value) ? std::clamp (value, static_cast<double> (range.start), static_cast<double> (range.end))
                                                  : static_cast<double> (range.convertFrom0to1 (parameter->getDefaultValue()));
        child.setProperty (valueProperty, safe, nullptr);
    }
}

// The framework keeps a repeated attribute as a second property of the same name; the first one is
// read and the last one saved, so such a state could not be saved as it was restored. Names are
// pooled, so equal names share one address; sorting those keeps thousands of attributes cheap.
bool hasRepeatedProperty (const juce::ValueTree& tree)
{
    std::vector<const char*> names;
    names.reserve (static_cast<size_t> (tree.getNumProperties()));
    for (int i = 0; i < tree.getNumProperties(); ++i)
        names.push_back (tree.getPropertyName (i).getCharPointer().getAddress());
    std::sort (names.begin(), names.end(), std::less<>());
    if (std::adjacent_find (names.begin(), names.end()) != names.end())
        return true;
    return std::any_of (tree.begin(), tree.end(), [] (const juce::ValueTree& child) { return hasRepeatedProperty (child); });
}

} // namespace

void MorvaneProProcessor::persistProgression()
{
    const juce::ScopedLock lock (stateLock);
    const auto current = progression.current();
    parameterState.state.setProperty ("progressionV2", juce::String::fromUTF8 (progressionText (current).c_str()), nullptr);
    parameterState.state.setProperty ("locksV2", juce::String (lockText (lockSnapshot())), nullptr);
}

juce::ValueTree MorvaneProProcessor::stateThisBuildReads() const
{
    const auto& full = parameterState.state;
    juce::ValueTree state (full.getType());
    for (const auto* name : {"progressionV2", "locksV2"})
        state.setProperty (name, full.getProperty (name), nullptr);
    for (const auto* parameter : getParameters())
    {
        const auto& id = dynamic_cast<const juce::RangedAudioParameter&> (*parameter).paramID;
        juce::ValueTree child (parameterType);
        child.setProperty (idProperty, id, nullptr);
        child.setProperty (valueProperty, parameterState.getRawParameterValue (id)->load(), nullptr);
        state.appendChild (child, nullptr);
    }
    return state;
}

void MorvaneProProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock (stateLock);
    persistProgression();
    const auto xml = parameterState.copyState().createXml();
    if (xml == nullptr)
        return;
    copyXmlToBinary (*xml, destData);
    // What a restore brought and this build does not read (a version-1 string, foreign properties
    // and children) is saved again, unless the block would grow into one that a restore refuses:
    // then only what this build reads is saved, so that the project still opens with its chords.
    if (!isReadableStateBlock (destData.getData(), static_cast<int> (destData.getSize())))
        if (const auto own = stateThisBuildReads().createXml())
            copyXmlToBinary (*own, destData);
}

void MorvaneProProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (!isReadableStateBlock (data, sizeInBytes))
        return;
    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || !xml->hasTagName (parameterState.state.getType().toString()))
        return;
    auto tree = juce::ValueTree::fromXml (*xml);
    if (hasRepeatedProperty (tree))
        return;
    sanitiseParameterValues (tree, parameterState);

    const juce::ScopedLock lock (stateLock);
    const juce::ScopedValueSetter<bool> restoring (restoringState, true);
    // Listeners of the parameters on this thread may answer the new values with a command whose
    // publish rewrites the saved properties; the stored ones are put back before reading.
    const auto stored = tree.createCopy();
    parameterState.replaceState (tree);
    for (const auto* name : {"progressionV2", "locksV2", "progressionV1"})
    {
        if (stored.hasProperty (name))
            parameterState.state.setProperty (name, stored.getProperty (name), nullptr);
        else
            parameterState.state.removeProperty (name, nullptr);
    }
    if (!restoreProgression())
        installProgression (generator.generate (settingsFromParams(), nullptr, {}, 4));
    // What the restore brought is where later changes of the parameters count from.
    settledSettings = settingsFromParams();
    ++revision;
    ++restores;
    // The host's own state is now the document: an edit it replaced is no longer the host's to save.
    cancelPendingUpdate();
}

bool MorvaneProProcessor::restoreProgression()
{
    const juce::ScopedLock lock (stateLock);
    const auto& tree = parameterState.state;
    const auto text = tree.getProperty ("progressionV2").toString();
    if (text.isEmpty())
    {
        const auto older = readProgressionV1 (tree.getProperty ("progressionV1").toString());
        if (!older)
            return false;
        installProgression (*older);
        persistProgression();
        return true;
    }

    const auto restored = readProgression (text);
    const auto restoredLocks = readLocks (tree.getProperty ("locksV2").toString());
    if (!restored || !restoredLocks)
        return false;
    installProgression (*restored);
    setChoice ("style", restored->settings.style);
    setChoice ("mood", restored->settings.mood);
    for (size_t i = 0; i < locks.size(); ++i)
        locks[i].store ((*restoredLocks)[i]);
    return true;
}
