/*
 * Checks the two-slot progression hand-over. The first progression fills both slots, and each
 * install writes the next progression in and flips the active index. Snapshots copy the active
 * progression. The last test has one thread install a hundred thousand numbered progressions while
 * another thread takes snapshots, and requires that no snapshot mixes two progressions or goes
 * back to an older one.
 */
#include "plugin/ProgressionHandOver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace
{

// Every field follows from n, so a copy mixed from two progressions is caught by comparing it
// with the one its identity names. Names of both short and long (heap) lengths.
mrv::Progression numbered (uint64_t n)
{
    mrv::Progression p;
    // For example n = 7 gives i = 7, a count of 4 (7 % 3 is 1), key 7, and chord 0 named with
    // eight 'a's followed by 7. Because n is cut to five digits, numbered (100000) has the fields
    // of numbered (0) but its own identity.
    const auto i = static_cast<int32_t> (n % 100000);
    p.identity = n;
    p.count = i % 3 == 0 ? 2 : (i % 3 == 1 ? 4 : 8);
    p.settings = {i % 12, i % 9, i % 14, i % 13, i % 4, (i + 1) % 4, (i + 2) % 4};
    for (int32_t j = 0; j < 8; ++j)
    {
        auto& chord = p.chords[static_cast<size_t> (j)];
        chord.degree = (i + j) % 7;
        chord.root = (3 * i + j) % 12;
        chord.kind = (i + j) % 11;
        chord.noteCount = 3 + (i + j) % 3;
        chord.velocity = 1 + (i + j) % 127;
        for (int32_t k = 0; k < 5; ++k)
            chord.notes[static_cast<size_t> (k)] = (7 * i + 5 * j + k) % 128;
        chord.name = std::string (static_cast<size_t> (1 + (i + j) % 24), static_cast<char> ('a' + j)) + std::to_string (i);
    }
    return p;
}

// Compares field by field, including each of the eight chords' note arrays and names, so a mix of
// two progressions in any of these is caught.
bool same (const mrv::Progression& a, const mrv::Progression& b)
{
    const auto& s = a.settings;
    const auto& t = b.settings;
    if (a.identity != b.identity || a.count != b.count || s.key != t.key || s.scale != t.scale || s.style != t.style || s.mood != t.mood ||
        s.complexity != t.complexity || s.tension != t.tension || s.voicing != t.voicing)
        return false;
    for (size_t j = 0; j < 8; ++j)
    {
        const auto& x = a.chords[j];
        const auto& y = b.chords[j];
        if (x.degree != y.degree || x.root != y.root || x.kind != y.kind || x.noteCount != y.noteCount || x.velocity != y.velocity ||
            x.notes != y.notes || x.name != y.name)
            return false;
    }
    return true;
}

TEST (ProgressionHandOver, FirstProgressionFillsBothSlotsAndTheFirstIsActive)
{
    ProgressionHandOver handOver;
    handOver.fillBoth (numbered (7));
    EXPECT_TRUE (same (handOver.slot (0), numbered (7)));
    EXPECT_TRUE (same (handOver.slot (1), numbered (7)));
    EXPECT_EQ (handOver.activeIndex(), 0);
}

TEST (ProgressionHandOver, AnInstallFlipsTheSlotAndTheNextSnapshotIsTheInstalledProgression)
{
    ProgressionHandOver handOver;
    handOver.fillBoth (numbered (1));
    handOver.install (numbered (2));
    EXPECT_EQ (handOver.activeIndex(), 1);
    // The installed progression went into slot 1, so slot 0 still holds the one before it.
    EXPECT_TRUE (same (handOver.slot (0), numbered (1)));

    mrv::Progression snapshot;
    handOver.snapshot (snapshot);
    EXPECT_TRUE (same (snapshot, numbered (2)));

    handOver.install (numbered (3));
    // A second install flips back to slot 0, which now holds the newest progression.
    EXPECT_EQ (handOver.activeIndex(), 0);
    EXPECT_TRUE (same (handOver.current(), numbered (3)));
}

TEST (ProgressionHandOver, SnapshotsDuringManyInstallsAreAlwaysOneInstalledProgressionWhole)
{
    constexpr uint64_t installs = 100000;
    ProgressionHandOver handOver;
    handOver.fillBoth (numbered (0));

    std::atomic<bool> writing{true};
    // Plain counters are enough, because only the reader writes them and the join below orders
    // those writes before the checks read them.
    uint64_t snapshots = 0;
    uint64_t torn = 0;
    uint64_t backwards = 0;
    std::thread reader (
        [&]
        {
            mrv::Progression snapshot;
            uint64_t last = 0;
            // A relaxed load is enough for the stop flag. The reader may take a few extra
            // snapshots after the last install, which only adds checks.
            while (writing.load (std::memory_order_relaxed))
            {
                handOver.snapshot (snapshot);
                ++snapshots;
                if (!same (snapshot, numbered (snapshot.identity)))
                    ++torn;
                // Identities rise with each install, so one smaller than the last would mean a
                // snapshot of an older progression.
                if (snapshot.identity < last)
                    ++backwards;
                last = snapshot.identity;
            }
        });

    for (uint64_t n = 1; n <= installs; ++n)
        handOver.install (numbered (n));
    writing.store (false, std::memory_order_relaxed);
    reader.join();

    EXPECT_EQ (torn, 0u);
    EXPECT_EQ (backwards, 0u);
    // Makes sure the reader ran at all, since with no snapshots the two checks above would pass on
    // nothing.
    EXPECT_GT (snapshots, 0u);
    EXPECT_TRUE (same (handOver.current(), numbered (installs)));
}

} // namespace
