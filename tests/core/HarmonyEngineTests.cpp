/*
 * Unit tests for HarmonyEngine's chord building and the checks around it. A table of worked
 * examples runs in order, and each row may be voiced after the chord the row above built. Further
 * tests cover the closed-voicing penalty, out-of-range inputs that must match an in-range build,
 * scale tables, movement, valid's refusals, transpose and nameMatches. Helpers make settings and
 * bare previous chords and compare chords field by field.
 */
#include "core/HarmonyEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mrv;

namespace
{
// Takes only the first noteCount notes, so unused slots are left out; noteCount must lie between 0
// and 5.
std::vector<int32_t> notesOf (const Chord& chord)
{
    return {chord.notes.begin(), chord.notes.begin() + chord.noteCount};
}

GenerationSettings settingsFor (int32_t key, ScaleType scale, Voicing voicing, Mood mood = Mood::Default)
{
    GenerationSettings settings;
    settings.key = key;
    settings.scale = static_cast<int32_t> (scale);
    settings.voicing = static_cast<int32_t> (voicing);
    settings.mood = static_cast<int32_t> (mood);
    return settings;
}

// Builds bare chords that serve as previous chords; the name is set so that it is not empty.
Chord chordWithNotes (std::vector<int32_t> notes)
{
    Chord chord;
    chord.noteCount = static_cast<int32_t> (notes.size());
    std::copy (notes.begin(), notes.end(), chord.notes.begin());
    chord.name = std::string ("X");
    return chord;
}

// Compares the used notes and then the whole array, so a stray value in an unused slot also fails.
// Kind is left out because fallback builds keep a raw kind that differs from the chord they must
// match.
void expectSameChord (const Chord& actual, const Chord& expected)
{
    EXPECT_EQ (actual.degree, expected.degree);
    EXPECT_EQ (actual.root, expected.root);
    EXPECT_EQ (notesOf (actual), notesOf (expected));
    EXPECT_EQ (actual.notes, expected.notes);
    EXPECT_EQ (actual.velocity, expected.velocity);
    EXPECT_EQ (actual.name, expected.name);
}

// How a case finds its previous chord: none, a chord without notes, or the chord the row above
// built.
enum class Previous
{
    None,
    Empty,
    RowBefore
};

struct BuildCase
{
    const char* what;
    GenerationSettings settings;
    int32_t degree;
    ChordKind kind;
    int32_t index;
    Previous previous;
    int32_t root;
    std::vector<int32_t> notes; // empty: not checked
    std::string name;
    int32_t velocity;
};

const GenerationSettings cMajor = settingsFor (0, ScaleType::Major, Voicing::Default);
const GenerationSettings cMajorOpen = settingsFor (0, ScaleType::Major, Voicing::Open);
const GenerationSettings cMajorInvert = settingsFor (0, ScaleType::Major, Voicing::Invert);
const GenerationSettings fMajor = settingsFor (5, ScaleType::Major, Voicing::Default);
const GenerationSettings cHarmonicMinor = settingsFor (0, ScaleType::HarmonicMinor, Voicing::Default);
const GenerationSettings cMajorAtmospheric = settingsFor (0, ScaleType::Major, Voicing::Default, Mood::Atmospheric);

// Rows run in order, and RowBefore uses the chord the row above built, so moving a row changes its
// expected notes: Am after C {60, 64, 67} keeps C and E and gives {60, 64, 69}. Inverted triads at
// index 0 and 2 agree because both raise one tone. Open rows put the root at the bottom with
// velocity 82, and the empty previous row expects the lowest position, {38, 43, 47}.
const std::vector<BuildCase> buildCases = {
    {"tonic triad alone", cMajor, 0, ChordKind::Triad, 0, Previous::None, 0, {60, 64, 67}, "C", 88},
    {"I-vi-IV-V: vi", cMajor, 5, ChordKind::Triad, 1, Previous::RowBefore, 9, {60, 64, 69}, "Am", 88},
    {"I-vi-IV-V: IV", cMajor, 3, ChordKind::Triad, 2, Previous::RowBefore, 5, {60, 65, 69}, "F", 88},
    {"I-vi-IV-V: V", cMajor, 4, ChordKind::Triad, 3, Previous::RowBefore, 7, {59, 62, 67}, "G", 88},
    {"open I", cMajorOpen, 0, ChordKind::Triad, 0, Previous::None, 0, {60, 67, 76}, "C", 82},
    {"open vi", cMajorOpen, 5, ChordKind::Triad, 1, Previous::RowBefore, 9, {57, 64, 72}, "Am", 82},
    {"open IV", cMajorOpen, 3, ChordKind::Triad, 2, Previous::RowBefore, 5, {53, 60, 69}, "F", 82},
    {"open V", cMajorOpen, 4, ChordKind::Triad, 3, Previous::RowBefore, 7, {55, 62, 71}, "G", 82},
    {"inverted triad at 0", cMajorInvert, 0, ChordKind::Triad, 0, Previous::None, 0, {64, 67, 72}, "C", 88},
    {"inverted triad at 1", cMajorInvert, 0, ChordKind::Triad, 1, Previous::None, 0, {55, 60, 64}, "C", 88},
    {"inverted triad at 2", cMajorInvert, 0, ChordKind::Triad, 2, Previous::None, 0, {64, 67, 72}, "C", 88},
    {"inverted seventh at 0, tie keeps the lower octave",
     cMajorInvert,
     0,
     ChordKind::Seventh,
     0,
     Previous::None,
     0,
     {52, 55, 59, 60},
     "Cmaj7",
     88},
    {"inverted seventh at 1", cMajorInvert, 0, ChordKind::Seventh, 1, Previous::None, 0, {55, 59, 60, 64}, "Cmaj7", 88},
    {"inverted seventh at 2", cMajorInvert, 0, ChordKind::Seventh, 2, Previous::None, 0, {59, 60, 64, 67}, "Cmaj7", 88},
    {"inverted seventh at 3", cMajorInvert, 0, ChordKind::Seventh, 3, Previous::None, 0, {52, 55, 59, 60}, "Cmaj7", 88},
    {"half-diminished seventh", cMajor, 6, ChordKind::Seventh, 0, Previous::None, 11, {59, 62, 65, 69}, "Bm7b5", 88},
    {"diminished ninth", cMajor, 6, ChordKind::Ninth, 0, Previous::None, 11, {}, "Bdim9", 88},
    {"minor eleventh", cMajor, 6, ChordKind::Eleventh, 0, Previous::None, 11, {}, "Bm11", 88},
    {"degree -1 is degree 6", cMajor, -1, ChordKind::Seventh, 0, Previous::None, 11, {59, 62, 65, 69}, "Bm7b5", 88},
    {"degree 9 is degree 2", cMajor, 9, ChordKind::Triad, 0, Previous::None, 4, {59, 64, 67}, "Em", 88},
    {"vi in F", fMajor, 5, ChordKind::Triad, 0, Previous::None, 2, {57, 62, 65}, "Dm", 88},
    {"V in F", fMajor, 4, ChordKind::Triad, 0, Previous::None, 0, {60, 64, 67}, "C", 88},
    {"IV add9 in F", fMajor, 3, ChordKind::Add9, 0, Previous::None, 10, {58, 60, 62, 65}, "A#add9", 88},
    {"harmonic minor tonic seventh", cHarmonicMinor, 0, ChordKind::Seventh, 0, Previous::None, 0, {}, "Cm7", 88},
    {"harmonic minor leading-tone seventh", cHarmonicMinor, 6, ChordKind::Seventh, 0, Previous::None, 11, {}, "Bdim7", 88},
    {"harmonic minor mediant seventh", cHarmonicMinor, 2, ChordKind::Seventh, 0, Previous::None, 3, {}, "D#aug7", 88},
    {"previous without notes: lowest fit wins", cMajor, 4, ChordKind::Triad, 0, Previous::Empty, 7, {38, 43, 47}, "G", 88},
    {"atmospheric mood plays softer", cMajorAtmospheric, 0, ChordKind::Triad, 0, Previous::None, 0, {60, 64, 67}, "C", 82},
};
} // namespace

TEST (HarmonyEngine, BuildsTheWorkedExamples)
{
    const Chord empty = chordWithNotes ({});
    Chord before;
    for (const auto& c : buildCases)
    {
        SCOPED_TRACE (c.what);
        // The first row has no previous chord, so before is never read while still
        // default-constructed.
        const Chord* previous = c.previous == Previous::None ? nullptr : c.previous == Previous::Empty ? &empty : &before;
        const Chord chord = HarmonyEngine::buildChord (c.settings, c.degree, c.kind, previous, c.index);
        EXPECT_EQ (chord.root, c.root);
        EXPECT_EQ (chord.kind, static_cast<int32_t> (c.kind));
        if (!c.notes.empty())
        {
            EXPECT_EQ (notesOf (chord), c.notes);
        }
        // Slots past the count must stay 0 in every case, even those whose notes are not listed.
        for (int32_t slot = chord.noteCount; slot < 5; ++slot)
            EXPECT_EQ (chord.notes[static_cast<std::size_t> (slot)], 0);
        EXPECT_EQ (chord.name, c.name);
        EXPECT_EQ (chord.velocity, c.velocity);
        // Kept for the next row's RowBefore.
        before = chord;
    }
}

TEST (HarmonyEngine, ClosedVoicingAvoidsWideShapes)
{
    // Without a penalty the wide root-position ninth is nearest to the previous chord.
    const Chord previous = chordWithNotes ({60, 64, 67, 71, 74});
    // The previous chord is this exact voicing, so with no penalty nothing moves.
    const auto wide = HarmonyEngine::buildChord (cMajor, 0, ChordKind::Ninth, &previous, 0);
    EXPECT_EQ (notesOf (wide), (std::vector{60, 64, 67, 71, 74}));
    const auto closed = HarmonyEngine::buildChord (settingsFor (0, ScaleType::Major, Voicing::Closed), 0, ChordKind::Ninth, &previous, 0);
    // Closed voicing keeps the top note less than 13 semitones above the bottom, within an octave.
    EXPECT_LT (closed.notes[4] - closed.notes[0], 13);
}

TEST (HarmonyEngine, OutOfRangeSettingsFallBack)
{
    struct FallbackCase
    {
        const char* what;
        GenerationSettings settings;
        int32_t degree;
        int32_t kind;
        GenerationSettings sameAs;
        int32_t sameDegree;
        int32_t sameKind;
    };
    const auto withScale = [] (int32_t scale)
    {
        auto s = cMajor;
        s.scale = scale;
        return s;
    };
    const auto withVoicing = [] (int32_t voicing)
    {
        auto s = cMajor;
        s.voicing = voicing;
        return s;
    };
    const auto withKey = [] (int32_t key)
    {
        auto s = cMajor;
        s.key = key;
        return s;
    };
    // Each case builds with an out-of-range value and with its in-range equivalent, using the same
    // previous chord and index 1, and expects equal chords. Keys and degrees wrap (key -25 is 11,
    // degree 14 is 0), scales and voicings fall back, and kinds outside 0 to 10 build a triad.
    const std::vector<FallbackCase> cases = {
        {"scale -1 is major", withScale (-1), 2, 1, cMajor, 2, 1},
        {"scale 9 is major", withScale (9), 6, 2, cMajor, 6, 2},
        {"voicing -1 is the default", withVoicing (-1), 3, 3, cMajor, 3, 3},
        {"voicing 4 is the default", withVoicing (4), 3, 9, cMajor, 3, 9},
        {"key -1 is B", withKey (-1), 1, 1, withKey (11), 1, 1},
        {"key 13 is C#", withKey (13), 4, 0, withKey (1), 4, 0},
        {"key -25 is B", withKey (-25), 5, 10, withKey (11), 5, 10},
        {"degree -8 is degree 6", cMajor, -8, 1, cMajor, 6, 1},
        {"degree 14 is degree 0", cMajor, 14, 2, cMajor, 0, 2},
        {"kind 11 builds a named triad", cMajor, 5, 11, cMajor, 5, 0},
        {"kind -1 builds a named triad", cMajor, 1, -1, cMajor, 1, 0},
    };
    const Chord previous = chordWithNotes ({55, 59, 62});
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto chord = HarmonyEngine::buildChord (c.settings, c.degree, static_cast<ChordKind> (c.kind), &previous, 1);
        const auto expected = HarmonyEngine::buildChord (c.sameAs, c.sameDegree, static_cast<ChordKind> (c.sameKind), &previous, 1);
        expectSameChord (chord, expected);
        // The stored kind is the raw value, so kinds 11 and -1 read back as given.
        EXPECT_EQ (chord.kind, c.kind);
    }
}

TEST (HarmonyEngine, ScaleTables)
{
    // Scales 9 and -1 fall back to major, and keys wrap: -14 is 10, giving A# major's pitch
    // classes 10, 0, 2 and on.
    EXPECT_EQ (HarmonyEngine::scaleIntervals (ScaleType::PhrygianDominant), (std::vector{0, 1, 4, 5, 7, 8, 10}));
    EXPECT_EQ (HarmonyEngine::scaleIntervals (ScaleType::Lydian), (std::vector{0, 2, 4, 6, 7, 9, 11}));
    EXPECT_EQ (HarmonyEngine::scaleIntervals (static_cast<ScaleType> (9)), (std::vector{0, 2, 4, 5, 7, 9, 11}));
    EXPECT_EQ (HarmonyEngine::scaleNotes (-1, ScaleType::Major), (std::array{11, 1, 3, 4, 6, 8, 10}));
    EXPECT_EQ (HarmonyEngine::scaleNotes (9, ScaleType::NaturalMinor), (std::array{9, 11, 0, 2, 4, 5, 7}));
    EXPECT_EQ (HarmonyEngine::scaleNotes (-14, static_cast<ScaleType> (-1)), (std::array{10, 0, 2, 3, 5, 7, 9}));
}

TEST (HarmonyEngine, MovementSumsNearestDistances)
{
    const Chord c = chordWithNotes ({60, 64, 67});
    const Chord g = chordWithNotes ({59, 62, 67});
    const Chord none = chordWithNotes ({});
    // Each note of the second chord adds its distance to the nearest note of the first: 59, 62 and
    // 67 add 1, 2 and 0.
    EXPECT_EQ (HarmonyEngine::movement (c, g), 3);
    EXPECT_EQ (HarmonyEngine::movement (c, none), 0);
    // Against a chord without notes, each note adds 99. A note 164 away, the 200 below, also adds
    // only 99. An empty second chord adds nothing.
    EXPECT_EQ (HarmonyEngine::movement (none, g), 297);
    EXPECT_EQ (HarmonyEngine::movement (chordWithNotes ({36}), chordWithNotes ({36, 96, 200})), 0 + 60 + 99);
}

TEST (HarmonyEngine, ValidRefusesMalformedProgressions)
{
    // A four-chord progression, a triad followed by three ninths, each voiced after the one
    // before, which valid accepts.
    Progression good;
    good.settings = cMajor;
    good.count = 4;
    good.chords[0] = HarmonyEngine::buildChord (good.settings, 0, ChordKind::Triad, nullptr, 0);
    for (std::size_t i = 1; i < 4; ++i)
        good.chords[i] = HarmonyEngine::buildChord (good.settings, static_cast<int32_t> (i), ChordKind::Ninth, &good.chords[i - 1],
                                                    static_cast<int32_t> (i));
    ASSERT_TRUE (HarmonyEngine::valid (good));

    struct ValidCase
    {
        const char* what;
        void (*change) (Progression&);
        bool valid;
    };
    // valid accepts counts 2 and 4 but refuses 0, 3, and 8 with unset chords. Note counts of 2 and
    // 6, notes outside 0..127, equal or falling neighbours and an empty name are refused. Unused
    // note slots and chords past the count are not read.
    const std::vector<ValidCase> cases = {
        {"count 2", [] (Progression& p) { p.count = 2; }, true},
        {"count 3", [] (Progression& p) { p.count = 3; }, false},
        {"count 8 with unset chords", [] (Progression& p) { p.count = 8; }, false},
        {"count 0", [] (Progression& p) { p.count = 0; }, false},
        {"noteCount 2", [] (Progression& p) { p.chords[1].noteCount = 2; }, false},
        {"noteCount 6", [] (Progression& p) { p.chords[1].noteCount = 6; }, false},
        {"empty name", [] (Progression& p) { p.chords[3].name.clear(); }, false},
        {"note 128", [] (Progression& p) { p.chords[2].notes[4] = 128; }, false},
        {"note 127", [] (Progression& p) { p.chords[2].notes[4] = 127; }, true},
        {"note -1", [] (Progression& p) { p.chords[0].notes[0] = -1; }, false},
        {"equal neighbours", [] (Progression& p) { p.chords[0].notes[1] = p.chords[0].notes[0]; }, false},
        {"falling notes", [] (Progression& p) { std::swap (p.chords[1].notes[2], p.chords[1].notes[3]); }, false},
        {"unused slot ignored", [] (Progression& p) { p.chords[0].notes[4] = 500; }, true},
        {"chord beyond count ignored", [] (Progression& p) { p.chords[5].noteCount = 0; }, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Progression p = good;
        c.change (p);
        EXPECT_EQ (HarmonyEngine::valid (p), c.valid);
    }
}

TEST (HarmonyEngine, TransposeRebuildsEachChordAgainstTheRebuiltOneBefore)
{
    Progression original;
    original.settings = settingsFor (0, ScaleType::Dorian, Voicing::Invert);
    original.count = 4;
    original.identity = 77;
    const std::array<std::pair<int32_t, ChordKind>, 4> steps = {
        {{0, ChordKind::Seventh}, {3, ChordKind::Triad}, {4, ChordKind::Sus4}, {6, ChordKind::SixNine}}};
    for (std::size_t i = 0; i < steps.size(); ++i)
        original.chords[i] = HarmonyEngine::buildChord (original.settings, steps[i].first, steps[i].second,
                                                        i == 0 ? nullptr : &original.chords[i - 1], static_cast<int32_t> (i));
    // Chord 6 lies past the count; its name shows that transpose leaves such chords as they were.
    original.chords[6].name = "untouched";

    // Moving down seven semitones from C lands on key 5, F. Each chord is rebuilt in the new key
    // with its degree, kind and index, voiced after the rebuilt chord before it.
    const Progression moved = HarmonyEngine::transpose (original, -7);
    EXPECT_EQ (moved.settings.key, 5);
    EXPECT_EQ (moved.settings.scale, original.settings.scale);
    EXPECT_EQ (moved.settings.voicing, original.settings.voicing);
    EXPECT_EQ (moved.count, 4);
    // The identity carries over unchanged.
    EXPECT_EQ (moved.identity, 77u);
    auto inF = original.settings;
    inF.key = 5;
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE (i);
        expectSameChord (moved.chords[i], HarmonyEngine::buildChord (inF, steps[i].first, steps[i].second,
                                                                     i == 0 ? nullptr : &moved.chords[i - 1], static_cast<int32_t> (i)));
    }
    EXPECT_EQ (moved.chords[6].name, "untouched");
    // C Dorian's tonic seventh, moved to F, reads Fm7.
    EXPECT_EQ (moved.chords[0].name, "Fm7");

    const Progression back = HarmonyEngine::transpose (moved, 12);
    for (std::size_t i = 0; i < steps.size(); ++i)
        expectSameChord (back.chords[i], original.chords[i]);
}

TEST (HarmonyEngine, NameMatchesWhenNamed)
{
    // A freshly built chord passes, and a default-constructed one does not.
    EXPECT_TRUE (HarmonyEngine::nameMatches (HarmonyEngine::buildChord (cMajor, 0, ChordKind::Triad, nullptr, 0)));
    EXPECT_FALSE (HarmonyEngine::nameMatches (Chord{}));
}
