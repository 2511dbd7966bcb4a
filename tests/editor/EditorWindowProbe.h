/*
 * Exposes the editor's controls, page-scroll state and menu builders to the tests, holding only a
 * reference to a live MorvaneProEditor, so a probe must not outlive its editor. Tests read fields
 * such as the current page or the selected card directly. They drive the animation by calling the
 * editor's timer callback through tick instead of waiting for a real timer. They also get each
 * menu together with its result callback, so a pick can be simulated by calling the callback with
 * an item id. Lookups by string id cover a fixed set of buttons and parameter boxes.
 */
#pragma once

#include "editor/PluginEditor.h"

#include <array>

/** Reaches the window's controls and page state for the tests. */
struct MorvaneProEditorProbe
{
    /* Not owned; the probe is only valid while the editor it was built from exists. */
    MorvaneProEditor& editor;

    /* Casts to size_t to index editor.cards; i is not range-checked here, and the tests use 0 to
       7. */
    ChordCardComponent& card (int i) { return editor.cards[static_cast<size_t> (i)]; }
    ContinueCard& continueCard() { return editor.continueCard; }
    juce::TextButton& button (const juce::String& componentId)
    {
        /* Compares each listed button's component id in order; an id matching none of them returns
           the drag button, which is not in the list. */
        for (auto* b : {&editor.settingsButton, &editor.playButton, &editor.variationButton, &editor.randomButton, &editor.generateButton,
                        &editor.historyButton, &editor.saveButton})
            if (b->getComponentID() == componentId)
                return *b;
        return editor.dragButton;
    }
    MidiDragButton& dragButton() { return editor.dragButton; }
    juce::ComboBox& box (const juce::String& parameterId)
    {
        /* Covers voicing and rhythm too, whose boxes sit hidden behind the segmented controls; an
           unmatched id returns the key box. */
        const std::array<std::pair<const char*, juce::ComboBox*>, 10> boxes{{{"key", &editor.keyBox},
                                                                             {"scale", &editor.scaleBox},
                                                                             {"style", &editor.styleBox},
                                                                             {"mood", &editor.moodBox},
                                                                             {"complexity", &editor.complexityBox},
                                                                             {"tension", &editor.tensionBox},
                                                                             {"timbre", &editor.timbreBox},
                                                                             {"voicing", &editor.voicingBox},
                                                                             {"rhythm", &editor.rhythmBox},
                                                                             {"length", &editor.lengthBox}}};
        for (const auto& [id, box] : boxes)
            if (parameterId == id)
                return *box;
        return editor.keyBox;
    }
    SegmentedControl& voicingSegments() { return editor.voicingSegments; }
    SegmentedControl& rhythmSegments() { return editor.rhythmSegments; }
    juce::Slider& velocitySlider() { return editor.velocitySlider; }
    juce::Component& content() { return editor.content; }
    juce::Component& cardsViewport() { return editor.cardsViewport; }

    /* Calls timerCallback synchronously, so each call is exactly one animation step; the scroll
       tests count steps with it. */
    void tick (int times = 1)
    {
        for (int i = 0; i < times; ++i)
            editor.timerCallback();
    }
    void refresh() { editor.refresh(); }
    bool timerRunning() const { return editor.isTimerRunning(); }
    int currentPage() const { return editor.currentPage; }
    int selectedCard() const { return editor.selectedCard; }
    float pageOffset() const { return editor.pageOffset; }
    float pageTarget() const { return editor.pageTarget; }
    int pendingChordCount() const { return editor.pendingChordCount; }
    /* Returned by reference so a test can set the flag and see how parameter changes are handled
       while the editor is moving its own controls. */
    bool& updatingControls() { return editor.updatingControls; }
    UpdateChecker& updateChecker() { return editor.updateChecker; }
    /* Non-owning; null while the editor holds no chooser. */
    juce::FileChooser* fileChooser() { return editor.fileChooser.get(); }

    void showChordChoices (int position) { editor.showChordChoices (position); }
    void showSettings() { editor.showSettings(); }
    void showHistory() { editor.showHistory(); }
    juce::PopupMenu historyMenu() { return editor.historyMenu(); }
    std::function<void (int)> historyResult() { return editor.historyResult(); }
    juce::PopupMenu chordChoiceMenu (int position)
    {
        /* Asks the processor for the position's choices on every call, so a menu and a callback
           from chordChoiceResult describe the same items only while those choices stay unchanged. */
        return editor.chordChoiceMenu (position, editor.proProcessor.chordChoices (position));
    }
    std::function<void (int)> chordChoiceResult (int position)
    {
        return editor.chordChoiceResult (position, editor.proProcessor.chordChoices (position));
    }
    juce::PopupMenu settingsMenu() { return editor.settingsMenu(); }
    std::function<void (int)> settingsResult (bool syncWasOn) { return editor.settingsResult (syncWasOn); }
    void exportDrag() { editor.exportDrag(); }
    void saveMidi() { editor.saveMidi(); }
    std::function<void (const juce::File&)> saveResult() { return editor.saveResult(); }
    void checkForUpdates() { editor.checkForUpdates(); }
    void showUpdateResult (const UpdateChecker::Result& result) { editor.showUpdateResult (result); }
};
