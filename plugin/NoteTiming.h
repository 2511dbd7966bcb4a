#pragma once

#include <cstdint>

/** Where one note of a previewed chord starts and ends, in samples, and how hard it is struck. */
struct NoteTiming
{
    int64_t on = 0;
    int64_t off = 0;
    int32_t velocity = 0;

    /** Note k of the noteCount notes of the chord at position index, lasting length samples from start. */
    static NoteTiming of (int32_t rhythm, int32_t index, int32_t k, int32_t noteCount, int64_t start, int64_t length, double sampleRate,
                          int32_t baseVelocity);
};
