#pragma once

#include "core/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mrv::test
{

/** A progression of the given chords (each a list of ascending notes, possibly empty), root 0. */
Progression progressionOf (const std::vector<std::vector<int32_t>>& chords);

/** Bytes written as spaced upper-case hex pairs, "4D 54 ...", so a failing comparison reads like a dump. */
std::string hex (const std::vector<uint8_t>& bytes);

struct ReadNote
{
    int32_t note = 0;
    int32_t start = 0;
    int32_t end = 0;
    int32_t velocity = 0;
    bool operator== (const ReadNote&) const = default;
};

/** The notes of a file written by MidiFile, in note-on order, each paired with its first following note-off. */
std::vector<ReadNote> readNotes (const std::vector<uint8_t>& file);

} // namespace mrv::test
