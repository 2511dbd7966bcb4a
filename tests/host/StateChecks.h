#pragma once

#include "HostChecks.h"

/** Saving, changing and restoring the state through the host finds everything back. */
juce::String stateRestoresEverything (LoadedPlugin& plugin);

/** A state saved by the loaded instance restores into a freshly loaded one. */
juce::String stateMovesToAFreshInstance (LoadedPlugin& plugin);

/** A state of 4 MB that the framework's XML reader is slow with returns at once and changes nothing. */
juce::String aHugeStateReturnsAtOnceAndChangesNothing (LoadedPlugin& plugin);
