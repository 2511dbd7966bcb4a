#pragma once

#include "editor/ChordCardComponent.h"
#include "editor/ContinueCard.h"
#include "editor/LookAndFeel.h"
#include "editor/MidiDragButton.h"
#include "editor/ParameterBindings.h"
#include "editor/SegmentedControl.h"
#include "editor/UpdateChecker.h"
#include "plugin/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/**
    The plug-in's window: the settings as boxes bound to the parameters, the progression as eight chord
    cards in two pages of four, and the action buttons. Every action runs a processor command on the
    message thread and reads the progression back; a 30 Hz timer follows the preview and scrolls the pages.
*/
class MorvaneProEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    explicit MorvaneProEditor (MorvaneProProcessor&);
    ~MorvaneProEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;

    /** Reads the progression, locks, selection, playing index, page and segment choices into the window. */
    void refresh();
    /** Places the eight cards for the present scroll offset. */
    void layoutChordPages();
    /** Starts a scroll to page 4 (page 4) or back to page 0 (any other page). */
    void animateToPage (int page);
    /** Quarter labels for up to four chords, eighth labels beyond; the parameter keeps its value. */
    void updateLengthLabels (int count);
    /** Selects a card, or clears the selection when it is the selected one. */
    void selectCard (int position);
    /** Brings the segmented controls in line with their hidden boxes after a command changed parameters. */
    void updateFromSettings();
    /** The segmented controls select what their hidden boxes hold. */
    void showSegmentSelections();
    /** The continue card: eight chords and page 4, or back to page 0 and then four chords. */
    void switchPage();

    // Menus: each is built, then shown with a result handler that does nothing once the editor is gone.
    void showHistory();
    juce::PopupMenu historyMenu();
    std::function<void (int)> historyResult();
    void showChordChoices (int position);
    juce::PopupMenu chordChoiceMenu (int position, const std::vector<mrv::Chord>& choices);
    std::function<void (int)> chordChoiceResult (int position, std::vector<mrv::Chord> choices);
    void showSettings();
    juce::PopupMenu settingsMenu();
    std::function<void (int)> settingsResult (bool syncWasOn);
    /** Takes down the menus the editor left open; the framework would keep them after the editor is gone. */
    void closeMenus();

    // MIDI export and the update check
    void exportDrag();
    void saveMidi();
    std::function<void (const juce::File&)> saveResult();
    void checkForUpdates();
    void showUpdateResult (UpdateChecker::Result result);

    MorvaneProProcessor& proProcessor;
    ProLookAndFeel lookAndFeel;
    juce::Component content;
    juce::Component cardsViewport;
    juce::ComboBox keyBox, scaleBox, styleBox, moodBox, complexityBox, tensionBox, timbreBox, voicingBox, rhythmBox, lengthBox;
    SegmentedControl voicingSegments, rhythmSegments;
    juce::Slider velocitySlider;
    std::array<ChordCardComponent, 8> cards;
    ContinueCard continueCard;
    juce::TextButton settingsButton, playButton{"REPRODUZIR"}, variationButton{juce::String::fromUTF8 ("VARIAÇÃO")},
        randomButton{juce::String::fromUTF8 ("ALEATÓRIO")}, generateButton{"GERAR"}, historyButton{juce::String::fromUTF8 ("HISTÓRICO")},
        saveButton{"SALVAR MIDI"};
    MidiDragButton dragButton;
    std::array<std::unique_ptr<ComboBoxBinding>, 10> comboAttachments;
    std::unique_ptr<SliderBinding> velocityAttachment;
    std::unique_ptr<juce::FileChooser> fileChooser;
    UpdateChecker updateChecker;
    int32_t currentPage = 0;
    int32_t selectedCard = -1;
    int32_t lastPlayingIndex = -2;
    float pageOffset = 0.0f;
    float pageTarget = 0.0f;
    float animPhase = 0.0f;
    bool updatingControls = false;
    int32_t pendingChordCount = 0;
    // The processor's restore count when the pending change of the count was decided.
    uint32_t restoresBeforePendingCount = 0;
    // The processor's document revision that the cards show.
    uint32_t shownRevision = 0;

    // Tests drive and watch the window through this.
    friend struct MorvaneProEditorProbe;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorvaneProEditor)
};
