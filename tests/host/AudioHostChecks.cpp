/*
 * Checks a loaded plug-in as a host would drive it. Stereo blocks of 480 samples at 48 kHz are fed
 * a MIDI chord progression built by addHostChords, and Heard collects what comes out. One check
 * plays the progression once for each of six Timbre values. The other plays it while a second
 * thread keeps moving every parameter. Each check returns its problems joined with "; ", or an
 * empty string when there are none.
 */
#include "AudioHostChecks.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{

constexpr double rate = 48000.0;
// 480 samples is 10 ms at this rate, so a quarter second is 25 blocks.
constexpr int blockSize = 480;

// What the host heard over a run of blocks.
struct Heard
{
    float peak = 0.0f;
    // Counted over every sample of every channel, across all blocks added.
    int faulty = 0; // not finite, or beyond full scale

    void add (const juce::AudioBuffer<float>& buffer)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float x = buffer.getSample (c, i);
                faulty += std::isfinite (x) && std::abs (x) <= 1.0f ? 0 : 1;
                // Non-finite samples are left out of the peak, so it stays a number.
                peak = std::isfinite (x) ? std::max (peak, std::abs (x)) : peak;
            }
    }
};

// A progression of four chords, one every quarter second, as a host's MIDI track would send it.
void addHostChords (juce::MidiBuffer& midi, int block)
{
    static const int chords[4][4] = {{48, 60, 64, 67}, {45, 57, 60, 64}, {41, 53, 57, 60}, {43, 55, 59, 62}};
    // (48000 / 4) / 480 = 25 blocks per chord.
    constexpr int blocksPerChord = static_cast<int> (rate / 4) / blockSize;
    const int chord = block / blocksPerChord;
    // Acts only on the first block of each chord: blocks 0, 25, 50, 75 and 100. Block 100 (chord
    // 4) releases chord 3 and starts nothing. Later blocks return at once.
    if (block % blocksPerChord != 0 || chord > 4)
        return;
    // chords[(chord + 3) % 4] is the previous chord, so block 25 releases chords[0] and starts
    // chords[1].
    for (const int note : chords[(chord + 3) % 4])
        if (chord > 0)
            midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
    // The note-ons go at sample 1, after the note-offs at sample 0, so a note held over from one
    // chord to the next, such as 60, is stopped before it starts again.
    if (chord < 4)
        for (const int note : chords[chord])
            midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 1);
}

Heard playHostChords (juce::AudioPluginInstance& p, int blocks)
{
    Heard heard;
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int block = 0; block < blocks; ++block)
    {
        juce::MidiBuffer midi;
        addHostChords (midi, block);
        buffer.clear();
        p.processBlock (buffer, midi);
        heard.add (buffer);
    }
    return heard;
}

} // namespace

juce::String hostChordsSoundInEveryTimbre (LoadedPlugin& plugin)
{
    auto& p = plugin.instance;
    auto* timbre = parameterNamed (p, "Timbre");
    if (timbre == nullptr)
        return "no parameter \"Timbre\"";

    juce::StringArray problems;
    p.setPlayConfigDetails (0, 2, rate, blockSize);
    for (int t = 0; t < 6; ++t)
    {
        // t / 5 spreads the six timbres over 0, 0.2, …, 1.0 of the normalised range.
        timbre->setValueNotifyingHost (static_cast<float> (t) / 5.0f);
        p.prepareToPlay (rate, blockSize);
        // 2 × 48000 / 480 = 200 blocks, or 2 s: 100 blocks of chords, then a tail with no notes.
        const auto heard = playHostChords (p, 2 * static_cast<int> (rate) / blockSize);
        if (heard.faulty > 0)
            problems.add ("timbre " + juce::String (t) + ": " + juce::String (heard.faulty) + " samples not finite or beyond full scale");
        if (heard.peak < 0.01f)
            problems.add ("timbre " + juce::String (t) + " silent (peak " + juce::String (heard.peak) + ")");
        p.releaseResources();
    }
    // Leaves Timbre at the bottom of its normalised range.
    timbre->setValueNotifyingHost (0.0f);
    return problems.joinIntoString ("; ");
}

juce::String parameterChangesWhileProcessing (LoadedPlugin& plugin)
{
    auto& p = plugin.instance;
    p.setPlayConfigDetails (0, 2, rate, blockSize);
    p.prepareToPlay (rate, blockSize);

    std::atomic<bool> processing{true};
    std::atomic<int> changes{0};
    // Sets every parameter except bypass to random values, in a loop that runs for as long as the
    // 300 blocks (3 s) are being processed. Seed 7 makes the sequence repeat from run to run.
    std::thread mover (
        [&]
        {
            juce::Random random (7);
            const auto parameters = p.getParameters();
            while (processing.load())
                for (auto* parameter : parameters)
                    if (parameter != p.getBypassParameter())
                    {
                        parameter->setValueNotifyingHost (random.nextFloat());
                        changes.fetch_add (1);
                    }
        });
    const auto heard = playHostChords (p, 3 * static_cast<int> (rate) / blockSize);
    // The mover is stopped and joined before releaseResources, so no parameter changes while
    // resources are released.
    processing.store (false);
    mover.join();
    p.releaseResources();

    // Parameters go back to their defaults so the instance is left as it was found.
    for (auto* parameter : p.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    juce::StringArray problems;
    // Fewer than 100 changes means the mover barely overlapped the processing, so the check would
    // show little.
    if (changes.load() < 100)
        problems.add ("only " + juce::String (changes.load()) + " parameter changes");
    if (heard.faulty > 0)
        problems.add (juce::String (heard.faulty) + " samples not finite or beyond full scale");
    return problems.joinIntoString ("; ");
}
