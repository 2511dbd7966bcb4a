#pragma once

#include <windows.h>

/** Handles that the installer window owns; all empty until the window is created and again after it is gone. */
struct InstallerUi
{
    HWND pathEdit = nullptr;
    HFONT titleFont = nullptr;
    HFONT smallFont = nullptr;
    HFONT bodyFont = nullptr;
    HFONT sectionFont = nullptr;
    HBRUSH backgroundBrush = nullptr;
    HBRUSH headerBrush = nullptr;
    HBRUSH editBrush = nullptr;
    HICON headerIcon = nullptr;
};

/** The one installer window's state. */
extern InstallerUi installerUi;

/** Display scale (screen pixels per inch / 96, at least 1), fixed before the window is created. */
extern float uiScale;

/** A layout number in pixels at the display scale. */
int scaled (float value);
