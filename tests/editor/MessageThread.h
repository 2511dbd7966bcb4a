#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Runs the function on the message thread, as the editor would, and waits for it. */
inline void onMessageThread (const std::function<void()>& function)
{
    juce::WaitableEvent done;
    juce::MessageManager::callAsync (
        [&]
        {
            function();
            done.signal();
        });
    done.wait();
}

/** Whatever was posted to the message thread before this call has run when it returns. */
inline void drainMessageThread()
{
    onMessageThread ([] {});
}
