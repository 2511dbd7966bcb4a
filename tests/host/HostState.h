#pragma once

#include "HostChecks.h"

#include <memory>
#include <vector>

// The plug-in's own state inside the host's block, which a host saves and restores as a whole.

/** The plug-in's XML state inside a block that the host saved; null when there is none. */
std::unique_ptr<juce::XmlElement> pluginState (const juce::MemoryBlock& hostBlock);

/** The host's block with the plug-in's state replaced by the given XML. */
juce::MemoryBlock withPluginState (const juce::MemoryBlock& hostBlock, const juce::XmlElement& state);

/** The host's block of the instance as it is now. */
juce::MemoryBlock saved (juce::AudioPluginInstance& instance);

/** Gives the instance a host's block, as a host reopening a project does. */
void restore (juce::AudioPluginInstance& instance, const juce::MemoryBlock& block);

/** The progression the instance saves now; empty when it saves none. */
juce::String progressionOf (juce::AudioPluginInstance& instance);

/** The normalised values of the instance's own parameters, in order. */
std::vector<float> parameterValues (juce::AudioPluginInstance& instance);

/** What differs between two plug-in states in progression, locks and parameter values; empty when nothing. */
juce::String compareStates (const juce::String& when, const juce::XmlElement* seen, const juce::XmlElement& wanted);
