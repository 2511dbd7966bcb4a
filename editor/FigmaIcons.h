#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The SVG texts of the editor's icons, null-terminated UTF-8. */
namespace FigmaIcons
{

extern const char* const settings;
extern const char* const play_action;
extern const char* const variation_action;
extern const char* const random_action;
extern const char* const drag_action;
extern const char* const save_action;
extern const char* const variation_card;
extern const char* const play_card;

} // namespace FigmaIcons

/** A drawable made from an SVG text; null when the text is not SVG the framework can read. */
std::unique_ptr<juce::Drawable> drawableFromSvg (const char* svgText);
