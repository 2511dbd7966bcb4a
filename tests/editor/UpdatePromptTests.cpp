/*
 * Tests how an update-check result becomes a message box and what the editor does with the box's
 * buttons. updateBoxFor is checked as a plain mapping from a result to its icon, title, message
 * and buttons. The other tests drive a shown editor on the message thread, read the alerts it puts
 * up, click their buttons, and read the log of a fake opener to see which address reached it.
 * serve fixes the body and delay of the answer a check gets, and requestsSeen counts the requests,
 * so the settings-menu path and closing the editor can be timed against an answer that is still
 * pending.
 */
#include "AlertsOnScreen.h"
#include "EditorOnScreen.h"
#include "LocalUpdateServer.h"
#include "editor/UpdatePrompt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// Literals with accented letters are read explicitly as UTF-8, because a juce::String built from a
// plain char pointer is not meant to hold non-ASCII text.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// Versions are fixed at 1.2.1 installed and 1.3.0 latest. A failed result gets no latest version
// and a fixed error text, which the failure case expects as its whole message. Notes default to
// empty, so the message of an update without notes ends after the version lines.
UpdateChecker::Result resultOf (bool ok, bool updateAvailable, const char* notes = "", const char* url = "https://veyrant.test/baixar")
{
    UpdateChecker::Result r;
    r.ok = ok;
    r.updateAvailable = updateAvailable;
    r.currentVersion = "1.2.1";
    r.latestVersion = ok ? "1.3.0" : "";
    r.downloadUrl = url;
    r.releaseNotes = utf8 (notes);
    r.error = ok ? "" : utf8 ("O servidor retornou um JSON inválido.");
    return r;
}

TEST (UpdateBox, SaysWhatTheCheckFound)
{
    struct Case
    {
        const char* name;
        UpdateChecker::Result result;
        juce::MessageBoxIconType icon;
        const char* title;
        const char* message;
        juce::StringArray buttons;
    };
    // Each case follows one branch. Not ok gives a warning icon with the error as the message. Ok
    // without an update gives only the installed version. An update adds the new version and two
    // buttons, and non-empty notes are appended after a blank line.
    const Case cases[] = {
        {"failure",
         resultOf (false, false),
         juce::MessageBoxIconType::WarningIcon,
         "MORVANE PRO",
         "O servidor retornou um JSON inválido.",
         {"OK"}},
        {"up to date",
         resultOf (true, false),
         juce::MessageBoxIconType::InfoIcon,
         "MORVANE PRO",
         "Você já está usando a versão mais recente.\n\nVersão instalada: 1.2.1",
         {"OK"}},
        {"newer without notes",
         resultOf (true, true),
         juce::MessageBoxIconType::InfoIcon,
         "Nova atualização disponível",
         "Uma nova atualização está disponível.\n\nVersão instalada: 1.2.1\nNova versão: 1.3.0",
         {"IR PARA DOWNLOAD", utf8 ("AGORA NÃO")}},
        {"newer with notes",
         resultOf (true, true, "Acordes novos."),
         juce::MessageBoxIconType::InfoIcon,
         "Nova atualização disponível",
         "Uma nova atualização está disponível.\n\nVersão instalada: 1.2.1\nNova versão: 1.3.0\n\nAcordes novos.",
         {"IR PARA DOWNLOAD", utf8 ("AGORA NÃO")}},
    };
    for (const auto& c : cases)
    {
        // All cases share the same assertions, so the case name is what tells a failure apart.
        SCOPED_TRACE (c.name);
        const auto box = updateBoxFor (c.result);
        EXPECT_EQ (box.icon, c.icon);
        EXPECT_EQ (box.title, utf8 (c.title));
        EXPECT_EQ (box.message, utf8 (c.message));
        EXPECT_EQ (box.buttons, c.buttons);
    }
}

/** A stand-in for the system's browser opener, first on the search path, that writes down what it is given. */
struct FakeBrowser
{
    // createTempFile only gives an unused name; the directory itself is made in the constructor.
    juce::File folder = juce::File::createTempFile ("browser");
    juce::File log = folder.getChildFile ("opened.txt");
    // PATH as it was before the opener's folder is put in front, kept so the destructor can put it
    // back.
    juce::String path = juce::SystemStats::getEnvironmentVariable ("PATH", {});

    FakeBrowser()
    {
        folder.createDirectory();
        const auto opener = folder.getChildFile ("xdg-open");
        // Because "$@" is quoted, the script writes each argument on its own line exactly as
        // received, so an address containing shell characters shows up as one unchanged line. The
        // log path is wrapped in single quotes.
        opener.replaceWithText ("#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\" >> '" + log.getFullPathName() +
                                    "'; done\n",
                                false, false, "\n");
        opener.setExecutePermission (true);
        // Putting the folder first makes this xdg-open win the lookup. The overwrite flag of 1
        // replaces PATH for the whole process, including any child processes started later.
        setenv ("PATH", (folder.getFullPathName() + ":" + path).toRawUTF8(), 1);
    }

    ~FakeBrowser()
    {
        setenv ("PATH", path.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    /** The arguments the opener got, once it has run (or after a while when it never does). */
    juce::StringArray opened (std::chrono::milliseconds patience = 3000ms) const
    {
        // Polls every 20 ms until the log exists or patience runs out. The extra 100 ms lets the
        // script finish writing later lines. A log that never appears loads as an empty string,
        // which gives an empty array.
        for (auto waited = 0ms; !log.existsAsFile() && waited < patience; waited += 20ms)
            std::this_thread::sleep_for (20ms);
        std::this_thread::sleep_for (100ms);
        juce::StringArray lines;
        lines.addLines (log.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }
};

TEST (UpdatePrompt, EachResultShowsItsBoxAndOnlyTheDownloadButtonOpensTheAddress)
{
    FakeBrowser browser;
    // The editor is made after the browser, so PATH already points at the fake opener. It is also
    // destroyed first, before PATH is restored.
    EditorOnScreen shown;
    struct Case
    {
        UpdateChecker::Result result;
        const char* title;
        juce::MessageBoxIconType icon;
        juce::StringArray buttons;
        const char* clicked;
        bool opens;
    };
    // Only the last case opens anything. The log is shared by every case, so an opening case
    // placed earlier would leave its line for the later cases to find.
    for (const auto& c : {Case{resultOf (false, false), "MORVANE PRO", juce::MessageBoxIconType::WarningIcon, {"OK"}, "OK", false},
                          Case{resultOf (true, false), "MORVANE PRO", juce::MessageBoxIconType::InfoIcon, {"OK"}, "OK", false},
                          Case{resultOf (true, true),
                               "Nova atualização disponível",
                               juce::MessageBoxIconType::InfoIcon,
                               {"IR PARA DOWNLOAD", utf8 ("AGORA NÃO")},
                               "AGORA NÃO",
                               false},
                          Case{resultOf (true, true),
                               "Nova atualização disponível",
                               juce::MessageBoxIconType::InfoIcon,
                               {"IR PARA DOWNLOAD", utf8 ("AGORA NÃO")},
                               "IR PARA DOWNLOAD",
                               true}})
    {
        SCOPED_TRACE (c.clicked);
        // The result is shown on the message thread because it puts up UI. waitForAlerts then
        // gives the box up to 3 s to appear.
        onMessageThread ([&] { shown.probe().showUpdateResult (c.result); });
        const auto alerts = waitForAlerts (3000ms);
        ASSERT_EQ (alerts.size(), 1u);
        EXPECT_EQ (alerts[0].title, utf8 (c.title));
        EXPECT_EQ (alerts[0].icon, c.icon);
        EXPECT_EQ (alerts[0].buttons, c.buttons);
        clickAlertButton (utf8 (c.clicked));
        // Any button must close the box, so the next case starts with no alert on screen.
        EXPECT_TRUE (alertsShown().empty());
        // When nothing should open, the wait is cut to 300 ms, because the log is only looked for
        // and never expected.
        EXPECT_EQ (browser.opened (c.opens ? 3000ms : 300ms),
                   c.opens ? juce::StringArray ("https://veyrant.test/baixar") : juce::StringArray());
    }
}

TEST (UpdatePrompt, TheDownloadAddressReachesTheBrowserAsDataNeverAsACommand)
{
    FakeBrowser browser;
    EditorOnScreen shown;
    const auto marker = browser.folder.getChildFile ("ran");
    // The address contains a double quote, a $(...) substitution, backticks and a semicolon. Any
    // of these would run touch on the marker if the address were read as shell text. The opener
    // must instead get the whole string as a single argument.
    const auto address = "https://veyrant.test/a\"$(touch " + marker.getFullPathName() + ")\"`touch " + marker.getFullPathName() + "`;b";
    onMessageThread ([&] { shown.probe().showUpdateResult (resultOf (true, true, "", address.toRawUTF8())); });
    ASSERT_EQ (waitForAlerts (3000ms).size(), 1u);
    clickAlertButton ("IR PARA DOWNLOAD");
    EXPECT_EQ (browser.opened(), juce::StringArray (address));
    EXPECT_FALSE (marker.exists());
}

// downloadUrl has a space on each side. The last test expects the opener to get the address
// without them, so they must be trimmed somewhere between reading the document and opening the
// address.
constexpr const char* newerDocument =
    R"({"product":"morvane-pro","latestVersion":"1.3.0","downloadUrl":" https://veyrant.test/download ","releaseNotes":""})";

TEST (UpdatePrompt, TheSettingsItemStartsOneCheckWhoseResultTheEditorShows)
{
    // The one-second delay keeps the first check waiting while the menu is read on the message
    // thread.
    serve ({.body = newerDocument, .delay = 1.0});
    FakeBrowser browser;
    EditorOnScreen shown;
    bool checking = false;
    onMessageThread (
        [&]
        {
            // The callable that settingsResult(true) returns is called with 2, the same ID whose
            // menu item is looked up below.
            shown.probe().settingsResult (true) (2);
            // Starting again while the first check is pending must not send a second request;
            // requestsSeen is checked for exactly one below.
            shown.probe().checkForUpdates(); // a second start while the first runs
            const auto menu = shown.probe().settingsMenu();
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                if (it.getItem().itemID == 2)
                    checking = it.getItem().text == utf8 ("Verificando atualizações...") && !it.getItem().isEnabled;
        });
    EXPECT_TRUE (checking);

    // The 15 s bound leaves plenty of room over the server's one-second delay.
    const auto alerts = waitForAlerts (15000ms);
    ASSERT_EQ (alerts.size(), 1u);
    EXPECT_EQ (alerts[0].title, utf8 ("Nova atualização disponível"));
    EXPECT_EQ (requestsSeen().size(), 1);
    onMessageThread (
        [&]
        {
            const auto menu = shown.probe().settingsMenu();
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                if (it.getItem().itemID == 2)
                    checking = it.getItem().text != utf8 ("Verificar atualizações") || !it.getItem().isEnabled;
        });
    EXPECT_FALSE (checking);
    clickAlertButton ("IR PARA DOWNLOAD");
    EXPECT_EQ (browser.opened(), juce::StringArray ("https://veyrant.test/download"));
}

int threadsOfThisProcess()
{
    // On Linux each thread of the process is one directory under /proc/self/task.
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}

TEST (UpdatePrompt, ClosingTheEditorDuringACheckShowsNothingAndLeavesNoThread)
{
    // A three-second delay keeps the check pending when the editor is closed.
    serve ({.body = newerDocument, .delay = 3.0});
    EditorOnScreen shown;
    const auto threadsBefore = threadsOfThisProcess();
    onMessageThread ([&] { shown.probe().checkForUpdates(); });
    // Waits until the server has seen the request, so the check's thread is certainly running when
    // the threads are counted.
    for (auto waited = 0ms; requestsSeen().isEmpty() && waited < 5000ms; waited += 20ms)
        std::this_thread::sleep_for (20ms);
    ASSERT_EQ (requestsSeen().size(), 1);
    EXPECT_GT (threadsOfThisProcess(), threadsBefore);

    const auto start = std::chrono::steady_clock::now();
    shown.closeEditor();
    // Closing must return in under 6.5 s and leave no more threads than before the check started,
    // so the check's thread is gone once closeEditor returns.
    EXPECT_LT (std::chrono::steady_clock::now() - start, 6500ms);
    EXPECT_LE (threadsOfThisProcess(), threadsBefore);
    // Sleeping past the 3 s answer, then draining the message thread, gives a late result every
    // chance to post an alert; none may appear.
    std::this_thread::sleep_for (3500ms); // past the server's answer
    drainMessageThread();
    EXPECT_TRUE (alertsShown().empty());
    closeAlerts();
}

} // namespace
