#pragma once

#include "core/Types.h"

#include <juce_core/juce_core.h>

/** The file name, without extension, of an exported progression: its chord names joined by "-". */
juce::String chordFileStem (const mrv::Progression& progression);

/** The folder that dragged files are written to, below the system's temporary folder. */
juce::File dragExportFolder();

/** Deletes the "*.mid" files directly in folder whose last change is before cutoff. */
void removeExportsOlderThan (const juce::File& folder, juce::Time cutoff);

/** Writes the progression as a Standard MIDI File at exactly file's path; false when it could not. */
bool writeMidiFile (const mrv::Progression& progression, const juce::File& file, const mrv::MidiOptions& options);
