/*
 * Message-thread calls that each post one command word into pendingCommand for the audio thread to
 * take; a later post replaces any word not yet taken.
 */
#include "plugin/PluginProcessor.h"

#include "plugin/CommandWord.h"

#include <algorithm>

void MorvaneProProcessor::auditionChord (int position, const mrv::Chord& chord)
{
    // Dropped, not clamped as in audition, so no degree or kind is stored for an invalid position.
    if (position < 0 || position > 7)
        return;
    auditionDegree.store (chord.degree, std::memory_order_relaxed);
    auditionKind.store (chord.kind, std::memory_order_relaxed);
    // Release: the audio thread reads the degree and kind only after taking the word.
    pendingCommand.store (commandWord::playCandidate + position, std::memory_order_release);
}

void MorvaneProProcessor::audition (int position)
{
    pendingCommand.exchange (commandWord::playChord + std::clamp (position, 0, 7));
}

void MorvaneProProcessor::playSequence()
{
    pendingCommand.exchange (commandWord::playAll);
}

void MorvaneProProcessor::stopPreview()
{
    pendingCommand.exchange (commandWord::stop);
}
