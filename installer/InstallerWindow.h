#pragma once

#include <windows.h>

#include <string>

constexpr int ID_PATH_EDIT = 101;
constexpr int ID_BROWSE_BUTTON = 102;
constexpr int ID_INSTALL_BUTTON = 103;
constexpr int ID_CANCEL_BUTTON = 104;

/** Window class of the installer window. */
constexpr const wchar_t* installerWindowClass = L"MorvaneProInstaller";

/** Window procedure of the installer window: its controls, painting, buttons and clean-up. */
LRESULT CALLBACK installerWindowProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/** The shell's folder picker; the chosen file-system folder, or empty when cancelled. */
std::wstring browseForFolder (HWND owner);
