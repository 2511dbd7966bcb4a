#pragma once

#include <cstdint>

/** The words that the message thread posts to the audio thread in pendingCommand. */
namespace PreviewCommand
{
/** Nothing new: a playback under way goes on. */
constexpr int32_t none = 0;
/** Stops the preview and lets its notes fade. */
constexpr int32_t stop = -1;
/** Plays every chord of the current progression once, from the first. */
constexpr int32_t playAll = 1;
/** Plus a position 0..7: plays that chord alone. */
constexpr int32_t playChord = 10;
/** Plus a position 0..7: plays the posted candidate chord alone at that position. */
constexpr int32_t playCandidate = 20;
} // namespace PreviewCommand
