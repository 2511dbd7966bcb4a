#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Sizes of popup-menu text and rows; the macOS build uses larger ones than the others. */
struct PopupMenuMetrics
{
    float itemTextSize;
    float menuFontSize;
    int leastItemHeight;
    float itemHeightFactor;
};

inline constexpr PopupMenuMetrics macPopupMenuMetrics{17.0f, 18.0f, 38, 1.55f};
inline constexpr PopupMenuMetrics windowsPopupMenuMetrics{15.0f, 16.0f, 34, 1.35f};
#if JUCE_MAC
inline constexpr PopupMenuMetrics popupMenuMetrics = macPopupMenuMetrics;
#else
inline constexpr PopupMenuMetrics popupMenuMetrics = windowsPopupMenuMetrics;
#endif

/** The SVG texts of the six button icons. */
struct ButtonIconTexts
{
    const char* settings;
    const char* play;
    const char* variation;
    const char* random;
    const char* drag;
    const char* save;
};

/** The editor's drawing of buttons, combo boxes, the slider, labels and popup menus. */
class ProLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** With the editor's own icons. */
    ProLookAndFeel();
    /** With icons from other SVG texts; one that does not parse stays empty and is not drawn. */
    explicit ProLookAndFeel (const ButtonIconTexts& iconTexts);
    ~ProLookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth,
                                    int& idealHeight) override;
    int getPopupMenuBorderSize() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    /** The ideal size of a popup-menu item with the given metrics (the override passes this build's). */
    static void idealPopupMenuItemSize (const PopupMenuMetrics& metrics, const juce::String& text, bool isSeparator,
                                        int standardMenuItemHeight, int& idealWidth, int& idealHeight);

private:
    std::unique_ptr<juce::Drawable> settingsDrawable;
    std::unique_ptr<juce::Drawable> playDrawable;
    std::unique_ptr<juce::Drawable> variationDrawable;
    std::unique_ptr<juce::Drawable> randomDrawable;
    std::unique_ptr<juce::Drawable> dragDrawable;
    std::unique_ptr<juce::Drawable> saveDrawable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProLookAndFeel)
};
