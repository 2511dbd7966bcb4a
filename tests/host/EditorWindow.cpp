#include "EditorWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

EditorWindow::EditorWindow (juce::AudioPluginInstance& shownInstance)
    : instance (shownInstance), editor (shownInstance.createEditorIfNeeded())
{
    if (editor == nullptr)
        return;
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (editor.get(), true);
    window.setTopLeftPosition (40, 40);
    window.setVisible (true);
}

EditorWindow::~EditorWindow()
{
    if (editor == nullptr)
        return;
    window.clearContentComponent();
    instance.editorBeingDeleted (editor.get());
    editor.reset();
}

void runMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

#if JUCE_LINUX
namespace
{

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

} // namespace

juce::String screenProblems (juce::Component& editor, std::initializer_list<ScreenPoint> points)
{
    const auto image = screenshot();
    if (!image.isValid())
        return "no screenshot";
    const auto origin = editor.getScreenPosition();
    juce::StringArray problems;
    for (const auto& p : points)
    {
        const auto seen = image.getPixelAt (origin.x + p.x, origin.y + p.y);
        if ((seen.getARGB() & 0xffffff) != p.rgb)
            problems.add (juce::String (p.what) + " shows " + seen.toDisplayString (false));
    }
    return problems.joinIntoString ("; ");
}
#endif
