/*
 * Builds the processor and its 14 parameters and reads their values. From these it derives the
 * generation settings, the MIDI options and the tempo. It also guards the locks, drives
 * followParameters from a 10 Hz timer, and tells the host of edits through an asynchronous update.
 * The constructor seeds the generator from std::random_device and fills both hand-over slots with
 * a first four-chord progression before the timer starts.
 */
#include "plugin/PluginProcessor.h"

#include "core/Names.h"
#include "editor/PluginEditor.h"
#include "plugin/CommandWord.h"
#include "plugin/DisplayText.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace
{

juce::ParameterID id (const char* text)
{
    // Each parameter ID carries the version hint 0.
    return {text, 0};
}

} // namespace

MorvaneProProcessor::MorvaneProProcessor()
    : AudioProcessor (BusesProperties().withOutput (utf8 ("Saída"), juce::AudioChannelSet::stereo(), true)),
      parameterState (*this, nullptr, "MorvaneProState", layout()), generator (static_cast<uint32_t> (std::random_device{}()))
{
    settledSettings = settingsFromParams();
    // Both slots are filled, so the first read of either slot finds a progression.
    progression.fillBoth (generator.generate (settledSettings, nullptr, {}, 4));
    persistProgression();
    // followParameters then runs about every 100 ms.
    startTimerHz (10);
}

MorvaneProProcessor::~MorvaneProProcessor()
{
    // The timer is stopped and the pending update cancelled first, so neither runs while the
    // processor is torn down.
    stopTimer();
    cancelPendingUpdate();
    pendingCommand.exchange (commandWord::stop);
    synth.allNotesOff (true);
}

juce::AudioProcessorValueTreeState::ParameterLayout MorvaneProProcessor::layout()
{
    using Int = juce::AudioParameterInt;
    using Choice = juce::AudioParameterChoice;

    juce::AudioProcessorValueTreeState::ParameterLayout parameters;
    // The defaults are key 0, scale 1, complexity 3, length 1 (two beats), velocity 100, preview
    // level 0.68 and a manual tempo of 120.
    parameters.add (std::make_unique<Int> (id ("key"), "Tom", 0, 11, 0),
                    std::make_unique<Choice> (id ("scale"), "Escala", displayNames (mrv::scaleName, 9), 1),
                    std::make_unique<Choice> (id ("style"), "Estilo", displayNames (mrv::styleName, 14), 0),
                    std::make_unique<Choice> (id ("mood"), "Vibe", displayNames (mrv::moodName, 13), 0),
                    std::make_unique<Choice> (id ("complexity"), "Complexidade", displayNames (mrv::complexityName, 4), 3),
                    std::make_unique<Choice> (id ("tension"), utf8 ("Tensão"), displayNames (mrv::tensionName, 4), 0),
                    std::make_unique<Choice> (id ("timbre"), "Timbre", displayNames (mrv::timbreName, 6), 0),
                    std::make_unique<Choice> (id ("voicing"), "Voicing", displayNames (mrv::voicingName, 4), 0),
                    std::make_unique<Choice> (id ("rhythm"), "Ritmo MIDI", juce::StringArray{"RETO", "HUMANIZE", "STRUM", "ARPEJO"}, 0),
                    std::make_unique<Choice> (id ("length"), "Comprimento", juce::StringArray{"1 TEMPO", "2 TEMPOS", "4 TEMPOS"}, 1),
                    std::make_unique<Int> (id ("velocity"), "Volume", 0, 100, 100),
                    std::make_unique<juce::AudioParameterFloat> (id ("previewGain"), utf8 ("Volume de prévia"),
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f), 0.68f),
                    std::make_unique<juce::AudioParameterBool> (id ("bpmSync"), "Sincronizar BPM", true),
                    std::make_unique<Int> (id ("manualBpm"), "BPM manual", 40, 240, 120));
    return parameters;
}

float MorvaneProProcessor::rawValue (const char* id) const
{
    // The parameter's own value: the tree's copy of it changes only after the listeners that the change
    // calls first, such as a window's boxes, whose handlers read the settings at once.
    const auto* parameter = parameterState.getParameter (id);
    // getValue is normalised to 0 to 1; convertFrom0to1 maps it back to the parameter's range,
    // such as 0 to 100 for velocity.
    return parameter->convertFrom0to1 (parameter->getValue());
}

int32_t MorvaneProProcessor::rawInt (const char* id) const
{
    // The cast truncates toward zero.
    return static_cast<int32_t> (rawValue (id));
}

mrv::GenerationSettings MorvaneProProcessor::settingsFromParams() const
{
    mrv::GenerationSettings settings;
    settings.key = rawInt ("key");
    settings.scale = rawInt ("scale");
    settings.style = rawInt ("style");
    settings.mood = rawInt ("mood");
    settings.complexity = rawInt ("complexity");
    settings.tension = rawInt ("tension");
    settings.voicing = rawInt ("voicing");
    return settings;
}

mrv::MidiOptions MorvaneProProcessor::midiOptions (juce::AudioPlayHead* playHead) const
{
    static constexpr double beatsPerLength[] = {1.0, 2.0, 4.0};

    mrv::MidiOptions options;
    // Example: a host tempo of 300 gives 240.
    options.bpm = std::clamp (static_cast<int32_t> (std::round (hostBpm (playHead))), 40, 240);
    options.beatsPerChord = beatsPerLength[std::clamp (rawInt ("length"), 0, 2)];
    // Single precision and halves to even, as every velocity of the product has always been made.
    const float velocity = static_cast<float> (std::clamp (rawInt ("velocity"), 0, 100)) * 1.27f;
    // Velocity 100 gives 127; velocity 0 gives 0, raised to the minimum of 1.
    options.velocity = std::clamp (static_cast<int32_t> (std::nearbyint (velocity)), 1, 127);
    options.rhythm = rawInt ("rhythm");
    options.style = rawInt ("style");
    return options;
}

double MorvaneProProcessor::hostBpm (juce::AudioPlayHead* playHead) const
{
    // The bool parameter counts as on above half of its range.
    if (rawValue ("bpmSync") > 0.5f && playHead != nullptr)
        if (const auto position = playHead->getPosition())
            if (const auto bpm = position->getBpm(); bpm && *bpm >= 20.0 && *bpm <= 400.0)
                return *bpm;
    // Also used when there is no play head, which is always the case for callers outside
    // processBlock.
    return rawValue ("manualBpm");
}

void MorvaneProProcessor::setChoice (const char* id, int value)
{
    if (auto* parameter = parameterState.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> (value)));
}

mrv::Progression MorvaneProProcessor::getProgression() const
{
    const juce::ScopedLock lock (stateLock);
    return progression.current();
}

bool MorvaneProProcessor::isLocked (int position) const
{
    return position >= 0 && position < static_cast<int> (locks.size()) && locks[static_cast<size_t> (position)].load();
}

std::array<bool, 8> MorvaneProProcessor::lockSnapshot() const
{
    std::array<bool, 8> flags{};
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i] = locks[i].load();
    return flags;
}

void MorvaneProProcessor::installProgression (const mrv::Progression& p)
{
    progression.install (p);
    // Editors compare documentRevision with the value they last saw to know when to redraw.
    ++revision;
}

void MorvaneProProcessor::timerCallback()
{
    // Runs whether or not a window is open, so host automation still reaches the progression.
    followParameters();
}

void MorvaneProProcessor::reportEdit()
{
    // Posted rather than called: a host may lock its project while it hears of the edit, and one of its
    // threads may hold that lock while it waits for the state lock that the edit's command holds.
    triggerAsyncUpdate();
}

void MorvaneProProcessor::handleAsyncUpdate()
{
    // Only the non-parameter state is reported as changed.
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}

const juce::String MorvaneProProcessor::getName() const
{
    return "Morvane";
}

double MorvaneProProcessor::getTailLengthSeconds() const
{
    // Leaves the host room for notes that fade after a stop.
    return 2.0;
}

bool MorvaneProProcessor::acceptsMidi() const
{
    return true;
}

bool MorvaneProProcessor::producesMidi() const
{
    // processBlock leaves the host's MIDI buffer as it came.
    return false;
}

bool MorvaneProProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* MorvaneProProcessor::createEditor()
{
    return new MorvaneProEditor (*this);
}

bool MorvaneProProcessor::hasEditor() const
{
    return true;
}

int MorvaneProProcessor::getNumPrograms()
{
    return 1;
}

int MorvaneProProcessor::getCurrentProgram()
{
    return 0;
}

void MorvaneProProcessor::setCurrentProgram (int) {}

const juce::String MorvaneProProcessor::getProgramName (int)
{
    return {};
}

void MorvaneProProcessor::changeProgramName (int, const juce::String&) {}

bool MorvaneProProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Only a stereo main output is accepted.
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MorvaneProProcessor();
}
