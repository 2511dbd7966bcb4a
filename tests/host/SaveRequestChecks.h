#pragma once

#include "HostChecks.h"

/** Restores from either thread, a window opened and closed and every value sent again tell the host nothing;
    a moved key, answered on the message thread, tells it once. */
juce::String onlyEditsAskTheHostToSave (LoadedPlugin& plugin);

#if JUCE_LINUX

/** GERAR, a lock, a chord from the menu, CONTINUAR and a history entry, clicked in the window, each tell the host
    once; an audition and the play button tell it nothing. The pointer is the X server's. */
juce::String eachEditInTheWindowAsksTheHostToSaveOnce (LoadedPlugin& plugin);

/** A state restored while the window scrolls back to four chords comes back exactly. */
juce::String aRestoreDuringTheScrollBackToFourStaysExact (LoadedPlugin& plugin);
#endif
