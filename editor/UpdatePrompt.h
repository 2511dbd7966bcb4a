#pragma once

#include "editor/UpdateChecker.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The message box that shows what an update check found. */
struct UpdateBox
{
    juce::MessageBoxIconType icon;
    juce::String title;
    juce::String message;
    /** One button for a plain message; "IR PARA DOWNLOAD" and "AGORA NÃO" for a new version. */
    juce::StringArray buttons;
};

/** The box for a check's result. */
UpdateBox updateBoxFor (const UpdateChecker::Result& result);
