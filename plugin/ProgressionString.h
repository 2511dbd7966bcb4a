#pragma once

#include "core/Types.h"

#include <array>
#include <string>

/** The progression as the saved state's text, format version 3 (UTF-8). */
std::string progressionText (const mrv::Progression& progression);

/** The eight lock flags as "1" and "0" characters in position order. */
std::string lockText (const std::array<bool, 8>& locks);
