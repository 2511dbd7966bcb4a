#pragma once

#include <windows.h>

/** Sets uiScale from the screen's pixels per inch. */
void initUiScale();

/** Registers the window class, creates the window centred on the primary screen at uiScale and shows it. */
HWND createInstallerWindow (HINSTANCE instance, int showCommand);

/** The whole program: COM, scale, window and message loop; returns the exit code. */
int runInstaller (HINSTANCE instance, int showCommand);
