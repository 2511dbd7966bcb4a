#pragma once

#include "core/Types.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

/**
    The current progression, handed from the message thread to the audio thread without a lock.
    Two slots: the writer fills the inactive one and then publishes its index; the reader raises
    a flag while it copies the active one, and the writer waits that copy out before writing.
    One writer at a time (the processor's state lock serialises its threads) and one reader thread;
    the reader never waits.
*/
class ProgressionHandOver
{
public:
    /** Puts the first progression into both slots; only before any reader runs. */
    void fillBoth (const mrv::Progression& first)
    {
        progressionSlots[0] = first;
        progressionSlots[1] = first;
        activeSlot.store (0);
    }

    /** Writer: makes p current. Waits at most for one copy under way by the reader. */
    void install (const mrv::Progression& p)
    {
        const int32_t w = 1 - activeSlot.load (std::memory_order_relaxed);
        // Both sides are sequentially consistent: a reader that raised the flag before this load
        // may have read the old index, which would be w after our previous install.
        while (snapshotInProgress.load())
            std::this_thread::yield();
        progressionSlots[static_cast<size_t> (w)] = p;
        activeSlot.store (w);
    }

    /** Reader (audio thread, once per block): copies the current progression into the block's own. */
    void snapshot (mrv::Progression& into)
    {
        snapshotInProgress.store (true);
        const int32_t s = activeSlot.load();
        into = progressionSlots[static_cast<size_t> (s)];
        snapshotInProgress.store (false, std::memory_order_release);
    }

    /** The current progression, for a writer (or a thread serialised with the writers). */
    const mrv::Progression& current() const { return progressionSlots[static_cast<size_t> (activeSlot.load (std::memory_order_relaxed))]; }

    /** A slot as it is, for inspection by a writer. */
    const mrv::Progression& slot (int index) const { return progressionSlots[static_cast<size_t> (index)]; }

    /** The index of the slot that holds the current progression. */
    int32_t activeIndex() const { return activeSlot.load(); }

private:
    std::array<mrv::Progression, 2> progressionSlots{};
    std::atomic<int32_t> activeSlot{0};
    std::atomic<bool> snapshotInProgress{false};
};
