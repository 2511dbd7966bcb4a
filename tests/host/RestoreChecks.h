#pragma once

#include "HostChecks.h"

/** Restores with the window open (from the message thread and another one), before a window made and
    dropped at once, before the first opening, and values sent again: the project comes back exactly. */
juce::String restoresBringTheProjectBackExactly (LoadedPlugin& plugin);

/** A moved key transposes and a moved scale rebuilds, the same with the window closed as open. */
juce::String hostMovesAreAnsweredAliveOrNotTheWindow (LoadedPlugin& plugin);

/** The key automated inside a processed block is answered on the message thread, not in the block. */
juce::String automationIsAnsweredOnTheMessageThread (LoadedPlugin& plugin);
