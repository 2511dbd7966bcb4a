#pragma once

#include "core/Types.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

/** The longest chord name a stored string may carry, in bytes. The plug-in's own names have a few characters;
    the bound keeps a saved state, whose writer may spell one character as five, within what a restore reads. */
inline constexpr size_t maxChordNameLength = 32;

/** The progression of a version-3 or version-2 progression string; nothing when any rule refuses it. */
std::optional<mrv::Progression> readProgression (const juce::String& text);

/** The progression of a version-1 progression string; nothing when any rule refuses it. */
std::optional<mrv::Progression> readProgressionV1 (const juce::String& text);

/** The lock flags of a lock string: position i is locked exactly when character i is "1"; nothing when not UTF-8. */
std::optional<std::array<bool, 8>> readLocks (const juce::String& text);
