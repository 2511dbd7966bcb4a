#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

/** What a check sees: the plug-in as the host found and loaded it. */
struct LoadedPlugin
{
    juce::PluginDescription description;
    juce::AudioPluginInstance& instance;
};

/** One named check; it returns an empty text when it passes, else what it found. */
struct HostCheck
{
    const char* name;
    std::function<juce::String (LoadedPlugin&)> run;
};

/** The instance's parameters without the bypass parameter that the host's wrapper adds. */
juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& instance);

/** The instance's parameter of that name; null when there is none. */
juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& instance, const juce::String& name);

/** Every check, in the order they run; the editor check runs before those that play notes. */
std::vector<HostCheck> hostChecks();
