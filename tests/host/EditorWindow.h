#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <initializer_list>
#include <memory>

/** A host window holding the plug-in's editor, as a host shows it. */
class EditorWindow
{
public:
    explicit EditorWindow (juce::AudioPluginInstance& instance);
    ~EditorWindow();

    juce::AudioPluginInstance& instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::DocumentWindow window{"Morvane", juce::Colours::black, juce::DocumentWindow::closeButton};
};

/** Runs the host's message loop, which also serves the plug-in's messages while a window is attached. */
void runMessages (int milliseconds);

/** Long enough for the host to hand its parameter changes on and for the plug-in's timers and posted messages to run. */
void settle();

/** Runs f on a thread of its own while this one goes on serving messages (the host's restore locks them). */
void onAnotherThread (const std::function<void()>& f);

/** The editor draws its design units at this scale. */
constexpr float designScale = 0.625f;

/** A point of the editor's window in pixels (the design units scaled by designScale) and the colour it must show. */
struct ScreenPoint
{
    const char* what;
    int x, y;
    juce::uint32 rgb;
};

/** What the screen shows at the points that differs from them; empty when all match. Linux only (an X screenshot). */
juce::String screenProblems (juce::Component& editor, std::initializer_list<ScreenPoint> points);

#if JUCE_LINUX
/** The screen pixel of a point of the editor given in design units. */
juce::Point<int> onScreen (juce::Component& editor, float designX, float designY);

/** Moves the X pointer to a screen pixel and lets the windows under it answer. */
void movePointer (juce::Point<int> pixel);

/** Presses and releases a mouse button at a screen pixel as a hand does (an X pointer moved by xdotool),
    serving the messages meanwhile. */
void clickScreen (juce::Point<int> pixel, int button = 1);

/** The screen area that the action made change, such as a menu it opened; empty when nothing changed. */
juce::Rectangle<int> areaOpenedBy (const std::function<void()>& action);
#endif
