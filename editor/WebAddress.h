#pragma once

#include <juce_core/juce_core.h>

/** The address that reference (a redirect's Location) names when read from base, resolved as URLs resolve
    references: absolute, scheme-relative, absolute-path or relative, with "." and ".." segments removed and
    any fragment dropped. Nothing is checked or escaped. */
juce::String resolveAddress (const juce::String& base, const juce::String& reference);
