#pragma once

#include "core/Types.h"

namespace mrv
{

// Upper-case display names (UTF-8, static lifetime); an empty text outside the enumeration.
const char* scaleName (ScaleType scale);
const char* styleName (Style style);
const char* moodName (Mood mood);
const char* complexityName (Complexity complexity);
const char* tensionName (Tension tension);
const char* voicingName (Voicing voicing);
const char* timbreName (Timbre timbre);

} // namespace mrv
