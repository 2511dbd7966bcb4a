// The history, chord-choice and settings menus of the editor window.

#include "editor/MorvaneTheme.h"
#include "editor/PluginEditor.h"

#include <vector>

namespace
{

/** One chord of the chord-choice menu: the pointer moving onto it auditions the chord, a click on it picks it.
    The entry picks itself: the framework would also pick the entry under the pointer when the press that
    opened the menu is let go there. That release goes to the card that was pressed, never to an entry. */
class ChordChoiceMenuItem : public juce::PopupMenu::CustomComponent
{
public:
    ChordChoiceMenuItem (juce::String name, std::function<void()> hoverAction)
        : CustomComponent (false), chordName (std::move (name)), onHover (std::move (hoverAction))
    {
        setTitle (chordName);
    }

    ~ChordChoiceMenuItem() override = default;

    void mouseEnter (const juce::MouseEvent& e) override { hoverOnceMoved (e); }
    void mouseMove (const juce::MouseEvent& e) override { hoverOnceMoved (e); }

    void mouseExit (const juce::MouseEvent&) override
    {
        hovered = false;
        repaint();
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (getLocalBounds().contains (e.getPosition()))
            triggerMenuItem();
    }

    void paint (juce::Graphics& g) override
    {
        if (hovered)
            g.fillAll (juce::Colour (0xffff5706));
        g.setColour (juce::Colour (hovered ? 0xff020304 : 0xfff7f7f7));
        g.setFont (MorvaneTheme::font (15.0f, true));
        g.drawText (chordName, getLocalBounds().reduced (12, 0), juce::Justification::centredLeft, true);
    }

    void getIdealSize (int& idealWidth, int& idealHeight) override
    {
        idealWidth = 230;
        idealHeight = 32;
    }

    // Picking itself, the entry is no longer wrapped for accessibility by the framework.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        return std::make_unique<juce::AccessibilityHandler> (
            *this, juce::AccessibilityRole::menuItem,
            juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, [this] { triggerMenuItem(); }));
    }

    juce::String chordName;
    std::function<void()> onHover;
    bool hovered = false;

private:
    /** An entry that appears under the resting pointer, where the press that opened the menu was, is not
        hovered until the pointer moves; the framework's menus count a move of two pixels or less as none. */
    void hoverOnceMoved (const juce::MouseEvent& e)
    {
        constexpr float restingDistance = 2.0f;
        if (hovered || localPointToGlobal (e.position).getDistanceFrom (e.source.getLastMouseDownPosition()) <= restingDistance)
            return;
        hovered = true;
        repaint();
        if (onHover)
            onHover();
    }
};

/** Tempo synchronisation is on: the raw "bpmSync" value above one half. */
bool syncIsOn (const juce::AudioProcessorValueTreeState& parameters)
{
    return parameters.getRawParameterValue ("bpmSync")->load() > 0.5f;
}

constexpr int tempoItemBase = 1000;
constexpr int tempos[] = {80, 90, 100, 110, 120, 128, 140, 160};

} // namespace

void MorvaneProEditor::showHistory()
{
    historyMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (historyButton), historyResult());
}

juce::PopupMenu MorvaneProEditor::historyMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    const auto size = proProcessor.historySize();
    if (size == 0)
        menu.addItem (100, juce::String::fromUTF8 ("Nenhuma geração anterior"), false, false);
    for (int i = 0; i < size; ++i)
        menu.addItem (i + 1, juce::String (i + 1) + ".  " + proProcessor.historyLabel (i), true, false);
    return menu;
}

std::function<void (int)> MorvaneProEditor::historyResult()
{
    return [editor = juce::Component::SafePointer<MorvaneProEditor> (this)] (int result)
    {
        if (editor == nullptr || result < 1 || result > 10)
            return;
        // The restore moves ten boxes; their handlers must not regenerate or transpose meanwhile.
        editor->updatingControls = true;
        const auto restored = editor->proProcessor.restoreHistory (result - 1);
        editor->updatingControls = false;
        if (!restored)
            return;
        editor->updateFromSettings();
        editor->refresh();
    };
}

void MorvaneProEditor::showChordChoices (int position)
{
    const auto choices = proProcessor.chordChoices (position);
    if (choices.empty())
        return;

    const auto options = juce::PopupMenu::Options()
                             .withParentComponent (this)
                             .withTargetComponent (this)
                             .withTargetScreenArea (cards[static_cast<size_t> (position)].getScreenBounds())
                             .withMaximumNumColumns (2);
    chordChoiceMenu (position, choices).showMenuAsync (options, chordChoiceResult (position, choices));
}

juce::PopupMenu MorvaneProEditor::chordChoiceMenu (int position, const std::vector<mrv::Chord>& choices)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    const juce::Component::SafePointer<MorvaneProEditor> editor (this);
    for (size_t k = 0; k < choices.size(); ++k)
    {
        const auto name = juce::String::fromUTF8 (choices[k].name.c_str());
        auto audition = [editor, position, chord = choices[k]]
        {
            if (editor != nullptr)
                editor->proProcessor.auditionChord (position, chord);
        };
        menu.addCustomItem (static_cast<int> (k) + 1, std::make_unique<ChordChoiceMenuItem> (name, std::move (audition)), nullptr, name);
    }
    return menu;
}

std::function<void (int)> MorvaneProEditor::chordChoiceResult (int position, std::vector<mrv::Chord> choices)
{
    return [editor = juce::Component::SafePointer<MorvaneProEditor> (this), position, choices = std::move (choices)] (int result)
    {
        if (editor == nullptr)
            return;
        // Whatever was picked, the audition started by hovering ends with the menu.
        editor->proProcessor.stopPreview();
        if (result < 1 || result > static_cast<int> (choices.size()))
            return;
        editor->proProcessor.chooseChord (position, choices[static_cast<size_t> (result - 1)]);
        editor->refresh();
    };
}

void MorvaneProEditor::showSettings()
{
    const bool syncOn = syncIsOn (proProcessor.parameterState);
    const auto options = juce::PopupMenu::Options()
                             .withParentComponent (this)
                             .withTargetComponent (this)
                             .withTargetScreenArea (settingsButton.getScreenBounds())
                             .withStandardItemHeight (30);
    settingsMenu().showMenuAsync (options, settingsResult (syncOn));
}

juce::PopupMenu MorvaneProEditor::settingsMenu()
{
    auto& parameters = proProcessor.parameterState;
    const bool syncOn = syncIsOn (parameters);
    const auto manualBpm = static_cast<int> (parameters.getRawParameterValue ("manualBpm")->load());

    juce::PopupMenu tempoMenu;
    for (const auto bpm : tempos)
        tempoMenu.addItem (tempoItemBase + bpm, juce::String (bpm) + " BPM", true, manualBpm == bpm);

    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    menu.addItem (1, "Sincronizar BPM com o projeto", true, syncOn);
    menu.addSubMenu ("BPM manual", tempoMenu);
    menu.addSeparator();
    const bool checking = updateChecker.isThreadRunning();
    menu.addItem (2, juce::String::fromUTF8 (checking ? "Verificando atualizações..." : "Verificar atualizações"), !checking, false);
    menu.addItem (3, "By Veyrant", false, false);
    return menu;
}

std::function<void (int)> MorvaneProEditor::settingsResult (bool syncWasOn)
{
    return [editor = juce::Component::SafePointer<MorvaneProEditor> (this), syncWasOn] (int result)
    {
        if (editor == nullptr || result == 0)
            return;
        auto& processor = editor->proProcessor;
        if (result == 1)
        {
            processor.setChoice ("bpmSync", syncWasOn ? 0 : 1);
        }
        else if (result >= tempoItemBase + 40 && result <= tempoItemBase + 240)
        {
            processor.setChoice ("bpmSync", 0);
            processor.setChoice ("manualBpm", result - tempoItemBase);
        }
        else if (result == 2)
        {
            editor->checkForUpdates();
        }
    };
}

void MorvaneProEditor::closeMenus()
{
    // The editor's menus are the modal components drawn with its look and feel.
    auto& modal = *juce::ModalComponentManager::getInstance();
    for (int i = modal.getNumModalComponents(); --i >= 0;)
        if (auto* menu = modal.getModalComponent (i); menu != nullptr && &menu->getLookAndFeel() == &lookAndFeel)
        {
            menu->exitModalState (0);
            menu->setVisible (false);
        }
}
