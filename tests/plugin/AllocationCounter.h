#pragma once

/** Counts heap allocations (operator new and the C allocator) made on this thread while enabled. */
namespace AllocationCounter
{
/** Starts counting on the calling thread from zero. */
void start();
/** Stops counting and returns the allocations seen since start(). */
long stop();
} // namespace AllocationCounter
