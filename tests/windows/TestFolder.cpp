/*
 * Helpers for tests run under Wine: a temporary folder unique by tick count and removed on
 * destruction, a converter from Linux paths to drive Z:, whole-file read and write, and a handle
 * that keeps a file open.
 */
#include "TestFolder.h"

#include <windows.h>

#include <fstream>
#include <iterator>

namespace
{
// Resets attributes first so remove_all can delete read-only files; errors are ignored, so a
// missing folder is not a failure.
void removeTree (const std::filesystem::path& root)
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator (root, ignored))
        SetFileAttributesW (entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove_all (root, ignored);
}
} // namespace

TestFolder::TestFolder (const std::wstring& name)
{
    wchar_t temporary[MAX_PATH]{};
    GetTempPathW (MAX_PATH, temporary);
    root = std::filesystem::path (temporary) / (name + L" " + std::to_wstring (GetTickCount64()));
    removeTree (root);
    std::filesystem::create_directories (root);
}

TestFolder::~TestFolder()
{
    removeTree (root);
}

std::wstring winePath (const char* unixPath)
{
    std::wstring path = L"Z:";
    // Each '/' becomes a backslash and each byte is widened alone, so "/tmp/a" gives "Z:\tmp\a";
    // only ASCII paths map correctly.
    for (const char* c = unixPath; *c != '\0'; ++c)
        path.push_back (*c == '/' ? L'\\' : static_cast<wchar_t> (*c));
    return path;
}

std::vector<char> readBytes (const std::filesystem::path& path)
{
    std::ifstream in (path, std::ios::binary);
    return {std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>()};
}

void writeBytes (const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream (path, std::ios::binary) << bytes;
}

// Sharing only reading makes others' writes and deletes fail while the handle is held.
HeldOpen::HeldOpen (const std::filesystem::path& path)
    : handle (CreateFileW (path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr))
{
}

HeldOpen::~HeldOpen()
{
    CloseHandle (handle);
}
