/*
 * Checks progressionText and lockText against literal strings. A progression is written as version
 * 3, then a header of chord count, key, scale, style, mood, complexity, tension, voicing and
 * identity. After the header come the first count chords, each as degree, root, kind, note count,
 * velocity, name and dot-separated notes, ending in ';'. Locks are written as eight '0' or '1'
 * characters.
 */
#include "plugin/ProgressionString.h"

#include <gtest/gtest.h>

namespace
{

// Builds a chord from its fields and leaves the velocity at the Chord default, which the expected
// text shows as 88; notes must fit the fixed notes array.
mrv::Chord chord (int32_t degree, int32_t root, int32_t kind, std::initializer_list<int32_t> notes, const char* name)
{
    mrv::Chord c;
    c.degree = degree;
    c.root = root;
    c.kind = kind;
    c.noteCount = static_cast<int32_t> (notes.size());
    std::copy (notes.begin(), notes.end(), c.notes.begin());
    c.name = name;
    return c;
}

TEST (ProgressionText, TwoChordsInCMajorAsTheSavedStateExampleReadsEndingWithASemicolon)
{
    mrv::Progression p;
    // Header order after the count: key, scale, style, mood, complexity, tension, voicing.
    p.settings = {0, 0, 0, 0, 3, 0, 0};
    p.count = 2;
    p.identity = 57;
    p.chords[0] = chord (0, 0, 0, {60, 64, 67}, "C");
    p.chords[1] = chord (4, 7, 6, {55, 59, 62, 65}, "G7");
    p.chords[2] = chord (1, 2, 0, {62, 65, 69}, "Dm"); // beyond the count: not written
    // Count 2 and identity 57 frame the header, and C writes degree 0, root 0, kind 0, 3 notes and
    // velocity 88.
    EXPECT_EQ (progressionText (p), "3|2,0,0,0,0,3,0,0,57|0,0,0,3,88,C,60.64.67;4,7,6,4,88,G7,55.59.62.65;");
}

TEST (ProgressionText, IdentityIsWrittenAsTheSignedNumberOfItsBitsAndUtf8NamesPassUnaltered)
{
    mrv::Progression p;
    p.settings = {11, 8, 13, 12, 2, 3, 1};
    // Written as -2, the signed 64-bit number with the same bits.
    p.identity = 0xFFFFFFFFFFFFFFFEull;
    p.count = 4;
    // Every chord gets the same multibyte UTF-8 name. The literal is split so that the '6' is not
    // read as part of the \xAD hex escape.
    for (int i = 0; i < 4; ++i)
        p.chords[static_cast<size_t> (i)] = chord (i, 10, 9, {46, 50, 53, 55, 60},
                                                   "B\xE2\x99\xAD"
                                                   "6/9");
    // Only the last chord's velocity differs, so its text is spelt out separately below.
    p.chords[3].velocity = 127;
    // The same split as above; the first three chords write note count 5 and velocity 88.
    const std::string chordText = "10,9,5,88,B\xE2\x99\xAD"
                                  "6/9,46.50.53.55.60;";
    EXPECT_EQ (progressionText (p), "3|4,11,8,13,12,2,3,1,-2|0," + chordText + "1," + chordText + "2," + chordText +
                                        "3,10,9,5,127,B\xE2\x99\xAD"
                                        "6/9,46.50.53.55.60;");
}

TEST (LockText, OneCharacterPerPositionInOrder)
{
    struct Case
    {
        std::array<bool, 8> locks;
        const char* text;
    };
    // Element i of the array becomes character i of the text, so index 7 is the last character.
    const Case cases[] = {
        {{}, "00000000"},
        {{true, false, true, false, false, false, false, false}, "10100000"},
        {{false, false, false, false, false, false, false, true}, "00000001"},
        {{true, true, true, true, true, true, true, true}, "11111111"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (lockText (c.locks), c.text);
}

} // namespace
