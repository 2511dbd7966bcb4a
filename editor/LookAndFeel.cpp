/*
 * Paints the editor's buttons, popup menus, combo boxes, labels and linear sliders in the theme's
 * colours. Buttons are told apart by component ID. "settings" shows only an icon and "generate" an
 * accent-filled box. The six IDs in hasIcon put an icon in a left column and centre the text in
 * what remains. Icon drawables are parsed once at construction and reused on every paint. Menu
 * font sizes and item heights come from popupMenuMetrics.
 */
#include "editor/LookAndFeel.h"

#include "editor/FigmaIcons.h"
#include "editor/MorvaneTheme.h"

#include <cmath>

using namespace MorvaneTheme;

namespace
{

constexpr float buttonCorner = 9.0f;
// Width taken off the left of an icon button's text box, so the caption centres beside the icon.
constexpr int iconColumn = 34;
constexpr float iconSize = 28.0f;

// Only these IDs get an icon; any other ID except "settings" draws text alone.
bool hasIcon (const juce::String& id)
{
    return id == "play" || id == "variation" || id == "random" || id == "history" || id == "drag" || id == "save";
}

// A null drawable, from SVG that failed to parse, draws nothing instead of failing.
void drawIcon (juce::Graphics& g, const std::unique_ptr<juce::Drawable>& icon, juce::Rectangle<float> box)
{
    if (icon != nullptr)
        icon->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
}

// Two 5 by 18 bars at x 22 and 33, covering 22..38. That spans 5 to 23 below iconTop, so they
// centre in the 28 box at x 16..44 like the play icon they replace.
void drawPauseBars (juce::Graphics& g, float iconTop)
{
    g.setColour (foregroundColour);
    for (const float x : {22.0f, 33.0f})
        g.fillRoundedRectangle (x, iconTop + 5.0f, 5.0f, 18.0f, 1.0f);
}

} // namespace

ProLookAndFeel::ProLookAndFeel()
    : ProLookAndFeel (ButtonIconTexts{FigmaIcons::settings, FigmaIcons::play_action, FigmaIcons::variation_action,
                                      FigmaIcons::random_action, FigmaIcons::drag_action, FigmaIcons::save_action})
{
}

// Each text is parsed here once; one that does not parse leaves its drawable null, and that icon
// is simply skipped.
ProLookAndFeel::ProLookAndFeel (const ButtonIconTexts& iconTexts)
    : settingsDrawable (drawableFromSvg (iconTexts.settings)), playDrawable (drawableFromSvg (iconTexts.play)),
      variationDrawable (drawableFromSvg (iconTexts.variation)), randomDrawable (drawableFromSvg (iconTexts.random)),
      dragDrawable (drawableFromSvg (iconTexts.drag)), saveDrawable (drawableFromSvg (iconTexts.save))
{
    // Colours for parts the framework still paints itself, such as popup text, combo box text and
    // slider text boxes.
    setColour (juce::ResizableWindow::backgroundColourId, baseColour);
    setColour (juce::ComboBox::backgroundColourId, surfaceColour);
    setColour (juce::ComboBox::textColourId, foregroundColour);
    setColour (juce::ComboBox::outlineColourId, outlineColour);
    setColour (juce::PopupMenu::backgroundColourId, surfaceColour);
    setColour (juce::PopupMenu::textColourId, foregroundColour);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accentColour);
    setColour (juce::PopupMenu::highlightedTextColourId, baseColour);
    setColour (juce::Slider::textBoxBackgroundColourId, surfaceColour);
    setColour (juce::Slider::textBoxTextColourId, foregroundColour);
    setColour (juce::Slider::textBoxOutlineColourId, outlineColour);
}

ProLookAndFeel::~ProLookAndFeel() = default;

void ProLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool shouldDrawButtonAsHighlighted,
                                           bool shouldDrawButtonAsDown)
{
    const auto id = button.getComponentID();
    // The settings button has no background; drawButtonText draws its icon across the whole
    // bounds.
    if (id == "settings")
        return;

    const auto area = button.getLocalBounds().toFloat().reduced (0.75f);
    // Accent fill, then a white overlay: 8% on hover, 15% pressed.
    if (id == "generate")
    {
        g.setColour (accentColour);
        g.fillRoundedRectangle (area, buttonCorner);
        if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
        {
            g.setColour (juce::Colours::white.withAlpha (shouldDrawButtonAsDown ? 0.15f : 0.08f));
            g.fillRoundedRectangle (area, buttonCorner);
        }
        return;
    }

    // Pressed outranks hovered; the outline turns accent on hover only.
    g.setColour (shouldDrawButtonAsDown ? pressedSurfaceColour : shouldDrawButtonAsHighlighted ? hoverSurfaceColour : surfaceColour);
    g.fillRoundedRectangle (area, buttonCorner);
    g.setColour (shouldDrawButtonAsHighlighted ? accentColour : outlineColour);
    g.drawRoundedRectangle (area, buttonCorner, 1.0f);
}

// The state flags are ignored; text colour and font depend only on the ID.
void ProLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto id = button.getComponentID();
    if (id == "settings")
    {
        drawIcon (g, settingsDrawable, button.getLocalBounds().toFloat().reduced (1.0f));
        return;
    }

    const bool generate = id == "generate";
    const bool iconButton = hasIcon (id);
    g.setColour (generate ? baseColour : foregroundColour);
    g.setFont (font (generate ? 24.0f : 16.0f, true));

    // Example: a 200-wide icon button loses 34 on the left, then 8 per side, leaving 42..192 for
    // the caption.
    auto textBox = button.getLocalBounds();
    if (iconButton)
        textBox.removeFromLeft (iconColumn);
    g.drawFittedText (button.getButtonText(), textBox.reduced (8, 0), juce::Justification::centred, 1);

    if (!iconButton)
        return;

    // Vertically centred: a 48-high button gives iconTop (48 − 28) / 2 = 10.
    const float iconTop = (static_cast<float> (button.getHeight()) - iconSize) / 2.0f;
    const juce::Rectangle<float> iconBox{16.0f, iconTop, iconSize, iconSize};
    if (id == "play")
    {
        // The play state is read from the caption: "PARAR" swaps the icon for pause bars.
        if (button.getButtonText() == "PARAR")
            drawPauseBars (g, iconTop);
        else
            drawIcon (g, playDrawable, iconBox);
    }
    else if (id == "variation")
        drawIcon (g, variationDrawable, iconBox);
    else if (id == "random")
        drawIcon (g, randomDrawable, {18.0f, iconTop + 2.0f, 24.0f, 24.0f});
    else if (id == "history")
        drawHistoryIcon (g, iconBox, foregroundColour);
    else if (id == "drag")
        drawIcon (g, dragDrawable, iconBox);
    else
        drawIcon (g, saveDrawable, iconBox);
}

void ProLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (surfaceColour);
    g.setColour (menuLineColour);
    // A 1-pixel frame, matching getPopupMenuBorderSize.
    g.drawRect (0, 0, width, height, 1);
}

void ProLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                        bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                        const juce::String& shortcutKeyText, const juce::Drawable* icon, const juce::Colour* textColour)
{
    const int middle = area.getY() + area.getHeight() / 2;
    if (isSeparator)
    {
        g.setColour (menuLineColour);
        g.fillRect (area.getX(), middle, area.getWidth(), 1);
        return;
    }

    if (isActive && isHighlighted)
    {
        g.setColour (accentColour);
        g.fillRect (area);
    }

    // Precedence: disabled, then highlighted, then the item's own colour, then the foreground.
    const auto colour = !isActive ? disabledColour : isHighlighted ? baseColour : textColour != nullptr ? *textColour : foregroundColour;
    g.setColour (colour);
    g.setFont (font (popupMenuMetrics.itemTextSize, true));

    // Each removeFrom shrinks row, so the order sets the layout: tick 20 and icon 22 from the
    // left, then 18 kept for the arrow and 70 for a shortcut from the right, and the text gets the
    // rest.
    auto row = area.reduced (12, 0);
    if (isTicked)
        g.drawText (juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x93")), row.removeFromLeft (20), juce::Justification::centredLeft,
                    true);
    if (icon != nullptr)
        icon->drawWithin (g, row.removeFromLeft (22).toFloat().reduced (2.0f), juce::RectanglePlacement::centred, 1.0f);
    if (hasSubMenu)
        row.removeFromRight (18);
    if (shortcutKeyText.isNotEmpty())
        g.drawText (shortcutKeyText, row.removeFromRight (70), juce::Justification::centredRight, true);
    g.drawText (text, row, juce::Justification::centredLeft, true);

    if (hasSubMenu)
    {
        const auto right = static_cast<float> (area.getRight());
        const auto m = static_cast<float> (middle);
        juce::Path arrow;
        // A 5 wide by 8 high triangle with its tip 8 pixels in from the item's right edge, on the
        // middle line.
        arrow.addTriangle (right - 13.0f, m - 4.0f, right - 13.0f, m + 4.0f, right - 8.0f, m);
        g.fillPath (arrow);
    }
}

juce::Font ProLookAndFeel::getPopupMenuFont()
{
    return font (popupMenuMetrics.menuFontSize, false);
}

void ProLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth,
                                                int& idealHeight)
{
    // Uses the shared sizing routine with this object's metrics.
    idealPopupMenuItemSize (popupMenuMetrics, text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}

void ProLookAndFeel::idealPopupMenuItemSize (const PopupMenuMetrics& metrics, const juce::String& text, bool isSeparator,
                                             int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        // Separators get a fixed 50 by 10 regardless of the standard height.
        idealWidth = 50;
        idealHeight = 10;
        return;
    }

    const auto menuFont = font (metrics.menuFontSize, false);
    // A positive standard height, such as the settings menu's 30, is raised to at least
    // leastItemHeight. Zero or less means none was given, so the height comes from the font: a
    // font height of 20 with a factor of 1.5 gives 30.
    idealHeight = standardMenuItemHeight > 0 ? std::max (standardMenuItemHeight, metrics.leastItemHeight)
                                             : juce::roundToInt (menuFont.getHeight() * metrics.itemHeightFactor);

    juce::GlyphArrangement line;
    line.addLineOfText (menuFont, text, 0.0f, 0.0f);
    // The width is the text's bounding width, trailing spaces included, rounded up, plus two item
    // heights of room. For example, text 100.2 wide in a 30-high item gives 101 + 60 = 161.
    idealWidth = static_cast<int> (std::ceil (line.getBoundingBox (0, -1, true).getWidth())) + 2 * idealHeight;
}

int ProLookAndFeel::getPopupMenuBorderSize()
{
    return 1;
}

// The button-area arguments are ignored; the chevron sits at fixed offsets from the right edge.
// Its arms are at w − 29 and w − 13 at 0.43 h, and its tip is at w − 21, 0.58 h; a height of 50
// puts the arms at y 21.5 and the tip at 29.
void ProLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int, juce::ComboBox&)
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    // A 0.75 inset keeps the 1-pixel outline inside the bounds.
    const juce::Rectangle<float> area{0.75f, 0.75f, w - 1.5f, h - 1.5f};
    g.setColour (surfaceColour);
    g.fillRoundedRectangle (area, 8.0f);
    g.setColour (isButtonDown ? accentColour : outlineColour);
    g.drawRoundedRectangle (area, 8.0f, 1.0f);

    juce::Path chevron;
    chevron.startNewSubPath (w - 29.0f, 0.43f * h);
    chevron.lineTo (w - 21.0f, 0.58f * h);
    chevron.lineTo (w - 13.0f, 0.43f * h);
    g.setColour (foregroundColour);
    g.strokePath (chevron, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Font ProLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return font (22.0f, true);
}

void ProLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label ends at w − 37, clear of the chevron, which starts at w − 29.
    label.setBounds (17, 1, box.getWidth() - 54, box.getHeight() - 2);
    label.setFont (font (22.0f, true));
    label.setJustificationType (juce::Justification::centredLeft);
}

void ProLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // While the label is being edited, its editor shows the text, so drawing it here as well would
    // double it.
    if (label.isBeingEdited())
        return;

    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (label.getFont());
    // One line, squeezed to at most 80% width before truncation, inside a 2-pixel inset.
    g.drawFittedText (label.getText(), label.getLocalBounds().reduced (2), label.getJustificationType(), 1, 0.8f);
}

void ProLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float,
                                       juce::Slider::SliderStyle, juce::Slider&)
{
    // The track runs from x + 1 to x + width − 1; range positions and slider style are ignored.
    const float centreY = static_cast<float> (y) + static_cast<float> (height) / 2.0f;
    const float left = static_cast<float> (x + 1);
    const float right = static_cast<float> (x + width - 1);
    constexpr float trackHeight = 7.0f;
    constexpr float thumbDiameter = 23.0f;

    g.setColour (trackColour);
    g.fillRoundedRectangle (left, centreY - trackHeight / 2.0f, right - left, trackHeight, trackHeight / 2.0f);
    g.setColour (accentColour);
    // The filled part is clamped to zero width when the thumb sits left of the track start. The
    // 23-wide thumb is centred on sliderPos, so it can extend past the track ends.
    g.fillRoundedRectangle (left, centreY - trackHeight / 2.0f, std::max (sliderPos - left, 0.0f), trackHeight, trackHeight / 2.0f);
    g.fillEllipse (sliderPos - thumbDiameter / 2.0f, centreY - thumbDiameter / 2.0f, thumbDiameter, thumbDiameter);
}
