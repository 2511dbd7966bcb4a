/*
 * Lets editor tests see and dismiss the alert windows on screen from a test thread. alertsShown
 * reads each top-level AlertWindow's name, icon type, text-button labels and description inside
 * onMessageThread, so the window list is only touched on the message thread. waitForAlerts polls
 * alertsShown every 50 ms until something appears or the patience runs out. clickAlertButton
 * triggers a button by its text on every alert, then sleeps and calls drainMessageThread before
 * returning. closeAlerts clicks every listed button of every listed alert.
 */
#pragma once

#include "MessageThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <thread>
#include <vector>

/** The alert windows on screen, read on the message thread. */
struct Alert
{
    juce::String title;
    juce::MessageBoxIconType icon;
    juce::StringArray buttons;
    /** The title, a period and the message, as the box gives them to screen readers. */
    juce::String description;
};

inline std::vector<Alert> alertsShown()
{
    std::vector<Alert> alerts;
    onMessageThread (
        [&]
        {
            for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
                if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                {
                    /* The button list starts empty and is filled only from the alert's direct
                       children that are TextButtons. */
                    Alert a{alert->getName(), alert->getAlertType(), {}, alert->getDescription()};
                    for (auto* child : alert->getChildren())
                        if (auto* button = dynamic_cast<juce::TextButton*> (child))
                            a.buttons.add (button->getButtonText());
                    alerts.push_back (a);
                }
        });
    return alerts;
}

inline std::vector<Alert> waitForAlerts (std::chrono::milliseconds patience)
{
    using namespace std::chrono_literals;
    /* Only the sleeps are counted, not the time alertsShown takes, so a patience of 200 ms gives
       four polls, at 0, 50, 100 and 150. */
    for (auto waited = 0ms; waited < patience; waited += 50ms)
    {
        if (auto alerts = alertsShown(); !alerts.empty())
            return alerts;
        std::this_thread::sleep_for (50ms);
    }
    /* Empty when no alert appeared within the patience. */
    return {};
}

/** Clicks a button of the alert on screen, as the user would. */
inline void clickAlertButton (const juce::String& text)
{
    onMessageThread (
        [&]
        {
            for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
                if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                    alert->triggerButtonClick (text);
        });
    /* The 200 ms pause comes before the drain, so work the click posts late is still handled
       before returning. */
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    drainMessageThread();
}

inline void closeAlerts()
{
    /* The list is taken once before any click, so an alert opened by one of these clicks is not
       closed here. */
    for (const auto& alert : alertsShown())
        for (const auto& button : alert.buttons)
            clickAlertButton (button);
}
