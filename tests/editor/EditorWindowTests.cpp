/*
 * Exercises the plugin editor window through the probe: its fixed layout, how boxes, buttons and
 * cards write to the processor, how parameter changes made elsewhere show up, the scroll between
 * the first four chord cards and the second four, idle repaints and teardown. Most tests build an
 * OpenEditor and act on a control by calling its onClick or onChange directly or by clicking a
 * card area. They then advance the editor with probe.tick() and compare the processor's
 * progression, history size and last command word against the cards. Scroll tests take card 0's
 * negated x after each tick as the distance the card row has moved left.
 */
#include "WindowTestSupport.h"

#include "plugin/CommandWord.h"

#include <gtest/gtest.h>

#include <thread>

using namespace stateTest;

namespace
{

// Sets the value on the processor side rather than through an editor control, so the editor must
// pick the change up by itself.
void setParameter (MorvaneProProcessor& processor, const char* id, int value)
{
    processor.setChoice (id, value);
}

// Collects the names of only the first p.count chords, so progressions compare equal when their
// used chords share names.
std::vector<std::string> chordNames (const mrv::Progression& p)
{
    std::vector<std::string> names;
    for (int i = 0; i < p.count; ++i)
        names.push_back (p.chords[static_cast<size_t> (i)].name);
    return names;
}

TEST (EditorWindow, OpensAtItsDesignSizeShowingTheProgression)
{
    OpenEditor open;
    EXPECT_EQ (open.editor->getWidth(), 960);
    EXPECT_EQ (open.editor->getHeight(), 547);
    EXPECT_FALSE (open.editor->isResizable());
    // Content rectangles are in 1536 by 875 units, 1.6 times the window's 960 width, and every
    // later bounds check uses those units.
    EXPECT_EQ (open.probe.content().getBounds(), juce::Rectangle<int> (0, 0, 1536, 875));
    EXPECT_EQ (open.probe.cardsViewport().getBounds(), juce::Rectangle<int> (34, 332, 1288, 252));
    EXPECT_EQ (open.probe.button ("generate").getBounds(), juce::Rectangle<int> (587, 757, 340, 84));
    EXPECT_EQ (open.probe.button ("settings").getTitle(), juce::String::fromUTF8 ("Configurações"));
    EXPECT_EQ (open.probe.dragButton().getButtonText(), "ARRASTAR MIDI");
    EXPECT_TRUE (open.probe.timerRunning());

    const auto p = open.processor.getProgression();
    for (int i = 0; i < 8; ++i)
    {
        auto& card = open.probe.card (i);
        EXPECT_EQ (card.index, i);
        EXPECT_EQ (card.isVisible(), i < 4);
        EXPECT_EQ (card.active, i < 4);
        if (i < 4)
        {
            EXPECT_EQ (card.chord.name, p.chords[static_cast<size_t> (i)].name);
        }
        // Cards are 310 wide on a 326 step, leaving a 16 unit gap; the second page starts at 1324,
        // four steps (1304) plus 20, so card 5 sits at 1324 + 326 = 1650.
        EXPECT_EQ (card.getBounds(), juce::Rectangle<int> (i < 4 ? 326 * i : 1324 + 326 * (i - 4), 0, 310, 252));
    }
    // The hidden boxes behind the segmented controls are never shown.
    EXPECT_EQ (open.probe.box ("voicing").getParentComponent(), nullptr);
    EXPECT_EQ (open.probe.box ("rhythm").getParentComponent(), nullptr);
}

TEST (EditorWindow, BoxesShowTheParametersAndWriteThemBack)
{
    MorvaneProProcessor processor;
    // Set before the editor exists, so the checks below see what the editor reads while it is
    // constructed.
    setChoices (processor, {{"key", 5}, {"scale", 6}, {"timbre", 2}, {"voicing", 3}, {"rhythm", 2}, {"length", 0}, {"velocity", 42}});
    std::unique_ptr<MorvaneProEditor> editor (static_cast<MorvaneProEditor*> (processor.createEditor()));
    MorvaneProEditorProbe probe{*editor};
    EXPECT_EQ (probe.box ("key").getText(), "F");
    EXPECT_EQ (probe.box ("scale").getSelectedItemIndex(), 6);
    EXPECT_EQ (probe.box ("timbre").getSelectedItemIndex(), 2);
    EXPECT_EQ (probe.voicingSegments().selected, 3);
    EXPECT_EQ (probe.rhythmSegments().selected, 2);
    // Length index 0 reads 1/4 while four chords show; the same index reads 2/8 with eight, as the
    // page tests show.
    EXPECT_EQ (probe.box ("length").getText(), "1/4");
    EXPECT_EQ (probe.velocitySlider().getValue(), 42.0);
    EXPECT_EQ (probe.voicingSegments().items, juce::StringArray (juce::String::fromUTF8 ("PADRÃO"), "FECHADO", "ABERTO", "INVERTER"));
    EXPECT_EQ (probe.rhythmSegments().items, juce::StringArray ("RETO", "HUMANIZE", "STRUM", "ARPEJO"));

    // sendNotificationSync runs the box's change handler before returning, so the parameter can be
    // checked on the next line.
    probe.box ("style").setSelectedItemIndex (4, juce::sendNotificationSync);
    EXPECT_EQ (raw (processor, "style"), 4.0f);
    probe.velocitySlider().setValue (77.0, juce::sendNotificationSync);
    EXPECT_EQ (raw (processor, "velocity"), 77.0f);
}

TEST (EditorWindow, GenerateVariationAndRandomEachMakeOneGenerationAndShowIt)
{
    for (const auto* id : {"generate", "variation", "random"})
    {
        SCOPED_TRACE (id);
        OpenEditor open;
        // The segmented controls must follow the boxes after random settings.
        open.probe.voicingSegments().selected = -5;
        // onClick is called directly, skipping mouse handling; each of the three buttons must add
        // exactly one history entry.
        open.probe.button (id).onClick();
        EXPECT_EQ (open.historySize(), 1u);
        const auto p = open.processor.getProgression();
        for (int i = 0; i < p.count; ++i)
            EXPECT_EQ (open.probe.card (i).chord.name, p.chords[static_cast<size_t> (i)].name);
        EXPECT_EQ (open.probe.voicingSegments().selected, static_cast<int> (raw (open.processor, "voicing")));
        EXPECT_EQ (open.probe.rhythmSegments().selected, static_cast<int> (raw (open.processor, "rhythm")));
        // The flag must be cleared once the editor has finished pushing values into its controls.
        EXPECT_FALSE (open.probe.updatingControls());
    }
}

TEST (EditorWindow, PlayButtonPlaysOrStopsAndItsTextFollowsThePlayingIndexOnTheNextTick)
{
    OpenEditor open;
    auto& play = open.probe.button ("play");
    open.probe.tick();
    EXPECT_EQ (play.getButtonText(), "REPRODUZIR");

    play.onClick();
    EXPECT_EQ (open.command(), commandWord::playAll);
    // Playing only sends a command and must not add a history entry.
    EXPECT_EQ (open.historySize(), 0u);

    open.processor.playingIndex.store (2);
    // Storing the index changes nothing until the next tick, which reads playingIndex and updates
    // the button text and the card highlights.
    EXPECT_EQ (play.getButtonText(), "REPRODUZIR");
    open.probe.tick();
    EXPECT_EQ (play.getButtonText(), "PARAR");
    EXPECT_TRUE (open.probe.card (2).playing);
    EXPECT_FALSE (open.probe.card (1).playing);

    play.onClick();
    EXPECT_EQ (open.command(), commandWord::stop);
    open.processor.playingIndex.store (-1);
    open.probe.tick();
    EXPECT_EQ (play.getButtonText(), "REPRODUZIR");
    EXPECT_FALSE (open.probe.card (2).playing);
}

TEST (EditorWindow, CardClicksLockVaryAndSelectTheirPosition)
{
    OpenEditor open;
    auto& card = open.probe.card (1);

    click (card, cardLockArea);
    EXPECT_TRUE (open.processor.isLocked (1));
    EXPECT_TRUE (card.locked);
    click (card, cardLockArea);
    EXPECT_FALSE (open.processor.isLocked (1));

    const auto before = open.processor.getProgression();
    click (card, cardVariationArea);
    const auto after = open.processor.getProgression();
    // Varying one position gives the progression a new identity but leaves no card selected.
    EXPECT_NE (after.identity, before.identity);
    EXPECT_EQ (card.chord.name, after.chords[1].name);
    EXPECT_EQ (open.probe.selectedCard(), -1);

    // A body click selects and auditions; a second one clears the selection.
    MorvaneProProcessorProbe::clearCommand (open.processor);
    click (card, cardBody);
    EXPECT_EQ (open.probe.selectedCard(), 1);
    EXPECT_TRUE (card.selected);
    // The play command word is offset by the position, so auditioning card 1 expects playChord +
    // 1.
    EXPECT_EQ (open.command(), commandWord::playChord + 1);
    click (open.probe.card (3), cardBody);
    EXPECT_EQ (open.probe.selectedCard(), 3);
    EXPECT_FALSE (card.selected);
    click (open.probe.card (3), cardBody);
    EXPECT_EQ (open.probe.selectedCard(), -1);

    // On the selected card the play area only auditions.
    click (card, cardBody);
    // Cleared after the selecting click so the command checked next comes only from the play-area
    // click.
    MorvaneProProcessorProbe::clearCommand (open.processor);
    click (card, cardPlayArea);
    EXPECT_EQ (open.probe.selectedCard(), 1);
    EXPECT_EQ (open.command(), commandWord::playChord + 1);
}

TEST (EditorWindow, ParameterChangesMadeElsewhereRegenerateTransposeOrStopAsTheUsersPicksDo)
{
    // Each case names a parameter, a value set from the processor side, and the history entries
    // that should follow: scale, style, mood, complexity, tension and voicing regenerate once,
    // while rhythm, length, timbre and velocity add none.
    struct Case
    {
        const char* id;
        int value;
        size_t generations;
    };
    for (const auto& c : {Case{"scale", 5, 1}, Case{"style", 3, 1}, Case{"mood", 4, 1}, Case{"complexity", 0, 1}, Case{"tension", 2, 1},
                          Case{"voicing", 2, 1}, Case{"rhythm", 3, 0}, Case{"length", 0, 0}, Case{"timbre", 4, 0}, Case{"velocity", 10, 0}})
    {
        SCOPED_TRACE (c.id);
        OpenEditor open;
        setParameter (open.processor, c.id, c.value);
        EXPECT_EQ (open.historySize(), c.generations);
        const auto p = open.processor.getProgression();
        EXPECT_EQ (open.probe.card (0).chord.name, p.chords[0].name);
    }

    OpenEditor open;
    const auto before = open.processor.getProgression();
    setParameter (open.processor, "key", 4);
    const auto after = open.processor.getProgression();
    // A key change keeps the identity and adds no history, moving each root by the key offset
    // modulo 12: from key 0 to 4, a root of 10 becomes (10 + 4) % 12 = 2.
    EXPECT_EQ (after.identity, before.identity);
    EXPECT_EQ (after.settings.key, 4);
    EXPECT_EQ (after.chords[0].root, (before.chords[0].root + 4) % 12);
    EXPECT_EQ (open.probe.card (0).chord.name, after.chords[0].name);
    EXPECT_EQ (open.historySize(), 0u);
}

TEST (EditorWindow, ATimbreChangeStopsThePreviewEvenWhileTheEditorMovesItsControls)
{
    OpenEditor open;
    open.processor.playSequence();
    open.probe.updatingControls() = true;
    // Even with the flag set, a timbre change must still send stop to the playing preview.
    setParameter (open.processor, "timbre", 5);
    EXPECT_EQ (open.command(), commandWord::stop);
    open.probe.updatingControls() = false;

    // The other boxes stay quiet meanwhile.
    open.probe.updatingControls() = true;
    setParameter (open.processor, "scale", 2);
    setParameter (open.processor, "key", 7);
    open.probe.updatingControls() = false;
    EXPECT_EQ (open.historySize(), 0u);
    // The progression keeps key 0 because both changes arrived while the flag was set, so it was
    // neither regenerated nor transposed.
    EXPECT_EQ (open.processor.getProgression().settings.key, 0);
}

TEST (EditorWindow, SegmentPicksGoThroughTheirHiddenBoxes)
{
    OpenEditor open;
    // Rhythm leaves the progression alone and adds no history entry; the voicing pick below
    // regenerates and adds one.
    open.probe.rhythmSegments().onChange (3);
    EXPECT_EQ (raw (open.processor, "rhythm"), 3.0f);
    EXPECT_EQ (open.historySize(), 0u);

    open.probe.voicingSegments().onChange (2);
    EXPECT_EQ (raw (open.processor, "voicing"), 2.0f);
    EXPECT_EQ (open.historySize(), 1u);
    EXPECT_EQ (open.processor.getProgression().settings.voicing, 2);
}

// Ticks the given number of times and records after each tick how far card 0 has moved left, the
// row's scroll offset in content units.
std::vector<int> scrollShifts (OpenEditor& open, int ticks)
{
    std::vector<int> shifts;
    for (int i = 0; i < ticks; ++i)
    {
        open.probe.tick();
        shifts.push_back (-open.probe.card (0).getX());
    }
    return shifts;
}

// Expected offsets per tick on the way to the second page: steps shrink from 318 down to a few
// units, and the eighteenth tick lands the row exactly on 1324, card 4's starting x.
const std::vector<int> forwardShifts{318, 559, 743, 882, 988, 1069, 1130, 1177, 1212, 1239, 1259, 1275, 1287, 1296, 1302, 1308, 1312, 1324};

TEST (EditorPages, ContinuingScrollsToTheSecondPageInEighteenTicks)
{
    OpenEditor open;
    open.probe.continueCard().onClick();
    EXPECT_EQ (open.processor.getProgression().count, 8);
    EXPECT_TRUE (open.probe.continueCard().expanded);
    // currentPage holds the index of the page's first card, so the second page is 4, set at once
    // although the row has not moved yet.
    EXPECT_EQ (open.probe.currentPage(), 4);
    for (int i = 4; i < 8; ++i)
        EXPECT_TRUE (open.probe.card (i).isVisible() && open.probe.card (i).active);
    EXPECT_EQ (open.probe.box ("length").getText(), "4/8");

    EXPECT_EQ (scrollShifts (open, 18), forwardShifts);
    // On arrival pageOffset is exactly 1, and the three further ticks leave the row where it is.
    EXPECT_EQ (open.probe.pageOffset(), 1.0f);
    EXPECT_EQ (open.probe.card (4).getX(), 0);
    EXPECT_EQ (scrollShifts (open, 3), (std::vector<int>{1324, 1324, 1324}));
}

TEST (EditorPages, ClicksDuringAScrollAreIgnored)
{
    OpenEditor open;
    open.probe.continueCard().onClick();
    scrollShifts (open, 5);
    // A second click five ticks into the scroll must neither turn back nor queue a return to four
    // chords.
    open.probe.continueCard().onClick();
    EXPECT_EQ (open.probe.currentPage(), 4);
    EXPECT_EQ (open.probe.pendingChordCount(), 0);
    // The remaining 13 ticks complete the original 18-tick scroll.
    EXPECT_EQ (scrollShifts (open, 13).back(), 1324);
}

TEST (EditorPages, GoingBackKeepsEightChordsUntilTheScrollArrives)
{
    OpenEditor open;
    open.probe.continueCard().onClick();
    scrollShifts (open, 18);
    const auto historyBefore = open.historySize();

    open.probe.continueCard().onClick();
    EXPECT_FALSE (open.probe.continueCard().expanded);
    // The return to four chords is deferred: pendingChordCount records it while all eight chords
    // stay in the progression for the cards that are still sliding.
    EXPECT_EQ (open.probe.pendingChordCount(), 4);
    std::vector<int> shifts;
    for (int i = 0; i < 17; ++i)
    {
        open.probe.tick();
        shifts.push_back (-open.probe.card (0).getX());
        EXPECT_EQ (open.processor.getProgression().count, 8);
    }
    open.probe.tick();
    shifts.push_back (-open.probe.card (0).getX());
    // Only the tick on which the scroll arrives applies the pending count, and doing so adds one
    // history entry.
    EXPECT_EQ (open.processor.getProgression().count, 4);
    EXPECT_EQ (open.probe.pendingChordCount(), 0);
    EXPECT_FALSE (open.probe.card (4).isVisible());
    EXPECT_EQ (open.probe.box ("length").getText(), "2/4");
    EXPECT_EQ (open.historySize(), historyBefore + 1);
    EXPECT_EQ (shifts.back(), 0);
    // Mirrored: the way back covers the forward shifts in reverse.
    for (size_t i = 0; i + 1 < shifts.size(); ++i)
        EXPECT_EQ (shifts[i], 1324 - forwardShifts[i]);
}

TEST (EditorPages, AStateOfFourChordsWhileTheSecondPageShowsScrollsBackWithoutChangingTheCount)
{
    MorvaneProProcessor four;
    const auto fourChords = saved (four);

    OpenEditor open;
    open.probe.continueCard().onClick();
    scrollShifts (open, 18);
    restore (open.processor, fourChords);
    // refresh reads the restored four-chord progression and sends the view back to page 0
    // directly, without going through pendingChordCount.
    open.probe.refresh();
    EXPECT_EQ (open.probe.currentPage(), 0);
    EXPECT_EQ (open.probe.pageTarget(), 0.0f);
    for (int i = 4; i < 8; ++i)
        EXPECT_FALSE (open.probe.card (i).isVisible());
    const auto identity = open.processor.getProgression().identity;
    EXPECT_EQ (scrollShifts (open, 18).back(), 0);
    // The scroll back must not regenerate, so the identity is unchanged.
    EXPECT_EQ (open.processor.getProgression().identity, identity);
    EXPECT_EQ (open.probe.pendingChordCount(), 0);
}

TEST (EditorPages, AnEightChordProgressionOpensOnTheFirstPageAndContinuingKeepsItsChords)
{
    MorvaneProProcessor processor;
    // The progression holds eight chords before any editor exists.
    processor.continueToEight();
    const auto names = chordNames (processor.getProgression());
    std::unique_ptr<MorvaneProEditor> editor (static_cast<MorvaneProEditor*> (processor.createEditor()));
    MorvaneProEditorProbe probe{*editor};
    EXPECT_EQ (probe.currentPage(), 0);
    EXPECT_FALSE (probe.continueCard().expanded);
    // The second page lies right of the viewport, which clips it.
    EXPECT_TRUE (probe.card (4).isVisible());
    EXPECT_EQ (probe.card (4).getX(), 1324);
    probe.continueCard().onClick();
    // With eight chords already there, continuing only scrolls and leaves every chord name as it
    // was.
    EXPECT_EQ (chordNames (processor.getProgression()), names);
    EXPECT_EQ (probe.currentPage(), 4);
}

TEST (EditorPages, LengthLabelsFollowTheChordCountAtTheSameIndexWithoutTouchingTheParameter)
{
    OpenEditor open;
    setParameter (open.processor, "length", 2);
    auto& length = open.probe.box ("length");
    EXPECT_EQ (length.getText(), "4/4");
    open.probe.continueCard().onClick();
    EXPECT_EQ (length.getText(), "8/8");
    // The box keeps three items whose ids start at 1; only their labels follow the chord count,
    // and relabelling leaves the parameter at 2.
    EXPECT_EQ (length.getNumItems(), 3);
    EXPECT_EQ (length.getItemId (0), 1);
    EXPECT_EQ (raw (open.processor, "length"), 2.0f);
    EXPECT_FALSE (open.probe.updatingControls());
    // A user pick still writes its index, 0, to the parameter and shows it with the eight-chord
    // label.
    length.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (length.getText(), "2/8");
    EXPECT_EQ (raw (open.processor, "length"), 0.0f);
}

TEST (EditorPages, TwoChordsShowTwoActiveCardsTwoInactiveOnesAndHideTheRest)
{
    OpenEditor open;
    open.processor.setChordCount (2);
    open.probe.refresh();
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (open.probe.card (i).active, i < 2);
        // Cards 2 and 3 stay visible but inactive to fill the first page; cards 4 to 7 are hidden.
        EXPECT_EQ (open.probe.card (i).isVisible(), i < 4);
    }
}

TEST (EditorWindow, AnIdleEditorRequestsNoRepaint)
{
    OpenEditor open;
    open.editor->setVisible (true);
    // The editor takes ownership of the cached image, so it is not deleted here; the counter sees
    // the repaints the editor asks for.
    auto* counter = new RepaintCounter;
    open.editor->setCachedComponentImage (counter);
    // A first tick lets any change left over from opening settle before counting starts.
    open.probe.tick();
    counter->count = 0;
    for (int i = 0; i < 30; ++i)
        open.probe.tick();
    EXPECT_EQ (counter->count, 0);

    // A playing card is repainted at every tick.
    open.processor.playingIndex.store (0);
    open.probe.tick();
    counter->count = 0;
    open.probe.tick();
    EXPECT_GT (counter->count, 0);
}

TEST (EditorLifetime, OpeningAndClosingLeavesNothingBehindThatTheProcessorCouldCall)
{
    MorvaneProProcessor processor;
    for (int i = 0; i < 200; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        MorvaneProEditorProbe probe{*static_cast<MorvaneProEditor*> (editor.get())};
        // One editor in three is closed mid-scroll and another one in three while the preview
        // plays, so teardown is tried in each state.
        if (i % 3 == 1)
        {
            probe.continueCard().onClick(); // closed mid-scroll
            probe.tick();
        }
        if (i % 3 == 2)
        {
            processor.playSequence();
            processor.playingIndex.store (1); // closed while the preview plays
            probe.tick();
        }
        editor.reset();
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
        processor.playingIndex.store (-1);
    }
    // After all the closings, the last command the processor holds is stop.
    EXPECT_EQ (MorvaneProProcessorProbe::command (processor), commandWord::stop);

    // Parameter changes from this thread and from another one reach no dead editor; the processor
    // follows them by itself.
    setParameter (processor, "scale", 3);
    // The second change is made from another thread; pumpMessages then runs the work queued for
    // the message thread before the check.
    std::thread host ([&processor] { setParameter (processor, "mood", 5); });
    host.join();
    pumpMessages (300);
    // With no editor open, the processor alone must have brought its progression's settings in
    // line with the parameters.
    EXPECT_TRUE (processor.getProgression().settings == processor.settingsFromParams());
}

TEST (EditorLifetime, ClosingMidScrollDropsTheDeferredReturnToFourChords)
{
    MorvaneProProcessor processor;
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        MorvaneProEditorProbe probe{*static_cast<MorvaneProEditor*> (editor.get())};
        probe.continueCard().onClick();
        for (int i = 0; i < 18; ++i)
            probe.tick();
        probe.continueCard().onClick();
        probe.tick();
    }
    pumpMessages (50);
    // Closing drops the pending count, so the progression keeps eight chords even after the queued
    // messages run.
    EXPECT_EQ (processor.getProgression().count, 8);
}

TEST (EditorLifetime, ANewEditorStartsOnTheFirstPageWithNothingSelected)
{
    MorvaneProProcessor processor;
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        MorvaneProEditorProbe probe{*static_cast<MorvaneProEditor*> (editor.get())};
        probe.continueCard().onClick();
        click (probe.card (2), cardBody);
    }
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    MorvaneProEditorProbe probe{*static_cast<MorvaneProEditor*> (editor.get())};
    // Page and selection belong to the editor, so a new one starts on page 0 with nothing selected
    // even though the processor still holds eight chords.
    EXPECT_EQ (probe.currentPage(), 0);
    EXPECT_EQ (probe.selectedCard(), -1);
    EXPECT_EQ (probe.card (0).getX(), 0);
}

} // namespace
