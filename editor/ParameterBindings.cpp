/*
 * ParameterBinding listens to one parameter and remembers the normalised value it last showed,
 * calling its show callback only when that value moves; ComboBoxBinding and SliderBinding each own
 * one and convert between their control's value and the parameter's. A change from the control
 * goes to the parameter through the gesture methods, while a change from the parameter comes back
 * through show with ignoreCallbacks set, so the control's own listener does not send it back
 * again. Off the message thread nothing is shown until the owner calls showChanges.
 */
#include "editor/ParameterBindings.h"

ParameterBinding::ParameterBinding (juce::RangedAudioParameter& boundParameter, std::function<void (float)> showValue)
    : parameter (boundParameter), show (std::move (showValue))
{
    parameter.addListener (this);
}

ParameterBinding::~ParameterBinding()
{
    endGesture();
    parameter.removeListener (this);
}

void ParameterBinding::showChanges()
{
    const auto value = parameter.getValue();
    // shownValue starts as NaN, which compares unequal to every value, so the first call always
    // shows.
    if (value == shownValue)
        return;
    shownValue = value;
    show (parameter.convertFrom0to1 (value));
}

void ParameterBinding::beginGesture()
{
    if (gestureOpen)
        return;
    gestureOpen = true;
    parameter.beginChangeGesture();
}

void ParameterBinding::setValueAsPartOfGesture (float value)
{
    const auto normalised = parameter.convertTo0to1 (value);
    // An unchanged value is not sent, so the host gets no notification for a value it already has.
    if (parameter.getValue() != normalised)
        parameter.setValueNotifyingHost (normalised);
}

void ParameterBinding::endGesture()
{
    if (!gestureOpen)
        return;
    gestureOpen = false;
    parameter.endChangeGesture();
}

void ParameterBinding::setValueAsCompleteGesture (float value)
{
    // A value that already matches opens no gesture at all, so a repeated selection touches
    // nothing in the host.
    if (parameter.getValue() == parameter.convertTo0to1 (value))
        return;
    beginGesture();
    setValueAsPartOfGesture (value);
    endGesture();
}

void ParameterBinding::parameterValueChanged (int, float)
{
    // Elsewhere the timer shows it: a message posted from the audio thread would lock and allocate there.
    if (juce::MessageManager::existsAndIsCurrentThread())
        showChanges();
}

namespace
{

juce::RangedAudioParameter& parameterOf (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId)
{
    auto* parameter = parameters.getParameter (parameterId);
    jassert (parameter != nullptr);
    return *parameter;
}

} // namespace

ComboBoxBinding::ComboBoxBinding (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId, juce::ComboBox& comboBox)
    : box (comboBox), binding (parameterOf (parameters, parameterId), [this] (float value) { show (value); })
{
    binding.showChanges();
    box.addListener (this);
}

ComboBoxBinding::~ComboBoxBinding()
{
    box.removeListener (this);
}

void ComboBoxBinding::show (float value)
{
    // Item i of n stands for the i-th of the parameter's n values.
    const auto index = juce::roundToInt (binding.parameter.convertTo0to1 (value) * static_cast<float> (box.getNumItems() - 1));
    if (index == box.getSelectedItemIndex())
        return;
    // The synchronous notification reaches comboBoxChanged while the flag is true, so a value that
    // came from the parameter is not written back to it; the setter restores the flag afterwards.
    const juce::ScopedValueSetter<bool> fromTheParameter (ignoreCallbacks, true);
    box.setSelectedItemIndex (index, juce::sendNotificationSync);
}

void ComboBoxBinding::comboBoxChanged (juce::ComboBox*)
{
    if (ignoreCallbacks)
        return;
    const auto items = box.getNumItems();
    // With no items or a single item there is no step to divide by, so the value is the
    // parameter's lowest, normalised 0.
    const auto normalised = items > 1 ? static_cast<float> (box.getSelectedItemIndex()) / static_cast<float> (items - 1) : 0.0f;
    binding.setValueAsCompleteGesture (binding.parameter.convertFrom0to1 (normalised));
}

SliderBinding::SliderBinding (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId, juce::Slider& boundSlider)
    : slider (boundSlider), binding (parameterOf (parameters, parameterId), [this] (float value) { show (value); })
{
    auto& parameter = binding.parameter;
    // Typed text is parsed and shown through the parameter's own text conversion, so the slider's
    // text and the host's text agree.
    slider.valueFromTextFunction = [&parameter] (const juce::String& text)
    { return static_cast<double> (parameter.convertFrom0to1 (parameter.getValueForText (text))); };
    slider.textFromValueFunction = [&parameter] (double value)
    { return parameter.getText (parameter.convertTo0to1 (static_cast<float> (value)), 0); };
    // A double-click returns to the parameter's default, which the parameter gives in normalised
    // form.
    slider.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));
    // The value is shown before updateText and before the listener is added, so the text box
    // starts with the parameter's current value.
    binding.showChanges();
    slider.updateText();
    slider.addListener (this);
}

SliderBinding::~SliderBinding()
{
    slider.removeListener (this);
}

void SliderBinding::show (float value)
{
    const juce::ScopedValueSetter<bool> fromTheParameter (ignoreCallbacks, true);
    slider.setValue (value, juce::sendNotificationSync);
}

void SliderBinding::sliderValueChanged (juce::Slider*)
{
    // A drag's values fall inside the gesture that sliderDragStarted opened and sliderDragEnded
    // closes.
    if (!ignoreCallbacks)
        binding.setValueAsPartOfGesture (static_cast<float> (slider.getValue()));
}
