/*
 * Holds the editor's icons as SVG source text and turns one into a drawable on request. The raw
 * string literals let the quotes inside the SVG stand unescaped. Each text is parsed on its own by
 * drawableFromSvg. Callers keep the drawable and draw it scaled into their own boxes, so the sizes
 * declared in a text set its proportions, not its size on screen.
 */
#include "editor/FigmaIcons.h"

namespace FigmaIcons
{

// Stroke colours are written into the text; a drawable paints with its own colours, not the
// Graphics colour the caller set.
const char* const settings = R"svg(<svg width="38" height="38" viewBox="0 0 38 38" fill="none" xmlns="http://www.w3.org/2000/svg">
<path d="M23.75 19C23.75 21.6234 21.6234 23.75 19 23.75C16.3766 23.75 14.25 21.6234 14.25 19C14.25 16.3766 16.3766 14.25 19 14.25C21.6234 14.25 23.75 16.3766 23.75 19Z" stroke="#9DA1A3" stroke-width="2"/>
<path d="M15.8333 4.75H22.1667C21.2556 8.85 24.6501 10.1859 26.9167 6.65L31.35 11.0833C27.8141 13.3499 29.15 16.7444 33.25 15.8333L33.25 22.1667C29.15 21.2556 27.8141 24.6501 31.35 26.9167L26.9167 31.35C24.6501 27.8141 21.2556 29.15 22.1667 33.25L15.8333 33.25C16.7444 29.15 13.3499 27.8141 11.0833 31.35L6.65 26.9167C10.1859 24.6501 8.85 21.2556 4.75 22.1667L4.75 15.8333C8.85 16.7444 10.1859 13.3499 6.65 11.0833L11.0833 6.65C13.3499 10.1859 16.7444 8.85 15.8333 4.75Z" stroke="#9DA1A3" stroke-width="1.5"/>
</svg>
)svg";

// Filled white; the look and feel draws it on the play button unless that button's caption is
// "PARAR".
const char* const play_action = R"svg(<svg width="28" height="28" viewBox="0 0 28 28" fill="none" xmlns="http://www.w3.org/2000/svg">
<path d="M8.16667 5.83331V22.1666L22.1667 14L8.16667 5.83331Z" fill="white"/>
</svg>
)svg";

// Clip ids need only be unique within one text, since each text becomes its own drawable.
const char* const variation_action = R"svg(<svg width="28" height="28" viewBox="0 0 28 28" fill="none" xmlns="http://www.w3.org/2000/svg">
<g clip-path="url(#clip0_2_155)">
<g clip-path="url(#clip1_2_155)">
<path d="M20.6978 22.2223A11.4 11.4 0 1 1 24.77 13.4894L29 13.4894L23.3152 19.1742L17.6305 13.4894L21.87 13.4894A8.5 8.5 0 1 0 18.8337 20.0008Z" fill="white"/>
</g>
</g>
<defs>
<clipPath id="clip0_2_155">
<rect width="28" height="28" fill="white"/>
</clipPath>
<clipPath id="clip1_2_155">
<rect width="27" height="27" fill="white" transform="translate(2)"/>
</clipPath>
</defs>
</svg>
)svg";

// Its fill colour is written into the text, like the other icons, so the look and feel cannot tint
// it from code.
const char* const random_action = R"svg(<svg width="24" height="24" viewBox="0 0 24 24" fill="none" xmlns="http://www.w3.org/2000/svg">
<path d="M2.5 16.5L6.9294 16.5L13.4294 5.5L17.5 5.5L17.5 7.5L14.5706 7.5L8.0706 18.5L2.5 18.5ZM16.5 2.75L21.5 6.5L16.5 10.25ZM2.5 5.5L8.0706 5.5L14.5706 16.5L17.5 16.5L17.5 18.5L13.4294 18.5L6.9294 7.5L2.5 7.5ZM16.5 13.75L21.5 17.5L16.5 21.25Z" fill="#FF5B08"/>
</svg>
)svg";

// Drawn by the look and feel on the button with ID "drag".
const char* const drag_action = R"svg(<svg width="28" height="28" viewBox="0 0 28 28" fill="none" xmlns="http://www.w3.org/2000/svg">
<path d="M7 2.33331H16.3333L21 6.99998V25.6666H7V2.33331Z" stroke="white" stroke-width="1.83333"/>
<path d="M16.3333 2.33331V8.16665H22.1667M10.5 16.3333V21M14 14V21M17.5 17.5V21" stroke="white" stroke-width="1.83333"/>
</svg>
)svg";

// Drawn by the look and feel on the button with ID "save".
const char* const save_action = R"svg(<svg width="28" height="28" viewBox="0 0 28 28" fill="none" xmlns="http://www.w3.org/2000/svg">
<path d="M14 3.5V17.5M19.8333 11.6667L14 17.5L8.16663 11.6667M4.66663 23.3333H23.3333" stroke="white" stroke-width="1.83333" stroke-linecap="round" stroke-linejoin="round"/>
</svg>
)svg";

// The card's variation icon, drawn into the card's 22 by 22 variationArea.
const char* const variation_card = R"svg(<svg width="21" height="21" viewBox="0 0 21 21" fill="none" xmlns="http://www.w3.org/2000/svg">
<g clip-path="url(#clip0_4_4)">
<g clip-path="url(#clip1_4_4)">
<path d="M15.5233 16.6667A8.55 8.55 0 1 1 18.5775 10.117L21.75 10.117L17.4864 14.3806L13.2229 10.117L16.4025 10.117A6.375 6.375 0 1 0 14.1253 15.0006Z" fill="white"/>
</g>
</g>
<defs>
<clipPath id="clip0_4_4">
<rect width="21" height="21" fill="white"/>
</clipPath>
<clipPath id="clip1_4_4">
<rect width="20.25" height="20.25" fill="white" transform="translate(1.5)"/>
</clipPath>
</defs>
</svg>
)svg";

// The card draws this only while it is playing.
const char* const play_card = R"svg(<svg width="24" height="24" viewBox="0 0 24 24" fill="none" xmlns="http://www.w3.org/2000/svg">
<path d="M7 5V19L19 12L7 5Z" fill="white"/>
</svg>
)svg";

} // namespace FigmaIcons

// Yields null in two cases: parseXML gives nothing for text that is not well-formed XML, and
// createFromSVG gives null for XML it cannot turn into a drawable. Callers must check, as drawIcon
// and the card's paint do.
std::unique_ptr<juce::Drawable> drawableFromSvg (const char* svgText)
{
    if (const auto xml = juce::parseXML (juce::String::fromUTF8 (svgText)))
        return juce::Drawable::createFromSVG (*xml);
    return {};
}
