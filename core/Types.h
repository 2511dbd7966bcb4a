/*
 * Declares the settings enumerations and the plain value types shared by the generator, the weight
 * tables, the label tables and the MIDI writer.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace mrv
{

enum class ScaleType : int32_t
{
    Major,
    NaturalMinor,
    HarmonicMinor,
    MelodicMinor,
    Dorian,
    Phrygian,
    Lydian,
    Mixolydian,
    PhrygianDominant
};

// Enumerator values index the per-style tables in Weights.cpp and Names.cpp, so reordering them
// requires editing those tables too.
enum class Style : int32_t
{
    Default,
    Pop,
    Trap,
    HipHop,
    RnB,
    Edm,
    House,
    LoFi,
    Phonk,
    Indie,
    BrazilianFunk,
    Latin,
    Cinematic,
    Jazz
};

// The same ordering rule holds as for Style: the values index the mood tables.
enum class Mood : int32_t
{
    Default,
    Melancholic,
    Emotional,
    Atmospheric,
    Playful,
    Dark,
    Romantic,
    Nostalgic,
    Hopeful,
    Mysterious,
    Tense,
    Epic,
    Aggressive
};

enum class Complexity : int32_t
{
    Simple,
    Colorful,
    Rich,
    Automatic
};

enum class Tension : int32_t
{
    Default,
    Soft,
    Medium,
    High
};

enum class Voicing : int32_t
{
    Default,
    Closed,
    Open,
    Invert
};

enum class Timbre : int32_t
{
    ElectricPiano,
    Saw,
    Organ,
    AtmosphericPad,
    Violin,
    Flute
};

// Read by noteTiming; any unknown value is timed as Straight.
enum class MidiRhythm : int32_t
{
    Straight,
    Humanize,
    Strum,
    Arpeggio
};

// Eleven kinds. Their values index the kind-weight rows and fit in the generator's degree·256 +
// kind keys.
enum class ChordKind : int32_t
{
    Triad,
    Seventh,
    Ninth,
    Add9,
    Sus2,
    Sus4,
    Dominant7,
    Sixth,
    MinorMajor7,
    SixNine,
    Eleventh
};

/** The seven musical settings that chords and progressions are made from. */
struct GenerationSettings
{
    // Settings are stored as plain integers, so any value fits. Lookups outside an enumeration
    // fall back to style row 0, no mood addition or an empty name.
    int32_t key = 0;
    int32_t scale = static_cast<int32_t> (ScaleType::NaturalMinor);
    int32_t style = static_cast<int32_t> (Style::Default);
    int32_t mood = static_cast<int32_t> (Mood::Default);
    int32_t complexity = static_cast<int32_t> (Complexity::Automatic);
    int32_t tension = static_cast<int32_t> (Tension::Default);
    int32_t voicing = static_cast<int32_t> (Voicing::Default);

    bool operator== (const GenerationSettings&) const = default;
};

/** One voiced chord; only the first noteCount entries of notes are used, ascending. */
struct Chord
{
    int32_t degree = 0;
    int32_t root = 0;
    int32_t kind = static_cast<int32_t> (ChordKind::Triad);
    std::array<int32_t, 5> notes{};
    int32_t noteCount = 3;
    int32_t velocity = 88;
    std::string name;
};

/** A generated progression; only the first count chords are meaningful. */
struct Progression
{
    GenerationSettings settings;
    std::array<Chord, 8> chords{};
    int32_t count = 4;
    // Set by ProgressionGenerator::nextIdentity, whose counter starts at 1.
    uint64_t identity = 0;
};

/** How chords become timed notes, for the MIDI file and the preview. */
struct MidiOptions
{
    int32_t bpm = 120;
    // Multiplied by 960 ticks per quarter, with a 120-tick floor, to give each chord's length.
    double beatsPerChord = 1.0;
    // Velocity of the chord notes; the bass line uses this value minus 12.
    int32_t velocity = 127;
    int32_t rhythm = static_cast<int32_t> (MidiRhythm::Straight);
    // Chooses the onset pattern of the bass line.
    int32_t style = static_cast<int32_t> (Style::Default);
};

} // namespace mrv
