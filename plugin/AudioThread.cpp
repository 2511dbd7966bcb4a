/*
 * Runs the preview on the audio thread, one block at a time. Each block takes the command word
 * that the message thread posted, copies the current progression into blockSnapshot, and starts or
 * stops a playback. It then adds the playback's notes that fall in the block to the host's notes,
 * renders the synthesiser and ramps the gain. The playback lives in currentIndex, playPosition,
 * singleChordMode, useAuditionedChord and tailSamples across blocks, and playingIndex tells the
 * editor what sounds. The snapshot must come before actOnCommand, because the command reads its
 * count and chords, and scheduling must come before rendering.
 */
#include "plugin/PluginProcessor.h"

#include "core/HarmonyEngine.h"
#include "plugin/CommandWord.h"
#include "plugin/NoteTiming.h"

#include <algorithm>
#include <cmath>

namespace
{

// Room for the host's notes and the preview's own, so that the audio thread never grows the list.
constexpr int blockEventBytes = 16384;

// After a stop the playing chord stays lit while its notes fade.
constexpr double stopTailSeconds = 0.72;

// A single chord lasts one beat, but never less than this.
constexpr double shortestSingleChordSeconds = 0.45;

} // namespace

void MorvaneProProcessor::prepareToPlay (double rate, int maximumBlockSize)
{
    // A rate of 1 or below falls back to 44100, so that no sample length is ever computed from
    // zero.
    sampleRate = rate > 1.0 ? rate : 44100.0;
    synth.prepare (sampleRate, maximumBlockSize);
    blockEvents.ensureSize (blockEventBytes);
    // Starts at the value that applyPreviewGain will aim for, so the first block's ramp is flat
    // rather than rising from a stale level.
    currentGain = rawValue ("previewGain") * rawValue ("velocity") / 100.0f;
    // The first block then cuts any notes and starts the stop's tail from a known state.
    pendingCommand.exchange (commandWord::stop);
    setPreviewTimbreIfNeeded();
}

void MorvaneProProcessor::releaseResources()
{
    // Posted as a command as well, so that a later block still goes through the stop, even though
    // the state is reset here at once.
    pendingCommand.exchange (commandWord::stop);
    synth.allNotesOff (false);
    currentIndex = -1;
    tailSamples = 0;
    playingIndex.store (-1);
}

void MorvaneProProcessor::setPreviewTimbreIfNeeded()
{
    // currentTimbre starts at -1, so the first call always hands a timbre to the synthesiser.
    const int32_t timbre = rawInt ("timbre");
    if (timbre != currentTimbre)
    {
        synth.setTimbre (static_cast<mrv::Timbre> (timbre));
        currentTimbre = timbre;
    }
}

void MorvaneProProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();
    // The output starts silent whatever the host passed in.
    buffer.clear();
    setPreviewTimbreIfNeeded();

    // The host's notes play the preview as well; its own buffer is left as it came, so nothing goes back out.
    blockEvents.clear();
    blockEvents.addEvents (midiMessages, 0, numSamples, 0);

    // The word is taken exactly once: a command posted after this exchange waits for the next
    // block.
    const int32_t command = pendingCommand.exchange (commandWord::none, std::memory_order_acquire);
    progression.snapshot (blockSnapshot);
    actOnCommand (command);
    // Checked against this block's copy, because the progression may have shrunk since the
    // playback started.
    if (currentIndex >= 0 && currentIndex < blockSnapshot.count)
        schedulePlayback (numSamples);

    synth.render (buffer, blockEvents);
    applyPreviewGain (buffer);
    // The tail counts down only once no playback remains.
    if (currentIndex < 0)
        countDownTail (numSamples);
}

void MorvaneProProcessor::actOnCommand (int32_t command)
{
    if (command == commandWord::stop)
    {
        synth.allNotesOff (true);
        currentIndex = -1;
        tailSamples = std::llround (sampleRate * stopTailSeconds);
        singleChordMode = false;
        useAuditionedChord = false;
        return;
    }
    // Only stop, playAll and values from playChord up act; none, the values 2 to 9 and other
    // negatives are ignored.
    if (command != commandWord::playAll && command < commandWord::playChord)
        return;

    // Every play command also cuts what sounds, the host's held notes included.
    synth.allNotesOff (true);
    tailSamples = 0;
    playPosition = 0;
    useAuditionedChord = false;
    singleChordMode = command >= commandWord::playChord;
    // With fewer than two chords every position clamps to 0. Example: playChord + 5 with four
    // chords gives min(5, 3) = 3.
    const int32_t last = blockSnapshot.count >= 2 ? blockSnapshot.count - 1 : 0;
    // Candidates are tested first, because their values also lie above playChord.
    if (command >= commandWord::playCandidate)
    {
        const int32_t i = std::min (command - commandWord::playCandidate, last);
        // The chord before i is passed as buildChord's previous chord; there is none at position
        // 0.
        const mrv::Chord* previous = i > 0 ? &blockSnapshot.chords[static_cast<size_t> (i - 1)] : nullptr;
        auditionedChord =
            mrv::HarmonyEngine::buildChord (blockSnapshot.settings, auditionDegree.load (std::memory_order_relaxed),
                                            static_cast<mrv::ChordKind> (auditionKind.load (std::memory_order_relaxed)), previous, i);
        useAuditionedChord = true;
        currentIndex = i;
    }
    else if (command >= commandWord::playChord)
        currentIndex = std::min (command - commandWord::playChord, last);
    else
        currentIndex = 0;
    // The playback starts at once, even before its first note is scheduled.
    playingIndex.store (currentIndex);
}

void MorvaneProProcessor::schedulePlayback (int numSamples)
{
    // Read at every block, so a change of tempo, length or rhythm applies from the next block on.
    const auto options = midiOptions (getPlayHead());
    const int64_t blockStart = playPosition;
    const int64_t blockEnd = blockStart + numSamples;

    if (singleChordMode)
    {
        // Example: at 120 BPM the chord lasts 0.5 s, or 24000 samples at 48 kHz. At 240 BPM the
        // 0.25 s beat is raised to 0.45 s.
        const double seconds = std::max (60.0 / options.bpm, shortestSingleChordSeconds);
        const int64_t singleLength = std::max<int64_t> (1, std::llround (seconds * sampleRate));
        const auto& chord = useAuditionedChord ? auditionedChord : blockSnapshot.chords[static_cast<size_t> (currentIndex)];
        // Offset 0, because a play command reset playPosition to 0.
        scheduleChord (blockEvents, chord, currentIndex, 0, singleLength, blockStart, blockEnd, options);
        // Every note-off lies at or before sample singleLength - 1, so the block that ends the
        // chord has already scheduled them all.
        if (blockEnd >= singleLength)
        {
            currentIndex = -1;
            singleChordMode = false;
        }
    }
    else
    {
        // Example: 48 kHz at 120 BPM with two beats per chord gives 48000 samples; four chords
        // give total = 192000.
        const int64_t chordLength = std::max<int64_t> (1, std::llround (sampleRate * 60.0 / options.bpm * options.beatsPerChord));
        const int64_t total = chordLength * blockSnapshot.count;
        const int64_t last = blockSnapshot.count >= 2 ? blockSnapshot.count - 1 : 0;
        // first is the chord that holds the block's first sample and final the one that holds its
        // last, both within the progression. Example: a 512-sample block at 47872 with chordLength
        // 48000 gives first 0 and final 1, so both chords schedule their events.
        const auto first = static_cast<int32_t> (std::clamp<int64_t> (blockStart / chordLength, 0, last));
        const auto final = static_cast<int32_t> (std::clamp<int64_t> ((std::min (total, blockEnd) - 1) / chordLength, 0, last));
        for (int32_t i = first; i <= final; ++i)
            scheduleChord (blockEvents, blockSnapshot.chords[static_cast<size_t> (i)], i, i * chordLength, chordLength, blockStart,
                           blockEnd, options);
        // Once past the end, playingIndex keeps the last chord until countDownTail clears it.
        if (blockStart < total)
            playingIndex.store (final);
        // The progression plays once; it does not loop.
        if (blockEnd >= total)
            currentIndex = -1;
    }
    playPosition = blockEnd;
}

void MorvaneProProcessor::scheduleChord (juce::MidiBuffer& events, const mrv::Chord& chord, int32_t index, int64_t start, int64_t length,
                                         int64_t blockStart, int64_t blockEnd, const mrv::MidiOptions& options) const
{
    // Events outside this block are left to the call of the block that holds them.
    const auto addInBlock = [&] (int64_t position, juce::uint8 status, int note, int velocity)
    {
        // Half-open window, so an event on a block boundary is added by exactly one block.
        if (position < blockStart || position >= blockEnd)
            return;
        const juce::uint8 bytes[] = {status, static_cast<juce::uint8> (note), static_cast<juce::uint8> (velocity)};
        // The position is turned into an offset within this block.
        events.addEvent (bytes, 3, static_cast<int> (position - blockStart));
    };

    // Never reads past the notes array, whatever noteCount claims.
    const int32_t noteCount = std::min (chord.noteCount, static_cast<int32_t> (chord.notes.size()));
    for (int32_t k = 0; k < noteCount; ++k)
    {
        const auto timing = NoteTiming::of (options.rhythm, index, k, noteCount, start, length, sampleRate, options.velocity);
        // Clamped to the MIDI note range, because the byte cast below would otherwise wrap.
        const int note = std::clamp (chord.notes[static_cast<size_t> (k)], 0, 127);
        // The status bytes are a note-on and a note-off on the first MIDI channel.
        addInBlock (timing.on, 0x90, note, timing.velocity);
        addInBlock (timing.off, 0x80, note, 0);
    }
}

void MorvaneProProcessor::applyPreviewGain (juce::AudioBuffer<float>& buffer)
{
    // Example: velocity 50 and a preview level of 0.68 give a target of 0.34.
    const float target = std::clamp (rawValue ("velocity") / 100.0f, 0.0f, 1.0f) * rawValue ("previewGain");
    // The framework's ramp steps by (target - start) / n, so the last sample stops one step short.
    if (buffer.getNumChannels() > 0 && buffer.getNumSamples() > 0)
        buffer.applyGainRamp (0, buffer.getNumSamples(), currentGain, target);
    // Kept so that the next block's ramp starts where this one aimed, with no step between blocks.
    currentGain = target;
}

void MorvaneProProcessor::countDownTail (int numSamples)
{
    // Example: a 0.72 s tail at 48 kHz is 34560 samples; with 512-sample blocks it runs out in the
    // 68th block.
    const int64_t left = tailSamples - numSamples;
    tailSamples = std::max<int64_t> (0, left);
    // When the tail is already 0, as after a playback that ran to its end, the index is cleared in
    // the first silent block.
    if (left <= 0)
        playingIndex.store (-1);
}
