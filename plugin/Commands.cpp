/*
 * Carries out the message thread's commands on the current progression. Each takes stateLock,
 * builds a new progression from progression.current() with the generator or HarmonyEngine, and
 * hands it to publish, which records the history, hands it over and persists it. settledSettings
 * records the parameter settings that the progression answers to, and followParameters compares
 * against them on each timer tick to choose between a transpose and a rebuild.
 * juce::CriticalSection is re-entrant, so the commands that call each other under the lock do not
 * block themselves.
 */
#include "plugin/PluginProcessor.h"

#include "core/HarmonyEngine.h"

#include <algorithm>
#include <utility>

namespace
{

// Positions 0..3 and 4..7 form the two groups of four.
std::pair<int32_t, int32_t> groupOf (int32_t position, int32_t count)
{
    // Example: position 6 with six chords gives the range 4 to 6, the second group cut at the
    // count.
    const int32_t first = position / 4 * 4;
    return {first, std::min (count, first + 4)};
}

const mrv::Chord* previousChord (const mrv::Progression& p, int32_t position)
{
    // Null at position 0, which has no chord before it.
    return position > 0 ? &p.chords[static_cast<size_t> (position - 1)] : nullptr;
}

bool inProgression (const mrv::Progression& p, int position)
{
    return position >= 0 && position < p.count;
}

} // namespace

void MorvaneProProcessor::generate()
{
    const juce::ScopedLock lock (stateLock);
    // The current progression is passed as the base, with its locks and its count.
    const auto current = progression.current();
    const auto settings = settingsFromParams();
    publish (generator.generate (settings, &current, lockSnapshot(), current.count), true);
    // Recorded so that the timer's followParameters does not rebuild again for the same settings.
    settledSettings = settings;
}

void MorvaneProProcessor::rebuildForSettings()
{
    generate();
}

void MorvaneProProcessor::variation()
{
    const juce::ScopedLock lock (stateLock);
    // settledSettings is left alone, because the variation keeps the current progression's own
    // settings rather than the parameters'.
    publish (generator.variation (progression.current(), lockSnapshot()), true);
}

void MorvaneProProcessor::randomize()
{
    // Each count matches the number of choices in layout(), and nextInt(n) draws from 0 to n - 1.
    static constexpr std::pair<const char*, int> draws[] = {{"key", 12},  {"scale", 9},      {"style", 14},
                                                            {"mood", 13}, {"complexity", 4}, {"tension", 4}};
    auto& random = juce::Random::getSystemRandom();
    for (const auto& [id, choices] : draws)
        setChoice (id, random.nextInt (choices));
    // generate reads the values just set and records them as settled, so the timer finds nothing
    // left to follow.
    generate();
}

void MorvaneProProcessor::setChordCount (int n)
{
    const juce::ScopedLock lock (stateLock);
    const int32_t target = mrv::chordCountFor (n);
    auto current = progression.current();
    if (target == current.count)
        return;
    // Shrinking keeps the first target chords. The identity grows so that publish records the
    // longer progression in the history, and the locks beyond the new count are cleared.
    if (target < current.count)
    {
        current.count = target;
        current.identity += 1;
        for (size_t i = static_cast<size_t> (target); i < locks.size(); ++i)
            locks[i].store (false);
        publish (current, true);
    }
    else if (target == 8)
    {
        // Reached when growing to eight.
        publish (generator.continueToEight (current), true);
    }
    else
    {
        // The present chords stay whatever their locks say.
        std::array<bool, 8> keep{};
        std::fill_n (keep.begin(), std::clamp (current.count, 0, 8), true);
        // Reached only when growing to a count other than eight.
        const auto settings = settingsFromParams();
        publish (generator.generate (settings, &current, keep, 4), true);
        settledSettings = settings;
    }
}

void MorvaneProProcessor::continueToEight()
{
    setChordCount (8);
}

void MorvaneProProcessor::reduceToFour()
{
    setChordCount (4);
}

void MorvaneProProcessor::setChordCountUnlessRestored (int n, uint32_t restoresSeen)
{
    const juce::ScopedLock lock (stateLock);
    // The count is compared under the lock, so a host's state call, which also takes it, cannot
    // land between the check and the change.
    if (restoreCount() == restoresSeen)
        setChordCount (n);
}

void MorvaneProProcessor::regenerateChord (int position)
{
    const juce::ScopedLock lock (stateLock);
    const auto current = progression.current();
    // Positions outside the progression and locked positions are left unchanged.
    if (!inProgression (current, position) || isLocked (position))
        return;
    publish (generator.regenerateChord (current, position), true);
}

void MorvaneProProcessor::toggleLock (int position)
{
    const juce::ScopedLock lock (stateLock);
    if (position >= 0 && position < static_cast<int> (locks.size()))
    {
        auto& flag = locks[static_cast<size_t> (position)];
        // A load followed by a store rather than an atomic flip. Every writer of the locks holds
        // stateLock, so no other write falls between them.
        flag.store (!flag.load());
        ++revision;
        reportEdit();
    }
    persistProgression();
}

void MorvaneProProcessor::setKey (int key)
{
    const juce::ScopedLock lock (stateLock);
    // The editor's key control is attached to "key" and has already written it.
    publish (mrv::HarmonyEngine::transpose (progression.current(), std::clamp (key, 0, 11)), true);
}

void MorvaneProProcessor::followParameters()
{
    const juce::ScopedLock lock (stateLock);
    // The parameter changes that a restore makes are not followed.
    if (restoringState)
        return;
    const auto wanted = settingsFromParams();
    if (wanted == settledSettings)
        return;
    // The settled settings with only the key replaced: if these equal the wanted ones, then only
    // the key differed.
    auto withWantedKey = settledSettings;
    withWantedKey.key = wanted.key;
    if (withWantedKey == wanted)
    {
        setKey (wanted.key);
        // The key is settled here because setKey does not do it.
        settledSettings = wanted;
    }
    else
    {
        // rebuildForSettings goes through generate, which records the new settled settings.
        rebuildForSettings();
    }
}

std::vector<mrv::Chord> MorvaneProProcessor::chordChoices (int position) const
{
    const juce::ScopedLock lock (stateLock);
    const auto current = progression.current();
    if (!inProgression (current, position))
        return {};

    // A degree counts as used when another chord of the same group has it. Example: with eight
    // chords, position 5 excludes the degrees of chords 4, 6 and 7.
    std::array<bool, 7> used{};
    const auto [first, end] = groupOf (position, current.count);
    for (int32_t j = first; j < end; ++j)
        if (const int32_t degree = current.chords[static_cast<size_t> (j)].degree; j != position && degree >= 0 && degree < 7)
            used[static_cast<size_t> (degree)] = true;

    std::vector<mrv::Chord> choices;
    for (int32_t degree = 0; degree < 7; ++degree)
    {
        if (used[static_cast<size_t> (degree)])
            continue;
        // All 11 kinds of each free degree are built; only chords with 3 to 5 notes and a name are
        // offered.
        for (int32_t kind = 0; kind < 11; ++kind)
        {
            auto chord = mrv::HarmonyEngine::buildChord (current.settings, degree, static_cast<mrv::ChordKind> (kind),
                                                         previousChord (current, position), position);
            if (chord.noteCount >= 3 && chord.noteCount <= 5 && !chord.name.empty())
                choices.push_back (std::move (chord));
        }
    }
    return choices;
}

void MorvaneProProcessor::chooseChord (int position, const mrv::Chord& chord)
{
    const juce::ScopedLock lock (stateLock);
    auto p = progression.current();
    if (!inProgression (p, position))
        return;
    // The progression's own settings, so that the result matches the offered list.
    for (int32_t j = position; j < p.count; ++j)
    {
        const auto& source = j == position ? chord : p.chords[static_cast<size_t> (j)];
        p.chords[static_cast<size_t> (j)] =
            mrv::HarmonyEngine::buildChord (p.settings, source.degree, static_cast<mrv::ChordKind> (source.kind), previousChord (p, j), j);
    }
    // The new identity makes publish record the replaced progression in the history.
    p.identity += 1;
    publish (p, true);
}
