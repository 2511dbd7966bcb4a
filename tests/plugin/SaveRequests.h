#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** Counts what a processor tells its host that needs saving besides its parameters: the notice behind a
    VST3 host's "modified" mark. Any thread may deliver it. */
class SaveRequests : private juce::AudioProcessorListener
{
public:
    explicit SaveRequests (juce::AudioProcessor& watched) : processor (watched) { processor.addListener (this); }
    ~SaveRequests() override { processor.removeListener (this); }

    /** The notices since the last call, which starts counting again. */
    int take() { return count.exchange (0); }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++count;
    }

    juce::AudioProcessor& processor;
    std::atomic<int> count{0};
};
