#pragma once

#include "HostChecks.h"

/** Chords that the host plays sound in every timbre, finite and within full scale. */
juce::String hostChordsSoundInEveryTimbre (LoadedPlugin& plugin);

/** Another thread moves every parameter while the host processes notes; the output stays sound. */
juce::String parameterChangesWhileProcessing (LoadedPlugin& plugin);
