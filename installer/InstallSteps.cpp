/*
 * Windows steps that the installer runs. Each step reports failure by returning false and setting
 * error to text ready for a message box. Where the system has a code for the failure,
 * systemErrorText appends the system's own description of that code.
 */
#include "installer/InstallSteps.h"

#include <shlobj.h>

namespace
{
std::wstring systemErrorText (DWORD code)
{
    wchar_t* buffer = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text. It is copied and then
    // released with LocalFree.
    const DWORD length = FormatMessageW (FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                         nullptr, code, 0, reinterpret_cast<wchar_t*> (&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr)
        return L"Erro desconhecido";

    std::wstring text (buffer, length);
    LocalFree (buffer);
    return text;
}
} // namespace

bool removeOldBundle (const std::wstring& path, std::wstring& error)
{
    const DWORD attributes = GetFileAttributesW (path.c_str());
    // Counts as success whenever the attributes can't be read, which includes the case where
    // nothing is at the path, so absent old bundles are skipped.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;

    const std::wstring failure = L"Feche sua DAW e tente novamente. Não foi possível substituir:\n" + path;

    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    {
        // The shell wants a list of names ended by an empty one: the path, then two NULs.
        const std::wstring source = path + L'\0';
        SHFILEOPSTRUCTW operation{};
        operation.wFunc = FO_DELETE;
        operation.pFrom = source.c_str();
        operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
        // fAnyOperationsAborted is checked as well, because the call can report 0 while part of
        // the delete was abandoned.
        if (SHFileOperationW (&operation) == 0 && !operation.fAnyOperationsAborted)
            return true;

        error = failure;
        return false;
    }

    if (DeleteFileW (path.c_str()))
        return true;

    // Plain files are deleted directly, so their failure can carry the system's error text.
    error = failure + L"\n\n" + lastErrorText();
    return false;
}

bool createFolderTree (const std::wstring& path, std::wstring& error)
{
    const int result = SHCreateDirectoryExW (nullptr, path.c_str(), nullptr);
    // An existing folder counts as success, so a repeated install doesn't fail here.
    if (result == ERROR_SUCCESS || result == ERROR_FILE_EXISTS || result == ERROR_ALREADY_EXISTS)
        return true;

    // The returned code is stored as the thread's last error, so that lastErrorText describes it
    // rather than an older code.
    SetLastError (static_cast<DWORD> (result));
    error = L"Não foi possível criar a pasta:\n" + path + L"\n\n" + lastErrorText();
    return false;
}

bool writeEmbeddedPlugin (int id, const std::wstring& path, std::wstring& error)
{
    const HMODULE self = GetModuleHandleW (nullptr);
    // The resource is looked up in the running executable itself.
    const HRSRC info = FindResourceW (self, MAKEINTRESOURCEW (id), RT_RCDATA);
    if (info == nullptr)
    {
        error = L"O plugin interno do instalador não foi encontrado.";
        return false;
    }

    const HGLOBAL loaded = LoadResource (self, info);
    const void* data = loaded != nullptr ? LockResource (loaded) : nullptr;
    const DWORD size = SizeofResource (self, info);
    if (data == nullptr || size == 0)
    {
        error = L"O plugin interno está inválido.";
        return false;
    }

    const HANDLE file = CreateFileW (path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
    {
        error = L"Não foi possível criar:\n" + path + L"\n\n" + lastErrorText();
        return false;
    }

    DWORD written = 0;
    const bool wrote = WriteFile (file, data, size, &written, nullptr) != FALSE;
    // The error is read before FlushFileBuffers and CloseHandle, which could overwrite it.
    const DWORD writeError = GetLastError();
    FlushFileBuffers (file);
    CloseHandle (file);
    // A short write counts as failure, and the partial file is deleted.
    if (wrote && written == size)
        return true;

    DeleteFileW (path.c_str());
    error = L"Falha ao gravar:\n" + path + L"\n\n" + systemErrorText (writeError);
    return false;
}

std::wstring lastErrorText()
{
    return systemErrorText (GetLastError());
}

std::wstring readWindowText (HWND window)
{
    const int length = GetWindowTextLengthW (window);
    // One extra slot holds the terminator. Cutting at the first NUL keeps only what was copied if
    // the text got shorter between the two calls.
    std::wstring text (static_cast<size_t> (length) + 1, L'\0');
    GetWindowTextW (window, text.data(), length + 1);
    text.resize (text.find (L'\0'));
    return text;
}
