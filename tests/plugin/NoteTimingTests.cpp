/*
 * Checks NoteTiming::of, which gives each note of a chord its note-on sample, note-off sample and
 * velocity for a rhythm. A table fixes exact results at 44100 Hz for straight, humanized, strummed
 * and arpeggiated chords, including clamping at the chord's end and at the edges of the velocity
 * range. A second test requires chords of one or two samples to start every note at the chord
 * start.
 */
#include "plugin/NoteTiming.h"

#include "core/Types.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

constexpr auto straight = static_cast<int32_t> (mrv::MidiRhythm::Straight);
constexpr auto humanize = static_cast<int32_t> (mrv::MidiRhythm::Humanize);
constexpr auto strum = static_cast<int32_t> (mrv::MidiRhythm::Strum);
constexpr auto arpeggio = static_cast<int32_t> (mrv::MidiRhythm::Arpeggio);

struct TimingCase
{
    const char* what;
    int32_t rhythm;
    int32_t index;
    int32_t noteCount;
    int64_t start;
    int64_t length;
    int32_t baseVelocity;
    std::vector<NoteTiming> expected; // one per note k
};

TEST (NoteTiming, EachRhythmPlacesItsNotesWithinTheChord)
{
    // Straight notes end on the chord's last sample: 1000 + 44100 - 1 = 45099. At 44100 Hz a strum
    // of 27 ms is 1190.7 samples, rounded per note to 1191, 2381 and 3572. The arpeggio's step is
    // 44100 / 4 = 11025 samples, held four fifths of that, or 8820.
    const std::vector<TimingCase> cases{
        {"straight: every note over the whole chord",
         straight,
         2,
         3,
         1000,
         44100,
         127,
         {{1000, 45099, 127}, {1000, 45099, 127}, {1000, 45099, 127}}},
        {"a rhythm outside the list plays straight", 9, 0, 2, 0, 100, 64, {{0, 99, 64}, {0, 99, 64}}},
        {"humanize delays 12 to 42 ms and shifts velocities",
         humanize,
         0,
         3,
         0,
         44100,
         100,
         {{529, 44099, 94}, {662, 44099, 101}, {794, 44099, 95}}},
        {"humanize on a later chord", humanize, 1, 2, 44100, 44100, 100, {{44100 + 1323, 88199, 105}, {44100 + 1455, 88199, 99}}},
        {"humanize keeps velocities in 1..127", humanize, 0, 2, 0, 44100, 127, {{529, 44099, 121}, {662, 44099, 127}}},
        {"humanize never goes below velocity 1", humanize, 0, 1, 0, 44100, 1, {{529, 44099, 1}}},
        {"strum: 27 ms apart", strum, 5, 4, 0, 44100, 127, {{0, 44099, 127}, {1191, 44099, 127}, {2381, 44099, 127}, {3572, 44099, 127}}},
        {"arpeggio: one step apart, held four fifths of a step",
         arpeggio,
         0,
         4,
         0,
         44100,
         127,
         {{0, 8820, 127}, {11025, 19845, 127}, {22050, 30870, 127}, {33075, 41895, 127}}},
        {"a short chord keeps every note start inside it", strum, 0, 3, 10, 4, 127, {{10, 13, 127}, {12, 13, 127}, {12, 13, 127}}},
        {"arpeggio note-offs never pass the chord's end", arpeggio, 0, 3, 0, 5, 127, {{0, 1, 127}, {1, 2, 127}, {2, 3, 127}}},
    };
    for (const auto& c : cases)
        for (int32_t k = 0; k < c.noteCount; ++k)
        {
            // The rate is 44100 for every row, so the table's sample counts hold only at that
            // rate.
            const auto t = NoteTiming::of (c.rhythm, c.index, k, c.noteCount, c.start, c.length, 44100.0, c.baseVelocity);
            const auto& e = c.expected[static_cast<size_t> (k)];
            EXPECT_EQ (t.on, e.on) << c.what << ", note " << k;
            EXPECT_EQ (t.off, e.off) << c.what << ", note " << k;
            EXPECT_EQ (t.velocity, e.velocity) << c.what << ", note " << k;
        }
}

TEST (NoteTiming, ChordsOfTwoSamplesOrLessStartEveryNoteAtTheChordStart)
{
    for (const int32_t rhythm : {straight, humanize, strum, arpeggio})
        for (const int64_t length : {1, 2})
            for (int32_t k = 0; k < 5; ++k)
            {
                // Five notes at sample 500 and 96000 Hz: whatever the rhythm's spacing, a one- or
                // two-sample chord leaves no room to delay a note-on, and each note-off must stay
                // inside the chord.
                const auto t = NoteTiming::of (rhythm, 3, k, 5, 500, length, 96000.0, 100);
                EXPECT_EQ (t.on, 500) << "rhythm " << rhythm << ", length " << length << ", note " << k;
                EXPECT_GE (t.off, t.on);
                EXPECT_LE (t.off, 500 + length - 1);
            }
}

} // namespace
