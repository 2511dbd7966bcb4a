#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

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

/** A point of the editor's window in pixels (the design units scaled by 0.625) and the colour it must show. */
struct ScreenPoint
{
    const char* what;
    int x, y;
    juce::uint32 rgb;
};

/** What the screen shows at the points that differs from them; empty when all match. Linux only (an X screenshot). */
juce::String screenProblems (juce::Component& editor, std::initializer_list<ScreenPoint> points);
