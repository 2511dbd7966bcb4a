/*
 * Exercises MorvaneProProcessor from outside, and each test builds its own instance. The tests
 * cover the fourteen parameters and their choice labels, and the progression and state properties
 * a new instance starts with. They also cover how midiOptions and hostBpm derive velocity, beats
 * per chord and tempo from the parameters and an optional play head. The rest check clamping in
 * setChoice, the accepted bus layouts, the fixed host answers, and processBlock turning a host
 * note into preview audio. Plain parameter values are read through stateTest::raw and progression
 * text through progressionText.
 */
#include "plugin/PluginProcessor.h"
#include "plugin/ProgressionString.h"
#include "tests/plugin/StateTestSupport.h"

#include "core/Names.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace
{

// One expected parameter. Row i of the table is compared with getParameters()[i], so the rows must
// stay in the processor's parameter order.
struct ParameterRow
{
    // Compared with getParameterID and used as the SCOPED_TRACE label.
    const char* id;
    // Written as UTF-8 source text and converted with fromUTF8, since several names carry accented
    // letters.
    const char* name;
    float defaultValue; // plain value: the number, the choice index, 0 or 1
    int choices;        // 0 when not a choice
};

// The choice counts fix each index range: scale, with 9 choices, takes 0 to 8, which is why
// setChoice ("scale", 20) later reads back 8.
const ParameterRow parameterTable[] = {
    {"key", "Tom", 0.0f, 0},
    {"scale", "Escala", 1.0f, 9},
    {"style", "Estilo", 0.0f, 14},
    {"mood", "Vibe", 0.0f, 13},
    {"complexity", "Complexidade", 3.0f, 4},
    {"tension", "Tensão", 0.0f, 4},
    {"timbre", "Timbre", 0.0f, 6},
    {"voicing", "Voicing", 0.0f, 4},
    {"rhythm", "Ritmo MIDI", 0.0f, 4},
    {"length", "Comprimento", 1.0f, 3},
    {"velocity", "Volume", 100.0f, 0},
    {"previewGain", "Volume de prévia", 0.68f, 0},
    {"bpmSync", "Sincronizar BPM", 1.0f, 0},
    {"manualBpm", "BPM manual", 120.0f, 0},
};

TEST (NewProcessor, ParametersAreTheFourteenInOrderWithTheirNamesAndDefaults)
{
    MorvaneProProcessor processor;
    const auto& parameters = processor.getParameters();
    // The ASSERT stops the test here, so the loop below never indexes past a shorter parameter
    // list.
    ASSERT_EQ (parameters.size(), 14);
    for (int i = 0; i < 14; ++i)
    {
        const auto& row = parameterTable[i];
        SCOPED_TRACE (row.id);
        // A parameter needs to be a RangedAudioParameter to have an ID and a range; the ASSERT
        // ends the test before a null pointer is used.
        const auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), row.id);
        // 100 characters is far above any name in the table, so no name is cut short.
        EXPECT_EQ (parameter->getName (100), juce::String::fromUTF8 (row.name));
        EXPECT_EQ (parameter->getVersionHint(), 0);
        // raw gives the plain value, so the table's defaults compare directly: velocity reads 100,
        // not a normalised number between 0 and 1.
        EXPECT_FLOAT_EQ (stateTest::raw (processor, row.id), row.defaultValue);
        if (row.choices > 0)
        {
            // The cast is unchecked and made only for rows with choices, so those rows must be
            // AudioParameterChoice.
            EXPECT_EQ (dynamic_cast<const juce::AudioParameterChoice*> (parameter)->choices.size(), row.choices);
        }
    }
}

TEST (NewProcessor, ChoicesAreTheCoreNamesInValueOrderAndTheRhythmAndLengthLabels)
{
    MorvaneProProcessor processor;
    // Looks a parameter up by ID and assumes the ID names a choice parameter.
    auto choices = [&] (const char* id)
    { return dynamic_cast<juce::AudioParameterChoice*> (processor.parameterState.getParameter (id))->choices; };
    // All fourteen style labels are checked, so choice index i must be the entry for mrv::Style
    // value i; reordering either the enum or the menu breaks this.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ (choices ("style")[i], juce::String::fromUTF8 (mrv::styleName (static_cast<mrv::Style> (i))));
    EXPECT_EQ (choices ("scale")[1], juce::String::fromUTF8 (mrv::scaleName (mrv::ScaleType::NaturalMinor)));
    // Index 3 is also the complexity default in the table, so a new instance starts on this label.
    EXPECT_EQ (choices ("complexity")[3], juce::String::fromUTF8 ("AUTOMÁTICO"));
    // Checked as literal text rather than through mrv::timbreName, so only this test fixes the
    // first timbre label.
    EXPECT_EQ (choices ("timbre")[0], juce::String::fromUTF8 ("PIANO ELÉTRICO"));
    EXPECT_EQ (choices ("timbre")[5], juce::String::fromUTF8 (mrv::timbreName (mrv::Timbre::Flute)));
    EXPECT_EQ (choices ("mood")[12], juce::String::fromUTF8 (mrv::moodName (mrv::Mood::Aggressive)));
    // Rhythm and length use labels of their own, and their order is the index order midiOptions
    // reads: length 0, 1 and 2 give 1, 2 and 4 beats below.
    EXPECT_EQ (choices ("rhythm"), juce::StringArray ({"RETO", "HUMANIZE", "STRUM", "ARPEJO"}));
    EXPECT_EQ (choices ("length"), juce::StringArray ({"1 TEMPO", "2 TEMPOS", "4 TEMPOS"}));
}

TEST (NewProcessor, HoldsOneFreshProgressionOfFourChordsInBothSlotsWithNothingLockedAndItsStateWritten)
{
    MorvaneProProcessor processor;
    // handOver exposes the two progression slots; a new instance writes the same progression into
    // both and marks slot 0 active.
    const auto& slots = processor.handOver();
    EXPECT_EQ (slots.activeIndex(), 0);
    EXPECT_EQ (progressionText (slots.slot (0)), progressionText (slots.slot (1)));

    const auto current = processor.getProgression();
    EXPECT_EQ (current.count, 4);
    // A zero identity fails here; the restore tests also compare identities to tell a kept
    // progression from a fresh one.
    EXPECT_NE (current.identity, 0u);
    // The progression's settings follow the parameter defaults in the table: scale 1 and
    // complexity 3.
    EXPECT_EQ (current.settings.scale, 1);
    EXPECT_EQ (current.settings.complexity, 3);
    // Eight lock positions, one per possible chord, all open at start.
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE (processor.isLocked (i));
    // A new instance starts with playingIndex at -1, the value the audio test also expects after
    // releaseResources.
    EXPECT_EQ (processor.playingIndex.load(), -1);

    const auto& state = processor.parameterState.state;
    EXPECT_EQ (state.getType().toString(), "MorvaneProState");
    // Construction already writes the progression into the tree, in the same text form
    // progressionText gives.
    EXPECT_EQ (state.getProperty ("progressionV2").toString(), juce::String::fromUTF8 (progressionText (current).c_str()));
    // One character per chord position, with '0' meaning open.
    EXPECT_EQ (state.getProperty ("locksV2").toString(), "00000000");
}

TEST (NewProcessor, TwoInstancesDrawTheirOwnSeeds)
{
    // Identities restart per instance; the chords differ unless both seeds happen to agree.
    MorvaneProProcessor first;
    // A third instance makes a false failure less likely: the check below fails only if all three
    // texts are equal.
    MorvaneProProcessor second;
    MorvaneProProcessor third;
    const auto a = progressionText (first.getProgression());
    const auto b = progressionText (second.getProgression());
    const auto c = progressionText (third.getProgression());
    EXPECT_FALSE (a == b && b == c);
}

TEST (MidiOptions, VelocityIsScaledBy127HundredthsRoundingHalvesToEven)
{
    struct Case
    {
        int parameter;
        int velocity;
    };
    // Each pair is a parameter and its expected MIDI velocity, the parameter times 1.27 rounded.
    // For example, 2 gives 2.54 and so 3, 50 gives 63.5 and so the even 64, and 99 gives 125.73
    // and so 126. A parameter of 0 is expected to give 1, not the 0 the scaling alone would give.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 3}, {50, 64}, {79, 100}, {99, 126}, {100, 127}};
    MorvaneProProcessor processor;
    for (const auto& c : cases)
    {
        // setChoice also sets non-choice parameters such as velocity, by plain value.
        processor.setChoice ("velocity", c.parameter);
        EXPECT_EQ (processor.midiOptions().velocity, c.velocity) << c.parameter;
    }
}

TEST (MidiOptions, LengthIndexGivesOneTwoOrFourBeatsPerChordAndRhythmAndStyleFollow)
{
    struct Case
    {
        int length;
        double beats;
    };
    MorvaneProProcessor processor;
    // Length index to beats per chord: 0 gives 1, 1 gives 2 and 2 gives 4, matching the labels 1
    // TEMPO, 2 TEMPOS and 4 TEMPOS.
    for (const auto& c : {Case{0, 1.0}, Case{1, 2.0}, Case{2, 4.0}})
    {
        processor.setChoice ("length", c.length);
        EXPECT_EQ (processor.midiOptions().beatsPerChord, c.beats);
    }
    // Rhythm 3 (ARPEJO) and style 13, the last style, reach the options as the same indices.
    processor.setChoice ("rhythm", 3);
    processor.setChoice ("style", 13);
    EXPECT_EQ (processor.midiOptions().rhythm, 3);
    EXPECT_EQ (processor.midiOptions().style, 13);
}

// A play head whose answer each case sets. With hasPosition false it returns no position at all,
// and with bpm empty it returns a position without a tempo.
struct FakePlayHead : juce::AudioPlayHead
{
    std::optional<double> bpm;
    bool hasPosition = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!hasPosition)
            return {};
        PositionInfo info;
        if (bpm)
            info.setBpm (*bpm);
        return info;
    }
};

TEST (HostTempo, IsUsedWhenSynchronisedAndFrom20To400ElseTheManualTempo)
{
    struct Case
    {
        bool sync;
        bool hasPosition;
        std::optional<double> hostBpm;
        double expectedBpm;
        int expectedOptionBpm;
    };
    // The manual tempo every fallback case expects; it is set through setChoice, which takes whole
    // numbers.
    constexpr double manual = 100.0;
    // Host tempos from 20 to 400 inclusive are used. A tempo of 19.9, 400.5 or NaN, a missing
    // tempo, a missing position or sync turned off all fall back to the manual 100. The option
    // tempo is then kept within 40 to 240 and rounded: 20 gives 40, 400 gives 240 and 133.5 gives
    // 134.
    const Case cases[] = {
        {true, true, 120.0, 120.0, 120},
        {true, true, 19.9, manual, 100},
        {true, true, 20.0, 20.0, 40},
        {true, true, 400.0, 400.0, 240},
        {true, true, 400.5, manual, 100},
        {true, true, 133.5, 133.5, 134},
        {true, true, std::numeric_limits<double>::quiet_NaN(), manual, 100},
        {true, true, std::nullopt, manual, 100},
        {true, false, std::nullopt, manual, 100},
        {false, true, 120.0, manual, 100},
    };
    MorvaneProProcessor processor;
    processor.setChoice ("manualBpm", static_cast<int> (manual));
    for (const auto& c : cases)
    {
        // Cases without a host tempo show as -1 in the trace.
        SCOPED_TRACE (c.hostBpm.value_or (-1.0));
        // Sync is set for every case, since the last case turns it off.
        processor.setChoice ("bpmSync", c.sync ? 1 : 0);
        FakePlayHead head;
        head.bpm = c.hostBpm;
        head.hasPosition = c.hasPosition;
        // hostBpm gives the unrounded tempo, while midiOptions carries the whole number.
        EXPECT_EQ (processor.hostBpm (&head), c.expectedBpm);
        EXPECT_EQ (processor.midiOptions (&head).bpm, c.expectedOptionBpm);
    }
}

TEST (HostTempo, OptionsBuiltWithoutThePlayHeadCarryTheManualTempoEvenWhenSynchronised)
{
    MorvaneProProcessor processor;
    FakePlayHead head;
    head.bpm = 90.0;
    // A play head at 90 BPM is set but ignored by midiOptions() called with no argument.
    processor.setPlayHead (&head);
    processor.setChoice ("manualBpm", 140);
    // bpmSync defaults to on, so the manual tempo here does not come from sync being off.
    EXPECT_GT (stateTest::raw (processor, "bpmSync"), 0.5f);
    EXPECT_EQ (processor.midiOptions().bpm, 140);
    // A null play head also falls back to the manual tempo.
    EXPECT_EQ (processor.hostBpm (nullptr), 140.0);
    // head is destroyed before processor at the end of the test, so the pointer is cleared first.
    processor.setPlayHead (nullptr);
}

TEST (Parameters, SetChoiceClampsToTheRangeAndSkipsUnknownIds)
{
    MorvaneProProcessor processor;
    // Out-of-range values are clamped: scale 20 to 8, the last of nine choices; key -4 to 0;
    // manualBpm 300 to 240.
    processor.setChoice ("scale", 20);
    processor.setChoice ("key", -4);
    processor.setChoice ("manualBpm", 300);
    // An unknown ID changes nothing and does not fail.
    processor.setChoice ("noSuchParameter", 3);
    EXPECT_EQ (stateTest::raw (processor, "scale"), 8.0f);
    EXPECT_EQ (stateTest::raw (processor, "key"), 0.0f);
    EXPECT_EQ (stateTest::raw (processor, "manualBpm"), 240.0f);
    processor.setChoice ("tension", 2);
    processor.setChoice ("voicing", 3);
    // settingsFromParams reads the clamped parameter values into the harmony settings.
    const auto settings = processor.settingsFromParams();
    EXPECT_EQ (settings.scale, 8);
    EXPECT_EQ (settings.tension, 2);
    EXPECT_EQ (settings.voicing, 3);
}

TEST (BusLayouts, OnlyAStereoMainOutputIsAcceptedWhateverTheInputs)
{
    struct Case
    {
        juce::AudioChannelSet output;
        juce::AudioChannelSet input;
        bool supported;
    };
    // Any stereo output is accepted whatever the input; mono, 5.1 and disabled outputs are
    // refused, even with a stereo input.
    const Case cases[] = {
        {juce::AudioChannelSet::stereo(), {}, true},
        {juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), true},
        {juce::AudioChannelSet::stereo(), juce::AudioChannelSet::create5point1(), true},
        {juce::AudioChannelSet::mono(), {}, false},
        {juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::stereo(), false},
        {juce::AudioChannelSet::disabled(), {}, false},
    };
    MorvaneProProcessor processor;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (c.output);
        // A disabled set in a case means no input bus at all.
        if (!c.input.isDisabled())
            layout.inputBuses.add (c.input);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.supported) << c.output.getDescription();
    }
    // A layout with no output bus is refused.
    EXPECT_FALSE (processor.isBusesLayoutSupported ({}));

    // getBusCount (false) counts outputs: one output bus and no input bus.
    ASSERT_EQ (processor.getBusCount (false), 1);
    ASSERT_EQ (processor.getBusCount (true), 0);
    // The output's name is UTF-8 text with an accent.
    EXPECT_EQ (processor.getBus (false, 0)->getName(), juce::String::fromUTF8 ("Saída"));
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
}

TEST (FixedAnswers, NameTailMidiAndTheOneUnnamedProgram)
{
    MorvaneProProcessor processor;
    EXPECT_EQ (processor.getName(), "Morvane");
    EXPECT_EQ (processor.getTailLengthSeconds(), 2.0);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());

    // A single program. setCurrentProgram and changeProgramName are accepted but change nothing:
    // the current program stays 0, and every name is empty, including those of indices that do not
    // exist.
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Mine");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    for (const int index : {0, 1, -1, 99})
        EXPECT_EQ (processor.getProgramName (index), juce::String());
}

TEST (AudioThread, HostNotesPlayThePreviewAndTheHostBufferIsLeftAsItCame)
{
    MorvaneProProcessor processor;
    // 48 kHz with 256-sample blocks, so the eight blocks cover 2048 samples, about 43 ms.
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    float peak = 0.0f;
    for (int block = 0; block < 8; ++block)
    {
        juce::MidiBuffer midi;
        // A single note-on, note 64 at velocity 0.8, at the first sample of the first block only.
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 64, 0.8f), 0);
        processor.processBlock (buffer, midi);
        // The MIDI buffer keeps exactly what the host put in: the processor neither removes the
        // note nor adds events.
        EXPECT_EQ (midi.getNumEvents(), block == 0 ? 1 : 0);
        // Every output sample of every block must be finite.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
        // The peak of channel 0 over all eight blocks; above 0.01 shows the note was played as
        // preview audio.
        peak = std::max (peak, buffer.getMagnitude (0, 256));
    }
    EXPECT_GT (peak, 0.01f);
    processor.releaseResources();
    // After releaseResources, playingIndex is back at -1.
    EXPECT_EQ (processor.playingIndex.load(), -1);
}

} // namespace
