/*
 * Runs installPlugin end to end against real folders. install() puts a destination into the shared
 * path field, runs the command under a MessageBoxWatcher, and records the boxes shown and whether
 * the owner window was destroyed. Tests then compare the box's text, title, icon and owner, and
 * list the folder with filesUnder. A successful run is expected to leave exactly one library, at
 * Contents\x86_64-win inside the bundle, byte-equal to the installer payload. Earlier bundles are
 * expected to be removed while look-alike names survive, and a held file stops the run partway.
 */
#include "MessageBoxWatcher.h"
#include "TestFolder.h"

#include "installer/InstallPlugin.h"
#include "installer/InstallerUi.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace
{
// Expected success message, shared by the tests that finish an install.
const std::wstring successText = L"MORVANE 1.2.1 foi instalado com sucesso.\n\n"
                                 L"Abra o gerenciador de plugins da sua DAW e faça uma nova busca por VST3.";

// What one install run left behind: the boxes seen, whether the command destroyed its owner, and
// that owner's handle for the ownership check.
struct InstallRun
{
    std::vector<SeenBox> boxes;
    bool windowClosed = false;
    HWND owner = nullptr;
};

/** Runs the install command with the given text in the path field, taking the one message box it shows. */
InstallRun install (const std::wstring& destination)
{
    InstallRun run;
    // A popup that is never shown acts as the owner, so the test can see whether the command
    // destroys it.
    run.owner = CreateWindowExW (0, L"STATIC", L"owner", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    // installerUi.pathEdit is global state read by installPlugin. It must be set before the call
    // and is cleared afterwards so that no later test sees a destroyed control.
    installerUi.pathEdit = CreateWindowExW (0, L"EDIT", destination.c_str(), WS_CHILD, 0, 0, 180, 20, run.owner, nullptr, nullptr, nullptr);
    {
        MessageBoxWatcher watcher;
        // The box is modal on this thread, so installPlugin returns only after the watcher thread
        // has pressed OK.
        installPlugin (run.owner);
        // boxes() joins the watcher thread, so the list is complete here.
        run.boxes = watcher.boxes();
    }
    // A successful install is expected to destroy the owner. Otherwise the owner is destroyed here
    // so no window is carried into the next test.
    run.windowClosed = !IsWindow (run.owner);
    if (!run.windowClosed)
        DestroyWindow (run.owner);
    installerUi.pathEdit = nullptr;
    return run;
}

// Lists every file below root as a relative path, sorted so that comparisons ignore enumeration
// order. Folders are left out, so an empty folder does not appear at all.
std::vector<std::wstring> filesUnder (const fs::path& root)
{
    std::vector<std::wstring> files;
    for (const auto& entry : fs::recursive_directory_iterator (root))
        if (!entry.is_directory())
            files.push_back (fs::relative (entry.path(), root).wstring());
    std::sort (files.begin(), files.end());
    return files;
}

// Builds a minimal bundle whose library is named like the bundle itself, for example
// X.vst3\Contents\x86_64-win\X.vst3.
void makeBundle (const fs::path& bundle, const std::string& library)
{
    fs::create_directories (bundle / L"Contents" / L"x86_64-win");
    writeBytes (bundle / L"Contents" / L"x86_64-win" / bundle.filename(), library);
}

// Loads the shared system icon, so its handle can be compared with the one read from the box.
HICON systemIcon (const wchar_t* id)
{
    return LoadIconW (nullptr, id);
}
} // namespace

TEST (InstallPlugin, AnEmptyFolderGivesTheWarningAndTouchesNothing)
{
    // An empty field must stop before any file work and leave the owner open.
    const InstallRun run = install (L"");
    ASSERT_EQ (run.boxes.size(), 1u);
    EXPECT_EQ (run.boxes[0].text, L"Escolha uma pasta para instalar o VST3.");
    EXPECT_EQ (run.boxes[0].title, L"Morvane");
    EXPECT_EQ (run.boxes[0].icon, systemIcon (IDI_WARNING));
    EXPECT_EQ (run.boxes[0].owner, run.owner);
    EXPECT_FALSE (run.windowClosed);
}

TEST (InstallPlugin, AMissingNestedFolderWithSpacesAndAccentsGetsExactlyTheBundleLayout)
{
    TestFolder folder (L"install fresh");
    // Two missing levels containing a space and non-ASCII letters, all of which the install is
    // expected to create.
    const std::wstring destination = folder.path() + L"\\Plug-ins de Áudio\\Música Nova";

    const InstallRun run = install (destination);
    ASSERT_EQ (run.boxes.size(), 1u);
    EXPECT_EQ (run.boxes[0].text, successText);
    EXPECT_EQ (run.boxes[0].title, L"Veyrant");
    EXPECT_EQ (run.boxes[0].icon, systemIcon (IDI_INFORMATION));
    EXPECT_EQ (run.boxes[0].owner, run.owner);
    EXPECT_TRUE (run.windowClosed);

    // Exactly one entry means nothing beyond the library is written.
    EXPECT_EQ (filesUnder (destination), std::vector<std::wstring>{L"Morvane.vst3\\Contents\\x86_64-win\\Morvane.vst3"});
    EXPECT_EQ (readBytes (destination + L"\\Morvane.vst3\\Contents\\x86_64-win\\Morvane.vst3"), readBytes (winePath (INSTALLER_PAYLOAD)));
}

TEST (InstallPlugin, EarlierBundlesAreRemovedAndLookAlikesSurvive)
{
    TestFolder folder (L"install over");
    const fs::path d = folder.path();
    // The existing bundle gets extra content and a read-only library, and the test expects all of
    // it to be replaced.
    makeBundle (d / L"Morvane.vst3", "an older library, longer than nothing");
    fs::create_directories (d / L"Morvane.vst3" / L"Contents" / L"Resources");
    writeBytes (d / L"Morvane.vst3" / L"Contents" / L"Resources" / L"moduleinfo.json", "{}");
    const fs::path readOnly = d / L"Morvane.vst3" / L"Contents" / L"x86_64-win" / L"Morvane.vst3";
    SetFileAttributesW (readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    // Names expected to be removed: a plain file, a name differing only in letter case inside a
    // subfolder, and versioned names with two or three numeric parts.
    writeBytes (d / L"Morvane Pro.vst3", "a plain file");
    makeBundle (d / L"veyrant" / L"MORVANE PRO.vst3", "other letter case");
    makeBundle (d / L"Morvane Pro 2.1.vst3", "2.1");
    makeBundle (d / L"Morvane Pro 2.1.1.vst3", "2.1.1");
    makeBundle (d / L"Morvane Pro 1.1.0.vst3", "1.1.0");
    // Names that only resemble those, through other version shapes, extra suffixes or other bundle
    // names. Each must be left untouched.
    const std::vector<fs::path> lookAlikes = {
        d / L"Morvane Pro 2.vst3",      d / L"Morvane.vst3.bak",       d / L"Morvane Pro 1.1.vst3",
        d / L"Veyrant" / L"Outro.vst3", d / L"Morvane Pro 2.1.2.vst3", d / L"Morvane Pro.vst3 (cópia)",
    };
    for (const fs::path& path : lookAlikes)
        makeBundle (path, "keep me");

    const InstallRun run = install (d.wstring());
    ASSERT_EQ (run.boxes.size(), 1u);
    EXPECT_EQ (run.boxes[0].text, successText);

    for (const wchar_t* gone :
         {L"Morvane Pro.vst3", L"veyrant\\MORVANE PRO.vst3", L"Morvane Pro 2.1.vst3", L"Morvane Pro 2.1.1.vst3", L"Morvane Pro 1.1.0.vst3"})
        EXPECT_FALSE (fs::exists (d / gone)) << fs::path (gone).string();
    for (const fs::path& path : lookAlikes)
        EXPECT_TRUE (fs::exists (path / L"Contents" / L"x86_64-win" / path.filename())) << path.string();
    // Only the freshly written library remains inside the replaced bundle, so the old Resources
    // folder is gone.
    EXPECT_EQ (filesUnder (d / L"Morvane.vst3"), std::vector<std::wstring>{L"Contents\\x86_64-win\\Morvane.vst3"});
    EXPECT_EQ (readBytes (d / L"Morvane.vst3" / L"Contents" / L"x86_64-win" / L"Morvane.vst3"), readBytes (winePath (INSTALLER_PAYLOAD)));
}

TEST (InstallPlugin, ATrailingBackslashIsUsedAsTyped)
{
    TestFolder folder (L"install trailing");
    const InstallRun run = install (folder.path() + L"\\");
    ASSERT_EQ (run.boxes.size(), 1u);
    EXPECT_EQ (run.boxes[0].text, successText);
    EXPECT_EQ (filesUnder (folder.path()), std::vector<std::wstring>{L"Morvane.vst3\\Contents\\x86_64-win\\Morvane.vst3"});
}

struct LockedCase
{
    const char* what;
    const wchar_t* suffix;
};

class InstallPluginLocked : public testing::TestWithParam<LockedCase>
{
};

TEST_P (InstallPluginLocked, StopsAtTheHeldBundleAfterRemovingTheEarlierOnes)
{
    TestFolder folder (L"install locked");
    const fs::path d = folder.path();
    makeBundle (d / L"Morvane.vst3", "current");
    makeBundle (d / L"Morvane Pro.vst3", "earlier");
    makeBundle (d / L"Veyrant" / L"Morvane Pro.vst3", "held by a host");
    makeBundle (d / L"Morvane Pro 2.1.vst3", "after the held one");
    // Keeps the library of one earlier bundle open, so removing that bundle fails.
    HeldOpen host (d / L"Veyrant" / L"Morvane Pro.vst3" / L"Contents" / L"x86_64-win" / L"Morvane Pro.vst3");

    // Each case runs both with and without a trailing backslash. The error must quote the
    // destination as typed, so with the suffix the expected text has a doubled backslash before
    // Veyrant.
    const std::wstring typed = d.wstring() + GetParam().suffix;
    const InstallRun run = install (typed);
    ASSERT_EQ (run.boxes.size(), 1u);
    EXPECT_EQ (run.boxes[0].text,
               L"Feche sua DAW e tente novamente. Não foi possível substituir:\n" + typed + L"\\Veyrant\\Morvane Pro.vst3");
    EXPECT_EQ (run.boxes[0].title, L"Falha na atualização");
    EXPECT_EQ (run.boxes[0].icon, systemIcon (IDI_ERROR));
    EXPECT_FALSE (run.windowClosed);

    // The current bundle and the earlier one are gone while the bundle after the held one still
    // exists: removal is expected to run in order and stop at the first failure.
    EXPECT_FALSE (fs::exists (d / L"Morvane.vst3"));
    EXPECT_FALSE (fs::exists (d / L"Morvane Pro.vst3"));
    EXPECT_TRUE (fs::exists (d / L"Morvane Pro 2.1.vst3"));
}

INSTANTIATE_TEST_SUITE_P (Destinations, InstallPluginLocked,
                          testing::Values (LockedCase{"as_typed", L""}, LockedCase{"trailing_backslash", L"\\"}),
                          [] (const auto& info) { return info.param.what; });

TEST (InstallPlugin, AFolderThatCannotBeCreatedGivesTheInstallFailure)
{
    TestFolder folder (L"install blocked");
    writeBytes (folder.path() + L"\\arquivo.txt", "a file, not a folder");
    // arquivo.txt is a file, so no folder can be created beneath it. Only the start of the text is
    // compared because the rest is the system's wording.
    const std::wstring destination = folder.path() + L"\\arquivo.txt\\VST3";

    const InstallRun run = install (destination);
    ASSERT_EQ (run.boxes.size(), 1u);
    const std::wstring expectedStart = L"Não foi possível criar a pasta:\n" + destination + L"\\Morvane.vst3\\Contents\\x86_64-win\n\n";
    EXPECT_EQ (run.boxes[0].text.substr (0, expectedStart.size()), expectedStart);
    EXPECT_EQ (run.boxes[0].title, L"Falha na instalação");
    EXPECT_EQ (run.boxes[0].icon, systemIcon (IDI_ERROR));
    EXPECT_FALSE (run.windowClosed);
}
