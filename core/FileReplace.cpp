#include "core/FileReplace.h"

#include <fstream>
#include <random>
#include <string>

namespace mrv
{
namespace
{
namespace fs = std::filesystem;

// Hidden and randomly named so that it neither shows up in a file browser nor meets another writer's temporary.
fs::path temporaryBeside (const fs::path& target)
{
    fs::path name (".");
    name += target.filename();
    name += ".";
    name += std::to_string (std::random_device{}());
    name += ".tmp";
    return target.parent_path() / name;
}

bool writeAll (const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));
    // Bytes still buffered reach the disk only here, so a failing close is a failed write.
    out.close();
    return !out.fail();
}
} // namespace

bool replaceFile (const fs::path& target, const std::vector<uint8_t>& bytes)
{
    std::error_code error;
    const auto existing = fs::status (target, error);
    if (fs::exists (existing))
    {
        // Opening for append changes nothing but fails as truncating would: a folder, a file we may not write.
        if (!std::ofstream (target, std::ios::binary | std::ios::app))
            return false;
    }

    const auto temporary = temporaryBeside (target);
    bool done = writeAll (temporary, bytes);
    if (done && fs::exists (existing))
        fs::permissions (temporary, existing.permissions(), error);
    if (done)
    {
        fs::rename (temporary, target, error);
        done = !error;
    }
    if (!done)
        fs::remove (temporary, error);
    return done;
}

} // namespace mrv
