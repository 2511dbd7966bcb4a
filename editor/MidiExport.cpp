#include "editor/MidiExport.h"

#include "core/MidiFile.h"
#include "editor/PluginEditor.h"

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

juce::File dragExportFolder()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Veyrant").getChildFile ("Morvane");
}

void removeExportsOlderThan (const juce::File& folder, juce::Time cutoff)
{
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.mid", juce::File::findFiles))
        if (entry.getModificationTime() < cutoff)
            entry.getFile().deleteFile();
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
    folder.createDirectory();
    removeExportsOlderThan (folder, juce::Time::getCurrentTime() - juce::RelativeTime::days (3));

    const auto file = folder.getNonexistentChildFile (chordFileStem (progression), ".mid", false);
    if (!writeMidiFile (progression, file, proProcessor.midiOptions()))
        return;
    juce::DragAndDropContainer::performExternalDragDropOfFiles ({file.getFullPathName()}, true, this);
}

void MorvaneProEditor::saveMidi()
{
    const auto stem = chordFileStem (proProcessor.getProgression());
    const auto initialFile = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (stem + ".mid");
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
        writeMidiFile (editor->proProcessor.getProgression(), chosen.withFileExtension ("mid"), editor->proProcessor.midiOptions());
    };
}
