/*
 * Host-side state checks for a loaded plug-in instance, each returning an empty string when it
 * passes and otherwise its problems joined with "; ". Each works on the host's saved block:
 * pluginState reads the plug-in's XML out of it, withPluginState builds an edited block around a
 * changed XML, setStateInformation restores that block, and a fresh save shows what the instance
 * kept. stateMovesToAFreshInstance puts the loaded instance back to its original block before it
 * loads a second one, since the checks after it expect the instance unchanged.
 */
#include "StateChecks.h"

#include "HostState.h"

#include <cmath>

namespace
{

// Moves every parameter of the instance to the other end of its range, through the host.
void changeParameters (juce::AudioPluginInstance& instance)
{
    // A value above 0.5 goes to 0 and any other, 0.5 included, goes to 1, so every parameter
    // changes, whatever it held.
    for (auto* parameter : ownParameters (instance))
        parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.0f : 1.0f);
}

// Compares index by index up to the shorter of the two lists, allowing 1e-4, and names each
// parameter that differs; a different count is reported once as the number seen. Returns an empty
// string when everything matches.
juce::String compareParameters (juce::AudioPluginInstance& instance, const std::vector<float>& wanted)
{
    const auto seen = parameterValues (instance);
    juce::StringArray problems;
    const auto parameters = ownParameters (instance);
    for (size_t i = 0; i < wanted.size() && i < seen.size(); ++i)
        if (std::abs (seen[i] - wanted[i]) > 1e-4f)
            problems.add (parameters[static_cast<int> (i)]->getName (100) + " is " + juce::String (seen[i]) + ", not " +
                          juce::String (wanted[i]));
    if (seen.size() != wanted.size())
        problems.add (juce::String (seen.size()) + " parameters");
    return problems.joinIntoString ("; ");
}

// Two C major chords, style 4 and mood 5, positions 0 and 7 locked.
std::unique_ptr<juce::XmlElement> changedState (const juce::XmlElement& state)
{
    // A copy of the given state, so only the two attributes below differ and every other attribute
    // and child stays as it was.
    auto changed = std::make_unique<juce::XmlElement> (state);
    changed->setAttribute ("progressionV2", "3|2,0,0,4,5,3,0,0,57|0,0,0,3,88,C,60.64.67;4,7,6,4,88,G7,55.59.62.65;");
    changed->setAttribute ("locksV2", "10000001");
    return changed;
}

} // namespace

juce::String stateRestoresEverything (LoadedPlugin& plugin)
{
    auto& instance = plugin.instance;
    const auto first = saved (instance);
    const auto firstState = pluginState (first);
    if (firstState == nullptr || !firstState->hasTagName ("MorvaneProState"))
        return "no plug-in state in the host's block";
    const auto firstValues = parameterValues (instance);

    juce::StringArray problems;
    const auto changed = changedState (*firstState);
    instance.setStateInformation (withPluginState (first, *changed).getData(),
                                  static_cast<int> (withPluginState (first, *changed).getSize()));
    const auto afterChange = pluginState (saved (instance));
    if (afterChange == nullptr || afterChange->getStringAttribute ("progressionV2") != changed->getStringAttribute ("progressionV2") ||
        afterChange->getStringAttribute ("locksV2") != "10000001")
        problems.add ("a changed progression and locks did not take");
    // Only progressionV2 and locksV2 were edited, so a style of 4 here shows the restore took the
    // style from the progression, not from the block's untouched style entry.
    const auto* style = afterChange == nullptr ? nullptr : afterChange->getChildByAttribute ("id", "style");
    if (style == nullptr || style->getIntAttribute ("value") != 4)
        problems.add ("the style did not follow the restored progression");

    // Moving the parameters first gives the restore below something to undo; without it the values
    // would already equal firstValues and the comparison would prove nothing.
    changeParameters (instance);
    instance.setStateInformation (first.getData(), static_cast<int> (first.getSize()));
    problems.add (compareParameters (instance, firstValues));
    const auto restored = pluginState (saved (instance));
    problems.add (compareStates ("after the restore", restored.get(), *firstState));
    // Passing checks add empty strings, such as compareParameters gives when all values match;
    // they are dropped so only problems are joined.
    problems.removeEmptyStrings();
    return problems.joinIntoString ("; ");
}

juce::String stateMovesToAFreshInstance (LoadedPlugin& plugin)
{
    auto& instance = plugin.instance;
    // Kept so the instance can be put back before the fresh one is loaded.
    const auto original = saved (instance);
    changeParameters (instance);
    const auto base = saved (instance);
    const auto baseState = pluginState (base);
    if (baseState == nullptr)
        return "no plug-in state in the host's block";
    // The block now differs from the original in the parameters as well as in the progression and
    // locks.
    const auto withLocks = withPluginState (base, *changedState (*baseState));
    instance.setStateInformation (withLocks.getData(), static_cast<int> (withLocks.getSize()));
    const auto block = saved (instance);
    const auto wanted = pluginState (block);
    const auto values = parameterValues (instance);
    // The checks after this one expect the instance as it was.
    instance.setStateInformation (original.getData(), static_cast<int> (original.getSize()));

    juce::VST3PluginFormat format;
    juce::String error;
    // The second instance comes from the same description at 44100 Hz and 512 samples; on failure
    // error holds the format's message.
    const auto fresh = format.createInstanceFromDescription (plugin.description, 44100.0, 512, error);
    if (fresh == nullptr)
        return "a second instance does not load: " + error;
    // A fresh instance that already held the wanted progression would let the comparison below
    // pass without the restore doing anything.
    if (pluginState (saved (*fresh))->getStringAttribute ("progressionV2") == wanted->getStringAttribute ("progressionV2"))
        return "the fresh instance already holds the saved progression";

    fresh->setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    juce::StringArray problems;
    problems.add (compareParameters (*fresh, values));
    problems.add (compareStates ("in the fresh instance", pluginState (saved (*fresh)).get(), *wanted));
    problems.removeEmptyStrings();
    return problems.joinIntoString ("; ");
}

// Times setStateInformation on a padded block and expects it to finish within a second, with the
// saved state afterwards equal to the one before, so the oversized block is turned away rather
// than applied.
juce::String aHugeStateReturnsAtOnceAndChangesNothing (LoadedPlugin& plugin)
{
    auto& instance = plugin.instance;
    const auto before = saved (instance);
    const auto beforeState = pluginState (before);
    if (beforeState == nullptr)
        return "no plug-in state in the host's block";

    // Another progression and locks, padded to 4 MB by an attribute that the writer fills with "&gt;":
    // the framework's XML reader once took seconds over it, with the host's project half loaded.
    auto huge = changedState (*beforeState);
    // 1 << 20 is 1,048,576 characters; written out at four bytes each they give about 4.19 MB,
    // which is why the check below asks for at least 4,000,000 bytes.
    huge->setAttribute ("padding", juce::String::repeatedString (">", 1 << 20));
    const auto block = withPluginState (before, *huge);
    // getMillisecondCounterHiRes gives milliseconds as a double, hence the division by 1000.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    instance.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

    juce::StringArray problems;
    // Guards the check itself: a smaller block would not reach the slow case.
    if (block.getSize() < 4000000)
        problems.add ("the block has only " + juce::String (block.getSize()) + " bytes");
    // Generous: a frozen restore takes seconds, a refused one milliseconds.
    if (seconds > 1.0)
        problems.add ("the restore took " + juce::String (seconds, 2) + " s");
    const auto after = pluginState (saved (instance));
    problems.add (compareStates ("after the restore", after.get(), *beforeState));
    // Besides matching the earlier state, the saved state must still carry a progression string
    // with the expected opening.
    if (after != nullptr && !after->getStringAttribute ("progressionV2").startsWith ("3|"))
        problems.add ("no progression after the restore");
    problems.removeEmptyStrings();
    return problems.joinIntoString ("; ");
}
