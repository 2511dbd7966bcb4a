/*
 * Unwraps and rewraps the block a host saves for the plug-in. The outer layer is JUCE binary XML
 * with an "IComponent" child whose text is base64. The bytes decoded from it start with the
 * plug-in's own binary XML, which the wrapper's data follows. pluginState reads that inner XML;
 * withPluginState swaps it and keeps the wrapper's bytes. saved and restore pass blocks to and
 * from the instance, so a check can save, edit the XML and restore. compareStates reports how two
 * inner states differ.
 */
#include "HostState.h"

#include <cmath>

namespace
{

// The host's block holds the plug-in component's stream in base64; that stream starts with the
// plug-in's own block (a magic number, the text length, the text and its zero), then the wrapper's data.
juce::MemoryBlock componentStream (const juce::XmlElement& hostState)
{
    juce::MemoryBlock bytes;
    // Without an "IComponent" child the block stays empty, and pluginState then yields null.
    if (const auto* component = hostState.getChildByName ("IComponent"))
        bytes.fromBase64Encoding (component->getAllSubText());
    return bytes;
}

std::unique_ptr<juce::XmlElement> hostXml (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}

} // namespace

std::unique_ptr<juce::XmlElement> pluginState (const juce::MemoryBlock& hostBlock)
{
    const auto host = hostXml (hostBlock);
    // Null when the host's block isn't readable as JUCE binary XML.
    if (host == nullptr)
        return nullptr;
    const auto bytes = componentStream (*host);
    // The plug-in's block is read by its stated length, so the wrapper's bytes after it are left
    // out of the XML.
    return juce::AudioProcessor::getXmlFromBinary (bytes.getData(), static_cast<int> (bytes.getSize()));
}

juce::MemoryBlock withPluginState (const juce::MemoryBlock& hostBlock, const juce::XmlElement& state)
{
    auto host = hostXml (hostBlock);
    const auto bytes = componentStream (*host);
    // The own block is a 4-byte magic number, a 4-byte little-endian text length, the text and its
    // terminating zero, so its size is 9 plus the length. For a text of 120 bytes, the wrapper's
    // data starts at byte 129.
    const auto ownSize = 9 + static_cast<size_t> (juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + 4));

    juce::MemoryBlock replaced;
    juce::AudioProcessor::copyXmlToBinary (state, replaced);
    // Only the bytes after the old own block are kept, so the new XML may be longer or shorter
    // than the one it replaces.
    replaced.append (static_cast<const char*> (bytes.getData()) + ownSize, bytes.getSize() - ownSize);
    auto* component = host->getChildByName ("IComponent");
    // The old base64 text is removed before the new one is added; otherwise getAllSubText would
    // join both.
    component->deleteAllTextElements();
    component->addTextElement (replaced.toBase64Encoding());

    juce::MemoryBlock block;
    // Rewraps the edited outer XML in the same binary form that getStateInformation gave, so
    // restore accepts it like a block the host saved.
    juce::AudioProcessor::copyXmlToBinary (*host, block);
    return block;
}

juce::MemoryBlock saved (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation (block);
    return block;
}

void restore (juce::AudioPluginInstance& instance, const juce::MemoryBlock& block)
{
    instance.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

juce::String progressionOf (juce::AudioPluginInstance& instance)
{
    const auto state = pluginState (saved (instance));
    // An empty string when the saved block holds no readable plug-in state.
    return state == nullptr ? juce::String() : state->getStringAttribute ("progressionV2");
}

std::vector<float> parameterValues (juce::AudioPluginInstance& instance)
{
    std::vector<float> values;
    // Follows ownParameters, so the wrapper's bypass is left out and positions match
    // expectedParameters.
    for (auto* parameter : ownParameters (instance))
        values.push_back (parameter->getValue());
    return values;
}

// The saved progression, locks and parameter values of two plug-in states.
juce::String compareStates (const juce::String& when, const juce::XmlElement* seen, const juce::XmlElement& wanted)
{
    if (seen == nullptr)
        return when + ": no plug-in state in the host's block";
    juce::StringArray problems;
    // The progression and locks are compared as exact strings.
    for (const char* name : {"progressionV2", "locksV2"})
        if (seen->getStringAttribute (name) != wanted.getStringAttribute (name))
            problems.add (when + ": " + name + " is \"" + seen->getStringAttribute (name) + "\", not \"" +
                          wanted.getStringAttribute (name) + "\"");
    // Only parameters listed in the wanted state are checked. One missing from seen counts as a
    // difference, extra ones in seen are ignored, and values may differ by up to 1e-4.
    for (const auto* parameter : wanted.getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = parameter->getStringAttribute ("id");
        const auto* other = seen->getChildByAttribute ("id", id);
        if (other == nullptr || std::abs (other->getDoubleAttribute ("value") - parameter->getDoubleAttribute ("value")) > 1e-4)
            problems.add (when + ": parameter " + id + " differs");
    }
    return problems.joinIntoString ("; ");
}
