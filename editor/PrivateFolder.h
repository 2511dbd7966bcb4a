#pragma once

// Linux and macOS only: Windows keeps its exports in the user's own temporary folder unchecked.

#include <juce_core/juce_core.h>

#include <sys/types.h>

/**
    Makes the folders of path below base that are missing, for the user alone (mode 0700), and returns the
    last one. Returns the invalid file when one of them is a symbolic link or no folder, belongs to anyone
    but owner, or someone else may write to it: another user could then redirect, read or empty it.
*/
juce::File privateFolder (const juce::File& base, const juce::StringArray& path, uid_t owner);
