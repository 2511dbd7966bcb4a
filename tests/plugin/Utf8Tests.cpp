/*
 * Checks isValidUtf8 against a table of byte strings, each marked well-formed or not, and then
 * checks the overload that takes a juce::String.
 */
#include "plugin/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct Utf8Row
{
    const char* what;
    std::string bytes;
    bool valid;
};

TEST (Utf8, OnlyWellFormedSequencesPass)
{
    // Each row carries a name so a failing expectation says which case broke. The rejected rows
    // cover stray continuation bytes, overlong forms, a surrogate, values past the top code point,
    // bad lead bytes and a sequence cut short.
    const Utf8Row rows[] = {
        {"empty", "", true},
        {"ASCII", "3|4,0,0", true},
        {"two bytes", "PADR\xc3\x83O", true},
        {"three bytes", "\xe2\x82\xac", true},
        {"four bytes", "\xf0\x9d\x84\x9e", true},
        {"the last code point", "\xf4\x8f\xbf\xbf", true},
        {"a lone continuation byte", "C\xbb", false},
        {"two-byte lead without continuation", "\xc3;", false},
        {"overlong two-byte form", "\xc0\xbb", false},
        {"overlong three-byte form", "\xe0\x80\xbb", false},
        {"overlong four-byte form", "\xf0\x80\x80\xbb", false},
        {"a surrogate", "\xed\xa0\x80", false},
        {"past the last code point", "\xf4\x90\x80\x80", false},
        {"a lead byte that never starts a sequence", "\xf5\x80\x80\x80", false},
        {"cut at the end", "ok\xe2\x82", false},
        {"a 0xff byte", "\xff", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ (isValidUtf8 (row.bytes.data(), row.bytes.size()), row.valid) << row.what;
}

TEST (Utf8, TextsAreCheckedUpToTheirEnd)
{
    EXPECT_TRUE (isValidUtf8 (juce::String::fromUTF8 ("ATMOSF\xc3\x89RICO")));
    // The count of 2 limits the text to its two bytes, and the test expects a rejection, so the
    // check has to reach the last byte.
    EXPECT_FALSE (isValidUtf8 (juce::String::fromUTF8 ("1\xbb", 2)));
}

} // namespace
