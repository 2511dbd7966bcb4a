/*
 * Passes three chosen files to the editor's save-result handler and checks the message box each
 * one raises. The handler writes a .mid file beside the chosen name. A failed write shows one
 * warning box with a fixed title, one OK button and the full path in its text. A successful write
 * shows nothing.
 */
#include "AlertsOnScreen.h"
#include "EditorOnScreen.h"

#include <gtest/gtest.h>

namespace
{

using namespace std::chrono_literals;

TEST (MidiSave, AFailedSaveSaysSoInAWarningBoxAndASuccessfulOneShowsNothing)
{
    // A unique temporary name, made into a folder below.
    const auto folder = juce::File::createTempFile ("saves");
    folder.createDirectory();
    // A plain file, so that "a file/acordes" has a file where its parent folder should be.
    folder.getChildFile ("a file").replaceWithText ("x");
    EditorOnScreen shown;

    struct Case
    {
        const char* name;
        juce::File chosen;
        bool fails;
    };
    for (const auto& c : {Case{"into a folder that does not exist", folder.getChildFile ("sem pasta/acordes"), true},
                          Case{"below a file", folder.getChildFile ("a file/acordes"), true},
                          Case{"into a folder that exists", folder.getChildFile ("acordes"), false}})
    {
        SCOPED_TRACE (c.name);
        // The handler adds the extension, so "acordes" is written as "acordes.mid".
        const auto written = c.chosen.withFileExtension ("mid");
        onMessageThread ([&] { shown.probe().saveResult() (c.chosen); });
        EXPECT_EQ (written.existsAsFile(), !c.fails);
        if (!c.fails)
        {
            // Draining first means an alert posted by the save would already be showing when the
            // list is checked.
            drainMessageThread();
            EXPECT_TRUE (alertsShown().empty());
            continue;
        }

        // Waits up to three seconds for the alert posted from the message thread.
        const auto alerts = waitForAlerts (3000ms);
        ASSERT_EQ (alerts.size(), 1u);
        EXPECT_EQ (alerts[0].title, "MORVANE PRO");
        EXPECT_EQ (alerts[0].icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (alerts[0].buttons, juce::StringArray ("OK"));
        // The text is the fixed sentence, a blank line, then the full path of the .mid file.
        EXPECT_EQ (alerts[0].description,
                   juce::String::fromUTF8 ("MORVANE PRO. Não foi possível salvar o arquivo MIDI.\n\n") + written.getFullPathName());
        // Pressing OK must close the box, leaving none for the next case.
        clickAlertButton ("OK");
        EXPECT_TRUE (alertsShown().empty());
    }
    folder.deleteRecursively();
}

} // namespace
