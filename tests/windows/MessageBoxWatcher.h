#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

/** What a message box of this process showed. */
struct SeenBox
{
    std::wstring title;
    std::wstring text;
    HICON icon = nullptr;
    HWND owner = nullptr;
};

/** A visible top-level window of this process of the given class, waited for up to timeout. */
HWND waitForWindow (const wchar_t* className, std::chrono::milliseconds timeout = std::chrono::seconds (10));

/** Waits for a message box of this process, reads it, presses its OK button and waits until it is gone. */
std::optional<SeenBox> takeMessageBox (std::chrono::milliseconds timeout = std::chrono::seconds (10));

/** Takes the message boxes that code on the calling thread shows, from a thread of its own. */
class MessageBoxWatcher
{
public:
    explicit MessageBoxWatcher (int expectedBoxes = 1);
    ~MessageBoxWatcher();
    MessageBoxWatcher (const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator= (const MessageBoxWatcher&) = delete;

    /** Waits for the watcher to finish and returns the boxes it took. */
    const std::vector<SeenBox>& boxes();

private:
    std::vector<SeenBox> seen;
    std::thread worker;
};
