/*
 * Gives one note's start, end and velocity within a previewed chord. Straight rhythm keeps the
 * whole chord span and the base velocity. The other rhythms delay or shorten notes from the note's
 * position and index, always within the chord.
 */
#include "plugin/NoteTiming.h"

#include "core/Types.h"

#include <algorithm>
#include <cmath>

NoteTiming NoteTiming::of (int32_t rhythm, int32_t index, int32_t k, int32_t noteCount, int64_t start, int64_t length, double sampleRate,
                           int32_t baseVelocity)
{
    // Every note starts within the chord and leaves at least one sample before its end.
    const int64_t maxOffset = length >= 3 ? length - 2 : 0;
    const int64_t chordEnd = start + length - 1;
    const auto delayed = [&] (int64_t offset) { return start + std::min (maxOffset, offset); };

    NoteTiming timing{start, chordEnd, baseVelocity};
    switch (static_cast<mrv::MidiRhythm> (rhythm))
    {
        case mrv::MidiRhythm::Humanize:
        {
            // A delay of 12 to 42 ms, fixed for each pairing of chord and note, with a velocity
            // shift from -6 to +6.
            const double seconds = ((17 * index + 23 * k) % 11) * 0.003 + 0.012;
            timing.on = delayed (std::llround (seconds * sampleRate));
            timing.velocity = std::clamp (baseVelocity + ((11 * index + 7 * k) % 13) - 6, 1, 127);
            break;
        }
        case mrv::MidiRhythm::Strum:
            // Each later note of the strum starts 27 ms after the one before.
            timing.on = delayed (std::llround (k * (sampleRate * 0.027)));
            break;
        case mrv::MidiRhythm::Arpeggio:
        {
            // Example: 48000 samples and four notes give a step of 12000; note 2 starts at 24000
            // and ends at 33600.
            const int64_t step = std::max<int64_t> (1, length / std::max (1, noteCount));
            timing.on = delayed (k * step);
            timing.off = std::min (timing.on + std::max<int64_t> (1, (4 * step) / 5), chordEnd);
            break;
        }
        case mrv::MidiRhythm::Straight:
        default:
            break;
    }
    return timing;
}
