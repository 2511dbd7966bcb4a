#include "EditorChecks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{

/** A host window holding the plug-in's editor, as a host shows it. */
class EditorWindow
{
public:
    explicit EditorWindow (juce::AudioPluginInstance& instance) : instance (instance), editor (instance.createEditorIfNeeded())
    {
        if (editor == nullptr)
            return;
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (40, 40);
        window.setVisible (true);
    }

    ~EditorWindow()
    {
        if (editor == nullptr)
            return;
        window.clearContentComponent();
        instance.editorBeingDeleted (editor.get());
        editor.reset();
    }

    juce::AudioPluginInstance& instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::DocumentWindow window{"Morvane", juce::Colours::black, juce::DocumentWindow::closeButton};
};

void runMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

#if JUCE_LINUX
/** The X server's whole screen, taken by ImageMagick; invalid when that fails. */
juce::Image screenshot()
{
    const auto file = juce::File::createTempFile (".png");
    juce::ChildProcess import;
    if (!import.start (juce::StringArray{"import", "-window", "root", file.getFullPathName()}) || !import.waitForProcessToFinish (20000))
        return {};
    auto image = juce::ImageFileFormat::loadFrom (file);
    file.deleteFile();
    return image;
}

/** What the editor's own painting shows on the screen, checked at a few points of its design. */
juce::String editorPaintProblems (juce::Component& editor)
{
    const auto image = screenshot();
    if (!image.isValid())
        return "no screenshot";
    const auto origin = editor.getScreenPosition();
    struct Point
    {
        const char* what;
        int x, y; // window pixels: the design units scaled by 0.625
        juce::uint32 rgb;
    };
    juce::StringArray problems;
    for (const auto& p :
         {Point{"generate button", 388, 485, 0xff5706}, Point{"background", 480, 60, 0x020304}, Point{"bottom panel", 281, 384, 0x060708}})
    {
        const auto seen = image.getPixelAt (origin.x + p.x, origin.y + p.y);
        if ((seen.getARGB() & 0xffffff) != p.rgb)
            problems.add (juce::String (p.what) + " shows " + seen.toDisplayString (false));
    }
    return problems.joinIntoString ("; ");
}
#endif

} // namespace

juce::String editorOpensPaintsAndCloses (LoadedPlugin& plugin)
{
    if (!plugin.instance.hasEditor())
        return "no editor";
    juce::StringArray problems;
    {
        EditorWindow shown (plugin.instance);
        if (shown.editor == nullptr)
            return "no editor made";
        runMessages (1500);
        if (!shown.editor->isShowing())
            problems.add ("editor not showing");
        if (shown.editor->getWidth() != 960 || shown.editor->getHeight() != 547)
            problems.add ("editor size " + shown.editor->getBounds().toString());
#if JUCE_LINUX
        problems.add (editorPaintProblems (*shown.editor));
#endif
    }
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
