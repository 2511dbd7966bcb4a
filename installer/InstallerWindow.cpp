/*
 * Builds, paints and drives the single installer window. On WM_CREATE it makes the brushes, fonts,
 * icon and child controls and keeps them in the global installerUi. Painting draws the header,
 * texts and separator, WM_DRAWITEM paints the three owner-drawn buttons, and WM_COMMAND sends
 * clicks to install, cancel or folder browsing. WM_DESTROY frees what creation made and ends the
 * message loop. Every position is a layout number at 96 pixels per inch passed through scaled, so
 * uiScale must be set before the window exists.
 */
#include "installer/InstallerWindow.h"

#include "installer/InstallPlugin.h"
#include "installer/InstallerUi.h"

#include <shlobj.h>

#include <array>

namespace
{
// Matches the class brush set in createInstallerWindow.
constexpr COLORREF backgroundColour = RGB (13, 15, 17);
constexpr COLORREF headerColour = RGB (20, 23, 26);
constexpr COLORREF editColour = RGB (24, 27, 30);
constexpr COLORREF editTextColour = RGB (239, 240, 238);
constexpr COLORREF accentColour = RGB (255, 112, 31);
constexpr COLORREF accentPressedColour = RGB (226, 88, 18);
constexpr COLORREF buttonColour = RGB (27, 30, 34);
constexpr COLORREF buttonPressedColour = RGB (42, 46, 50);
constexpr COLORREF buttonBorderColour = RGB (67, 72, 78);
constexpr COLORREF captionColour = RGB (247, 247, 245);
constexpr COLORREF titleColour = RGB (248, 248, 246);
constexpr COLORREF subtitleColour = RGB (166, 170, 174);
constexpr COLORREF bodyColour = RGB (238, 239, 237);
constexpr COLORREF hintColour = RGB (148, 153, 158);
constexpr COLORREF separatorColour = RGB (43, 47, 51);

// Each number is scaled on its own; callers pass either edges or x, y, width, height.
RECT scaledRect (float left, float top, float right, float bottom)
{
    return {scaled (left), scaled (top), scaled (right), scaled (bottom)};
}

// A positive height asks for that cell height in pixels.
HFONT createUiFont (float height, int weight)
{
    return CreateFontW (scaled (height), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Segoe UI");
}

// The bounds' right and bottom are used as width and height. The id travels in the menu slot,
// which is how WM_COMMAND's LOWORD identifies the control. Every child gets bodyFont, so the fonts
// must be created before any child.
HWND createChild (HWND parent, const wchar_t* className, int id, const wchar_t* text, DWORD style, RECT bounds)
{
    const HWND child = CreateWindowExW (0, className, text, WS_CHILD | WS_VISIBLE | style, bounds.left, bounds.top, bounds.right,
                                        bounds.bottom, parent, reinterpret_cast<HMENU> (static_cast<INT_PTR> (id)),
                                        reinterpret_cast<HINSTANCE> (GetWindowLongPtrW (parent, GWLP_HINSTANCE)), nullptr);
    SendMessageW (child, WM_SETFONT, reinterpret_cast<WPARAM> (installerUi.bodyFont), TRUE);
    return child;
}

void createContents (HWND window)
{
    installerUi.backgroundBrush = CreateSolidBrush (backgroundColour);
    installerUi.headerBrush = CreateSolidBrush (headerColour);
    installerUi.editBrush = CreateSolidBrush (editColour);

    installerUi.titleFont = createUiFont (28, FW_BOLD);
    installerUi.smallFont = createUiFont (15, FW_NORMAL);
    installerUi.bodyFont = createUiFont (17, FW_NORMAL);
    installerUi.sectionFont = createUiFont (13, FW_SEMIBOLD);

    // Loaded at the same scaled 72×72 size that paint draws it at.
    installerUi.headerIcon = static_cast<HICON> (
        LoadImageW (GetModuleHandleW (nullptr), MAKEINTRESOURCEW (1), IMAGE_ICON, scaled (72), scaled (72), LR_DEFAULTCOLOR));

    // Bounds here are x, y, width, height.
    installerUi.pathEdit = createChild (window, L"EDIT", ID_PATH_EDIT, L"", WS_BORDER | ES_AUTOHSCROLL, scaledRect (32, 224, 468, 38));
    // BS_OWNERDRAW makes the parent receive WM_DRAWITEM, which is handled by drawButton.
    createChild (window, L"BUTTON", ID_BROWSE_BUTTON, L"Selecionar", BS_OWNERDRAW, scaledRect (512, 224, 126, 38));
    createChild (window, L"BUTTON", ID_CANCEL_BUTTON, L"Cancelar", BS_OWNERDRAW, scaledRect (366, 324, 126, 42));
    createChild (window, L"BUTTON", ID_INSTALL_BUTTON, L"Instalar", BS_OWNERDRAW, scaledRect (504, 324, 134, 42));

    wchar_t commonFiles[MAX_PATH]{};
    // CSIDL_FLAG_CREATE creates the folder if it is missing. If the call fills nothing, the field
    // starts as just "\VST3".
    SHGetFolderPathW (nullptr, CSIDL_PROGRAM_FILES_COMMON | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, commonFiles);
    SetWindowTextW (installerUi.pathEdit, (std::wstring (commonFiles) + L"\\VST3").c_str());
    SendMessageW (installerUi.pathEdit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM (scaled (11), scaled (11)));
}

void fillRect (HDC context, RECT area, COLORREF colour)
{
    // Makes a temporary brush for a one-off colour and deletes it right after the fill.
    const HBRUSH brush = CreateSolidBrush (colour);
    FillRect (context, &area, brush);
    DeleteObject (brush);
}

// The font is a pointer to a member of installerUi, so the static table below holds no handle and
// uses whatever font exists at draw time. Unlike child bounds, the four numbers are edges.
struct PaintedText
{
    const wchar_t* text;
    HFONT InstallerUi::*font;
    COLORREF colour;
    float left, top, right, bottom;
};

void drawText (HDC context, const PaintedText& item)
{
    // The previous font is put back afterwards, so the device context is returned unchanged.
    const HGDIOBJ previousFont = SelectObject (context, installerUi.*item.font);
    SetTextColor (context, item.colour);
    SetBkMode (context, TRANSPARENT);
    RECT area = scaledRect (item.left, item.top, item.right, item.bottom);
    DrawTextW (context, item.text, -1, &area, DT_SINGLELINE | DT_VCENTER);
    SelectObject (context, previousFont);
}

void paint (HWND window)
{
    PAINTSTRUCT paintInfo;
    const HDC context = BeginPaint (window, &paintInfo);

    RECT client;
    GetClientRect (window, &client);
    // The whole client area is filled, then the 126-unit header band, then a 4-unit accent stripe
    // across the top.
    FillRect (context, &client, installerUi.backgroundBrush);
    const RECT header{0, 0, client.right, scaled (126)};
    FillRect (context, &header, installerUi.headerBrush);
    fillRect (context, {0, 0, client.right, scaled (4)}, accentColour);

    if (installerUi.headerIcon != nullptr)
        DrawIconEx (context, scaled (32), scaled (28), installerUi.headerIcon, scaled (72), scaled (72), 0, nullptr, DI_NORMAL);

    // Built once; the texts sit in the client area beside the header icon and below it.
    static const std::array<PaintedText, 6> texts = {{
        {L"MORVANE", &InstallerUi::titleFont, titleColour, 124, 30, 620, 66},
        {L"Veyrant  •  Versão 1.2.1  •  VST3", &InstallerUi::smallFont, subtitleColour, 125, 69, 620, 94},
        {L"INSTALAÇÃO DO VST3", &InstallerUi::sectionFont, accentColour, 32, 150, 638, 174},
        {L"VST3 para FL Studio e outras DAWs", &InstallerUi::bodyFont, bodyColour, 32, 178, 638, 204},
        {L"Pasta de destino", &InstallerUi::smallFont, hintColour, 32, 202, 638, 222},
        {L"Feche a DAW antes de instalar ou atualizar.", &InstallerUi::smallFont, hintColour, 32, 276, 638, 300},
    }};
    for (const PaintedText& text : texts)
        drawText (context, text);

    // A separator one scaled unit thick at y 306, between the hint text and the buttons.
    const HPEN separator = CreatePen (PS_SOLID, scaled (1), separatorColour);
    const HGDIOBJ previousPen = SelectObject (context, separator);
    MoveToEx (context, scaled (32), scaled (306), nullptr);
    LineTo (context, scaled (638), scaled (306));
    SelectObject (context, previousPen);
    DeleteObject (separator);

    EndPaint (window, &paintInfo);
}

void drawButton (const DRAWITEMSTRUCT& item)
{
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool install = item.CtlID == ID_INSTALL_BUTTON;
    // The install button uses the accent colours; the other buttons are grey with a lighter
    // border, and each darkens or lightens while pressed.
    const COLORREF fill = install ? (pressed ? accentPressedColour : accentColour) : (pressed ? buttonPressedColour : buttonColour);
    const COLORREF border = install ? accentColour : buttonBorderColour;

    const HBRUSH brush = CreateSolidBrush (fill);
    const HPEN pen = CreatePen (PS_SOLID, scaled (1), border);
    const HGDIOBJ previousBrush = SelectObject (item.hDC, brush);
    const HGDIOBJ previousPen = SelectObject (item.hDC, pen);
    const RECT& area = item.rcItem;
    // The brush fills the shape and the pen draws its border, with scaled 8-unit corners.
    RoundRect (item.hDC, area.left, area.top, area.right, area.bottom, scaled (8), scaled (8));
    SelectObject (item.hDC, previousPen);
    SelectObject (item.hDC, previousBrush);
    DeleteObject (brush);
    DeleteObject (pen);

    wchar_t caption[64]{};
    // Reads back at most 63 characters of the control's caption.
    GetWindowTextW (item.hwndItem, caption, 64);
    const HGDIOBJ previousFont = SelectObject (item.hDC, installerUi.bodyFont);
    SetTextColor (item.hDC, captionColour);
    SetBkMode (item.hDC, TRANSPARENT);
    RECT captionArea = area;
    DrawTextW (item.hDC, caption, -1, &captionArea, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    SelectObject (item.hDC, previousFont);
}

// The edit field's notifications also arrive here with their own id and fall to default.
void command (HWND window, int id)
{
    switch (id)
    {
        case ID_INSTALL_BUTTON:
            // On success installPlugin destroys the window itself.
            installPlugin (window);
            break;
        case ID_CANCEL_BUTTON:
            DestroyWindow (window);
            break;
        case ID_BROWSE_BUTTON:
        {
            const std::wstring folder = browseForFolder (window);
            // A cancelled picker leaves the field as it was.
            if (!folder.empty())
                SetWindowTextW (installerUi.pathEdit, folder.c_str());
            break;
        }
        default:
            break;
    }
}

// Clears the handle after deleting it, so a second call does nothing.
template<typename Handle> void deleteHandle (Handle& handle)
{
    if (handle != nullptr)
        DeleteObject (handle);
    handle = nullptr;
}

void destroyContents()
{
    // Icons are released with DestroyIcon, not DeleteObject.
    if (installerUi.headerIcon != nullptr)
        DestroyIcon (installerUi.headerIcon);
    installerUi.headerIcon = nullptr;
    deleteHandle (installerUi.titleFont);
    deleteHandle (installerUi.smallFont);
    deleteHandle (installerUi.bodyFont);
    deleteHandle (installerUi.sectionFont);
    deleteHandle (installerUi.backgroundBrush);
    deleteHandle (installerUi.headerBrush);
    deleteHandle (installerUi.editBrush);
    // The edit control is destroyed by the system along with its parent; only the stored handle is
    // cleared here.
    installerUi.pathEdit = nullptr;
}
} // namespace

LRESULT CALLBACK installerWindowProc (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
        case WM_CREATE:
            createContents (window);
            return 0;
        case WM_PAINT:
            paint (window);
            return 0;
        case WM_DRAWITEM:
            drawButton (*reinterpret_cast<const DRAWITEMSTRUCT*> (lParam));
            // Returning TRUE tells the system the item was drawn.
            return 1;
        case WM_COMMAND:
            command (window, LOWORD (wParam));
            return 0;
        case WM_CTLCOLOREDIT:
        {
            const HDC context = reinterpret_cast<HDC> (wParam);
            SetTextColor (context, editTextColour);
            SetBkColor (context, editColour);
            // The returned brush paints the edit's background and stays owned by installerUi.
            return reinterpret_cast<LRESULT> (installerUi.editBrush);
        }
        case WM_DESTROY:
            destroyContents();
            // Makes GetMessageW return 0, which ends the loop in runInstaller.
            PostQuitMessage (0);
            return 0;
        default:
            return DefWindowProcW (window, message, wParam, lParam);
    }
}

std::wstring browseForFolder (HWND owner)
{
    wchar_t displayName[MAX_PATH]{};
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.pszDisplayName = displayName;
    info.lpszTitle = L"Selecione a pasta VST3";
    // BIF_NEWDIALOGSTYLE needs COM on this thread, which runInstaller sets up before any window
    // exists.
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;

    const PIDLIST_ABSOLUTE item = SHBrowseForFolderW (&info);
    if (item == nullptr)
        return {};

    wchar_t path[MAX_PATH]{};
    // A chosen folder with no file-system path gives an empty result. The item list is freed in
    // either case.
    const BOOL converted = SHGetPathFromIDListW (item, path);
    CoTaskMemFree (item);
    return converted ? std::wstring (path) : std::wstring();
}
