#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <limits>

/**
    Keeps one control and one parameter in step, like the framework's attachments, without ever posting a
    message from the thread that changed the parameter: hosts automate on the audio thread, where posting
    locks and allocates. A change made on the message thread shows at once; one made on any other thread
    shows when the window's timer calls showChanges.
*/
class ParameterBinding : private juce::AudioProcessorParameter::Listener
{
public:
    /** show gets the parameter's value (not normalised) whenever it differs from what was last shown. */
    ParameterBinding (juce::RangedAudioParameter& parameter, std::function<void (float)> show);
    /** Ends a gesture still open: a window closed during a drag would otherwise leave the host's touch held. */
    ~ParameterBinding() override;

    /** Shows the parameter's value when it changed since it was last shown (message thread, or holding its lock). */
    void showChanges();

    /** The control's own changes: a value within a gesture, or a gesture of one value. */
    void beginGesture();
    void setValueAsPartOfGesture (float value);
    void endGesture();
    void setValueAsCompleteGesture (float value);

    juce::RangedAudioParameter& parameter;

private:
    void parameterValueChanged (int, float) override;
    void parameterGestureChanged (int, bool) override {}

    std::function<void (float)> show;
    float shownValue = std::numeric_limits<float>::quiet_NaN();
    bool gestureOpen = false;
};

/** A combo box whose item index is a choice or integer parameter's value. */
class ComboBoxBinding : private juce::ComboBox::Listener
{
public:
    ComboBoxBinding (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId, juce::ComboBox& box);
    ~ComboBoxBinding() override;

    void showChanges() { binding.showChanges(); }

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void show (float value);

    juce::ComboBox& box;
    ParameterBinding binding;
    bool ignoreCallbacks = false;
};

/** A slider whose value is a parameter's value, its text the parameter's own text. */
class SliderBinding : private juce::Slider::Listener
{
public:
    SliderBinding (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId, juce::Slider& slider);
    ~SliderBinding() override;

    void showChanges() { binding.showChanges(); }

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { binding.beginGesture(); }
    void sliderDragEnded (juce::Slider*) override { binding.endGesture(); }
    void show (float value);

    juce::Slider& slider;
    ParameterBinding binding;
    bool ignoreCallbacks = false;
};
