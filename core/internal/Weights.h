#pragma once

#include "core/Types.h"

#include <array>

// The generator's musical taste. Internal to the core: not part of its public interface,
// exposed here only so the core's tests can reach it.
namespace mrv::detail
{

/** Weight of each degree 0..6 as a chord root, from the settings' style and mood. */
std::array<double, 7> degreeWeights (const GenerationSettings& settings);

/** Weight of each chord kind 0..10 for a chord of the given degree at the given position. */
std::array<double, 11> kindWeights (const GenerationSettings& settings, int32_t position, int32_t degree);

/** How good the move from one degree to the next sounds; both degrees in 0..6. */
double transitionScore (int32_t from, int32_t to);

/** How good the first count degrees sound in sequence; locked positions earn a bonus. */
double sequenceScore (const GenerationSettings& settings, const std::array<int32_t, 8>& degrees, int32_t count,
                      const std::array<bool, 8>& locks);

} // namespace mrv::detail
