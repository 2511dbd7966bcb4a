// The editor's side of the update check: starting it and showing what it found.

#include "editor/BrowserLauncher.h"
#include "editor/PluginEditor.h"

namespace
{

const char* const installedVersion = "1.2.1";

} // namespace

void MorvaneProEditor::checkForUpdates()
{
    if (updateChecker.isThreadRunning())
        return;
    updateChecker.start (installedVersion,
                         [editor = juce::Component::SafePointer<MorvaneProEditor> (this)] (UpdateChecker::Result result)
                         {
                             if (editor != nullptr)
                                 editor->showUpdateResult (std::move (result));
                         });
}

void MorvaneProEditor::showUpdateResult (UpdateChecker::Result result)
{
    const auto title = juce::String ("MORVANE PRO");
    if (!result.ok)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, result.error, "OK", this);
        return;
    }
    if (!result.updateAvailable)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, title,
                                                juce::String::fromUTF8 ("Você já está usando a versão mais recente.\n\nVersão instalada: ")
                                                    + result.currentVersion,
                                                "OK", this);
        return;
    }

    auto message = juce::String::fromUTF8 ("Uma nova atualização está disponível.\n\nVersão instalada: ") + result.currentVersion
                   + juce::String::fromUTF8 ("\nNova versão: ") + result.latestVersion;
    if (result.releaseNotes.isNotEmpty())
        message << "\n\n" << result.releaseNotes;

    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::InfoIcon)
                             .withTitle (juce::String::fromUTF8 ("Nova atualização disponível"))
                             .withMessage (message)
                             .withButton ("IR PARA DOWNLOAD")
                             .withButton (juce::String::fromUTF8 ("AGORA NÃO"))
                             .withAssociatedComponent (this);
    juce::AlertWindow::showAsync (options,
                                  [editor = juce::Component::SafePointer<MorvaneProEditor> (this), url = result.downloadUrl] (int choice)
                                  {
                                      if (editor != nullptr && choice == 1)
                                          openInBrowser (url);
                                  });
}
