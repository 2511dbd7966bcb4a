#pragma once

#include <cstdint>

/** Values of the command word that the message thread posts and the audio thread takes at its next block. */
namespace commandWord
{
constexpr int32_t none = 0;
constexpr int32_t stop = -1;
constexpr int32_t playAll = 1;
/** Plus the position 0 to 7: that chord of the progression alone. */
constexpr int32_t playChord = 10;
/** Plus the position 0 to 7: the candidate chord of the audition degree and kind there. */
constexpr int32_t playCandidate = 20;
} // namespace commandWord
