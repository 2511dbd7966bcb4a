/*
 * Checks the built installer's resources without running it: the fixture loads the executable as a
 * data file through its Wine path, and each test looks up US English resources by type and id. The
 * tests compare the embedded plug-in with the separately built library byte for byte, search the
 * manifest for required fragments, walk the icon group directory entry by entry, and confirm there
 * is no version resource. SetUp must succeed before any test reads module.
 */
#include "TestFolder.h"

#include "installer/InstallSteps.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string_view>

namespace
{
const WORD englishUs = MAKELANGID (LANG_ENGLISH, SUBLANG_ENGLISH_US);

/** The installer program opened as data: its resources are read, its code never runs. */
class InstallerFile : public testing::Test
{
protected:
    void SetUp() override
    {
        module = LoadLibraryExW (winePath (INSTALLER_EXE).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE (module, nullptr);
    }
    void TearDown() override { FreeLibrary (module); }

    // Returns an empty view when the resource is absent, so the size checks fail instead of
    // crashing. The view points into the loaded image and stays valid only until TearDown frees
    // the module.
    std::string_view resource (const wchar_t* type, int id) const
    {
        const HRSRC info = FindResourceExW (module, type, MAKEINTRESOURCEW (id), englishUs);
        if (info == nullptr)
            return {};
        return {static_cast<const char*> (LockResource (LoadResource (module, info))), SizeofResource (module, info)};
    }

    HMODULE module = nullptr;
};

#pragma pack(push, 2)
// Mirrors the stored icon group entry; packing to 2 keeps it at 14 bytes, so six directory bytes
// plus seven entries make 104.
struct IconDirectoryEntry
{
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct IconDirectory
{
    WORD reserved, type, count;
};
#pragma pack(pop)
} // namespace

TEST_F (InstallerFile, CarriesTheWindowsPluginLibraryByteForByte)
{
    const std::vector<char> library = readBytes (winePath (INSTALLER_PAYLOAD));
    ASSERT_FALSE (library.empty());
    const std::string_view carried = resource (RT_RCDATA, ID_EMBEDDED_PLUGIN);
    ASSERT_EQ (carried.size(), library.size());
    EXPECT_TRUE (carried == std::string_view (library.data(), library.size()));
}

TEST_F (InstallerFile, ItsManifestAsksForAdministratorRightsAndNamesTheInstaller)
{
    // Copied into a string so find can search it; a missing manifest becomes empty and every
    // fragment then fails on its own line.
    const std::string manifest (resource (RT_MANIFEST, 1));
    for (const char* part : {
             R"(name="Veyrant.MorvanePro.Installer" version="1.2.1.0" processorArchitecture="amd64" type="win32")",
             "<description>Instalador Morvane 1.2.1</description>",
             R"(<requestedExecutionLevel level="requireAdministrator" uiAccess="false"/>)",
             R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
             ">true/pm</dpiAware>",
             ">PerMonitorV2</dpiAwareness>",
         })
        EXPECT_NE (manifest.find (part), std::string::npos) << part;
}

TEST_F (InstallerFile, ItsIconHasSevenThirtyTwoBitSizesTheLargestStoredAsPng)
{
    const std::string_view group = resource (RT_GROUP_ICON, 1);
    ASSERT_GE (group.size(), 6u);
    const auto& directory = *reinterpret_cast<const IconDirectory*> (group.data());
    ASSERT_EQ (directory.count, 7);
    ASSERT_EQ (group.size(), sizeof (IconDirectory) + 7 * sizeof (IconDirectoryEntry));
    const auto* entries = reinterpret_cast<const IconDirectoryEntry*> (group.data() + sizeof (IconDirectory));
    const int sizes[] = {256, 128, 64, 48, 32, 24, 16};
    for (int i = 0; i < 7; ++i)
    {
        const IconDirectoryEntry& entry = entries[i];
        // The icon format stores a width of 256 as the byte 0, which is what the first entry
        // holds.
        EXPECT_EQ (entry.width == 0 ? 256 : entry.width, sizes[i]);
        EXPECT_EQ (entry.bitCount, 32);
        EXPECT_EQ (entry.id, i + 1);
    }
    // Only the largest image, id 1, must begin with the PNG signature; the next one, id 2, must
    // not.
    EXPECT_EQ (resource (RT_ICON, 1).substr (0, 8), std::string_view ("\x89PNG\r\n\x1a\n", 8));
    EXPECT_NE (resource (RT_ICON, 2).substr (0, 4), std::string_view ("\x89PNG", 4));
}

TEST_F (InstallerFile, HasNoVersionResource)
{
    EXPECT_EQ (FindResourceW (module, MAKEINTRESOURCEW (1), RT_VERSION), nullptr);
}
