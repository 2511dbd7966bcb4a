// The editor's side of the update check: starting it and showing what it found.

#include "editor/UpdatePrompt.h"

#include "editor/BrowserLauncher.h"
#include "editor/PluginEditor.h"
#include "plugin/DisplayText.h"

namespace
{

// The version string handed to every check that checkForUpdates starts.
const char* const installedVersion = "1.2.1";

} // namespace

// Picks one of three boxes in order: a failed check gives a warning with the checker's error text,
// a check with no update gives an info box with the installed version, and anything else gives the
// two-button download prompt. showUpdateResult decides between a plain box and a choice box by
// button count, so both plain cases must keep exactly one button.
UpdateBox updateBoxFor (const UpdateChecker::Result& result)
{
    if (!result.ok)
        return {juce::MessageBoxIconType::WarningIcon, "MORVANE PRO", result.error, {"OK"}};
    if (!result.updateAvailable)
        return {juce::MessageBoxIconType::InfoIcon,
                "MORVANE PRO",
                utf8 ("Você já está usando a versão mais recente.\n\nVersão instalada: ") + result.currentVersion,
                {"OK"}};

    auto message = utf8 ("Uma nova atualização está disponível.\n\nVersão instalada: ") + result.currentVersion + utf8 ("\nNova versão: ") +
                   result.latestVersion;
    // Notes are added after a blank line only when there are any, so an empty text leaves no
    // trailing gap.
    if (result.releaseNotes.isNotEmpty())
        message << "\n\n" << result.releaseNotes;
    return {juce::MessageBoxIconType::InfoIcon, utf8 ("Nova atualização disponível"), message, {"IR PARA DOWNLOAD", utf8 ("AGORA NÃO")}};
}

void MorvaneProEditor::checkForUpdates()
{
    // While a check runs a second request does nothing, so at most one result callback is pending.
    if (updateChecker.isThreadRunning())
        return;
    updateChecker.start (installedVersion,
                         [editor = juce::Component::SafePointer<MorvaneProEditor> (this)] (UpdateChecker::Result result)
                         {
                             // The result arrives on the message thread, possibly after the editor
                             // was closed; the SafePointer is then null and the result is dropped.
                             if (editor != nullptr)
                                 editor->showUpdateResult (std::move (result));
                         });
}

void MorvaneProEditor::showUpdateResult (UpdateChecker::Result result)
{
    const auto box = updateBoxFor (result);
    // Plain results need no answer; the path below reads buttons[1] and so serves only the
    // two-button box.
    if (box.buttons.size() == 1)
    {
        juce::AlertWindow::showMessageBoxAsync (box.icon, box.title, box.message, box.buttons[0], this);
        return;
    }

    const auto options = juce::MessageBoxOptions()
                             .withIconType (box.icon)
                             .withTitle (box.title)
                             .withMessage (box.message)
                             .withButton (box.buttons[0])
                             .withButton (box.buttons[1])
                             .withAssociatedComponent (this);
    // With two buttons JUCE reports the first as 1 and the second as 0, so only the download
    // button opens the address. The address is captured by value because result is gone when the
    // callback runs.
    juce::AlertWindow::showAsync (options,
                                  [editor = juce::Component::SafePointer<MorvaneProEditor> (this), url = result.downloadUrl] (int choice)
                                  {
                                      if (editor != nullptr && choice == 1)
                                          openInBrowser (url);
                                  });
}
