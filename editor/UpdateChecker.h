#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <mutex>

/** Asks the maker's update server, on a thread of its own, whether a newer version exists. */
class UpdateChecker : public juce::Thread
{
public:
    /** What one check found; copied to the message thread. */
    struct Result
    {
        bool ok = false;
        bool updateAvailable = false;
        juce::String currentVersion;
        juce::String latestVersion;
        juce::String downloadUrl;
        juce::String releaseNotes;
        juce::String error;
    };

    UpdateChecker();
    ~UpdateChecker() override;

    /** Starts one check; false, with nothing changed, while a check runs. onResult is called on the message thread. */
    bool start (juce::String version, std::function<void (Result)> onResult);

    /** Stops a running check and waits up to six seconds for its thread; no result is delivered afterwards. */
    void cancelAndWait();

    /** -1 when version a is older than b, 0 when equal, 1 when newer. */
    static int compareVersions (const juce::String& a, const juce::String& b);

    void run() override;

private:
    /** One request, without redirects, cancellable while it runs; a redirect's target goes into redirect. Returns
        the failure's text, empty when there is none. */
    juce::String request (const juce::String& address, Result& result, juce::String& redirect);

    juce::String version;
    std::function<void (Result)> onResult;
    juce::WebInputStream* activeStream = nullptr;
    std::mutex streamLock;
};
