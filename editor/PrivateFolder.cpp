#include "editor/PrivateFolder.h"

#include <cerrno>
#include <sys/stat.h>

namespace
{

bool makeFolder (const juce::File& folder)
{
    return mkdir (folder.getFullPathName().toRawUTF8(), S_IRWXU) == 0 || errno == EEXIST;
}

/** Makes folder and its missing parents, each for the user alone. */
bool makeFolders (const juce::File& folder)
{
    if (folder.isDirectory())
        return true;
    const auto parent = folder.getParentDirectory();
    return (parent == folder || makeFolders (parent)) && makeFolder (folder);
}

bool isOwnedFolder (const juce::File& folder, uid_t owner)
{
    // lstat: a link is refused, not followed.
    struct stat info;
    return lstat (folder.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode) && info.st_uid == owner &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

juce::File privateFolder (const juce::File& base, const juce::StringArray& path, uid_t owner)
{
    // The base is the user's own setting (it may well be a link to another disk); what lies below it is checked.
    if (!makeFolders (base))
        return {};
    auto folder = base;
    for (const auto& name : path)
    {
        folder = folder.getChildFile (name);
        // Each level is checked before anything is made inside it.
        if (!makeFolder (folder) || !isOwnedFolder (folder, owner))
            return {};
    }
    return folder;
}
