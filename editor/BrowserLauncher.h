#pragma once

#include <juce_core/juce_core.h>

/** Opens a web address in the system's default browser; the address is passed on as data, never run. */
bool openInBrowser (const juce::String& address);
