#pragma once

#include "core/Types.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace mrv
{

/** Standard MIDI Files (format 0, one track, 960 ticks per quarter note, channel 1) made from a progression. */
class MidiFile
{
public:
    /** The whole file for the first count chords, timed by beatsPerChord, velocity and rhythm. */
    static std::vector<uint8_t> bytes (const Progression& progression, const MidiOptions& options);

    /** Writes bytes() to path; true only when the file is complete. A failure leaves any existing file untouched. */
    static bool write (const Progression& progression, const std::filesystem::path& path, const MidiOptions& options);

    /** A one-note bass line on each chord's root, its onsets chosen by the style. */
    static std::vector<uint8_t> basslineBytes (const Progression& progression, const MidiOptions& options);

    /** Writes basslineBytes() to path exactly as write() does. */
    static bool writeBassline (const Progression& progression, const std::filesystem::path& path, const MidiOptions& options);

private:
    struct Event
    {
        int32_t tick = 0;
        bool noteOn = false;
        int32_t note = 0;
        int32_t velocity = 0;
    };

    static std::vector<uint8_t> encode (std::vector<Event> events);
    static void be32 (std::vector<uint8_t>& out, uint32_t value);
    static void be16 (std::vector<uint8_t>& out, uint16_t value);
};

} // namespace mrv
