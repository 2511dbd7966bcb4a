#pragma once

#include "plugin/CommandWord.h"
#include "plugin/PluginProcessor.h"

/** Reaches the processor's audio-thread state, as the message thread's commands and the editor would. */
struct AudioThreadProbe
{
    /** Posts a command word exactly as the commands do. */
    static void post (MorvaneProProcessor& processor, int32_t command)
    {
        processor.pendingCommand.store (command, std::memory_order_release);
    }

    /** Posts a candidate chord for position i, as the chord menu's hover does. */
    static void postCandidate (MorvaneProProcessor& processor, int32_t position, int32_t degree, int32_t kind)
    {
        processor.auditionDegree.store (degree, std::memory_order_relaxed);
        processor.auditionKind.store (kind, std::memory_order_relaxed);
        post (processor, commandWord::playCandidate + position);
    }

    /** Makes a progression current through the hand-over. */
    static void install (MorvaneProProcessor& processor, const mrv::Progression& progression)
    {
        processor.installProgression (progression);
    }

    /** The events that the synthesiser received in the last block. */
    static const juce::MidiBuffer& blockEvents (const MorvaneProProcessor& processor) { return processor.blockEvents; }

    /** True while any voice of the preview still sounds. */
    static bool sounding (const MorvaneProProcessor& processor) { return processor.synth.isActive(); }
};
