/*
 * Checks MidiFile::bytes and MidiFile::basslineBytes against exact expectations, either as whole
 * hex dumps or as notes read back through readNotes. Progressions come from progressionOf and
 * options from optionsOf, so each case states only its chords, beats per chord, velocity, rhythm
 * and style. The expected numbers show 960 ticks per beat, chord notes released 24 ticks before
 * their slot ends, and most bass notes released 36 ticks before the next onset. Other tests change
 * one option at a time and compare bytes to show which options a writer ignores.
 */
#include "MidiTestSupport.h"

#include "core/MidiFile.h"

#include <gtest/gtest.h>

using namespace mrv;
using namespace mrv::test;

namespace
{
// Two three-note chords used by several tests; the second chord's slot begins 960 ticks in at one
// beat per chord.
const std::vector<std::vector<int32_t>> twoChords{{60, 64, 67}, {59, 62, 67}};

// Takes rhythm and style as enumerations and stores them in the int32_t fields MidiOptions holds,
// so other tests can write values outside either enumeration straight into those fields.
MidiOptions optionsOf (double beats, int32_t velocity, MidiRhythm rhythm, Style style = Style::Default)
{
    MidiOptions options;
    options.beatsPerChord = beats;
    options.velocity = velocity;
    options.rhythm = static_cast<int32_t> (rhythm);
    options.style = static_cast<int32_t> (style);
    return options;
}

// Every expected file starts with these bytes; four bytes of track length follow them and then the
// events, which is why readNotes starts reading at offset 22.
const std::string header = "4D 54 68 64 00 00 00 06 00 00 00 01 03 C0 4D 54 72 6B";
} // namespace

TEST (MidiFileBytes, WholeFilesMatchByteForByte)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<int32_t>> chords;
        MidiRhythm rhythm;
        std::string expected;
    };
    const Case cases[] = {
        {"straight", twoChords, MidiRhythm::Straight,
         header + " 00 00 00 36 00 90 3C 64 00 90 40 64 00 90 43 64 87 28 80 3C 00 00 80 40 00 00 80 43 00"
                  " 18 90 3B 64 00 90 3E 64 00 90 43 64 87 28 80 3B 00 00 80 3E 00 00 80 43 00 00 FF 2F 00"},
        {"arpeggio", twoChords, MidiRhythm::Arpeggio,
         header + " 00 00 00 3A 00 90 3C 64 82 00 80 3C 00 40 90 40 64 82 00 80 40 00 40 90 43 64 82 00 80 43 00"
                  " 40 90 3B 64 82 00 80 3B 00 40 90 3E 64 82 00 80 3E 00 40 90 43 64 82 00 80 43 00 00 FF 2F 00"},
        {"no notes at all", {{}, {}}, MidiRhythm::Straight, header + " 00 00 00 04 00 FF 2F 00"},
    };
    for (const auto& c : cases)
    {
        const auto file = MidiFile::bytes (progressionOf (c.chords), optionsOf (1.0, 100, c.rhythm));
        EXPECT_EQ (hex (file), c.expected) << c.name;
    }
    // 76 is the 22 bytes before the events plus the 0x36, that is 54, event bytes named in the
    // straight dump; with no notes only the four end-of-track bytes remain, giving 26.
    EXPECT_EQ (MidiFile::bytes (progressionOf (twoChords), optionsOf (1.0, 100, MidiRhythm::Straight)).size(), 76u);
    EXPECT_EQ (MidiFile::bytes (progressionOf ({{}, {}}), optionsOf (1.0, 100, MidiRhythm::Straight)).size(), 26u);
}

TEST (MidiFileBytes, EachRhythmPlacesAndWeighsTheNotes)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<int32_t>> chords;
        double beats;
        int32_t velocity;
        int32_t rhythm;
        std::vector<ReadNote> expected;
    };
    // Notes are listed in the order readNotes finds their note-ons, so the humanize cases show 67
    // entering before 64. At one beat every chord note ends at 936, 24 ticks before its 960-tick
    // slot ends; the arpeggio step is chord length over note count, 960 / 5 = 192 and 3840 / 3 =
    // 1280. Velocity 300 comes out as 127 and -5 as 1, and 1.0 + 0.6 / 960 beats is 960.6 ticks,
    // which rounds to 961 and ends at 937.
    const Case cases[] = {
        {"strum enters 52 ticks apart",
         twoChords,
         1.0,
         100,
         2,
         {{60, 0, 936, 100}, {64, 52, 936, 100}, {67, 104, 936, 100}, {59, 960, 1896, 100}, {62, 1012, 1896, 100}, {67, 1064, 1896, 100}}},
        {"humanize offsets",
         twoChords,
         1.0,
         100,
         1,
         {{60, 12, 936, 94}, {67, 82, 936, 95}, {64, 83, 936, 101}, {67, 1017, 1896, 106}, {62, 1018, 1896, 99}, {59, 1019, 1896, 105}}},
        {"humanize raises to at most 127",
         twoChords,
         1.0,
         127,
         1,
         {{60, 12, 936, 121}, {67, 82, 936, 122}, {64, 83, 936, 127}, {67, 1017, 1896, 127}, {62, 1018, 1896, 126}, {59, 1019, 1896, 127}}},
        {"humanize lowers to at least 1",
         twoChords,
         1.0,
         1,
         1,
         {{60, 12, 936, 1}, {67, 82, 936, 1}, {64, 83, 936, 2}, {67, 1017, 1896, 7}, {62, 1018, 1896, 1}, {59, 1019, 1896, 6}}},
        {"arpeggio of five notes in one beat",
         {{48, 52, 55, 59, 62}},
         1.0,
         64,
         3,
         {{48, 0, 153, 64}, {52, 192, 345, 64}, {55, 384, 537, 64}, {59, 576, 729, 64}, {62, 768, 921, 64}}},
        {"arpeggio of three notes in four beats",
         {{60, 64, 67}},
         4.0,
         64,
         3,
         {{60, 0, 1024, 64}, {64, 1280, 2304, 64}, {67, 2560, 3584, 64}}},
        {"an empty chord keeps its time slot", {{}, {60}}, 1.0, 64, 0, {{60, 960, 1896, 64}}},
        {"chords shorter than 120 ticks last 120", {{60}, {62}}, 0.05, 64, 0, {{60, 0, 96, 64}, {62, 120, 216, 64}}},
        {"a late arpeggio note still sounds 24 ticks",
         {{60, 64, 67}},
         0.05,
         64,
         3,
         {{60, 0, 72, 64}, {64, 72, 108, 64}, {67, 72, 108, 64}}},
        {"a late humanized note still sounds 24 ticks", {{60, 64}}, 0.05, 64, 1, {{60, 12, 96, 58}, {64, 72, 96, 65}}},
        {"an unknown rhythm plays straight", {{60, 64}}, 2.0, 300, 7, {{60, 0, 1896, 127}, {64, 0, 1896, 127}}},
        {"a negative rhythm plays straight", {{60}}, 1.0, -5, -1, {{60, 0, 936, 1}}},
        {"lengths round to the nearest tick", {{60}}, 1.0 + 0.6 / 960, 64, 0, {{60, 0, 937, 64}}},
    };
    for (const auto& c : cases)
    {
        MidiOptions options = optionsOf (c.beats, c.velocity, MidiRhythm::Straight);
        // Set after optionsOf so that 7 and -1, which name no MidiRhythm, reach the writer
        // unchanged.
        options.rhythm = c.rhythm;
        EXPECT_EQ (readNotes (MidiFile::bytes (progressionOf (c.chords), options)), c.expected) << c.name;
    }
}

TEST (MidiFileBytes, OnlyTheFirstCountChordsAreWritten)
{
    auto progression = progressionOf ({{60}, {62}});
    // Chord 2 lies beyond count 2, so its note must not appear even though it is filled in.
    progression.chords[2].notes[0] = 64;
    progression.chords[2].noteCount = 1;
    EXPECT_EQ (readNotes (MidiFile::bytes (progression, optionsOf (1.0, 90, MidiRhythm::Straight))).size(), 2u);
}

TEST (MidiFileBytes, AReleaseComesBeforeANoteOnAtTheSameTick)
{
    // Five notes in 120 ticks: the first ends at 72, where the other four start.
    const auto file = MidiFile::bytes (progressionOf ({{60, 62, 64, 65, 67}}), optionsOf (0.1, 64, MidiRhythm::Arpeggio));
    const auto notes = readNotes (file);
    ASSERT_EQ (notes[0].end, 72);
    ASSERT_EQ (notes[1].start, 72);
    // The searched bytes put the first note's release ahead of the note-ons sharing its tick; the
    // ASSERTs above first make sure both events really fall on tick 72.
    EXPECT_NE (hex (file).find ("48 80 3C 00 00 90 3E 40 00 90 40 40"), std::string::npos) << hex (file);
}

TEST (MidiFileBytes, DeltaTimesAreVariableLengthQuantities)
{
    struct Case
    {
        int32_t delta;
        std::string expected;
    };
    const Case cases[] = {
        {127, "7F"}, {128, "81 00"}, {16383, "FF 7F"}, {16384, "81 80 00"}, {2097151, "FF FF 7F"}, {2097152, "81 80 80 00"}, {936, "87 28"},
    };
    for (const auto& c : cases)
    {
        // One straight note: its release comes chord length − 24 ticks after its start.
        const double beats = (c.delta + 24) / 960.0;
        const auto file = MidiFile::bytes (progressionOf ({{60}}), optionsOf (beats, 64, MidiRhythm::Straight));
        // Skips the 22 bytes before the events and the four-byte note-on at delta zero, leaving
        // the release's delta first.
        const std::string track = hex ({file.begin() + 26, file.end()});
        EXPECT_EQ (track, c.expected + " 80 3C 00 00 FF 2F 00") << c.delta;
    }
}

TEST (MidiFileBytes, ReadsNeitherTempoNorStyleNorTheChordsOwnVelocity)
{
    const auto plain = progressionOf (twoChords);
    auto loud = plain;
    loud.chords[0].velocity = 12;
    auto options = optionsOf (2.0, 70, MidiRhythm::Humanize);
    const auto expected = MidiFile::bytes (plain, options);
    options.bpm = 61;
    options.style = static_cast<int32_t> (Style::Edm);
    // Tempo, style and the first chord's own velocity of 12 all differ, yet the bytes must equal
    // those of the plain progression.
    EXPECT_EQ (MidiFile::bytes (loud, options), expected);
}

TEST (MidiFileBassline, OnsetsFollowTheStyle)
{
    struct Case
    {
        int32_t style;
        double beats;
        std::vector<std::pair<int32_t, int32_t>> startsAndEnds;
    };
    // Each pair is a start and end tick for one C-major chord; Latin has two notes at 959, and the
    // unknown styles 14 and -1 give the same onsets as Pop and Phonk.
    const Case cases[] = {
        {static_cast<int32_t> (Style::Edm), 4.0, {{0, 924}, {960, 1884}, {1920, 2844}, {2880, 3804}}},
        {static_cast<int32_t> (Style::House), 1.0, {{0, 924}}},
        {static_cast<int32_t> (Style::Latin), 1.0, {{0, 923}, {959, 1019}, {959, 1019}}},
        {static_cast<int32_t> (Style::BrazilianFunk), 4.0, {{0, 1404}, {1440, 2844}, {2880, 3804}}},
        {static_cast<int32_t> (Style::Default), 2.0, {{0, 1884}}},
        {static_cast<int32_t> (Style::Cinematic), 4.0, {{0, 3804}}},
        {static_cast<int32_t> (Style::Trap), 4.0, {{0, 2844}, {2880, 3804}}},
        {static_cast<int32_t> (Style::Phonk), 2.0, {{0, 1883}, {1919, 1979}}},
        {static_cast<int32_t> (Style::Pop), 4.0, {{0, 1884}, {1920, 3804}}},
        {static_cast<int32_t> (Style::Jazz), 1.0, {{0, 923}, {959, 1019}}},
        {14, 4.0, {{0, 1884}, {1920, 3804}}},
        {-1, 2.0, {{0, 1883}, {1919, 1979}}},
    };
    for (const auto& c : cases)
    {
        const auto options = optionsOf (c.beats, 100, MidiRhythm::Straight, static_cast<Style> (c.style));
        const auto notes = readNotes (MidiFile::basslineBytes (progressionOf ({{60, 64, 67}}), options));
        ASSERT_EQ (notes.size(), c.startsAndEnds.size()) << c.style;
        for (std::size_t k = 0; k < notes.size(); ++k)
            EXPECT_EQ (std::make_pair (notes[k].start, notes[k].end), c.startsAndEnds[k]) << c.style << " onset " << k;
    }
}

TEST (MidiFileBassline, NoteAndVelocityOfEachChord)
{
    struct Case
    {
        int32_t root;
        int32_t velocity;
        int32_t note;
        int32_t written;
    };
    // Roots 0, 2 and 4 sound at 48 plus the root and roots 5, 7 and 11 at 36 plus the root; the
    // written velocity is the option's minus 12, held within 1 to 127, so 100 gives 88, 13 gives 1
    // and 200 gives 127.
    const Case cases[] = {
        {0, 100, 48, 88}, {4, 127, 52, 115}, {5, 13, 41, 1}, {11, 12, 47, 1}, {7, 1, 43, 1}, {2, 200, 50, 127},
    };
    for (const auto& c : cases)
    {
        // The bass sounds on every chord, with notes or without.
        auto progression = progressionOf ({{}, {}});
        progression.chords[1].root = c.root;
        const auto notes = readNotes (MidiFile::basslineBytes (progression, optionsOf (1.0, c.velocity, MidiRhythm::Arpeggio)));
        ASSERT_EQ (notes.size(), 2u);
        // The second chord's bass runs from 960 to 1884, 36 ticks short of the next slot, even
        // though the options ask for an arpeggio.
        EXPECT_EQ (notes[1], (ReadNote{c.note, 960, 1884, c.written})) << c.root << " " << c.velocity;
    }
}

TEST (MidiFileBassline, ReadsNeitherRhythmNorTempo)
{
    const auto progression = progressionOf (twoChords);
    auto options = optionsOf (2.0, 90, MidiRhythm::Straight, Style::Latin);
    const auto expected = MidiFile::basslineBytes (progression, options);
    options.rhythm = static_cast<int32_t> (MidiRhythm::Arpeggio);
    options.bpm = 200;
    // Rhythm and tempo both changed, yet the bassline bytes must stay the same.
    EXPECT_EQ (MidiFile::basslineBytes (progression, options), expected);
}
