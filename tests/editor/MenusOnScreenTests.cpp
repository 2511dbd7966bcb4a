#include "../plugin/StateTestSupport.h"
#include "EditorOnScreen.h"
#include "plugin/CommandWord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace
{

using namespace std::chrono_literals;

/** Real pointer events on the virtual display, as a hand makes them. */
void pointer (const juce::StringArray& arguments)
{
    juce::StringArray command ("xdotool");
    command.addArray (arguments);
    juce::ChildProcess process;
    ASSERT_TRUE (process.start (command, 0));
    ASSERT_TRUE (process.waitForProcessToFinish (5000));
    ASSERT_EQ (process.getExitCode(), 0u) << command.joinIntoString (" ");
}

/** Whether the condition, read on the message thread, holds within the patience. */
bool eventually (const std::function<bool()>& condition, std::chrono::milliseconds patience = 5000ms)
{
    for (auto waited = 0ms;; waited += 20ms)
    {
        bool holds = false;
        onMessageThread ([&] { holds = condition(); });
        if (holds || waited >= patience)
            return holds;
        std::this_thread::sleep_for (20ms);
    }
}

/** Presses a button, holds it and lets it go; returns once the editor has seen the release and the open
    menus have had time to look at it (they watch the button twenty times a second). */
void press (const char* button, std::chrono::milliseconds held)
{
    pointer ({"mousedown", button});
    std::this_thread::sleep_for (held);
    pointer ({"mouseup", button});
    EXPECT_TRUE (eventually ([] { return !juce::Desktop::getInstance().getMainMouseSource().isDragging(); }));
    std::this_thread::sleep_for (300ms);
    drainMessageThread();
}

/** The pointer at a point of the screen, once the framework sees it there. */
void moveTo (juce::Point<int> at)
{
    pointer ({"mousemove", juce::String (at.x), juce::String (at.y)});
    EXPECT_TRUE (eventually ([at] { return juce::Desktop::getMousePosition() == at; }));
}

/** The window in front and focused, as after a click on it: the framework's menus close themselves in an
    application that has no focus. */
void bringToFront (EditorOnScreen& shown)
{
    onMessageThread ([&] { shown.editor->toFront (true); });
    EXPECT_TRUE (eventually ([] { return juce::Process::isForegroundProcess(); }));
}

struct MenuEntry
{
    juce::Rectangle<int> screen;
    int id;
    juce::Component* component;
};

/** The entries of the open menu, on the message thread. */
std::vector<MenuEntry> entriesOfTheOpenMenu()
{
    std::vector<MenuEntry> entries;
    auto* menu = juce::Component::getCurrentlyModalComponent();
    if (menu == nullptr)
        return entries;
    for (auto* item : menu->getChildren())
        for (auto* child : item->getChildren())
            if (auto* entry = dynamic_cast<juce::PopupMenu::CustomComponent*> (child); entry != nullptr && entry->getItem() != nullptr)
                entries.push_back ({entry->getScreenBounds(), entry->getItem()->itemID, entry});
    return entries;
}

int modalComponents()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents();
}

TEST (MenusOnScreen, ClosingTheEditorWithItsMenusOpenCallsNothingLaterAndLeavesNoMenu)
{
    int windowsBefore = 0, desktopBefore = 0;
    onMessageThread (
        [&]
        {
            windowsBefore = juce::TopLevelWindow::getNumTopLevelWindows();
            desktopBefore = juce::Desktop::getInstance().getNumComponents();
        });
    EditorOnScreen shown;
    bringToFront (shown);
    uint64_t identity = 0;
    onMessageThread (
        [&]
        {
            identity = shown.processor->getProgression().identity;
            shown.probe().showChordChoices (1);
            shown.probe().showSettings();
            shown.probe().showHistory();
        });
    std::this_thread::sleep_for (300ms);
    onMessageThread ([&] { EXPECT_EQ (modalComponents(), 3); });

    // Closing stops the preview; after that, no handler of a menu may reach the processor.
    shown.closeEditor();
    onMessageThread ([&] { MorvaneProProcessorProbe::clearCommand (*shown.processor); });
    std::this_thread::sleep_for (500ms);
    drainMessageThread();
    onMessageThread (
        [&]
        {
            EXPECT_EQ (shown.processor->getProgression().identity, identity);
            EXPECT_EQ (MorvaneProProcessorProbe::command (*shown.processor), commandWord::none);
            EXPECT_EQ (modalComponents(), 0);
            EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), windowsBefore);
            EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopBefore);
            EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()); // none was left to dismiss
        });
}

TEST (MenusOnScreen, HoldingTheRightButtonOnACardOpensItsMenuButChoosesAndAuditionsNothing)
{
    EditorOnScreen shown;
    bringToFront (shown);

    // Find a point of card 1 that its menu covers with an entry: the menu opens there, under the pointer.
    juce::Point<int> onCard;
    onMessageThread (
        [&]
        {
            shown.probe().showChordChoices (1);
            const auto card = shown.probe().card (1).getScreenBounds();
            for (const auto& entry : entriesOfTheOpenMenu())
                if (const auto both = entry.screen.getIntersection (card); both.getWidth() > 10 && both.getHeight() > 10)
                    onCard = both.getCentre();
            juce::PopupMenu::dismissAllActiveMenus();
        });
    ASSERT_NE (onCard, juce::Point<int>());
    std::this_thread::sleep_for (300ms);
    drainMessageThread();

    uint64_t identity = 0;
    std::vector<mrv::Chord> choices;
    onMessageThread (
        [&]
        {
            identity = shown.processor->getProgression().identity;
            choices = shown.processor->chordChoices (1);
            MorvaneProProcessorProbe::clearCommand (*shown.processor);
        });

    // Pressed, held for 600 ms and let go without moving: the menu stays open and nothing is picked or heard.
    moveTo (onCard);
    press ("3", 600ms);
    MenuEntry target{{}, 0, nullptr};
    onMessageThread (
        [&]
        {
            EXPECT_EQ (modalComponents(), 1);
            const auto entries = entriesOfTheOpenMenu();
            EXPECT_TRUE (std::any_of (entries.begin(), entries.end(), [&] (const MenuEntry& e) { return e.screen.contains (onCard); }));
            // The nearest other entry: the pointer moves as little as a hand would.
            for (const auto& entry : entries)
                if (!entry.screen.contains (onCard) && (target.id == 0 || entry.screen.getCentre().getDistanceFrom (onCard) <
                                                                              target.screen.getCentre().getDistanceFrom (onCard)))
                    target = entry;
            EXPECT_EQ (shown.processor->getProgression().identity, identity);
            EXPECT_EQ (MorvaneProProcessorProbe::command (*shown.processor), commandWord::none);
        });
    ASSERT_GT (target.id, 0);
    const auto& chosen = choices[static_cast<size_t> (target.id - 1)];

    // Moved onto another entry, the pointer auditions it; a click there picks it.
    moveTo (target.screen.getCentre());
    EXPECT_TRUE (eventually ([&] { return MorvaneProProcessorProbe::command (*shown.processor) == commandWord::playCandidate + 1; }));
    onMessageThread (
        [&]
        {
            EXPECT_EQ (MorvaneProProcessorProbe::auditionDegree (*shown.processor), chosen.degree);
            EXPECT_EQ (MorvaneProProcessorProbe::auditionKind (*shown.processor), chosen.kind);
        });
    press ("1", 150ms);
    EXPECT_TRUE (eventually ([&] { return shown.processor->getProgression().identity != identity; }));
    onMessageThread (
        [&]
        {
            const auto now = shown.processor->getProgression();
            EXPECT_EQ (now.identity, identity + 1);
            EXPECT_EQ (now.chords[1].degree, chosen.degree);
            EXPECT_EQ (now.chords[1].kind, chosen.kind);
            EXPECT_EQ (MorvaneProProcessorProbe::command (*shown.processor), commandWord::stop);
            EXPECT_EQ (modalComponents(), 0);
        });
}

TEST (MenusOnScreen, APositionOutsideTheProgressionOpensNoMenu)
{
    EditorOnScreen shown;
    bringToFront (shown);
    onMessageThread (
        [&]
        {
            EXPECT_TRUE (shown.processor->chordChoices (6).empty());
            const auto children = shown.editor->getNumChildComponents();
            shown.probe().showChordChoices (6);
            EXPECT_EQ (shown.editor->getNumChildComponents(), children);
            EXPECT_EQ (modalComponents(), 0);

            // A position inside it opens its menu, inside the editor.
            shown.probe().showChordChoices (3);
            EXPECT_EQ (shown.editor->getNumChildComponents(), children + 1);
            EXPECT_EQ (modalComponents(), 1);
        });
}

TEST (MenusOnScreen, ChordEntriesAreMenuItemsToAccessibilityAndItsPressPicksThem)
{
    EditorOnScreen shown;
    bringToFront (shown);
    std::vector<mrv::Chord> choices;
    uint64_t identity = 0;
    size_t picked = 0;
    onMessageThread (
        [&]
        {
            identity = shown.processor->getProgression().identity;
            choices = shown.processor->chordChoices (2);
            shown.probe().showChordChoices (2);
            const auto entries = entriesOfTheOpenMenu();
            ASSERT_EQ (entries.size(), choices.size());
            const auto& entry = entries[3];
            auto* handler = entry.component->getAccessibilityHandler();
            ASSERT_NE (handler, nullptr);
            EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::menuItem);
            picked = static_cast<size_t> (entry.id - 1);
            EXPECT_EQ (handler->getTitle(), juce::String::fromUTF8 (choices[picked].name.c_str()));
            EXPECT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::press));
        });
    EXPECT_TRUE (eventually ([&] { return shown.processor->getProgression().identity != identity; }));
    onMessageThread (
        [&]
        {
            EXPECT_EQ (shown.processor->getProgression().chords[2].kind, choices[picked].kind);
            EXPECT_EQ (shown.processor->getProgression().chords[2].degree, choices[picked].degree);
            EXPECT_EQ (modalComponents(), 0);
        });
}

} // namespace
