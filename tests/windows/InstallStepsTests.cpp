/*
 * Unit tests for the separate installer steps: turning the thread's last error into text, reading
 * a window's text, removing an earlier bundle, creating a folder tree, and writing the library
 * carried as a resource. Each test works inside a TestFolder and checks both the boolean result
 * and the error text left in the out-parameter. Where the rest of the message comes from the
 * system, only the fixed start of the text is compared. Two parameterized suites reuse one test
 * body across different failing destinations.
 */
#include "TestFolder.h"

#include "installer/InstallSteps.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace fs = std::filesystem;

namespace
{
// Id of a resource expected to exist but hold no bytes, which should give the invalid-plugin text.
constexpr int emptyResourceId = 202;

// Sets the thread's last error first, so lastErrorText turns the chosen code into text.
std::wstring systemText (DWORD code)
{
    SetLastError (code);
    return lastErrorText();
}

// The bytes every written library must match.
std::vector<char> payload()
{
    return readBytes (winePath (INSTALLER_PAYLOAD));
}
} // namespace

TEST (SystemErrorText, KnownCodesGiveTheSystemTextWithItsLineBreakUnknownOnesAFixedText)
{
    const std::wstring accessDenied = systemText (ERROR_ACCESS_DENIED);
    // Requires at least two characters so the substr below cannot start before the beginning.
    ASSERT_GT (accessDenied.size(), 2u);
    EXPECT_EQ (accessDenied.substr (accessDenied.size() - 2), L"\r\n");
    // A code with no system message gives the fixed fallback text.
    EXPECT_EQ (systemText (0x2A2A2A2A), L"Erro desconhecido");
}

TEST (ReadWindowText, ReturnsTheWholeTextAccentsIncluded)
{
    const HWND edit = CreateWindowExW (0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE (edit, nullptr);
    // An empty control must give an empty string rather than fail.
    EXPECT_EQ (readWindowText (edit), L"");
    // Non-ASCII letters check that the whole UTF-16 text comes back unchanged.
    const std::wstring text = L"C:\\Música\\Plug-ins de Produção\\VST3 ção";
    SetWindowTextW (edit, text.c_str());
    EXPECT_EQ (readWindowText (edit), text);
    DestroyWindow (edit);
}

TEST (RemoveOldBundle, NothingThereIsSuccessAndLeavesTheErrorAlone)
{
    TestFolder folder (L"remove nothing");
    std::wstring error = L"untouched";
    // A missing bundle counts as success, and error is written only on failure.
    EXPECT_TRUE (removeOldBundle (folder.path() + L"\\Morvane.vst3", error));
    EXPECT_EQ (error, L"untouched");
}

TEST (RemoveOldBundle, DeletesAFolderWithEverythingInItReadOnlyFilesIncluded)
{
    TestFolder folder (L"remove folder");
    const fs::path bundle = folder.path() + L"\\Morvane.vst3";
    fs::create_directories (bundle / L"Contents" / L"x86_64-win");
    fs::create_directories (bundle / L"Contents" / L"Resources");
    const fs::path library = bundle / L"Contents" / L"x86_64-win" / L"Morvane.vst3";
    writeBytes (library, "old library");
    writeBytes (bundle / L"Contents" / L"Resources" / L"moduleinfo.json", "{}");
    // A read-only file cannot be deleted as is, so the removal has to clear that flag before
    // deleting.
    SetFileAttributesW (library.c_str(), FILE_ATTRIBUTE_READONLY);

    std::wstring error;
    EXPECT_TRUE (removeOldBundle (bundle.wstring(), error)) << error;
    EXPECT_FALSE (fs::exists (bundle));
    // Only the bundle goes; its parent folder stays.
    EXPECT_TRUE (fs::exists (folder.path()));
}

TEST (RemoveOldBundle, DeletesAPlainFileOfTheBundlesName)
{
    TestFolder folder (L"remove file");
    const fs::path file = folder.path() + L"\\Morvane Pro.vst3";
    writeBytes (file, "a plug-in of an old release");
    std::wstring error;
    EXPECT_TRUE (removeOldBundle (file.wstring(), error)) << error;
    EXPECT_FALSE (fs::exists (file));
}

TEST (RemoveOldBundle, AFileHeldOpenIsReportedWithTheSystemText)
{
    TestFolder folder (L"remove held file");
    const std::wstring file = folder.path() + L"\\Morvane Pro.vst3";
    writeBytes (file, "loaded by a host");
    // Keeps the file open for the rest of the test, so deleting it fails.
    HeldOpen host (file);

    std::wstring error;
    EXPECT_FALSE (removeOldBundle (file, error));
    const std::wstring expectedStart = L"Feche sua DAW e tente novamente. Não foi possível substituir:\n" + file + L"\n\n";
    ASSERT_EQ (error.substr (0, expectedStart.size()), expectedStart);
    // What follows the blank line is the system's reason, and it must be a real message, not the
    // fallback.
    const std::wstring reason = error.substr (expectedStart.size());
    EXPECT_FALSE (reason.empty());
    EXPECT_NE (reason, L"Erro desconhecido");
    EXPECT_TRUE (fs::exists (file));
}

TEST (RemoveOldBundle, AFolderWhoseLibraryIsHeldOpenIsReportedWithoutSystemText)
{
    TestFolder folder (L"remove held folder");
    const std::wstring bundle = folder.path() + L"\\Morvane.vst3";
    fs::create_directories (fs::path (bundle) / L"Contents" / L"x86_64-win");
    const fs::path library = fs::path (bundle) / L"Contents" / L"x86_64-win" / L"Morvane.vst3";
    writeBytes (library, "loaded by a host");
    HeldOpen host (library);

    std::wstring error;
    EXPECT_FALSE (removeOldBundle (bundle, error));
    // A failure inside a folder gives only the fixed text and the path, with no blank line or
    // system reason after it.
    EXPECT_EQ (error, L"Feche sua DAW e tente novamente. Não foi possível substituir:\n" + bundle);
    EXPECT_TRUE (fs::exists (library));
}

TEST (CreateFolderTree, CreatesEveryMissingParentAndAcceptsAnExistingFolder)
{
    TestFolder folder (L"create tree");
    const std::wstring path = folder.path() + L"\\Plug-ins de Áudio\\Música Nova\\Morvane.vst3\\Contents\\x86_64-win";
    std::wstring error;
    EXPECT_TRUE (createFolderTree (path, error)) << error;
    EXPECT_TRUE (fs::is_directory (path));
    // A second call on a folder that already exists must still succeed.
    EXPECT_TRUE (createFolderTree (path, error)) << error;
}

struct FolderFailure
{
    const char* what;
    // Builds the failing parent from the test's own folder, so each case can set up its own path.
    std::wstring (*destination) (const std::wstring& testFolder);
};

// Picks the highest unused drive letter from Y down to E. Bit n of GetLogicalDrives is letter
// 'A'+n, so Y is bit 24. Returns an empty string when every letter in that range is taken.
std::wstring missingDrive (const std::wstring&)
{
    const DWORD drives = GetLogicalDrives();
    for (wchar_t letter = L'Y'; letter > L'D'; --letter)
        if ((drives & (1u << (letter - L'A'))) == 0)
            return std::wstring (1, letter) + L":\\VST3";
    return L"";
}

class CreateFolderTreeFailure : public testing::TestWithParam<FolderFailure>
{
};

TEST_P (CreateFolderTreeFailure, GivesTheFolderTextWithThePathAndTheSystemText)
{
    TestFolder folder (L"create failure");
    writeBytes (folder.path() + L"\\arquivo.txt", "a file, not a folder");
    // Each case yields a parent that cannot hold folders, and the bundle levels are appended below
    // it.
    const std::wstring path = GetParam().destination (folder.path()) + L"\\Morvane.vst3\\Contents\\x86_64-win";

    std::wstring error;
    EXPECT_FALSE (createFolderTree (path, error));
    const std::wstring expectedStart = L"Não foi possível criar a pasta:\n" + path + L"\n\n";
    ASSERT_EQ (error.substr (0, expectedStart.size()), expectedStart);
    EXPECT_FALSE (error.substr (expectedStart.size()).empty());
}

INSTANTIATE_TEST_SUITE_P (Destinations, CreateFolderTreeFailure,
                          testing::Values (FolderFailure{"file_in_the_path",
                                                         [] (const std::wstring& f) { return f + L"\\arquivo.txt\\VST3"; }},
                                           FolderFailure{"missing_drive", missingDrive}),
                          [] (const auto& info) { return info.param.what; });

TEST (WriteEmbeddedPlugin, WritesTheCarriedLibraryByteForByteReplacingALongerFileLeftInPlace)
{
    TestFolder folder (L"write plugin");
    const std::wstring library = folder.path() + L"\\Morvane.vst3";
    // The first pass writes into an empty folder and the second over a file 4096 bytes longer than
    // the payload. Equal bytes afterwards show the old file was cut to the new length, not only
    // overwritten from its start.
    for (const bool leftInPlace : {false, true})
    {
        if (leftInPlace)
            writeBytes (library, std::string (payload().size() + 4096, 'x'));
        std::wstring error;
        ASSERT_TRUE (writeEmbeddedPlugin (ID_EMBEDDED_PLUGIN, library, error)) << error;
        EXPECT_EQ (readBytes (library), payload()) << "over a longer file: " << leftInPlace;
    }
}

TEST (WriteEmbeddedPlugin, AMissingOrEmptyResourceIsReportedAndNothingIsWritten)
{
    TestFolder folder (L"write bad resource");
    const std::wstring library = folder.path() + L"\\Morvane.vst3";
    struct Case
    {
        int id;
        const wchar_t* text;
    };
    for (const Case& c :
         {Case{999, L"O plugin interno do instalador não foi encontrado."}, Case{emptyResourceId, L"O plugin interno está inválido."}})
    {
        std::wstring error;
        EXPECT_FALSE (writeEmbeddedPlugin (c.id, library, error));
        EXPECT_EQ (error, c.text);
        EXPECT_FALSE (fs::exists (library));
    }
}

TEST (WriteEmbeddedPlugin, AFileThatCannotBeCreatedIsReportedWithTheSystemText)
{
    TestFolder folder (L"write no folder");
    // The parent folder is never created, so opening the file fails and the text carries the
    // system's reason.
    const std::wstring library = folder.path() + L"\\não existe\\Morvane.vst3";
    std::wstring error;
    EXPECT_FALSE (writeEmbeddedPlugin (ID_EMBEDDED_PLUGIN, library, error));
    const std::wstring expectedStart = L"Não foi possível criar:\n" + library + L"\n\n";
    ASSERT_EQ (error.substr (0, expectedStart.size()), expectedStart);
    EXPECT_FALSE (error.substr (expectedStart.size()).empty());
}
