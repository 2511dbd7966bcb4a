#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace mrv
{

/** Writes bytes to a temporary file beside target and renames it over target once every byte is on disk.
    Returns false, removing the temporary and leaving any existing target as it was, when any step fails. */
bool replaceFile (const std::filesystem::path& target, const std::vector<uint8_t>& bytes);

} // namespace mrv
