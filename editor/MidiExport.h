#pragma once

#include "core/Types.h"

#include <juce_core/juce_core.h>

/** The file name, without extension, of an exported progression: its chord names joined by "-". */
juce::String chordFileStem (const mrv::Progression& progression);

/** Where the drag's folder lies: the user's cache folder on Linux, the per-user temporary folder elsewhere. */
juce::File exportFolderBase();

/**
    The folder that dragged files are written to, Veyrant/Morvane below exportFolderBase(), made when missing.
    On Linux and macOS the invalid file when it is not the user's own (see privateFolder).
*/
juce::File dragExportFolder();

/** Deletes the "*.mid" files directly in folder whose last change is before cutoff. */
void removeExportsOlderThan (const juce::File& folder, juce::Time cutoff);

/** Where the save dialog starts: the documents folder, or the home folder where there is none. */
juce::File saveDialogFolder();

/**
    What the framework's external drag is handed for file. On Linux a file URI with every byte of the path's
    UTF-8 form outside the unreserved characters and "/" percent-encoded: receivers read the drag's URI list
    strictly, and a raw "#", "%" or space would be refused or name another file. Elsewhere the plain path,
    which the system turns into its own file reference.
*/
juce::String externalDragItem (const juce::File& file);

/** Writes the progression as a Standard MIDI File at exactly file's path; false when it could not. */
bool writeMidiFile (const mrv::Progression& progression, const juce::File& file, const mrv::MidiOptions& options);
