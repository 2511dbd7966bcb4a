/*
 * Passes the entry point's instance and show mode to runInstaller and returns its result.
 */
#include "installer/InstallerApp.h"

int WINAPI WinMain (HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    return runInstaller (instance, showCommand);
}
