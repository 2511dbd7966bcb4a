/*
 * Helpers for host checks that show a plug-in editor in a desktop window and drive the message
 * loop. EditorWindow owns the editor the instance creates and puts it in the window without giving
 * the window ownership. On destruction it detaches the editor, tells the instance, then deletes
 * it. Waiting is done by running the dispatch loop for fixed times. On Linux, ImageMagick's import
 * takes screenshots and xdotool moves and clicks the pointer, so checks can read pixels and click.
 * onScreen maps design coordinates through designScale.
 */
#include "EditorWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <thread>

// createEditorIfNeeded may return null. The window then stays empty, and the destructor does
// nothing.
EditorWindow::EditorWindow (juce::AudioPluginInstance& shownInstance)
    : instance (shownInstance), editor (shownInstance.createEditorIfNeeded())
{
    if (editor == nullptr)
        return;
    window.setUsingNativeTitleBar (true);
    // The true argument sizes the window to fit the editor.
    window.setContentNonOwned (editor.get(), true);
    window.setTopLeftPosition (40, 40);
    window.setVisible (true);
}

EditorWindow::~EditorWindow()
{
    if (editor == nullptr)
        return;
    // The window drops the editor first, and the instance is told before the editor is deleted.
    // This clears its active editor, which the checks read back through getActiveEditor.
    window.clearContentComponent();
    instance.editorBeingDeleted (editor.get());
    editor.reset();
}

void runMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

void settle()
{
    runMessages (700);
}

void onAnotherThread (const std::function<void()>& f)
{
    // f runs on a new thread while this thread keeps pumping messages in 10 ms slices. This way f
    // can wait on work the message thread must do without both threads stalling.
    std::atomic<bool> done{false};
    std::thread other (
        [&]
        {
            f();
            done.store (true);
        });
    while (!done.load())
        runMessages (10);
    other.join();
}

#if JUCE_LINUX
namespace
{

/** The X server's whole screen, taken by ImageMagick; invalid when that fails. */
juce::Image screenshot()
{
    const auto file = juce::File::createTempFile (".png");
    juce::ChildProcess import;
    // Gives import up to 20 s. A failed start or timeout returns an invalid image.
    if (!import.start (juce::StringArray{"import", "-window", "root", file.getFullPathName()}) || !import.waitForProcessToFinish (20000))
        return {};
    auto image = juce::ImageFileFormat::loadFrom (file);
    file.deleteFile();
    return image;
}

void xdotool (const juce::StringArray& arguments)
{
    juce::StringArray command ("xdotool");
    command.addArray (arguments);
    juce::ChildProcess pointer;
    // Waits up to 5 s; a failure to start is ignored.
    if (pointer.start (command))
        pointer.waitForProcessToFinish (5000);
}

/** Rows or columns where fewer pixels than this changed (a control's fading edge) do not count. */
constexpr int leastChange = 8;

int changedPixels (const juce::Image::BitmapData& a, const juce::Image::BitmapData& b, juce::Rectangle<int> area)
{
    int changed = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            changed += a.getPixelColour (x, y) != b.getPixelColour (x, y) ? 1 : 0;
    return changed;
}

} // namespace

// The editor's screen position plus the design point scaled and rounded. With a scale of 2, design
// (150, 200) lands 300 and 400 pixels in.
juce::Point<int> onScreen (juce::Component& editor, float designX, float designY)
{
    return editor.getScreenPosition() +
           juce::Point<int> (juce::roundToInt (designX * designScale), juce::roundToInt (designY * designScale));
}

void movePointer (juce::Point<int> pixel)
{
    xdotool ({"mousemove", juce::String (pixel.x), juce::String (pixel.y)});
    runMessages (150);
}

void clickScreen (juce::Point<int> pixel, int button)
{
    movePointer (pixel);
    // Held as a hand holds it: open menus watch the button by polling and miss an instant click.
    xdotool ({"mousedown", juce::String (button)});
    runMessages (150);
    xdotool ({"mouseup", juce::String (button)});
    // The 250 ms after release lets the effects of the click run before the caller goes on.
    runMessages (250);
}

// Takes a screenshot before and after the action, with 800 ms of message pumping between them. It
// returns the box around the rows, then the columns, where at least leastChange pixels differ. It
// returns an empty rectangle when either screenshot fails, their sizes differ or nothing changed.
juce::Rectangle<int> areaOpenedBy (const std::function<void()>& action)
{
    const auto before = screenshot();
    action();
    runMessages (800);
    const auto after = screenshot();
    if (!before.isValid() || !after.isValid() || before.getBounds() != after.getBounds())
        return {};
    const juce::Image::BitmapData a (before, juce::Image::BitmapData::readOnly), b (after, juce::Image::BitmapData::readOnly);
    const auto screen = before.getBounds();
    int top = -1, bottom = -1;
    // A row with 7 differing pixels is ignored, and one with 8 counts.
    for (int y = 0; y < screen.getHeight(); ++y)
        if (changedPixels (a, b, {0, y, screen.getWidth(), 1}) >= leastChange)
        {
            top = top < 0 ? y : top;
            bottom = y + 1;
        }
    if (top < 0)
        return {};
    int left = -1, right = -1;
    // Columns are only compared within the changed rows, so changes elsewhere on the screen cannot
    // widen the box.
    for (int x = 0; x < screen.getWidth(); ++x)
        if (changedPixels (a, b, {x, top, 1, bottom - top}) >= leastChange)
        {
            left = left < 0 ? x : left;
            right = x + 1;
        }
    return left < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left, bottom - top);
}

juce::String screenProblems (juce::Component& editor, std::initializer_list<ScreenPoint> points)
{
    const auto image = screenshot();
    if (!image.isValid())
        return "no screenshot";
    // Points are pixel offsets from the editor's top-left on screen and are not scaled by
    // designScale.
    const auto origin = editor.getScreenPosition();
    juce::StringArray problems;
    for (const auto& p : points)
    {
        const auto seen = image.getPixelAt (origin.x + p.x, origin.y + p.y);
        // Alpha is masked off, so only the 0xRRGGBB part is compared.
        if ((seen.getARGB() & 0xffffff) != p.rgb)
            problems.add (juce::String (p.what) + " shows " + seen.toDisplayString (false));
    }
    return problems.joinIntoString ("; ");
}
#endif
