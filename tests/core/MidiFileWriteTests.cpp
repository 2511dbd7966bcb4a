/*
 * Checks that MidiFile::write and writeBassline put exactly the bytes from bytes and basslineBytes
 * at the given path and leave nothing else behind. Each test gets a fresh folder under the system
 * temporary directory, removed in TearDown, and compares the sorted recursive listing from
 * entriesOf to find stray files. The failure cases cover bad paths and a disk that refuses bytes,
 * and each expects false, an untouched existing file and no new entries.
 */
#include "MidiTestSupport.h"

#include "core/MidiFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/resource.h>

using namespace mrv;
using namespace mrv::test;
namespace fs = std::filesystem;

namespace
{
std::vector<uint8_t> contentsOf (const fs::path& path)
{
    std::ifstream in (path, std::ios::binary);
    return {std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> entriesOf (const fs::path& folder)
{
    std::vector<fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator (folder))
        entries.push_back (entry.path());
    std::sort (entries.begin(), entries.end());
    return entries;
}

class MidiFileWrite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A random number in the name keeps separate runs from sharing one folder.
        folder = fs::temp_directory_path() / ("morvane-midi-" + std::to_string (std::random_device{}()));
        fs::create_directories (folder);
    }

    void TearDown() override { fs::remove_all (folder); }

    // Puts a small text file at path, for tests needing an existing file that the writer must
    // replace or leave intact.
    void keepSomeoneElsesFile (const fs::path& path) { std::ofstream (path, std::ios::binary) << "someone's song"; }

    fs::path folder;
    const Progression progression = progressionOf ({{60, 64, 67}, {59, 62, 67}});
    // Default options; every comparison uses the same options, so only the file handling is under
    // test.
    const MidiOptions options{};
};
} // namespace

TEST_F (MidiFileWrite, WritesTheBytesAndNothingElse)
{
    const auto path = folder / "progression.mid";
    ASSERT_TRUE (MidiFile::write (progression, path, options));
    EXPECT_EQ (contentsOf (path), MidiFile::bytes (progression, options));
    EXPECT_EQ (entriesOf (folder), std::vector<fs::path>{path});
}

TEST_F (MidiFileWrite, BasslineIsWrittenTheSameWay)
{
    const auto path = folder / "bass.mid";
    ASSERT_TRUE (MidiFile::writeBassline (progression, path, options));
    EXPECT_EQ (contentsOf (path), MidiFile::basslineBytes (progression, options));
    EXPECT_EQ (entriesOf (folder), std::vector<fs::path>{path});
}

TEST_F (MidiFileWrite, ReplacesAnExistingFileKeepingItsPermissions)
{
    const auto path = folder / "progression.mid";
    keepSomeoneElsesFile (path);
    // Narrows the mode to owner read and write, which the check below expects to survive the
    // replacement.
    fs::permissions (path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE (MidiFile::write (progression, path, options));
    EXPECT_EQ (contentsOf (path), MidiFile::bytes (progression, options));
    EXPECT_EQ (fs::status (path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ (entriesOf (folder), std::vector<fs::path>{path});
}

TEST_F (MidiFileWrite, APathWithNonAsciiLettersWorks)
{
    // The u8 literals give UTF-8 names with accented letters, a sharp sign and a dash.
    const fs::path subfolder = folder / fs::path (u8"músicas ♯");
    fs::create_directory (subfolder);
    const auto path = subfolder / fs::path (u8"Progressão em Fá — 1.mid");
    ASSERT_TRUE (MidiFile::write (progression, path, options));
    EXPECT_EQ (contentsOf (path), MidiFile::bytes (progression, options));
    EXPECT_EQ (entriesOf (subfolder), std::vector<fs::path>{path});
}

TEST_F (MidiFileWrite, BadPathsFailWithoutWritingAnything)
{
    struct Case
    {
        const char* name;
        fs::path path;
    };
    keepSomeoneElsesFile (folder / "notAFolder");
    fs::create_directory (folder / "aFolder");
    const Case cases[] = {
        {"missing folder", folder / "missing" / "progression.mid"},
        {"path is a folder", folder / "aFolder"},
        {"a file stands where a folder should", folder / "notAFolder" / "progression.mid"},
        {"empty path", fs::path()},
        // Refused even to root, as the tests may run.
        {"inside the process file system", "/proc/morvane-progression.mid"},
    };
    // Taken after notAFolder and aFolder exist, so any file a failed write leaves shows up as a
    // difference.
    const auto before = entriesOf (folder);
    for (const auto& c : cases)
    {
        EXPECT_FALSE (MidiFile::write (progression, c.path, options)) << c.name;
        EXPECT_FALSE (MidiFile::writeBassline (progression, c.path, options)) << c.name;
        EXPECT_EQ (entriesOf (folder), before) << c.name;
    }
    EXPECT_TRUE (fs::is_directory (folder / "aFolder"));
    // /proc lies outside the test folder, so the listing cannot see a stray file there; this check
    // does.
    EXPECT_FALSE (fs::exists ("/proc/morvane-progression.mid"));
}

// A file-size limit makes the disk refuse bytes for root too, as a full disk would.
TEST_F (MidiFileWrite, AFailedWriteLeavesTheExistingFileAndNoDebris)
{
    const auto existing = folder / "existing.mid";
    keepSomeoneElsesFile (existing);
    const auto before = contentsOf (existing);

    rlimit original{};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &original), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit tiny = original;
    // Ten bytes is below even the 26-byte file of empty chords, so no file from this writer fits.
    tiny.rlim_cur = 10;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &tiny), 0);

    const bool replaced = MidiFile::write (progression, existing, options);
    const bool created = MidiFile::write (progression, folder / "new.mid", options);

    // Restored before any EXPECT so test output and later tests are not held to ten bytes.
    setrlimit (RLIMIT_FSIZE, &original);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (replaced);
    EXPECT_FALSE (created);
    EXPECT_EQ (contentsOf (existing), before);
    // Only the original file may remain, with its old contents: no partial new.mid and no leftover
    // temporary file.
    EXPECT_EQ (entriesOf (folder), std::vector<fs::path>{existing});
}
