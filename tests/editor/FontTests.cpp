/*
 * Checks that the embedded font byte arrays match the font files on disk and that
 * MorvaneTheme::font builds Inter faces from them. Each weight shares one typeface at any
 * requested height, with no extra scaling or kerning. A death test runs four threads in a fresh
 * process so that the first requests for both faces happen together and must still yield one
 * typeface per face.
 */
#include "editor/EmbeddedFonts.h"
#include "editor/MorvaneTheme.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <thread>
#include <vector>

namespace
{

// Pairs an embedded array with its file name under MORVANE_FONTS_DIR and its byte count.
struct EmbeddedFile
{
    const char* fileName;
    const char* data;
    int size;
};

const EmbeddedFile embeddedFiles[] = {
    {"Inter-Regular.ttf", EmbeddedFonts::interRegular, EmbeddedFonts::interRegularSize},
    {"Inter-Bold.ttf", EmbeddedFonts::interBold, EmbeddedFonts::interBoldSize},
};

TEST (EmbeddedFonts, AreTheCommittedFilesByteForByte)
{
    for (const auto& embedded : embeddedFiles)
    {
        SCOPED_TRACE (embedded.fileName);
        juce::MemoryBlock file;
        ASSERT_TRUE (juce::File (MORVANE_FONTS_DIR).getChildFile (embedded.fileName).loadFileAsData (file));
        // Sizes are compared first, and the ASSERT stops the case on a mismatch, so memcmp never
        // reads past either buffer.
        ASSERT_EQ (static_cast<size_t> (embedded.size), file.getSize());
        EXPECT_EQ (std::memcmp (embedded.data, file.getData(), file.getSize()), 0);
    }
}

TEST (ThemeFont, BothFacesAreInterFromTheEmbeddedData)
{
    const auto regular = MorvaneTheme::font (20.0f, false).getTypefacePtr();
    const auto bold = MorvaneTheme::font (20.0f, true).getTypefacePtr();
    ASSERT_NE (regular, nullptr);
    ASSERT_NE (bold, nullptr);
    // Linux names the family and the style apart; Windows gives the font's full name and no style.
    const auto fullName = [] (const juce::Typeface::Ptr& typeface) { return (typeface->getName() + " " + typeface->getStyle()).trim(); };
    EXPECT_EQ (fullName (regular), "Inter Regular");
    EXPECT_EQ (fullName (bold), "Inter Bold");
    EXPECT_NE (regular.get(), bold.get());
    // Bold text must measure wider, which tells the two faces apart beyond their names.
    EXPECT_GT (bold->getStringWidth ("CONTINUAR"), regular->getStringWidth ("CONTINUAR"));
}

TEST (ThemeFont, HasTheAskedHeightAndReusesOneTypefacePerFace)
{
    for (const float size : {12.0f, 16.0f, 22.0f, 52.0f})
    {
        for (const bool bold : {false, true})
        {
            const auto font = MorvaneTheme::font (size, bold);
            EXPECT_FLOAT_EQ (font.getHeight(), size);
            EXPECT_FLOAT_EQ (font.getHorizontalScale(), 1.0f);
            EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.0f);
            // Each font must carry the very typeface object handed out at another size, so one
            // typeface is reused per face.
            EXPECT_EQ (font.getTypefacePtr().get(), MorvaneTheme::font (14.0f, bold).getTypefacePtr().get());
        }
    }
}

// Four threads, two for each face, let go at once; exits 0 when each face came out as one typeface.
[[noreturn]] void askForBothFacesTogetherAndExit()
{
    constexpr int threads = 4;
    // The latch holds every thread until all four have arrived, so their first requests overlap.
    std::latch start (threads);
    std::array<juce::Typeface::Ptr, threads> seen;
    std::vector<std::thread> askers;
    for (int i = 0; i < threads; ++i)
        askers.emplace_back (
            [&start, &seen, i]
            {
                start.arrive_and_wait();
                seen[static_cast<size_t> (i)] = MorvaneTheme::font (18.0f, i % 2 == 1).getTypefacePtr();
            });
    for (auto& asker : askers)
        asker.join();
    // Even indices asked for regular and odd ones for bold: each pair must match, the two faces
    // must differ, and both must match what a later call returns.
    const bool same = seen[0] != nullptr && seen[1] != nullptr && seen[0] == seen[2] && seen[1] == seen[3] && seen[0] != seen[1] &&
                      seen[0] == MorvaneTheme::font (18.0f, false).getTypefacePtr() &&
                      seen[1] == MorvaneTheme::font (18.0f, true).getTypefacePtr();
    // _Exit ends the process at once, running no destructors or atexit handlers, and its code
    // carries the result to EXPECT_EXIT.
    std::_Exit (same ? 0 : 1);
}

// In a fresh process (the death-test machinery executes the program again), so that these threads
// are the first to ask for either face.
TEST (ThemeFontDeathTest, ThreadsArrivingFirstTogetherGetOneTypefacePerFace)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // The empty pattern accepts any stderr output, so only the exit code decides the result.
    EXPECT_EXIT (askForBothFacesTogetherAndExit(), testing::ExitedWithCode (0), "");
}

} // namespace
