/*
 * Pins the exact Portuguese labels the naming functions return, the empty text they give for
 * values outside each enumeration, and the defaults of Progression, its chords and MidiOptions.
 */
#include "core/Names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace mrv;

TEST (Names, LabelsAreTheExactUtf8Texts)
{
    EXPECT_STREQ (scaleName (ScaleType::PhrygianDominant), "FRÍGIA DOMINANTE");
    EXPECT_STREQ (scaleName (ScaleType::Major), "MAIOR");
    EXPECT_STREQ (timbreName (Timbre::Flute), "FLAUTA");
    EXPECT_STREQ (timbreName (Timbre::ElectricPiano), "PIANO ELÉTRICO");
    EXPECT_STREQ (moodName (Mood::Aggressive), "AGRESSIVO");
    EXPECT_STREQ (moodName (Mood::Hopeful), "ESPERANÇOSO");
    EXPECT_STREQ (styleName (Style::Jazz), "JAZZ");
    EXPECT_STREQ (styleName (Style::RnB), "R&B");
    EXPECT_STREQ (complexityName (Complexity::Automatic), "AUTOMÁTICO");
    EXPECT_STREQ (tensionName (Tension::Medium), "MÉDIA");
    EXPECT_STREQ (voicingName (Voicing::Invert), "INVERTER");
    // strlen counts bytes, so this checks the label's length in UTF-8 bytes rather than in
    // letters.
    EXPECT_EQ (std::strlen (scaleName (ScaleType::HarmonicMinor)), 16u);
}

TEST (Names, ValueZeroOfFourEnumerationsIsPadrao)
{
    for (const char* label :
         {styleName (Style::Default), moodName (Mood::Default), tensionName (Tension::Default), voicingName (Voicing::Default)})
        EXPECT_STREQ (label, "PADRÃO");
}

TEST (Names, OutOfRangeValuesGiveAnEmptyText)
{
    // Values on both sides, negative and too large, must give an empty text and not a label or a
    // null pointer.
    EXPECT_STREQ (styleName (static_cast<Style> (14)), "");
    EXPECT_STREQ (timbreName (static_cast<Timbre> (-1)), "");
    EXPECT_STREQ (scaleName (static_cast<ScaleType> (9)), "");
    EXPECT_STREQ (moodName (static_cast<Mood> (13)), "");
    EXPECT_STREQ (complexityName (static_cast<Complexity> (4)), "");
    EXPECT_STREQ (tensionName (static_cast<Tension> (-2)), "");
    EXPECT_STREQ (voicingName (static_cast<Voicing> (4)), "");
}

TEST (Types, DefaultProgression)
{
    const Progression p;
    EXPECT_EQ (p.count, 4);
    EXPECT_EQ (p.identity, 0u);
    const auto& s = p.settings;
    // Key, scale, style, mood, complexity, tension and voicing are compared as one array, so a
    // failure shows all seven.
    EXPECT_EQ ((std::array{s.key, s.scale, s.style, s.mood, s.complexity, s.tension, s.voicing}), (std::array{0, 1, 0, 0, 3, 0, 0}));
    for (const auto& c : p.chords)
    {
        EXPECT_EQ (c.noteCount, 3);
        EXPECT_EQ (c.velocity, 88);
        // All five note slots start at zero even though noteCount is 3.
        EXPECT_EQ (c.notes, (std::array{0, 0, 0, 0, 0}));
        EXPECT_TRUE (c.name.empty());
    }
    const MidiOptions m;
    EXPECT_EQ (m.beatsPerChord, 1.0);
    EXPECT_EQ (m.velocity, 127);
    EXPECT_EQ (m.rhythm, 0);
    EXPECT_EQ (m.style, 0);
}
