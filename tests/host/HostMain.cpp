// Loads the built VST3 bundle the way a host does and runs the checks of HostChecks.cpp on it.
// Usage: morvane_host <path of Morvane.vst3>. Exit code 0 when every check passes.

#include "HostChecks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{

int runChecks (const juce::String& bundlePath)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundlePath);
    if (found.size() != 1)
    {
        std::cout << "FAIL scan: " << found.size() << " plug-in types in " << bundlePath << "\n";
        return 1;
    }

    juce::String error;
    const auto instance = format.createInstanceFromDescription (*found[0], 44100.0, 512, error);
    if (instance == nullptr)
    {
        std::cout << "FAIL load: " << error << "\n";
        return 1;
    }

    LoadedPlugin plugin{*found[0], *instance};
    int failures = 0;
    for (const auto& check : hostChecks())
    {
        const auto problem = check.run (plugin);
        std::cout << (problem.isEmpty() ? "PASS " : "FAIL ") << check.name << (problem.isEmpty() ? "" : ": " + problem) << "\n";
        failures += problem.isEmpty() ? 0 : 1;
    }
    std::cout << failures << " of " << hostChecks().size() << " checks failed\n";
    return failures == 0 ? 0 : 1;
}

class HostTestApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Morvane host test"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        const auto arguments = getCommandLineParameterArray();
        // Runs inside the message loop, which the plug-in's editor and run loop need.
        juce::MessageManager::callAsync (
            [this, arguments]
            {
                if (arguments.size() != 1)
                    std::cout << "usage: morvane_host <path of Morvane.vst3>\n";
                setApplicationReturnValue (arguments.size() == 1 ? runChecks (arguments[0]) : 2);
                quit();
            });
    }

    void shutdown() override {}
};

} // namespace

START_JUCE_APPLICATION (HostTestApplication)
