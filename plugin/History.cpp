/*
 * Keeps a list of at most ten replaced progressions, newest first, and publishes new ones. publish
 * adds to the list, historyLabel names an entry's chords, and restoreHistory removes an entry and
 * makes it current again after setting its parameters.
 */
#include "plugin/PluginProcessor.h"

#include "plugin/CommandWord.h"

#include <algorithm>

namespace
{

constexpr size_t maxHistory = 10;

} // namespace

void MorvaneProProcessor::publish (const mrv::Progression& p, bool addToHistory)
{
    const juce::ScopedLock lock (stateLock);
    // Every change of the progression stops the preview first.
    pendingCommand.exchange (commandWord::stop);
    if (addToHistory)
    {
        const auto& replaced = progression.current();
        // A progression with identity 0 is not recorded. Neither is one that keeps its identity,
        // such as a transpose by setKey.
        if (replaced.identity != 0 && replaced.identity != p.identity)
        {
            history.insert (history.begin(), {replaced, rawInt ("rhythm"), rawInt ("length"), rawInt ("velocity")});
            if (history.size() > maxHistory)
                history.resize (maxHistory);
        }
    }
    installProgression (p);
    persistProgression();
    reportEdit();
}

int MorvaneProProcessor::historySize() const
{
    return static_cast<int> (history.size());
}

juce::String MorvaneProProcessor::historyLabel (int index) const
{
    if (index < 0 || index >= historySize())
        return {};
    const auto& p = history[static_cast<size_t> (index)].progression;
    juce::StringArray names;
    for (int32_t i = 0; i < std::clamp (p.count, 0, 8); ++i)
        names.add (juce::String::fromUTF8 (p.chords[static_cast<size_t> (i)].name.c_str()));
    return names.joinIntoString (juce::String::fromUTF8 ("  \xc2\xb7  "));
}

bool MorvaneProProcessor::restoreHistory (int index)
{
    if (index < 0 || index >= historySize())
        return false;
    // The history belongs to the message thread; no lock is held while the host hears of the parameters.
    const auto entry = history[static_cast<size_t> (index)];
    // Removed before publish, which records the progression it replaces at the front.
    history.erase (history.begin() + index);

    const auto& s = entry.progression.settings;
    setChoice ("key", s.key);
    setChoice ("scale", s.scale);
    setChoice ("style", s.style);
    setChoice ("mood", s.mood);
    setChoice ("complexity", s.complexity);
    setChoice ("tension", s.tension);
    setChoice ("voicing", s.voicing);
    setChoice ("rhythm", entry.rhythm);
    setChoice ("length", entry.length);
    setChoice ("velocity", entry.velocity);
    // Taken only after the parameters are set, so the lock is not held while the host hears of
    // them.
    const juce::ScopedLock lock (stateLock);
    publish (entry.progression, true);
    // Set from the parameters just written, so followParameters does not rebuild the restored
    // progression.
    settledSettings = settingsFromParams();
    return true;
}
