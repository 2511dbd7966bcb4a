/*
 * Shared installer handles, display scale, and rounded scaling of layout numbers.
 */
#include "installer/InstallerUi.h"

InstallerUi installerUi;
float uiScale = 1.0f;

int scaled (float value)
{
    return static_cast<int> (value * uiScale + 0.5f);
}
