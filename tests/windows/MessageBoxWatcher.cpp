/*
 * Test helpers that find this process's visible windows by class and read message boxes.
 * waitForWindow polls until a window of that class appears or the timeout passes. takeMessageBox
 * reads a box's title, owner, text and icon, then presses OK. MessageBoxWatcher runs
 * takeMessageBox on its own thread, so the code under test can block in the box in the meantime;
 * boxes() and the destructor both join that thread.
 */
#include "MessageBoxWatcher.h"

#include "installer/InstallSteps.h"

namespace
{
struct WindowSearch
{
    const wchar_t* className;
    HWND found = nullptr;
};

std::wstring classOf (HWND window)
{
    wchar_t name[256]{};
    GetClassNameW (window, name, 256);
    return name;
}

HWND findWindow (const wchar_t* className)
{
    WindowSearch search{className};
    // Returning FALSE stops the enumeration at the first match. Hidden windows and those of other
    // processes are skipped.
    EnumWindows (
        [] (HWND window, LPARAM parameter) -> BOOL
        {
            auto& target = *reinterpret_cast<WindowSearch*> (parameter);
            DWORD process = 0;
            GetWindowThreadProcessId (window, &process);
            if (process != GetCurrentProcessId() || !IsWindowVisible (window) || classOf (window) != target.className)
                return TRUE;
            target.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM> (&search));
    return search.found;
}

// The box's message is its longest static text; its icon sits in an icon static.
BOOL CALLBACK readChild (HWND child, LPARAM parameter)
{
    auto& box = *reinterpret_cast<SeenBox*> (parameter);
    if (classOf (child) != L"Static")
        return TRUE;
    if ((GetWindowLongW (child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
        box.icon = reinterpret_cast<HICON> (SendMessageW (child, STM_GETICON, 0, 0));
    else if (const std::wstring text = readWindowText (child); text.size() > box.text.size())
        box.text = text;
    return TRUE;
}
} // namespace

HWND waitForWindow (const wchar_t* className, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        if (const HWND window = findWindow (className); window != nullptr)
            return window;
        // The clock is checked after a search, so at least one search runs even with a zero
        // timeout.
        if (std::chrono::steady_clock::now() > end)
            return nullptr;
        Sleep (20);
    }
}

std::optional<SeenBox> takeMessageBox (std::chrono::milliseconds timeout)
{
    const HWND box = waitForWindow (L"#32770", timeout);
    if (box == nullptr)
        return std::nullopt;

    SeenBox seen;
    seen.title = readWindowText (box);
    seen.owner = GetWindow (box, GW_OWNER);
    EnumChildWindows (box, readChild, reinterpret_cast<LPARAM> (&seen));

    // Posted, not sent, so this thread never waits on the box's thread. The loop then waits about
    // five seconds at most for the box to close.
    PostMessageW (box, WM_COMMAND, MAKEWPARAM (IDOK, BN_CLICKED), reinterpret_cast<LPARAM> (GetDlgItem (box, IDOK)));
    for (int i = 0; i < 500 && IsWindow (box); ++i)
        Sleep (10);
    return seen;
}

// The worker starts at once and takes up to expectedBoxes boxes in turn. A box that never shows
// just leaves the list shorter.
MessageBoxWatcher::MessageBoxWatcher (int expectedBoxes)
    : worker (
          [this, expectedBoxes]
          {
              for (int i = 0; i < expectedBoxes; ++i)
                  if (auto box = takeMessageBox())
                      seen.push_back (*box);
          })
{
}

MessageBoxWatcher::~MessageBoxWatcher()
{
    if (worker.joinable())
        worker.join();
}

// Joining first means the list is complete and no longer being written when it is returned.
const std::vector<SeenBox>& MessageBoxWatcher::boxes()
{
    if (worker.joinable())
        worker.join();
    return seen;
}
