/*
 * Tests the whole installer program inside this process. runInstallerDriven runs runInstaller on
 * the test thread, whose message loop owns the window. Meanwhile a second thread finds that window
 * by class, works it through posted messages, and writes what it reads into variables the lambda
 * captures. The checks cover title, class, size, style, controls, painted colours, the install and
 * cancel flows, the folder picker, key handling and display scaling. Assertions run only after
 * runInstaller returns and the driver thread is joined, so none of them races the window thread.
 */
#include "MessageBoxWatcher.h"
#include "TestFolder.h"

#include "installer/InstallSteps.h"
#include "installer/InstallerApp.h"
#include "installer/InstallerUi.h"
#include "installer/InstallerWindow.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace
{
/** Runs the installer program in this process while drive() works its window from another thread. */
int runInstallerDriven (const std::function<void (HWND window)>& drive)
{
    // Kept so the driver can end the loop with WM_QUIT if the window never appears.
    const DWORD mainThread = GetCurrentThreadId();
    std::thread driver (
        [&]
        {
            const HWND window = waitForWindow (installerWindowClass);
            if (window != nullptr)
                drive (window);
            // Whatever went wrong, end the message loop so that the test ends.
            if (window != nullptr && IsWindow (window))
                PostMessageW (window, WM_CLOSE, 0, 0);
            else if (window == nullptr)
                PostThreadMessageW (mainThread, WM_QUIT, 99, 0);
        });
    // Runs on the calling thread, so the window and its message loop belong here; it returns only
    // when that loop ends.
    const int exitCode = runInstaller (GetModuleHandleW (nullptr), SW_SHOWNORMAL);
    // Joined before returning, so every value drive() wrote is complete for the assertions.
    driver.join();
    return exitCode;
}

void click (HWND window, int id)
{
    // Posts the same WM_COMMAND a real click sends: the control id, BN_CLICKED and the control's
    // handle. Posting rather than sending keeps the driver from blocking on a modal box the click
    // opens.
    PostMessageW (window, WM_COMMAND, MAKEWPARAM (id, BN_CLICKED), reinterpret_cast<LPARAM> (GetDlgItem (window, id)));
}

// Polls up to 500 times at 10 ms, about five seconds, and returns true only if the window was
// destroyed by then.
bool waitUntilGone (HWND window)
{
    for (int i = 0; i < 500 && IsWindow (window); ++i)
        Sleep (10);
    return !IsWindow (window);
}

RECT boundsInParent (HWND child)
{
    RECT bounds;
    GetWindowRect (child, &bounds);
    // Treats the RECT as two POINTs and converts both corners from screen coordinates into the
    // parent's client coordinates.
    MapWindowPoints (HWND_DESKTOP, GetParent (child), reinterpret_cast<POINT*> (&bounds), 2);
    return bounds;
}

int fontHeight (HFONT font)
{
    LOGFONTW description{};
    GetObjectW (font, sizeof (description), &description);
    // Returns lfHeight as stored, sign included.
    return description.lfHeight;
}

// The folder the path field is expected to start with: the common program files folder plus \VST3.
std::wstring defaultFolder()
{
    wchar_t commonFiles[MAX_PATH]{};
    SHGetFolderPathW (nullptr, CSIDL_PROGRAM_FILES_COMMON, nullptr, SHGFP_TYPE_CURRENT, commonFiles);
    return std::wstring (commonFiles) + L"\\VST3";
}

// One expected child: its id, class, caption (nullptr means the path text) and rectangle in client
// coordinates.
struct Control
{
    int id;
    const wchar_t* className;
    const wchar_t* text;
    RECT bounds;
};

// A client point and the colour expected there once the window has painted.
struct PaintedPixel
{
    const char* what;
    int x, y;
    COLORREF colour;
};

// Reads every point through one window DC in table order, so results line up with the table by
// index.
template<size_t count> std::vector<COLORREF> readPixels (HWND window, const PaintedPixel (&pixels)[count])
{
    std::vector<COLORREF> seen;
    const HDC context = GetDC (window);
    for (const PaintedPixel& pixel : pixels)
        seen.push_back (GetPixel (context, pixel.x, pixel.y));
    ReleaseDC (window, context);
    return seen;
}
} // namespace

TEST (InstallerWindow, ShowsTheTitleControlsTextsAndColoursAtScaleOne)
{
    std::wstring title, windowClass, path;
    RECT client{};
    LONG style = 0;
    std::vector<std::pair<std::wstring, RECT>> controls;
    std::vector<COLORREF> pixels;
    int titleFontHeight = 0;
    // Rectangles at scale one. For example, the install button spans 504 to 638, a width of 134,
    // matching the first row of the scale table.
    const Control expected[] = {
        {ID_PATH_EDIT, L"Edit", nullptr, {32, 224, 500, 262}},
        {ID_BROWSE_BUTTON, L"Button", L"Selecionar", {512, 224, 638, 262}},
        {ID_CANCEL_BUTTON, L"Button", L"Cancelar", {366, 324, 492, 366}},
        {ID_INSTALL_BUTTON, L"Button", L"Instalar", {504, 324, 638, 366}},
    };
    const PaintedPixel painted[] = {
        {"top strip", 300, 1, RGB (255, 112, 31)},        {"header band", 10, 100, RGB (20, 23, 26)},
        {"background", 10, 390, RGB (13, 15, 17)},        {"separator", 100, 306, RGB (43, 47, 51)},
        {"install button", 512, 330, RGB (255, 112, 31)}, {"cancel button", 372, 330, RGB (27, 30, 34)},
        {"path field", 36, 258, RGB (24, 27, 30)},
    };

    const int exitCode = runInstallerDriven (
        [&] (HWND window)
        {
            title = readWindowText (window);
            wchar_t name[64]{};
            GetClassNameW (window, name, 64);
            windowClass = name;
            GetClientRect (window, &client);
            style = GetWindowLongW (window, GWL_STYLE);
            path = readWindowText (GetDlgItem (window, ID_PATH_EDIT));
            // installerUi is global and is read here from the driver thread while the window is
            // alive.
            titleFontHeight = fontHeight (installerUi.titleFont);
            for (const Control& control : expected)
            {
                const HWND child = GetDlgItem (window, control.id);
                GetClassNameW (child, name, 64);
                // Class and text are joined with | so one comparison checks both.
                controls.emplace_back (std::wstring (name) + L"|" + readWindowText (child), boundsInParent (child));
            }
            // The window paints on its own thread: read until the picture is complete, or give up after a while.
            for (int attempt = 0; attempt < 100; ++attempt)
            {
                pixels = readPixels (window, painted);
                if (std::equal (pixels.begin(), pixels.end(), std::begin (painted),
                                [] (COLORREF seen, const PaintedPixel& wanted) { return seen == wanted.colour; }))
                    break;
                Sleep (20);
            }
            // SC_CLOSE follows the same path as the close box. It is sent synchronously, so the
            // close has been handled before drive() returns.
            SendMessageW (window, WM_SYSCOMMAND, SC_CLOSE, 0);
        });

    EXPECT_EQ (exitCode, 0) << "the close box ends the program with code 0";
    EXPECT_EQ (title, L"MORVANE — Instalador VST3");
    EXPECT_EQ (windowClass, L"MorvaneProInstaller");
    EXPECT_EQ (client.right, 670);
    EXPECT_EQ (client.bottom, 398);
    // No resizable border and no minimize or maximize box.
    EXPECT_EQ (style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    EXPECT_EQ (path, defaultFolder());
    EXPECT_EQ (titleFontHeight, 28);
    ASSERT_EQ (controls.size(), std::size (expected));
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const Control& control = expected[i];
        // The edit's expected caption is the path read earlier, which is itself compared with the
        // default folder.
        EXPECT_EQ (controls[i].first, std::wstring (control.className) + L"|" + (control.text ? control.text : path));
        const RECT& bounds = controls[i].second;
        EXPECT_EQ (bounds.left, control.bounds.left) << control.id;
        EXPECT_EQ (bounds.top, control.bounds.top) << control.id;
        EXPECT_EQ (bounds.right, control.bounds.right) << control.id;
        EXPECT_EQ (bounds.bottom, control.bounds.bottom) << control.id;
    }
    ASSERT_EQ (pixels.size(), std::size (painted));
    for (size_t i = 0; i < pixels.size(); ++i)
        EXPECT_EQ (pixels[i], painted[i].colour) << painted[i].what;
}

TEST (InstallerWindow, InstallsIntoTheChosenFolderAndEndsWithCodeZero)
{
    TestFolder folder (L"window install");
    const std::wstring destination = folder.path() + L"\\Áudio VST3";
    std::optional<SeenBox> box;
    HWND installerWindow = nullptr;
    bool closed = false;

    const int exitCode = runInstallerDriven (
        [&] (HWND window)
        {
            installerWindow = window;
            SetWindowTextW (GetDlgItem (window, ID_PATH_EDIT), destination.c_str());
            click (window, ID_INSTALL_BUTTON);
            // takeMessageBox waits for the box, records it and presses OK, which lets the install
            // finish and close the window.
            box = takeMessageBox();
            closed = waitUntilGone (window);
        });

    EXPECT_EQ (exitCode, 0);
    ASSERT_TRUE (box.has_value());
    EXPECT_EQ (box->title, L"Veyrant");
    EXPECT_EQ (box->text, L"MORVANE 1.2.1 foi instalado com sucesso.\n\n"
                          L"Abra o gerenciador de plugins da sua DAW e faça uma nova busca por VST3.");
    EXPECT_EQ (box->owner, installerWindow);
    EXPECT_TRUE (closed);
    EXPECT_EQ (readBytes (destination + L"\\Morvane.vst3\\Contents\\x86_64-win\\Morvane.vst3"), readBytes (winePath (INSTALLER_PAYLOAD)));
}

TEST (InstallerWindow, AnEmptyFolderWarnsAndKeepsTheWindowThenCancelEndsWithCodeZero)
{
    std::optional<SeenBox> box;
    bool openAfterWarning = false;
    bool closedByCancel = false;

    const int exitCode = runInstallerDriven (
        [&] (HWND window)
        {
            // Clears the default path so the install has no folder to use.
            SetWindowTextW (GetDlgItem (window, ID_PATH_EDIT), L"");
            click (window, ID_INSTALL_BUTTON);
            box = takeMessageBox();
            // Gives the window thread time to act after the box is dismissed before checking that
            // the window stayed open.
            Sleep (100);
            openAfterWarning = IsWindow (window) && IsWindowVisible (window);
            click (window, ID_CANCEL_BUTTON);
            closedByCancel = waitUntilGone (window);
        });

    EXPECT_EQ (exitCode, 0);
    ASSERT_TRUE (box.has_value());
    EXPECT_EQ (box->text, L"Escolha uma pasta para instalar o VST3.");
    EXPECT_EQ (box->title, L"Morvane");
    EXPECT_TRUE (openAfterWarning);
    EXPECT_TRUE (closedByCancel);
    // Nothing may land in the default folder either.
    EXPECT_FALSE (fs::exists (defaultFolder() + L"\\Morvane.vst3"));
}

TEST (InstallerWindow, CancellingTheFolderPickerKeepsThePath)
{
    std::wstring before, after;
    bool pickerShown = false;

    const int exitCode = runInstallerDriven (
        [&] (HWND window)
        {
            const HWND edit = GetDlgItem (window, ID_PATH_EDIT);
            before = readWindowText (edit);
            click (window, ID_BROWSE_BUTTON);
            // #32770 is the standard dialog class, the same one message boxes use.
            const HWND picker = waitForWindow (L"#32770");
            pickerShown = picker != nullptr;
            if (picker != nullptr)
            {
                // Presses Cancel on the picker; the path must then stay as it was.
                PostMessageW (picker, WM_COMMAND, MAKEWPARAM (IDCANCEL, BN_CLICKED), 0);
                waitUntilGone (picker);
            }
            Sleep (100);
            after = readWindowText (edit);
            click (window, ID_CANCEL_BUTTON);
            waitUntilGone (window);
        });

    EXPECT_EQ (exitCode, 0);
    EXPECT_TRUE (pickerShown);
    EXPECT_EQ (after, before);
}

TEST (InstallerWindow, TabAndEnterNeitherMoveTheFocusNorPressAButton)
{
    HWND focusBefore = nullptr, focusAfter = nullptr;
    bool boxShown = true, stillOpen = false;

    const int exitCode = runInstallerDriven (
        [&] (HWND window)
        {
            const HWND edit = GetDlgItem (window, ID_PATH_EDIT);
            GUITHREADINFO info{};
            info.cbSize = sizeof (info);
            // The window gets the focus once it is activated, a moment after it shows.
            for (int attempt = 0; attempt < 100 && info.hwndFocus == nullptr; ++attempt)
            {
                Sleep (20);
                GetGUIThreadInfo (GetWindowThreadProcessId (window, nullptr), &info);
            }
            focusBefore = info.hwndFocus;
            // Each key goes to both the edit and the window as the down, char and up messages of a
            // real key press. 0xC0000001 marks a release of a key that was down, with a repeat
            // count of one.
            for (const HWND target : {edit, window})
                for (const WPARAM key : {VK_TAB, VK_RETURN})
                {
                    PostMessageW (target, WM_KEYDOWN, key, 1);
                    PostMessageW (target, WM_CHAR, key == VK_TAB ? L'\t' : L'\r', 1);
                    PostMessageW (target, WM_KEYUP, key, 0xC0000001);
                }
            // Any dialog appearing within 500 ms means Enter started something.
            boxShown = waitForWindow (L"#32770", std::chrono::milliseconds (500)) != nullptr;
            GetGUIThreadInfo (GetWindowThreadProcessId (window, nullptr), &info);
            focusAfter = info.hwndFocus;
            stillOpen = IsWindow (window) != FALSE;
            click (window, ID_CANCEL_BUTTON);
            waitUntilGone (window);
        });

    EXPECT_EQ (exitCode, 0);
    EXPECT_FALSE (boxShown) << "Enter started the install";
    EXPECT_NE (focusBefore, nullptr);
    EXPECT_EQ (focusAfter, focusBefore);
    EXPECT_TRUE (stillOpen);
}

struct ScaleCase
{
    float scale;
    int clientWidth, clientHeight, titleFont, installLeft, installWidth;
};

class InstallerWindowScale : public testing::TestWithParam<ScaleCase>
{
};

TEST_P (InstallerWindowScale, EveryLayoutNumberFollowsTheDisplayScale)
{
    const ScaleCase& c = GetParam();
    // uiScale is global. It is set before the window is created and reset to 1 afterwards so later
    // tests see the default.
    uiScale = c.scale;
    // The window is created without runInstaller, so this test pumps its messages itself.
    const HWND window = createInstallerWindow (GetModuleHandleW (nullptr), SW_SHOWNORMAL);
    ASSERT_NE (window, nullptr);
    RECT client;
    GetClientRect (window, &client);
    const RECT install = boundsInParent (GetDlgItem (window, ID_INSTALL_BUTTON));
    const int titleFont = fontHeight (installerUi.titleFont);
    DestroyWindow (window);
    MSG message;
    // Loops until GetMessage returns 0 or less, so the destroyed window's messages are handled
    // before the next test.
    while (GetMessageW (&message, nullptr, 0, 0) > 0)
        DispatchMessageW (&message);
    uiScale = 1.0f;

    EXPECT_EQ (client.right, c.clientWidth);
    EXPECT_EQ (client.bottom, c.clientHeight);
    EXPECT_EQ (titleFont, c.titleFont);
    EXPECT_EQ (install.left, c.installLeft);
    EXPECT_EQ (install.right - install.left, c.installWidth);
}

// Each row is the scale-one numbers times the scale, rounded to nearest with halves going up: 670
// × 1.25 = 837.5 gives 838, and 134 × 1.25 = 167.5 gives 168.
INSTANTIATE_TEST_SUITE_P (Scales, InstallerWindowScale,
                          testing::Values (ScaleCase{1.0f, 670, 398, 28, 504, 134}, ScaleCase{1.25f, 838, 498, 35, 630, 168},
                                           ScaleCase{1.5f, 1005, 597, 42, 756, 201}));
