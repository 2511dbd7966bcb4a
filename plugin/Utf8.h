#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** True when the bytes are well-formed UTF-8: no stray, cut, overlong or surrogate sequences, nothing past U+10FFFF. */
bool isValidUtf8 (const char* bytes, size_t size);

/** True when the text's bytes are well-formed UTF-8. */
bool isValidUtf8 (const juce::String& text);
