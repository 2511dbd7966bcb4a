/*
 * Loads nothing itself: these checks look at the plug-in instance the host already loaded, one
 * aspect each, and hostChecks lists them together with the state, restore, save-request and editor
 * checks declared in other headers. Each check returns an empty string when it passes, or its
 * problems joined by "; ", so the caller only tests for emptiness. All checks share one instance
 * and run in the order of hostChecks, so the parameter check depends on running before any check
 * that moves a value. ownParameters and parameterNamed are the lookups the other check files use
 * to reach parameters.
 */
#include "HostChecks.h"

#include "AudioHostChecks.h"
#include "EditorChecks.h"
#include "RestoreChecks.h"
#include "SaveRequestChecks.h"
#include "StateChecks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace
{

juce::String utf8 (const char* text)
{
    // The expected names and texts hold non-ASCII letters such as "ã" and "É", so they are read
    // explicitly as UTF-8 rather than through the String constructor from a char pointer.
    return juce::String::fromUTF8 (text);
}

juce::String expectEqual (const juce::String& what, const juce::String& seen, const juce::String& wanted)
{
    // A match yields an empty string, so callers can add every comparison to their list
    // unconditionally and drop the empty ones with removeEmptyStrings before joining.
    return seen == wanted ? juce::String() : what + " is \"" + seen + "\", not \"" + wanted + "\"";
}

// The parameters the plug-in declares, in order. The framework's VST3 wrapper adds a bypass
// parameter of its own after them (flagged as bypass, which hosts show as their bypass switch).
struct ExpectedParameter
{
    const char* name;
    // The value in 0..1 that the host sees, not the plug-in's own units: for "Comprimento", 0.5
    // must read as "2 TEMPOS".
    float defaultValue; // normalised
    const char* defaultText;
};

// parameters() compares entry i with the instance's i-th own parameter and derives the expected
// count of 14 from this array's size. A parameter added to the plug-in must therefore be inserted
// here at the same position.
const ExpectedParameter expectedParameters[] = {
    {"Tom", 0.0f, "0"},
    {"Escala", 1.0f / 8.0f, "MENOR NATURAL"},
    {"Estilo", 0.0f, "PADRÃO"},
    {"Vibe", 0.0f, "PADRÃO"},
    {"Complexidade", 1.0f, "AUTOMÁTICO"},
    {"Tensão", 0.0f, "PADRÃO"},
    {"Timbre", 0.0f, "PIANO ELÉTRICO"},
    {"Voicing", 0.0f, "PADRÃO"},
    {"Ritmo MIDI", 0.0f, "RETO"},
    {"Comprimento", 0.5f, "2 TEMPOS"},
    {"Volume", 1.0f, "100"},
    {"Volume de prévia", 0.68f, "0.6800000"},
    {"Sincronizar BPM", 1.0f, "On"},
    {"BPM manual", 0.4f, "120"},
};

// The name, vendor, version and format come from the description made by the host's scan. The
// instance name is asked of the loaded plug-in itself, so both sides of the load are covered. The
// category passes when it contains both words, in either order.
juce::String identity (LoadedPlugin& plugin)
{
    const auto& d = plugin.description;
    juce::StringArray problems;
    problems.add (expectEqual ("name", d.name, "Morvane"));
    problems.add (expectEqual ("instance name", plugin.instance.getName(), "Morvane"));
    problems.add (expectEqual ("vendor", d.manufacturerName, "Veyrant"));
    problems.add (expectEqual ("version", d.version, "1.2.1"));
    problems.add (expectEqual ("format", d.pluginFormatName, "VST3"));
    if (!d.isInstrument)
        problems.add ("not an instrument");
    if (!d.category.contains ("Instrument") || !d.category.contains ("Synth"))
        problems.add ("category is \"" + d.category + "\"");
    problems.removeEmptyStrings();
    return problems.joinIntoString ("; ");
}

juce::String midiAndBuses (LoadedPlugin& plugin)
{
    auto& p = plugin.instance;
    juce::StringArray problems;
    if (!p.acceptsMidi())
        problems.add ("accepts no MIDI");
    if (p.producesMidi())
        problems.add ("produces MIDI");
    if (p.getBusCount (true) != 0)
        problems.add (juce::String (p.getBusCount (true)) + " input buses");
    // Every later line reads bus 0, so anything other than exactly one output bus returns at once.
    // The count is appended after the problems found so far; with none before it, the text starts
    // with a space, as in " 2 output buses".
    if (p.getBusCount (false) != 1)
        return problems.joinIntoString ("; ") + " " + juce::String (p.getBusCount (false)) + " output buses";
    if (p.getBus (false, 0)->getCurrentLayout() != juce::AudioChannelSet::stereo())
        problems.add ("output is " + p.getBus (false, 0)->getCurrentLayout().getDescription());
    // The bus name holds "í", hence the UTF-8 read.
    problems.add (expectEqual ("output bus", p.getBus (false, 0)->getName(), utf8 ("Saída")));
    problems.removeEmptyStrings();
    return problems.joinIntoString ("; ");
}

juce::String parameters (LoadedPlugin& plugin)
{
    const auto own = ownParameters (plugin.instance);
    // The count is checked before the loop because the loop indexes expectedParameters by the
    // instance's own positions.
    if (own.size() != static_cast<int> (std::size (expectedParameters)))
        return juce::String (own.size()) + " parameters besides the wrapper's bypass";

    juce::StringArray problems;
    for (int i = 0; i < own.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        auto* parameter = own[i];
        // The limit of 100 characters keeps getName from shortening the longer names, such as
        // "Volume de prévia".
        problems.add (expectEqual ("parameter " + juce::String (i + 1), parameter->getName (100), utf8 (expected.name)));
        if (std::abs (parameter->getDefaultValue() - expected.defaultValue) > 1e-4f)
            problems.add (utf8 (expected.name) + " default " + juce::String (parameter->getDefaultValue()));
        // The current value is held to the default as well, which only holds because this check
        // runs before any check that moves or restores parameters.
        if (std::abs (parameter->getValue() - expected.defaultValue) > 1e-4f)
            problems.add (utf8 (expected.name) + " value " + juce::String (parameter->getValue()));
        problems.add (expectEqual (utf8 (expected.name) + " text", parameter->getCurrentValueAsText(), utf8 (expected.defaultText)));
    }
    problems.removeEmptyStrings();
    return problems.joinIntoString ("; ");
}

juce::String tail (LoadedPlugin& plugin)
{
    const double seconds = plugin.instance.getTailLengthSeconds();
    // Allows a tolerance of one millisecond around the expected tail of 2 s.
    return std::abs (seconds - 2.0) < 1e-3 ? juce::String() : "tail of " + juce::String (seconds) + " s";
}

// Plays 40 blocks of 512 samples at 44.1 kHz, about 0.46 s. The note starts at the first sample of
// block 0 and ends at block 20, about 0.23 s in, so the last 20 blocks cover what sounds after the
// note-off.
juce::String notePlays (LoadedPlugin& plugin)
{
    auto& p = plugin.instance;
    constexpr int blockSize = 512;
    // No inputs and two outputs are set before prepareToPlay, matching the one stereo bus checked
    // in midiAndBuses.
    p.setPlayConfigDetails (0, 2, 44100.0, blockSize);
    p.prepareToPlay (44100.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    float peak = 0.0f;
    int nonFinite = 0;
    for (int block = 0; block < 40; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.9f), 0);
        if (block == 20)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
        // Each block starts from silence, so the measured peak is only what the plug-in wrote in
        // that block.
        buffer.clear();
        p.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
            {
                const float x = buffer.getSample (c, i);
                nonFinite += std::isfinite (x) ? 0 : 1;
                // A non-finite sample is counted but kept out of the peak. Otherwise a NaN or
                // infinity could make silent output look loud.
                peak = std::isfinite (x) ? std::max (peak, std::abs (x)) : peak;
            }
    }
    p.releaseResources();

    juce::StringArray problems;
    if (nonFinite > 0)
        problems.add (juce::String (nonFinite) + " samples not finite");
    // A peak below 0.01 (about -40 dBFS) counts as silence.
    if (peak < 0.01f)
        problems.add ("silent (peak " + juce::String (peak) + ")");
    return problems.joinIntoString ("; ");
}

} // namespace

juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& instance)
{
    auto parameters = instance.getParameters();
    // The wrapper's bypass parameter is removed by identity, not by name, so the plug-in's own
    // names don't matter here.
    parameters.removeFirstMatchingValue (instance.getBypassParameter());
    return parameters;
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& instance, const juce::String& name)
{
    // Searches every parameter, the bypass one included. With duplicate names, the first in the
    // instance's order wins.
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

std::vector<HostCheck> hostChecks()
{
    // Each entry pairs the line printed with PASS or FAIL and the function that runs. They share
    // one instance in this order, so a check that changes its state restores the saved original
    // before it returns.
    std::vector<HostCheck> checks{
        {"identity: name, vendor, version, instrument of Instrument|Synth", identity},
        {"MIDI in, no MIDI out, one stereo output bus \"Saída\"", midiAndBuses},
        {"14 parameters in order with names and defaults", parameters},
        {"tail of 2 s", tail},
        {"state: saved, changed and restored, everything comes back", stateRestoresEverything},
        {"state: a saved state restores into a fresh instance", stateMovesToAFreshInstance},
        {"state: a crafted state of 4 MB returns within a second and changes nothing", aHugeStateReturnsAtOnceAndChangesNothing},
        {"state: restored with the window open, closed, probed or opened afterwards, it comes back exactly",
         restoresBringTheProjectBackExactly},
        {"a moved key transposes and a moved scale rebuilds, window closed or open", hostMovesAreAnsweredAliveOrNotTheWindow},
        {"the key automated in a block is answered on the message thread, without allocating in the block",
         automationIsAnsweredOnTheMessageThread},
        {"the host is told to save after edits only: never by restores, windows or values sent again", onlyEditsAskTheHostToSave},
        {"editor opens at 960 x 547, paints and closes", editorOpensPaintsAndCloses},
        {"editor opens and closes 20 times", editorOpensAndClosesTwentyTimes},
        {"a MIDI note sounds, all samples finite", notePlays},
        {"the host's chords sound in every timbre, within full scale", hostChordsSoundInEveryTimbre},
        {"parameters moved by another thread while processing", parameterChangesWhileProcessing},
    };
#if JUCE_LINUX
    // The window clicked with the X server's pointer.
    checks.push_back (
        {"each edit clicked in the window tells the host once; auditions and playing never", eachEditInTheWindowAsksTheHostToSaveOnce});
    // Linux only, like the check above it, because both drive the X server's pointer over the
    // window.
    checks.push_back (
        {"a restore while the window scrolls back to four chords comes back exactly", aRestoreDuringTheScrollBackToFourStaysExact});
#endif
    return checks;
}
