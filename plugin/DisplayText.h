#pragma once

#include <juce_core/juce_core.h>

/** A text of the program's own, written in the source as UTF-8. */
inline juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

/** The display names of an enumeration's first count values, in value order. */
template<typename Enum> juce::StringArray displayNames (const char* (*name) (Enum), int count)
{
    juce::StringArray names;
    for (int i = 0; i < count; ++i)
        names.add (utf8 (name (static_cast<Enum> (i))));
    return names;
}
