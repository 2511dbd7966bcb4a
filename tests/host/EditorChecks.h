#pragma once

#include "HostChecks.h"

/** The plug-in's window opens at its design size in a host window, shows its own drawing and closes. */
juce::String editorOpensPaintsAndCloses (LoadedPlugin& plugin);

/** Twenty windows opened and closed one after another on the same instance. */
juce::String editorOpensAndClosesTwentyTimes (LoadedPlugin& plugin);
