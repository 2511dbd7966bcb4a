#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The tall button beside the cards that extends the progression to eight chords or takes it back to four. */
class ContinueCard : public juce::Button
{
public:
    ContinueCard();

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The second page (chords five to eight) is shown. */
    bool expanded = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContinueCard)
};
