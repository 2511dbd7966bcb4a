/*
 * Installs the carried plug-in into the folder named in the path field. Each listed old bundle is
 * removed first; then the first bundle's Contents\x86_64-win folder is created and the embedded
 * library is written into it. The first failure shows an error box and stops; success shows a
 * confirmation and closes the window.
 */
#include "installer/InstallPlugin.h"

#include "installer/InstallSteps.h"
#include "installer/InstallerUi.h"

void installPlugin (HWND owner)
{
    const std::wstring destination = readWindowText (installerUi.pathEdit);
    if (destination.empty())
    {
        MessageBoxW (owner, L"Escolha uma pasta para instalar o VST3.", L"Morvane", MB_ICONWARNING);
        return;
    }

    std::wstring error;
    // One failed removal stops the install before anything is written.
    for (const wchar_t* bundle : bundlesToReplace)
    {
        if (!removeOldBundle (destination + bundle, error))
        {
            MessageBoxW (owner, error.c_str(), L"Falha na atualização", MB_ICONERROR);
            return;
        }
    }

    const std::wstring libraryFolder = destination + bundlesToReplace[0] + L"\\Contents\\x86_64-win";
    if (!createFolderTree (libraryFolder, error) || !writeEmbeddedPlugin (ID_EMBEDDED_PLUGIN, libraryFolder + L"\\Morvane.vst3", error))
    {
        MessageBoxW (owner, error.c_str(), L"Falha na instalação", MB_ICONERROR);
        return;
    }

    MessageBoxW (owner,
                 L"MORVANE 1.2.1 foi instalado com sucesso.\n\n"
                 L"Abra o gerenciador de plugins da sua DAW e faça uma nova busca por VST3.",
                 L"Veyrant", MB_ICONINFORMATION);
    // Destroying the window ends the message loop, and with it the program.
    DestroyWindow (owner);
}
