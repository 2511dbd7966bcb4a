/*
 * The editor lays out the whole window in design units of 1536 by 875 on a content component
 * scaled by designScale, and ties each combo box and the slider to a parameter through the
 * bindings. A 30 Hz timer picks up parameter changes made elsewhere, refreshes the cards when the
 * processor's document revision moves, animates the playing card and eases the chord pages between
 * page 0 (cards 0 to 3) and page 4 (cards 4 to 7). refresh copies the progression, lock and play
 * state into the eight cards. Going back to four chords is held in pendingChordCount until the
 * scroll has reached page 0, and updatingControls keeps boxes moved by the editor itself from
 * regenerating the progression.
 */
#include "editor/PluginEditor.h"

#include "core/Names.h"
#include "editor/MorvaneTheme.h"
#include "plugin/DisplayText.h"

#include <cmath>

namespace
{

// 1536 * 0.625 = 960 and 875 * 0.625 = 546.875, which the window rounds to 960 by 547.
constexpr float designScale = 0.625f;
constexpr int designWidth = 1536;
constexpr int designHeight = 875;
constexpr int cardWidth = 310;
constexpr int cardHeight = 252;
// The pitch is one card's width of 310 plus a 16-unit gap.
constexpr int cardPitch = 326;
// The second page starts one viewport width plus the continue card's gap further right.
constexpr float pageShift = 1324.0f;
// Two pi as a float; animPhase wraps at this value so it stays small.
constexpr float twoPi = 6.2831855f;

juce::StringArray rhythmLabels()
{
    return {"RETO", "HUMANIZE", "STRUM", "ARPEJO"};
}

/** The length box's items: beats of a four-chord bar, or of an eight-chord one. */
juce::StringArray lengthLabels (int count)
{
    // Five or more chords select the eighth labels, fewer select the quarter labels.
    return count >= 5 ? juce::StringArray{"2/8", "4/8", "8/8"} : juce::StringArray{"1/4", "2/4", "4/4"};
}

/** A caption over a control, in design units. */
void label (juce::Graphics& g, const char* text, float x, float y, float width)
{
    // Coordinates are design units because paint applies the scale transform before any caption is
    // drawn.
    g.setColour (juce::Colour (0xff80878c));
    g.setFont (MorvaneTheme::font (16.0f, true));
    g.drawText (utf8 (text), juce::Rectangle<float> (x, y, width, 20.0f), juce::Justification::centredLeft, true);
}

} // namespace

MorvaneProEditor::MorvaneProEditor (MorvaneProProcessor& p) : AudioProcessorEditor (p), proProcessor (p)
{
    // The destructor sets the look and feel back to null, so no component refers to the
    // lookAndFeel member once it is destroyed.
    setLookAndFeel (&lookAndFeel);
    setOpaque (true);
    addAndMakeVisible (content);
    // Clicks pass through content to its children, never to content itself.
    content.setInterceptsMouseClicks (false, true);
    setResizable (false, false);
    setSize (960, 547);

    // A binding maps item index to parameter value, so every box's items must be listed in the
    // order of the parameter's values.
    keyBox.addItemList ({"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"}, 1);
    scaleBox.addItemList (displayNames (mrv::scaleName, 9), 1);
    styleBox.addItemList (displayNames (mrv::styleName, 14), 1);
    moodBox.addItemList (displayNames (mrv::moodName, 13), 1);
    complexityBox.addItemList (displayNames (mrv::complexityName, 4), 1);
    tensionBox.addItemList (displayNames (mrv::tensionName, 4), 1);
    timbreBox.addItemList (displayNames (mrv::timbreName, 6), 1);
    voicingBox.addItemList (displayNames (mrv::voicingName, 4), 1);
    rhythmBox.addItemList (rhythmLabels(), 1);
    lengthBox.addItemList (lengthLabels (4), 1);

    // The two arrays pair by position: box i is bound to parameter i and kept in
    // comboAttachments[i].
    const std::array<juce::ComboBox*, 10> boxes{&keyBox,     &scaleBox,  &styleBox,   &moodBox,   &complexityBox,
                                                &tensionBox, &timbreBox, &voicingBox, &rhythmBox, &lengthBox};
    const std::array<const char*, 10> boxParameters{"key",     "scale",  "style",   "mood",   "complexity",
                                                    "tension", "timbre", "voicing", "rhythm", "length"};
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        boxes[i]->setJustificationType (juce::Justification::centredLeft);
        comboAttachments[i] = std::make_unique<ComboBoxBinding> (proProcessor.parameterState, boxParameters[i], *boxes[i]);
        // The voicing and rhythm boxes are the models behind the segmented controls and never shown.
        if (boxes[i] != &voicingBox && boxes[i] != &rhythmBox)
            content.addAndMakeVisible (*boxes[i]);
    }

    voicingSegments.items = displayNames (mrv::voicingName, 4);
    rhythmSegments.items = rhythmLabels();
    for (auto* segments : {&voicingSegments, &rhythmSegments})
    {
        segments->repaint();
        content.addAndMakeVisible (*segments);
    }
    // A segment click selects the item in the hidden box with a synchronous notification, so its
    // binding writes the parameter and the box's onChange runs.
    voicingSegments.onChange = [this] (int index) { voicingBox.setSelectedItemIndex (index, juce::sendNotificationSync); };
    rhythmSegments.onChange = [this] (int index) { rhythmBox.setSelectedItemIndex (index, juce::sendNotificationSync); };

    velocitySlider.setSliderStyle (juce::Slider::LinearHorizontal);
    velocitySlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 88, 48);
    velocitySlider.setRange (0.0, 100.0, 1.0);
    velocitySlider.setNumDecimalPlacesToDisplay (0);
    velocitySlider.setColour (juce::Slider::textBoxBackgroundColourId, MorvaneTheme::surfaceColour);
    velocitySlider.setColour (juce::Slider::textBoxTextColourId, MorvaneTheme::foregroundColour);
    velocitySlider.setColour (juce::Slider::textBoxOutlineColourId, MorvaneTheme::outlineColour);
    content.addAndMakeVisible (velocitySlider);
    velocityAttachment = std::make_unique<SliderBinding> (proProcessor.parameterState, "velocity", velocitySlider);

    // A box that moved, by the user's pick or with its parameter, transposes or rebuilds only when the
    // parameters differ from what the progression follows: a restore or a value sent again changes nothing.
    for (auto* box : {&keyBox, &scaleBox, &styleBox, &moodBox, &complexityBox, &tensionBox, &voicingBox})
        box->onChange = [this]
        {
            // Set while randomize, updateFromSettings or updateLengthLabels move boxes, so those
            // moves neither follow the parameters nor refresh.
            if (updatingControls)
                return;
            proProcessor.followParameters();
            refresh();
        };
    // A new timbre silences the old one even while the editor itself moves the boxes.
    timbreBox.onChange = [this] { proProcessor.stopPreview(); };
    // Rhythm is absent from the list above, so a rhythm change only redraws the segments and never
    // rebuilds the chords.
    rhythmBox.onChange = [this] { showSegmentSelections(); };

    content.addAndMakeVisible (cardsViewport);
    cardsViewport.setInterceptsMouseClicks (false, true);
    // All eight cards always exist; refresh shows cards 4 to 7 only when the progression has five
    // or more chords.
    for (int i = 0; i < 8; ++i)
    {
        auto& card = cards[static_cast<size_t> (i)];
        cardsViewport.addAndMakeVisible (card);
        card.index = i;
        card.repaint();
        card.onSelect = [this, i] { selectCard (i); };
        card.onPlay = [this, i] { proProcessor.audition (i); };
        card.onVariation = [this, i]
        {
            proProcessor.regenerateChord (i);
            refresh();
        };
        card.onLock = [this, i]
        {
            proProcessor.toggleLock (i);
            refresh();
        };
        card.onMenu = [this] (int position) { showChordChoices (position); };
    }

    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&continueCard, &settingsButton, &playButton, &variationButton, &randomButton,
                                                 &generateButton, &historyButton, &dragButton, &saveButton})
        content.addAndMakeVisible (c);

    settingsButton.setComponentID ("settings");
    playButton.setComponentID ("play");
    variationButton.setComponentID ("variation");
    randomButton.setComponentID ("random");
    generateButton.setComponentID ("generate");
    historyButton.setComponentID ("history");
    dragButton.setComponentID ("drag");
    saveButton.setComponentID ("save");
    settingsButton.setTitle (utf8 ("Configurações"));
    dragButton.setButtonText ("ARRASTAR MIDI");

    settingsButton.onClick = [this] { showSettings(); };
    playButton.onClick = [this]
    {
        // A negative playing index means nothing plays, so the button starts the sequence;
        // otherwise it stops the preview.
        if (proProcessor.playingIndex.load() < 0)
            proProcessor.playSequence();
        else
            proProcessor.stopPreview();
    };
    variationButton.onClick = [this]
    {
        proProcessor.variation();
        refresh();
    };
    randomButton.onClick = [this]
    {
        // randomize generates once by itself; the boxes it moves must not generate again.
        updatingControls = true;
        proProcessor.randomize();
        updatingControls = false;
        updateFromSettings();
        refresh();
    };
    generateButton.onClick = [this]
    {
        proProcessor.generate();
        refresh();
    };
    historyButton.onClick = [this] { showHistory(); };
    continueCard.onClick = [this] { switchPage(); };
    dragButton.onDragStart = [this] { exportDrag(); };
    saveButton.onClick = [this] { saveMidi(); };

    refresh();
    // Thirty ticks a second drive the polling, the play animation and the page scroll.
    startTimerHz (30);
}

MorvaneProEditor::~MorvaneProEditor()
{
    // Menus close and the timer stops first, so no tick or menu callback runs while the rest is
    // torn down.
    closeMenus();
    stopTimer();
    updateChecker.cancelAndWait();
    // The save callback holds a SafePointer to the editor, so a dialog result arriving after this
    // point finds it null and does nothing.
    fileChooser.reset();
    for (auto& card : cards)
    {
        // Clearing the callbacks means no card can call back into this editor while the members
        // are destroyed.
        card.onSelect = nullptr;
        card.onPlay = nullptr;
        card.onVariation = nullptr;
        card.onLock = nullptr;
        card.onMenu = nullptr;
    }
    proProcessor.stopPreview();
    setLookAndFeel (nullptr);
}

void MorvaneProEditor::paint (juce::Graphics& g)
{
    // Filled before the scale transform, so the fill covers the whole window.
    g.fillAll (juce::Colour (0xff020304));
    // From here on every coordinate is in design units.
    g.addTransform (juce::AffineTransform::scale (designScale));

    g.setColour (juce::Colour (0xff3d454a));
    g.drawRoundedRectangle (0.75f, 0.75f, 1534.5f, 873.5f, 18.0f, 1.5f);

    const auto titleFont = MorvaneTheme::font (42.0f, true);
    g.setFont (titleFont);
    g.setColour (juce::Colour (0xfff7f7f7));
    g.drawText ("MOR", juce::Rectangle<float> (32.0f, 20.0f, 160.0f, 50.0f), juce::Justification::centredLeft, true);
    // "VANE" starts 8 units past the right edge of "MOR", since "MOR" is drawn from x 32; ceil
    // keeps the two words from touching.
    const auto vaneX = std::ceil (titleFont.getStringWidthFloat ("MOR")) + 40.0f;
    g.setColour (juce::Colour (0xffff5706));
    g.drawText ("VANE", juce::Rectangle<float> (vaneX, 20.0f, 170.0f, 50.0f), juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0xff80878c));
    g.setFont (MorvaneTheme::font (16.0f, false));
    g.drawText ("v1.2.1", juce::Rectangle<float> (1372.0f, 30.0f, 76.0f, 36.0f), juce::Justification::centredRight, true);

    g.setColour (juce::Colour (0xff292e31));
    g.drawLine (30.5f, 90.5f, 1500.5f, 90.5f, 1.0f);

    label (g, "TOM", 34.0f, 116.0f, 150.0f);
    label (g, "ESCALA", 396.0f, 116.0f, 150.0f);
    label (g, "ESTILO", 768.0f, 116.0f, 150.0f);
    label (g, "VIBE", 1130.0f, 116.0f, 150.0f);
    label (g, "COMPLEXIDADE", 34.0f, 218.0f, 180.0f);
    label (g, "TENSÃO", 504.0f, 218.0f, 150.0f);
    label (g, "TIMBRE", 964.0f, 218.0f, 150.0f);

    // The three panels sit behind the chord-shape, rhythm, and length-and-volume controls placed
    // in resized.
    for (const auto panel :
         {juce::Rectangle<float> (34.5f, 608.5f, 460.0f, 118.0f), juce::Rectangle<float> (504.5f, 608.5f, 450.0f, 118.0f),
          juce::Rectangle<float> (964.5f, 608.5f, 536.0f, 118.0f)})
    {
        g.setColour (juce::Colour (0xff060708));
        g.fillRoundedRectangle (panel, 10.0f);
        g.setColour (juce::Colour (0xff1f2426));
        g.drawRoundedRectangle (panel, 10.0f, 1.0f);
    }

    label (g, "FORMA DO ACORDE", 55.0f, 625.0f, 220.0f);
    label (g, "RITMO", 525.0f, 625.0f, 180.0f);
    label (g, "DURAÇÃO", 981.0f, 625.0f, 180.0f);
    label (g, "VOLUME", 1193.0f, 625.0f, 160.0f);
}

void MorvaneProEditor::resized()
{
    // Content has the design size and the scale, so every setBounds below is in design units.
    content.setBounds (0, 0, designWidth, designHeight);
    content.setTransform (juce::AffineTransform::scale (designScale));

    settingsButton.setBounds (1465, 29, 38, 38);
    keyBox.setBounds (34, 140, 320, 50);
    scaleBox.setBounds (396, 140, 330, 50);
    styleBox.setBounds (768, 140, 330, 50);
    moodBox.setBounds (1130, 140, 370, 50);
    complexityBox.setBounds (34, 242, 460, 50);
    tensionBox.setBounds (504, 242, 450, 50);
    timbreBox.setBounds (964, 242, 536, 50);
    // 1288 = 4 * 326 - 16: exactly four cards with three gaps, so only one page is visible at a
    // time.
    cardsViewport.setBounds (34, 332, 1288, cardHeight);
    layoutChordPages();
    continueCard.setBounds (1358, 332, 142, 252);
    voicingSegments.setBounds (53, 657, 416, 46);
    rhythmSegments.setBounds (523, 657, 404, 46);
    lengthBox.setBounds (981, 655, 188, 48);
    velocitySlider.setBounds (1193, 647, 274, 64);
    playButton.setBounds (34, 758, 168, 84);
    variationButton.setBounds (212, 758, 174, 84);
    randomButton.setBounds (396, 758, 176, 84);
    generateButton.setBounds (587, 757, 340, 84);
    historyButton.setBounds (942, 758, 168, 84);
    dragButton.setBounds (1120, 758, 190, 84);
    saveButton.setBounds (1322, 758, 178, 84);
}

void MorvaneProEditor::timerCallback()
{
    // The host may have moved parameters from another thread or restored a state since the last tick.
    for (auto& attachment : comboAttachments)
        attachment->showChanges();
    velocityAttachment->showChanges();
    // The processor follows the parameters before the revision is checked, so a rebuild it makes
    // shows within the same tick.
    proProcessor.followParameters();
    if (proProcessor.documentRevision() != shownRevision)
        refresh();

    const auto playing = proProcessor.playingIndex.load();

    // At 0.28 radians a tick, one cycle takes about 22 ticks, a little under a second at 30 Hz.
    animPhase += 0.28f;
    if (animPhase > twoPi)
        animPhase -= twoPi;

    for (int i = 0; i < 8; ++i)
    {
        auto& card = cards[static_cast<size_t> (i)];
        const bool isPlaying = playing == i;
        // A card is repainted only when its playing state flips, except the playing card, which
        // repaints every tick to animate.
        if (card.playing != isPlaying)
        {
            card.playing = isPlaying;
            card.repaint();
        }
        card.phase = animPhase;
        if (isPlaying)
            card.repaint();
    }

    // The text changes only when the playing index changes, not on every tick.
    if (playing != lastPlayingIndex)
    {
        lastPlayingIndex = playing;
        playButton.setButtonText (playing < 0 ? "REPRODUZIR" : "PARAR");
    }

    if (std::abs (pageOffset - pageTarget) > 0.001f)
    {
        // Each tick covers 24 percent of the remaining distance: from 0 towards 1 the offset goes
        // 0.24, 0.42, 0.56 and so on.
        pageOffset += (pageTarget - pageOffset) * 0.24f;
        // Without this snap the easing would only approach the target, and the exact comparison
        // with 0 below could never hold.
        if (std::abs (pageOffset - pageTarget) < 0.008f)
            pageOffset = pageTarget;
        layoutChordPages();

        if (pageOffset == 0.0f && pendingChordCount != 0)
        {
            const auto count = pendingChordCount;
            pendingChordCount = 0;
            // The deferred count goes to the processor together with the restore count taken when
            // the click was made.
            proProcessor.setChordCountUnlessRestored (count, restoresBeforePendingCount);
            refresh();
        }
    }
}

void MorvaneProEditor::refresh()
{
    shownRevision = proProcessor.documentRevision();
    const auto p = proProcessor.getProgression();
    // Page 4 is the second page; with four or fewer chords there is nothing on it, so the view
    // goes back to page 0.
    if (currentPage == 4 && p.count <= 4)
        currentPage = 0;

    const auto playing = proProcessor.playingIndex.load();
    for (int i = 0; i < 8; ++i)
    {
        auto& card = cards[static_cast<size_t> (i)];
        card.index = i;
        // Cards 0 to 3 are always visible; cards 4 to 7 only appear with five or more chords.
        card.setVisible (i < 4 || p.count >= 5);
        card.active = i < p.count;
        // An inactive card keeps its old chord; it shows a dash instead.
        if (card.active)
            card.chord = p.chords[static_cast<size_t> (i)];
        card.locked = proProcessor.isLocked (i);
        card.selected = selectedCard == i;
        card.playing = playing == i;
        card.repaint();
    }

    continueCard.expanded = currentPage == 4;
    continueCard.repaint();
    // The scroll target follows the page, so the next ticks ease towards the page refresh has
    // settled on.
    pageTarget = currentPage == 4 ? 1.0f : 0.0f;
    continueCard.setVisible (true);

    updateLengthLabels (p.count);
    showSegmentSelections();
    repaint();
}

void MorvaneProEditor::layoutChordPages()
{
    // pageOffset runs from 0 to 1; for example 0.5 shifts every card by 662 units.
    const auto shift = static_cast<int> (std::nearbyint (pageOffset * pageShift));
    for (int i = 0; i < 8; ++i)
    {
        // At offset 0, card 5 sits at 1324 + 326 = 1650, past the 1288-wide viewport; at offset 1,
        // card 4 sits at 0 and card 0 at -1324.
        const auto x = i < 4 ? cardPitch * i - shift : static_cast<int> (pageShift) + cardPitch * (i - 4) - shift;
        cards[static_cast<size_t> (i)].setBounds (x, 0, cardWidth, cardHeight);
    }
}

void MorvaneProEditor::animateToPage (int page)
{
    continueCard.expanded = page == 4;
    // Every page other than 4 is treated as page 0.
    currentPage = page == 4 ? 4 : 0;
    pageTarget = page == 4 ? 1.0f : 0.0f;
    continueCard.repaint();
}

void MorvaneProEditor::switchPage()
{
    // A click during a scroll is dropped, not queued.
    if (std::abs (pageOffset - pageTarget) > 0.01f)
        return;

    if (currentPage == 4)
    {
        // The progression keeps its eight chords until the scroll is back on page 0.
        pendingChordCount = 4;
        restoresBeforePendingCount = proProcessor.restoreCount();
        animateToPage (0);
        return;
    }
    // The progression grows to eight chords and the cards are refreshed before the scroll, so
    // cards 4 to 7 are filled as they slide in.
    proProcessor.continueToEight();
    refresh();
    animateToPage (4);
}

void MorvaneProEditor::updateLengthLabels (int count)
{
    // The selection is kept by index across the relabelling; jlimit turns -1, meaning nothing
    // selected, into the first item.
    const auto index = lengthBox.getSelectedItemIndex();
    // The previous flag is restored rather than cleared, so a call made while the flag is already
    // set leaves it set.
    const auto wasUpdating = updatingControls;
    updatingControls = true;
    lengthBox.clear (juce::dontSendNotification);
    lengthBox.addItemList (lengthLabels (count), 1);
    // No notification is sent, so the binding neither hears the relabelling nor writes the
    // parameter.
    lengthBox.setSelectedItemIndex (juce::jlimit (0, 2, index), juce::dontSendNotification);
    updatingControls = wasUpdating;
}

void MorvaneProEditor::selectCard (int position)
{
    // Clicking the selected card again clears the selection to -1.
    selectedCard = position == selectedCard ? -1 : position;
    for (auto& card : cards)
    {
        card.selected = selectedCard == card.index;
        card.repaint();
    }
}

void MorvaneProEditor::updateFromSettings()
{
    // The flag is cleared at the end rather than restored to its previous value.
    updatingControls = true;
    for (auto* box :
         {&keyBox, &scaleBox, &styleBox, &moodBox, &complexityBox, &tensionBox, &timbreBox, &voicingBox, &rhythmBox, &lengthBox})
        box->repaint();
    showSegmentSelections();
    updatingControls = false;
}

void MorvaneProEditor::showSegmentSelections()
{
    // The segmented controls have no state of their own beyond this copy of the hidden boxes'
    // selected indexes.
    voicingSegments.selected = voicingBox.getSelectedItemIndex();
    rhythmSegments.selected = rhythmBox.getSelectedItemIndex();
    voicingSegments.repaint();
    rhythmSegments.repaint();
}
