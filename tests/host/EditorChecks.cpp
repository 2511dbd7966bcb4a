/*
 * Opens the instance's editor in an EditorWindow, pumps messages, and checks what shows. An inner
 * scope ends each window, and the editor with it, before anything that must run after closing. The
 * first check also asks the instance whether it still holds an editor and returns its problems
 * joined with "; ".
 */
#include "EditorChecks.h"

#include "EditorWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

juce::String editorOpensPaintsAndCloses (LoadedPlugin& plugin)
{
    if (!plugin.instance.hasEditor())
        return "no editor";
    juce::StringArray problems;
    {
        EditorWindow shown (plugin.instance);
        if (shown.editor == nullptr)
            return "no editor made";
        // 1.5 s lets the window map and paint before it is read.
        runMessages (1500);
        if (!shown.editor->isShowing())
            problems.add ("editor not showing");
        if (shown.editor->getWidth() != 960 || shown.editor->getHeight() != 547)
            problems.add ("editor size " + shown.editor->getBounds().toString());
#if JUCE_LINUX
        // screenProblems gives an empty string when every point matches; removeEmptyStrings below
        // drops it.
        problems.add (screenProblems (
            *shown.editor,
            {{"generate button", 388, 485, 0xff5706}, {"background", 480, 60, 0x020304}, {"bottom panel", 281, 384, 0x060708}}));
#endif
    }
    // Lets messages that follow the editor's deletion run before the instance is asked.
    runMessages (200);
    if (plugin.instance.getActiveEditor() != nullptr)
        problems.add ("the instance still has an editor");
    problems.removeEmptyStrings();
    return problems.joinIntoString ("; ");
}

juce::String editorOpensAndClosesTwentyTimes (LoadedPlugin& plugin)
{
    for (int i = 0; i < 20; ++i)
    {
        {
            EditorWindow shown (plugin.instance);
            if (shown.editor == nullptr)
                return "no editor made at opening " + juce::String (i + 1);
            runMessages (50);
            if (!shown.editor->isShowing())
                return "editor not showing at opening " + juce::String (i + 1);
        }
        runMessages (20);
    }
    return {};
}
