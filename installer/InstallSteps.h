#pragma once

#include <windows.h>

#include <array>
#include <string>

/** Resource id of the carried VST3 plug-in library (RT_RCDATA). */
constexpr int ID_EMBEDDED_PLUGIN = 201;

/** Bundle names removed under the destination before anything is written; the first is the one installed. */
constexpr std::array<const wchar_t*, 6> bundlesToReplace = {
    L"\\Morvane.vst3",         L"\\Morvane Pro.vst3",       L"\\Veyrant\\Morvane Pro.vst3",
    L"\\Morvane Pro 2.1.vst3", L"\\Morvane Pro 2.1.1.vst3", L"\\Morvane Pro 1.1.0.vst3",
};

/** Deletes the folder or file at path, if any; on failure sets error to the text to show. */
bool removeOldBundle (const std::wstring& path, std::wstring& error);

/** Creates path with all its missing parents; an existing folder is success. */
bool createFolderTree (const std::wstring& path, std::wstring& error);

/** Writes the program's own RT_RCDATA resource id to path, replacing any file there. */
bool writeEmbeddedPlugin (int id, const std::wstring& path, std::wstring& error);

/** The system's text for the calling thread's last error code, or "Erro desconhecido". */
std::wstring lastErrorText();

/** The window's whole text. */
std::wstring readWindowText (HWND window);
