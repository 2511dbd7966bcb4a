#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

// The processor, the synthesisers and the editor need the framework's message manager.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
