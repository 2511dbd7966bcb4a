/*
 * Starts and runs the installer. COM is initialised on this thread, as the shell folder picker
 * needs it. The display scale is then read, before any window, font or position uses scaled. The
 * window is created centred, and messages are pumped until WM_QUIT, whose value becomes the exit
 * code.
 */
#include "installer/InstallerApp.h"

#include "installer/InstallerUi.h"
#include "installer/InstallerWindow.h"

#include <objbase.h>

namespace
{
constexpr DWORD windowStyle = WS_CAPTION | WS_SYSMENU;
constexpr DWORD windowExStyle = WS_EX_APPWINDOW;
} // namespace

void initUiScale()
{
    const HDC screen = GetDC (nullptr);
    // At 144 pixels per inch the scale is 1.5; the clamp keeps low-density screens from shrinking
    // the layout.
    uiScale = static_cast<float> (GetDeviceCaps (screen, LOGPIXELSX) / 96.0);
    ReleaseDC (nullptr, screen);
    if (uiScale < 1.0f)
        uiScale = 1.0f;
}

HWND createInstallerWindow (HINSTANCE instance, int showCommand)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof (windowClass);
    windowClass.lpfnWndProc = installerWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON> (LoadImageW (instance, MAKEINTRESOURCEW (1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    windowClass.hCursor = LoadCursorW (nullptr, IDC_ARROW);
    // The class brush uses the same colour that paint fills the background with.
    windowClass.hbrBackground = CreateSolidBrush (RGB (13, 15, 17));
    windowClass.lpszClassName = installerWindowClass;
    windowClass.hIconSm = static_cast<HICON> (LoadImageW (instance, MAKEINTRESOURCEW (1), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    RegisterClassExW (&windowClass);

    RECT bounds{0, 0, scaled (670), scaled (398)};
    // The client area is 670×398 layout units (1005×597 at scale 1.5). AdjustWindowRectEx widens
    // the rectangle for the caption and border so the client keeps that size.
    AdjustWindowRectEx (&bounds, windowStyle, FALSE, windowExStyle);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const int x = (GetSystemMetrics (SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics (SM_CYSCREEN) - height) / 2;

    const HWND window = CreateWindowExW (windowExStyle, installerWindowClass, L"MORVANE — Instalador VST3", windowStyle, x, y, width,
                                         height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return nullptr;

    ShowWindow (window, showCommand);
    UpdateWindow (window);
    return window;
}

int runInstaller (HINSTANCE instance, int showCommand)
{
    CoInitializeEx (nullptr, COINIT_APARTMENTTHREADED);
    initUiScale();

    if (createInstallerWindow (instance, showCommand) == nullptr)
        return 1;

    // Plain loop without dialog navigation: Tab moves no focus and Enter presses no button.
    MSG message;
    // GetMessageW returns 0 on WM_QUIT and -1 on error, and the loop stops on both.
    while (GetMessageW (&message, nullptr, 0, 0) > 0)
    {
        TranslateMessage (&message);
        DispatchMessageW (&message);
    }

    CoUninitialize();
    // After WM_QUIT this is the value given to PostQuitMessage, 0 here.
    return static_cast<int> (message.wParam);
}
