/*
 * Checks UpdateChecker::compareVersions against a table of pairs, each with the expected sign of
 * comparing its first version with its second. Every pair is also checked with the arguments
 * swapped, which must negate the result.
 */
#include "editor/UpdateChecker.h"

#include <gtest/gtest.h>

namespace
{

struct VersionPair
{
    const char* a;
    const char* b;
    int expected;
};

// The table shows these rules. A missing trailing part equals zero, as in 1.2.1 against 1.2.1.0.
// Leading zeros and surrounding whitespace are ignored, and a -beta suffix is dropped. An empty
// part equals zero, as in 1..2 against 1.0.2, and an empty string equals 0.0.0.
const VersionPair versionPairs[] = {
    {"1.2.1", "1.2.10", -1},    {"1.2.10", "1.2.1", 1},      {"1.2.1", "1.2.1.0", 0},  {"1.2.1", "1.3", -1},           {"1.3", "1.2.1", 1},
    {"1.2.1", "1.2.1-beta", 0}, {"1.2.1", "1.2.2-beta", -1}, {"1.2.1", "1.2.1.1", -1}, {"1.2.3.4.5", "1.2.3.4.6", -1}, {"2", "1.9.9", 1},
    {"1.10", "1.9", 1},         {"1.2.01", "1.2.1", 0},      {" 1.2.1\n", "1.2.1", 0}, {"1..2", "1.0.2", 0},           {"1..2", "1.2", -1},
    {"", "0.0.0", 0},           {"", "0.0.1", -1},           {"v1.3", "1.2", -1},      {"1.x.5", "1.0.5", 0},          {"-1", "0", -1},
    {"1.2.1 ", "1.2.1", 0},
};

TEST (CompareVersions, GivesTheOrderOfEachPair)
{
    for (const auto& pair : versionPairs)
    {
        SCOPED_TRACE (juce::String (pair.a) + " against " + pair.b);
        EXPECT_EQ (pair.expected, UpdateChecker::compareVersions (pair.a, pair.b));
        EXPECT_EQ (-pair.expected, UpdateChecker::compareVersions (pair.b, pair.a));
    }
}

} // namespace
