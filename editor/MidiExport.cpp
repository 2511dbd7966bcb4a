#include "editor/MidiExport.h"

#include "core/MidiFile.h"
#include "editor/PluginEditor.h"
#include "plugin/DisplayText.h"

#if !JUCE_WINDOWS
#include "editor/PrivateFolder.h"

#include <unistd.h>
#endif

#include <filesystem>
#include <string>

namespace
{

constexpr int longestStem = 120;

} // namespace

juce::String chordFileStem (const mrv::Progression& progression)
{
    juce::StringArray names;
    for (int i = 0; i < progression.count; ++i)
    {
        auto name = juce::String::fromUTF8 (progression.chords[static_cast<size_t> (i)].name.c_str());
        // Characters that some file system refuses in a name.
        for (const auto unsafe : {'/', '\\', ':', '*', '?', '"', '<', '>', '|', ' '})
            name = name.replaceCharacter (static_cast<juce::juce_wchar> (unsafe), '_');
        names.add (name);
    }
    return names.joinIntoString ("-").substring (0, longestStem);
}

juce::File exportFolderBase()
{
#if JUCE_LINUX || JUCE_BSD
    // The temporary folder is shared here: another user could make the folder first, or a link in its place.
    const auto cache = juce::SystemStats::getEnvironmentVariable ("XDG_CACHE_HOME", {});
    if (cache.startsWithChar ('/'))
        return juce::File (cache);
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");
#else
    return juce::File::getSpecialLocation (juce::File::tempDirectory);
#endif
}

juce::File dragExportFolder()
{
#if JUCE_WINDOWS
    const auto folder = exportFolderBase().getChildFile ("Veyrant").getChildFile ("Morvane");
    folder.createDirectory();
    return folder;
#else
    return privateFolder (exportFolderBase(), {"Veyrant", "Morvane"}, geteuid());
#endif
}

void removeExportsOlderThan (const juce::File& folder, juce::Time cutoff)
{
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.mid", juce::File::findFiles))
        if (entry.getModificationTime() < cutoff)
            entry.getFile().deleteFile();
}

juce::String externalDragItem (const juce::File& file)
{
#if JUCE_LINUX || JUCE_BSD
    // The X11 drag passes on a string that reads as a URI unchanged, where it would put "file://" before a raw path.
    // Escaped as a parameter, a segment keeps only the unreserved characters.
    auto segments = juce::StringArray::fromTokens (file.getFullPathName(), "/", "");
    for (auto& segment : segments)
        segment = juce::URL::addEscapeChars (segment, true, false);
    return "file://" + segments.joinIntoString ("/");
#else
    return file.getFullPathName();
#endif
}

juce::File saveDialogFolder()
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    return documents.isDirectory() ? documents : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

bool writeMidiFile (const mrv::Progression& progression, const juce::File& file, const mrv::MidiOptions& options)
{
    // The path as UTF-8 so that every letter survives on every platform.
    const auto* utf8 = file.getFullPathName().toRawUTF8();
    const std::filesystem::path path (std::u8string (reinterpret_cast<const char8_t*> (utf8)));
    return mrv::MidiFile::write (progression, path, options);
}

void MorvaneProEditor::exportDrag()
{
    const auto progression = proProcessor.getProgression();
    const auto folder = dragExportFolder();
    // A folder that is not the user's own is left alone: nothing written, nothing deleted.
    if (folder == juce::File())
        return;
    removeExportsOlderThan (folder, juce::Time::getCurrentTime() - juce::RelativeTime::days (3));

    const auto file = folder.getNonexistentChildFile (chordFileStem (progression), ".mid", false);
    if (!writeMidiFile (progression, file, proProcessor.midiOptions()))
        return;
    juce::DragAndDropContainer::performExternalDragDropOfFiles ({externalDragItem (file)}, true, this);
}

void MorvaneProEditor::saveMidi()
{
    const auto stem = chordFileStem (proProcessor.getProgression());
    const auto initialFile = saveDialogFolder().getChildFile (stem + ".mid");
    fileChooser = std::make_unique<juce::FileChooser> (juce::String::fromUTF8 ("Salvar acordes MIDI"), initialFile, "*.mid", true, false);
    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                              [save = saveResult()] (const juce::FileChooser& chooser) { save (chooser.getResult()); });
}

std::function<void (const juce::File&)> MorvaneProEditor::saveResult()
{
    return [editor = juce::Component::SafePointer<MorvaneProEditor> (this)] (const juce::File& chosen)
    {
        // A cancelled dialog gives the empty file.
        if (editor == nullptr || chosen == juce::File())
            return;
        // The progression and options of this moment, under the name proposed before.
        const auto file = chosen.withFileExtension ("mid");
        if (!writeMidiFile (editor->proProcessor.getProgression(), file, editor->proProcessor.midiOptions()))
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "MORVANE PRO",
                                                    utf8 ("Não foi possível salvar o arquivo MIDI.\n\n") + file.getFullPathName(), "OK",
                                                    editor.getComponent());
    };
}
