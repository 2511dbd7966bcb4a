#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

/** A fresh folder under the temporary folder, removed with everything in it at the end of the test. */
class TestFolder
{
public:
    explicit TestFolder (const std::wstring& name);
    ~TestFolder();
    TestFolder (const TestFolder&) = delete;
    TestFolder& operator= (const TestFolder&) = delete;

    /** The folder's path as Windows programs see it, without a trailing backslash. */
    std::wstring path() const { return root.wstring(); }

private:
    std::filesystem::path root;
};

/** The path of a file of the Linux build tree as seen under Wine (the Linux root is drive Z:). */
std::wstring winePath (const char* unixPath);

std::vector<char> readBytes (const std::filesystem::path& path);
void writeBytes (const std::filesystem::path& path, const std::string& bytes);

/** Holds a file open the way a running host holds its plug-in: no one may delete it meanwhile. */
class HeldOpen
{
public:
    explicit HeldOpen (const std::filesystem::path& path);
    ~HeldOpen();
    HeldOpen (const HeldOpen&) = delete;
    HeldOpen& operator= (const HeldOpen&) = delete;

private:
    HANDLE handle;
};
