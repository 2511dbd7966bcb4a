#include "editor/MidiDragButton.h"

void MidiDragButton::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;
    juce::TextButton::mouseDown (e);
}

void MidiDragButton::mouseDrag (const juce::MouseEvent& e)
{
    // One external drag per press; small jitters stay an ordinary button press.
    if (dragging)
        return;
    if (onDragStart && e.getDistanceFromDragStart() > 5)
    {
        dragging = true;
        onDragStart();
        return;
    }
    juce::TextButton::mouseDrag (e);
}

void MidiDragButton::mouseUp (const juce::MouseEvent& e)
{
    juce::TextButton::mouseUp (e);
    dragging = false;
}
