/*
 * Google Test cases for the processor's message-thread commands that edit, lock, choose or preview
 * chords. They check the resulting progression and its identity, the history of replaced
 * progressions, the saved progressionV2 and locksV2 properties, and the command word left for the
 * audio thread. Edits leave -1, the same word stopPreview posts, while calls that change nothing
 * leave the 0 that clearCommand sets.
 */
#include "StateTestSupport.h"

#include "core/HarmonyEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace stateTest;
using Probe = MorvaneProProcessorProbe;

namespace
{

// The vector starts with the first progression, so after eleven generations it holds twelve
// identities with the current one at index 11. History keeps ten, newest first: history[0] is
// replaced[10], history[9] is replaced[1], and replaced[0] has fallen off.
TEST (History, ElevenGenerationsKeepTheTenNewestReplacedProgressions)
{
    MorvaneProProcessor processor;
    std::vector<uint64_t> replaced{processor.getProgression().identity};
    for (int i = 0; i < 11; ++i)
    {
        processor.generate();
        replaced.push_back (processor.getProgression().identity);
    }
    ASSERT_EQ (processor.historySize(), 10);
    const auto& history = Probe::history (processor);
    // Newest first: the progression replaced by the last generation, back to the second one made.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (history[static_cast<size_t> (i)].progression.identity, replaced[static_cast<size_t> (10 - i)]);
}

// Publishing the anonymous copy replaces the first progression, which has an identity and becomes
// the one entry; generate then replaces the anonymous one, whose identity is 0, so the count stays
// at 1.
TEST (History, ReplacingAProgressionWithoutIdentityRecordsNothing)
{
    MorvaneProProcessor processor;
    auto anonymous = processor.getProgression();
    anonymous.identity = 0;
    processor.publish (anonymous, true);
    EXPECT_EQ (processor.historySize(), 1);
    processor.generate();
    EXPECT_EQ (processor.historySize(), 1);
}

// The entry made by generate records the rhythm, length and velocity set before it: 3, 2 and 42.
TEST (History, EntriesKeepRhythmLengthAndVelocityOfTheirTime)
{
    MorvaneProProcessor processor;
    setChoices (processor, {{"rhythm", 3}, {"length", 2}, {"velocity", 42}});
    processor.generate();
    const auto& entry = Probe::history (processor).front();
    EXPECT_EQ (entry.rhythm, 3);
    EXPECT_EQ (entry.length, 2);
    EXPECT_EQ (entry.velocity, 42);
}

// Three generations give three entries. Entry 0 is the progression made with key 7, scale 6, style
// 9, mood 2, complexity 1, tension 3 and voicing 2, and it carries rhythm 1, length 0 and velocity
// 33 from when it was replaced. The rhythm 2 and velocity 90 set last must not survive the
// restore.
TEST (History, RestoringEntryZeroOfThreeSwapsItWithTheCurrentProgressionAndWritesTheTenParameters)
{
    MorvaneProProcessor processor;
    processor.generate();
    setChoices (processor, {{"key", 7}, {"scale", 6}, {"style", 9}, {"mood", 2}, {"complexity", 1}, {"tension", 3}, {"voicing", 2}});
    processor.generate(); // made with the settings above
    setChoices (processor, {{"rhythm", 1}, {"length", 0}, {"velocity", 33}, {"key", 0}});
    processor.generate(); // replaces it: the entry carries rhythm 1, length 0, velocity 33
    setChoices (processor, {{"rhythm", 2}, {"velocity", 90}});
    ASSERT_EQ (processor.historySize(), 3);

    // A copy, because the restore rewrites the history it came from.
    const auto entry = Probe::history (processor)[0];
    const auto current = processor.getProgression();
    const auto older = Probe::history (processor)[1].progression.identity;
    Probe::clearCommand (processor);
    EXPECT_TRUE (processor.restoreHistory (0));

    EXPECT_EQ (text (processor.getProgression()), text (entry.progression));
    ASSERT_EQ (processor.historySize(), 3);
    const auto& history = Probe::history (processor);
    // The displaced current progression takes index 0 with rhythm 1 and velocity 33, the values in
    // place when it was generated. Index 1 keeps the older entry, so the size stays 3.
    EXPECT_EQ (history[0].progression.identity, current.identity);
    EXPECT_EQ (history[0].rhythm, 1);
    EXPECT_EQ (history[0].velocity, 33);
    EXPECT_EQ (history[1].progression.identity, older);
    EXPECT_EQ (Probe::command (processor), -1);

    const auto& s = entry.progression.settings;
    // Key, scale, complexity, tension and voicing are the values set before the entry was
    // generated. Style and mood come from the entry's own settings, checked below to be 9 and 2.
    // Rhythm, length and velocity are the ones the entry carries.
    const std::pair<const char*, int> expected[] = {{"key", 7},     {"scale", 6},   {"style", s.style}, {"mood", s.mood}, {"complexity", 1},
                                                    {"tension", 3}, {"voicing", 2}, {"rhythm", 1},      {"length", 0},    {"velocity", 33}};
    for (const auto& [id, value] : expected)
        EXPECT_EQ (raw (processor, id), static_cast<float> (value)) << id;
    EXPECT_EQ (s.style, 9);
    EXPECT_EQ (s.mood, 2);
}

// With one entry only index 0 is valid: -1 and 1 give false and an empty label and leave the
// history as it was.
TEST (History, OutOfRangeIndexesAnswerEmptyOrFalse)
{
    MorvaneProProcessor processor;
    processor.generate();
    EXPECT_FALSE (processor.restoreHistory (-1));
    EXPECT_FALSE (processor.restoreHistory (1));
    EXPECT_EQ (processor.historyLabel (-1), juce::String());
    EXPECT_EQ (processor.historyLabel (1), juce::String());
    EXPECT_EQ (processor.historySize(), 1);
}

// The label of entry 0 is the replaced progression's chord names in order, with the separator
// between each pair and none at either end.
TEST (History, LabelJoinsTheChordNamesWithSpacedMiddleDots)
{
    MorvaneProProcessor processor;
    const auto first = processor.getProgression();
    processor.generate();
    std::string expected;
    for (int i = 0; i < first.count; ++i)
        expected += (i > 0 ? "  \xc2\xb7  " : "") + first.chords[static_cast<size_t> (i)].name;
    const auto label = processor.historyLabel (0);
    EXPECT_EQ (std::string (label.toRawUTF8()), expected);
}

// Locking positions 1 and 3 sets locksV2 to "01010000", one character per position from 0. The new
// progression takes its scale and style from the parameters, keeps both locked names and is
// written to progressionV2.
TEST (Generation, KeepsLockedChordsAndUsesTheParametersSettings)
{
    MorvaneProProcessor processor;
    processor.toggleLock (1);
    processor.toggleLock (3);
    const auto before = processor.getProgression();
    setChoices (processor, {{"scale", 0}, {"style", 5}});
    Probe::clearCommand (processor);
    processor.generate();
    const auto after = processor.getProgression();
    EXPECT_NE (after.identity, before.identity);
    EXPECT_EQ (after.settings.scale, 0);
    EXPECT_EQ (after.settings.style, 5);
    for (const int i : {1, 3})
        EXPECT_EQ (after.chords[static_cast<size_t> (i)].name, before.chords[static_cast<size_t> (i)].name);
    EXPECT_EQ (Probe::command (processor), -1);
    EXPECT_EQ (property (processor, "progressionV2"), text (after));
    EXPECT_EQ (property (processor, "locksV2"), "01010000");
}

// The scale parameter is moved to 7 first; variation must ignore it and keep the progression's own
// scale, while still giving a new identity and recording the old progression in history.
TEST (Generation, VariationKeepsTheProgressionsOwnSettings)
{
    MorvaneProProcessor processor;
    const auto before = processor.getProgression();
    processor.setChoice ("scale", 7);
    processor.variation();
    const auto after = processor.getProgression();
    EXPECT_NE (after.identity, before.identity);
    EXPECT_EQ (after.settings.scale, before.settings.scale);
    EXPECT_EQ (processor.historySize(), 1);
}

// Voicing, timbre and velocity are set beforehand and must stay as they were. Key, scale, style
// and mood must match whatever randomize wrote to their parameters, and locked position 0 keeps
// its chord.
TEST (Generation, RandomizeDrawsSixSettingsKeepsTheOthersAndTheLockedChords)
{
    MorvaneProProcessor processor;
    setChoices (processor, {{"voicing", 2}, {"timbre", 4}, {"velocity", 61}});
    processor.toggleLock (0);
    const auto before = processor.getProgression();
    processor.randomize();
    const auto after = processor.getProgression();
    EXPECT_EQ (after.chords[0].name, before.chords[0].name);
    EXPECT_EQ (after.settings.key, static_cast<int32_t> (raw (processor, "key")));
    EXPECT_EQ (after.settings.scale, static_cast<int32_t> (raw (processor, "scale")));
    EXPECT_EQ (after.settings.style, static_cast<int32_t> (raw (processor, "style")));
    EXPECT_EQ (after.settings.mood, static_cast<int32_t> (raw (processor, "mood")));
    EXPECT_EQ (after.settings.voicing, 2);
    EXPECT_EQ (raw (processor, "timbre"), 4.0f);
    EXPECT_EQ (raw (processor, "velocity"), 61.0f);
    EXPECT_EQ (processor.historySize(), 1);
}

// setKey transposes in place: 19 ends as 11, the identity and history stay, and the key parameter
// stays at 0. The chords equal HarmonyEngine::transpose of the original by 11, and the command
// word is still -1, as other edits leave it.
TEST (Key, TranspositionKeepsTheIdentityAndWritesNoParameterOrHistory)
{
    MorvaneProProcessor processor;
    const auto before = processor.getProgression();
    processor.setKey (7);
    processor.setKey (19); // clamped to 11
    const auto after = processor.getProgression();
    EXPECT_EQ (after.identity, before.identity);
    EXPECT_EQ (after.settings.key, 11);
    EXPECT_EQ (processor.historySize(), 0);
    EXPECT_EQ (raw (processor, "key"), 0.0f);
    EXPECT_EQ (text (after), text (mrv::HarmonyEngine::transpose (before, 11)));
    EXPECT_EQ (Probe::command (processor), -1);
}

// One case: the count set first, the count asked for and the count expected.
struct CountRow
{
    int start; // the count reached first, through the commands themselves
    int asked;
    int expected;
};

TEST (ChordCount, TargetsAreTwoFourOrEight)
{
    // The rows expect requests up to 2 to give 2, 3 to 7 to give 4, and 8 or more to give 8. From
    // 4, asking 5 or 3 stays at 4 and changes nothing, -3 gives 2 and 100 gives 8; from 8, asking
    // 7 drops to 4.
    const CountRow rows[] = {
        {4, 5, 4}, {4, 100, 8}, {4, -3, 2}, {4, 3, 4}, {8, 7, 4}, {2, 8, 8}, {8, 2, 2}, {2, 1, 2},
    };
    for (const auto& row : rows)
    {
        MorvaneProProcessor processor;
        processor.setChordCount (row.start);
        const auto before = processor.getProgression();
        const int historyBefore = processor.historySize();
        Probe::clearCommand (processor);
        processor.setChordCount (row.asked);
        const auto after = processor.getProgression();
        EXPECT_EQ (after.count, row.expected) << row.start << " " << row.asked;
        // A change adds one history entry and leaves -1; no change leaves the history, command
        // word 0 and the text as they were.
        const bool changed = row.expected != row.start;
        EXPECT_EQ (processor.historySize(), historyBefore + (changed ? 1 : 0)) << row.start << " " << row.asked;
        EXPECT_EQ (Probe::command (processor), changed ? -1 : 0) << row.start << " " << row.asked;
        if (!changed)
        {
            EXPECT_EQ (text (after), text (before));
        }
    }
}

// Locks at 2, 5 and 7 on eight chords; reducing to four keeps only the lock at 2. All eight chord
// names remain although the count is 4, the identity rises by one and the eight-chord version
// heads the history. Growing back to eight does not restore the locks at 5 and 7.
TEST (ChordCount, ShrinkingClearsTheLocksBeyondAndGrowingDoesNotBringThemBack)
{
    MorvaneProProcessor processor;
    processor.continueToEight();
    const auto eight = processor.getProgression();
    processor.toggleLock (2);
    processor.toggleLock (5);
    processor.toggleLock (7);
    processor.reduceToFour();
    const auto four = processor.getProgression();
    EXPECT_EQ (four.count, 4);
    EXPECT_EQ (four.identity, eight.identity + 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (four.chords[static_cast<size_t> (i)].name, eight.chords[static_cast<size_t> (i)].name);
    EXPECT_EQ (lockString (processor), "00100000");
    EXPECT_EQ (Probe::history (processor).front().progression.identity, eight.identity);

    processor.continueToEight();
    EXPECT_EQ (processor.getProgression().count, 8);
    EXPECT_EQ (lockString (processor), "00100000");
}

// Going from two to four gives a new identity but keeps the first two chords although neither was
// locked, and sets no locks.
TEST (ChordCount, GrowingFromTwoToFourKeepsBothChordsEvenUnlocked)
{
    MorvaneProProcessor processor;
    processor.setChordCount (2);
    const auto two = processor.getProgression();
    processor.setChordCount (4);
    const auto four = processor.getProgression();
    EXPECT_EQ (four.count, 4);
    EXPECT_NE (four.identity, two.identity);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ (four.chords[static_cast<size_t> (i)].name, two.chords[static_cast<size_t> (i)].name);
    EXPECT_EQ (lockString (processor), "00000000");
}

// Position 1 is locked and positions 5, -1 and 4 lie outside four chords, so none of them changes
// the progression, history or command word. Position 2 must change its degree or its kind, not
// only its voicing, and leave locked position 1 alone.
TEST (RegenerateChord, ReplacesAnUnlockedChordInRangeOnly)
{
    MorvaneProProcessor processor;
    processor.toggleLock (1);
    const auto before = processor.getProgression();
    for (const int position : {1, 5, -1, 4})
    {
        Probe::clearCommand (processor);
        processor.regenerateChord (position);
        EXPECT_EQ (text (processor.getProgression()), text (before)) << position;
        EXPECT_EQ (processor.historySize(), 0) << position;
        EXPECT_EQ (Probe::command (processor), 0) << position;
    }
    processor.regenerateChord (2);
    const auto after = processor.getProgression();
    EXPECT_NE (after.identity, before.identity);
    EXPECT_TRUE (after.chords[2].degree != before.chords[2].degree || after.chords[2].kind != before.chords[2].kind);
    EXPECT_EQ (after.chords[1].name, before.chords[1].name);
    EXPECT_EQ (processor.historySize(), 1);
    EXPECT_EQ (Probe::command (processor), -1);
}

// Toggling 3 twice leaves only 7 locked. The out-of-range toggle of 9 flips nothing but must still
// overwrite both stale properties from the current locks and progression, without adding history.
TEST (Locks, ToggleFlipsInRangeAndAlwaysRewritesTheSavedProperties)
{
    MorvaneProProcessor processor;
    processor.toggleLock (3);
    processor.toggleLock (7);
    processor.toggleLock (3);
    EXPECT_EQ (lockString (processor), "00000001");
    EXPECT_FALSE (processor.isLocked (-1));
    EXPECT_FALSE (processor.isLocked (8));
    EXPECT_EQ (processor.lockSnapshot(), (std::array<bool, 8>{false, false, false, false, false, false, false, true}));

    processor.parameterState.state.setProperty ("locksV2", "stale", nullptr);
    processor.parameterState.state.setProperty ("progressionV2", "stale", nullptr);
    processor.toggleLock (9);
    EXPECT_EQ (lockString (processor), "00000001");
    EXPECT_EQ (property (processor, "locksV2"), "00000001");
    EXPECT_EQ (property (processor, "progressionV2"), text (processor.getProgression()));
    EXPECT_EQ (processor.historySize(), 0);
}

// Degrees at the given positions, repeated degrees counted once.
std::set<int32_t> degreesAt (const mrv::Progression& p, std::initializer_list<int> positions)
{
    std::set<int32_t> degrees;
    for (const int i : positions)
        degrees.insert (p.chords[static_cast<size_t> (i)].degree);
    return degrees;
}

// Checks a chord menu: not empty, at most 77 entries, each a named chord of three or more notes,
// with degree * 16 + kind rising strictly from entry to entry. Each of the degrees 0 to 6 must
// appear unless excluded, and an excluded one must not.
void expectChoicesLeaveOut (const std::vector<mrv::Chord>& choices, const std::set<int32_t>& excluded)
{
    EXPECT_FALSE (choices.empty());
    EXPECT_LE (choices.size(), 77u);
    std::set<int32_t> offered;
    for (size_t i = 0; i < choices.size(); ++i)
    {
        const auto& chord = choices[i];
        offered.insert (chord.degree);
        EXPECT_GE (chord.noteCount, 3);
        EXPECT_FALSE (chord.name.empty());
        if (i > 0) // degree ascending, then kind ascending
        {
            EXPECT_LT (choices[i - 1].degree * 16 + choices[i - 1].kind, chord.degree * 16 + chord.kind);
        }
    }
    for (int32_t degree = 0; degree < 7; ++degree)
        EXPECT_EQ (offered.count (degree), excluded.count (degree) == 0 ? 1u : 0u) << degree;
}

// With eight chords the positions fall in groups of four: position 5 leaves out the degrees at 4,
// 6 and 7, and position 0 those at 1, 2 and 3. With two chords position 1 leaves out the degree at
// 0, and positions 2 and -1 offer nothing.
TEST (ChordChoices, LeaveOutTheOtherDegreesOfThePositionsGroup)
{
    MorvaneProProcessor processor;
    processor.continueToEight();
    const auto eight = processor.getProgression();
    expectChoicesLeaveOut (processor.chordChoices (5), degreesAt (eight, {4, 6, 7}));
    expectChoicesLeaveOut (processor.chordChoices (0), degreesAt (eight, {1, 2, 3}));

    processor.setChordCount (2);
    const auto two = processor.getProgression();
    expectChoicesLeaveOut (processor.chordChoices (1), degreesAt (two, {0}));
    EXPECT_TRUE (processor.chordChoices (2).empty());
    EXPECT_TRUE (processor.chordChoices (-1).empty());
}

// Each choice at position 2 must equal buildChord with the progression's own settings, chord 1 as
// the previous chord and position 2, even though the scale parameter no longer matches.
TEST (ChordChoices, AreBuiltWithTheProgressionsSettingsAgainstThePreviousChord)
{
    MorvaneProProcessor processor;
    processor.setChoice ("scale", 0); // the parameters no longer match the progression
    const auto p = processor.getProgression();
    for (const auto& chord : processor.chordChoices (2))
    {
        const auto expected =
            mrv::HarmonyEngine::buildChord (p.settings, chord.degree, static_cast<mrv::ChordKind> (chord.kind), &p.chords[1], 2);
        EXPECT_EQ (chord.name, expected.name);
        EXPECT_EQ (chord.notes, expected.notes);
    }
}

// Position 2 is locked, yet every later chord, locked or not, must keep its degree and kind and be
// voiced again after the chord before it in the new progression. The choice is the menu's last
// entry, and the edit adds one to the identity and one history entry.
TEST (ChooseChord, PutsTheChordAndVoicesTheLaterOnesAgain)
{
    MorvaneProProcessor processor;
    processor.toggleLock (2);
    const auto before = processor.getProgression();
    const auto choice = processor.chordChoices (0).back();
    processor.chooseChord (0, choice);
    const auto after = processor.getProgression();

    EXPECT_EQ (after.identity, before.identity + 1);
    EXPECT_EQ (processor.historySize(), 1);
    EXPECT_EQ (after.chords[0].degree, choice.degree);
    EXPECT_EQ (after.chords[0].kind, choice.kind);
    EXPECT_EQ (after.chords[0].notes, choice.notes);
    for (int j = 1; j < 4; ++j)
    {
        const auto& chord = after.chords[static_cast<size_t> (j)];
        const auto& old = before.chords[static_cast<size_t> (j)];
        EXPECT_EQ (chord.degree, old.degree);
        EXPECT_EQ (chord.kind, old.kind);
        const auto revoiced = mrv::HarmonyEngine::buildChord (before.settings, old.degree, static_cast<mrv::ChordKind> (old.kind),
                                                              &after.chords[static_cast<size_t> (j - 1)], j);
        EXPECT_EQ (chord.notes, revoiced.notes) << j;
    }
}

// With four chords, positions 4 and -1 are out of range.
TEST (ChooseChord, OutOfRangeDoesNothing)
{
    MorvaneProProcessor processor;
    const auto before = processor.getProgression();
    Probe::clearCommand (processor);
    processor.chooseChord (4, before.chords[0]);
    processor.chooseChord (-1, before.chords[0]);
    EXPECT_EQ (text (processor.getProgression()), text (before));
    EXPECT_EQ (processor.historySize(), 0);
    EXPECT_EQ (Probe::command (processor), 0);
}

// One case: a label, the call to make and the command word it must leave.
struct PostRow
{
    const char* what;
    std::function<void (MorvaneProProcessor&)> command;
    int32_t expected;
};

TEST (Preview, CommandsPostTheirWordWithoutTouchingTheProgression)
{
    mrv::Chord candidate;
    candidate.degree = 5;
    candidate.kind = 9;
    // Play posts 1 and stop -1. Audition posts 10 plus the position clamped to 0 to 7, so -5 gives
    // 10 and 12 gives 17. A candidate posts 20 plus the position along with its degree 5 and kind
    // 9; an out-of-range position posts nothing and leaves 0.
    const PostRow rows[] = {
        {"play", [] (MorvaneProProcessor& p) { p.playSequence(); }, 1},
        {"stop", [] (MorvaneProProcessor& p) { p.stopPreview(); }, -1},
        {"audition 3", [] (MorvaneProProcessor& p) { p.audition (3); }, 13},
        {"audition -5", [] (MorvaneProProcessor& p) { p.audition (-5); }, 10},
        {"audition 12", [] (MorvaneProProcessor& p) { p.audition (12); }, 17},
        {"candidate at 6", [candidate] (MorvaneProProcessor& p) { p.auditionChord (6, candidate); }, 26},
        {"candidate at 8", [candidate] (MorvaneProProcessor& p) { p.auditionChord (8, candidate); }, 0},
        {"candidate at -1", [candidate] (MorvaneProProcessor& p) { p.auditionChord (-1, candidate); }, 0},
    };
    for (const auto& row : rows)
    {
        MorvaneProProcessor processor;
        const auto before = processor.getProgression();
        Probe::clearCommand (processor);
        row.command (processor);
        EXPECT_EQ (Probe::command (processor), row.expected) << row.what;
        // Degree and kind are written only with candidate words, 20 and above; every other row
        // must leave them at 0.
        EXPECT_EQ (Probe::auditionDegree (processor), row.expected >= 20 ? 5 : 0) << row.what;
        EXPECT_EQ (Probe::auditionKind (processor), row.expected >= 20 ? 9 : 0) << row.what;
        EXPECT_EQ (text (processor.getProgression()), text (before)) << row.what;
        EXPECT_EQ (processor.historySize(), 0) << row.what;
    }
}

// Only the latest word counts: audition 2 replaces play with 12, and generate replaces that with
// -1.
TEST (Preview, ALaterPostOverwritesAnUntakenWord)
{
    MorvaneProProcessor processor;
    processor.playSequence();
    processor.audition (2);
    EXPECT_EQ (Probe::command (processor), 12);
    processor.generate();
    EXPECT_EQ (Probe::command (processor), -1);
}

} // namespace
