#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <thread>

// The tests run on a thread of their own while the main thread runs the framework's message loop, so that
// results posted to the message thread arrive as they do in the plug-in.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    testing::InitGoogleTest (&argc, argv);

    int status = 1;
    std::thread tests (
        [&status]
        {
            status = RUN_ALL_TESTS();
            juce::MessageManager::getInstance()->stopDispatchLoop();
        });
    juce::MessageManager::getInstance()->runDispatchLoop();
    tests.join();
    return status;
}
