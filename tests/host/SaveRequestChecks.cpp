// What a host learns of the user's work: the "modified" mark that makes it offer to save a project
// before closing it. Every edit of the chords or locks sets it once; opening the project never does.

#include "SaveRequestChecks.h"

#include "EditorWindow.h"
#include "HostState.h"
#include "tests/plugin/SaveRequests.h"

#include <functional>
#include <utility>

namespace
{

struct Step
{
    const char* name;
    std::function<void()> run;
    int notices;
};

/** Runs the steps in order and says which told the host other than they should have. */
juce::String countNotices (juce::AudioPluginInstance& instance, std::initializer_list<Step> steps)
{
    SaveRequests requests (instance);
    settle();
    requests.take();
    juce::StringArray problems;
    for (const auto& step : steps)
    {
        const auto before = progressionOf (instance);
        step.run();
        settle();
        if (const auto told = requests.take(); told != step.notices)
            problems.add (juce::String (step.name) + ": told the host " + juce::String (told) + " times, not " +
                          juce::String (step.notices) + " (the progression " + (progressionOf (instance) == before ? "stayed" : "changed") +
                          ")");
    }
    return problems.joinIntoString ("; ");
}

/** The instance's state with eight chords of its own, two of them locked, and settings that agree with them. */
juce::MemoryBlock eightChordProject (juce::AudioPluginInstance& instance)
{
    const auto block = saved (instance);
    auto state = pluginState (block);
    juce::String progression ("3|8,0,0,4,5,3,0,1,91|");
    for (int i = 0; i < 4; ++i)
        progression << "0,0,0,3,88,C,60.64.67;4,7,6,4,88,G7,55.59.62.65;";
    state->setAttribute ("progressionV2", progression);
    state->setAttribute ("locksV2", "10000100");
    for (const auto& [id, value] :
         {std::pair{"key", 0}, {"scale", 0}, {"style", 4}, {"mood", 5}, {"complexity", 3}, {"tension", 0}, {"voicing", 1}})
        state->getChildByAttribute ("id", id)->setAttribute ("value", value);
    return withPluginState (block, *state);
}

} // namespace

juce::String onlyEditsAskTheHostToSave (LoadedPlugin& plugin)
{
    auto& instance = plugin.instance;
    const auto original = saved (instance);
    const auto project = eightChordProject (instance);
    auto* key = parameterNamed (instance, "Tom");
    const auto problems = countNotices (
        instance,
        {
            {"a restore on the message thread", [&] { restore (instance, project); }, 0},
            {"a restore from another thread", [&] { onAnotherThread ([&] { restore (instance, original); }); }, 0},
            {"a window opened and closed",
             [&]
             {
                 EditorWindow shown (instance);
                 runMessages (500);
             },
             0},
            {"a window made and dropped at once",
             [&]
             {
                 std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
                 instance.editorBeingDeleted (editor.get());
             },
             0},
            {"every value sent again with the window open",
             [&]
             {
                 EditorWindow shown (instance);
                 runMessages (300);
                 for (auto* parameter : ownParameters (instance))
                     parameter->setValueNotifyingHost (parameter->getValue());
                 runMessages (300);
             },
             0},
            {"the key moved with the window closed", [&] { key->setValueNotifyingHost (5.0f / 11.0f); }, 1},
            {"the key moved from another thread", [&] { onAnotherThread ([&] { key->setValueNotifyingHost (2.0f / 11.0f); }); }, 1},
        });
    restore (instance, original);
    return problems;
}

#if JUCE_LINUX
namespace
{

/** Clicks a point of the window given in design units. */
void clickWindow (EditorWindow& shown, float designX, float designY, int button = 1)
{
    clickScreen (onScreen (*shown.editor, designX, designY), button);
}

/** Points of the window in design units. */
constexpr float generateX = 757.0f, generateY = 799.0f;
constexpr float historyX = 1026.0f, historyY = 800.0f;
constexpr float playX = 118.0f, playY = 800.0f;
constexpr float continueX = 1429.0f, continueY = 458.0f;
// The first card: its body, its lock, and the second card's body.
constexpr float cardY = 532.0f, lockX = 288.0f, lockY = 360.0f, firstCardX = 184.0f, secondCardX = 510.0f;

/** Opens a menu with a click and clicks the point of it that `entry` gives from the menu's screen area. */
void pickFromMenu (EditorWindow& shown, float designX, float designY, int button,
                   const std::function<juce::Point<int> (juce::Rectangle<int>)>& entry)
{
    // The control under the pointer loses its hover look when the menu opens: move it away first.
    movePointer (onScreen (*shown.editor, 760.0f, 40.0f));
    const auto menu = areaOpenedBy ([&] { clickWindow (shown, designX, designY, button); });
    if (!menu.isEmpty())
        clickScreen (entry (menu));
}

} // namespace

juce::String eachEditInTheWindowAsksTheHostToSaveOnce (LoadedPlugin& plugin)
{
    auto& instance = plugin.instance;
    const auto original = saved (instance);
    juce::String problems;
    {
        EditorWindow shown (instance);
        runMessages (500);
        problems = countNotices (
            instance,
            {
                {"GERAR", [&] { clickWindow (shown, generateX, generateY); }, 1},
                {"a lock", [&] { clickWindow (shown, lockX, lockY); }, 1},
                // Entries of 32 pixels in columns of 230 inside a border of 1.
                {"a chord from the menu of the second card",
                 [&]
                 {
                     pickFromMenu (shown, secondCardX, cardY, 3,
                                   [] (juce::Rectangle<int> menu) { return menu.getPosition() + juce::Point<int> (116, 17); });
                 },
                 1},
                {"CONTINUAR", [&] { clickWindow (shown, continueX, continueY); }, 1},
                // Rows of 22 design units inside a border of 1: the first entry.
                {"a history entry",
                 [&]
                 {
                     pickFromMenu (shown, historyX, historyY, 1,
                                   [] (juce::Rectangle<int> menu)
                                   { return juce::Point<int> (menu.getCentreX(), menu.getY() + juce::roundToInt (12.0f * designScale)); });
                 },
                 1},
                {"an audition of the first card", [&] { clickWindow (shown, firstCardX, cardY); }, 0},
                {"REPRODUZIR, twice",
                 [&]
                 {
                     clickWindow (shown, playX, playY);
                     clickWindow (shown, playX, playY);
                 },
                 0},
            });
    }
    settle();
    restore (instance, original);
    return problems;
}

juce::String aRestoreDuringTheScrollBackToFourStaysExact (LoadedPlugin& plugin)
{
    auto& instance = plugin.instance;
    const auto original = saved (instance);
    const auto project = eightChordProject (instance);
    const auto wanted = pluginState (project);
    juce::String problems;
    {
        EditorWindow shown (instance);
        runMessages (500);
        clickWindow (shown, continueX, continueY);
        runMessages (1000);
        problems = countNotices (instance, {{"back to four, then a restore before the scroll ends",
                                             [&]
                                             {
                                                 clickWindow (shown, continueX, continueY);
                                                 restore (instance, project);
                                                 runMessages (1500);
                                             },
                                             0}});
    }
    juce::StringArray all{problems, compareStates ("after the scroll", pluginState (saved (instance)).get(), *wanted)};
    restore (instance, original);
    all.removeEmptyStrings();
    return all.joinIntoString ("; ");
}
#endif
