#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{

// GoogleTest inside a JUCE application: windows on a virtual display need the application's own X set-up,
// and the tests run on a thread of their own while the application's message loop delivers what they post.
class TestApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Morvane editor tests"; }
    const juce::String getApplicationVersion() override { return "1.0"; }

    void initialise (const juce::String&) override
    {
        tests = std::thread (
            [this]
            {
                const auto status = RUN_ALL_TESTS();
                juce::MessageManager::callAsync (
                    [this, status]
                    {
                        setApplicationReturnValue (status);
                        quit();
                    });
            });
    }

    void shutdown() override { tests.join(); }

private:
    std::thread tests;
};

} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return new TestApplication; };
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
