#pragma once

#include <windows.h>

/** Installs the carried plug-in into the folder typed in the window's path field, reporting in message boxes. */
void installPlugin (HWND owner);
