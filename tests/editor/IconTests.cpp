/*
 * Checks the SVG texts in FigmaIcons against a table of expected root attributes, colours and path
 * data, and checks that drawableFromSvg turns each text into a drawable. The other tests check the
 * clip groups of the two arrow icons and that the card arrow is the action arrow scaled by three
 * quarters. One test paints the settings, variation and random drawings onto Canvas and samples
 * single pixels for colour or transparency. The last test checks that text which is not SVG gives
 * no drawable.
 */
#include "editor/FigmaIcons.h"

#include "Canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// One row of expectations for an icon; the name is only used to label failures.
struct IconText
{
    const char* name;
    const char* text;
    // Compared as text, so 38 must appear as width="38", height="38" and viewBox="0 0 38 38".
    int size;
    const char* colour;                  // the fill or stroke every drawn element carries
    std::vector<const char*> givenPaths; // none for our own drawings
};

// The table's size and colour for each icon must match its text exactly.
const IconText iconTexts[] = {
    {"settings", FigmaIcons::settings, 38, "stroke=\"#9DA1A3\"", {}},
    {"play_action", FigmaIcons::play_action, 28, "fill=\"white\"", {"M8.16667 5.83331V22.1666L22.1667 14L8.16667 5.83331Z"}},
    {"variation_action", FigmaIcons::variation_action, 28, "fill=\"white\"", {}},
    {"random_action", FigmaIcons::random_action, 24, "fill=\"#FF5B08\"", {}},
    {"drag_action",
     FigmaIcons::drag_action,
     28,
     "stroke=\"white\"",
     {"M7 2.33331H16.3333L21 6.99998V25.6666H7V2.33331Z", "M16.3333 2.33331V8.16665H22.1667M10.5 16.3333V21M14 14V21M17.5 17.5V21"}},
    {"save_action",
     FigmaIcons::save_action,
     28,
     "stroke=\"white\"",
     {"M14 3.5V17.5M19.8333 11.6667L14 17.5L8.16663 11.6667M4.66663 23.3333H23.3333"}},
    {"variation_card", FigmaIcons::variation_card, 21, "fill=\"white\"", {}},
    {"play_card", FigmaIcons::play_card, 24, "fill=\"white\"", {"M7 5V19L19 12L7 5Z"}},
};

TEST (IconTexts, AreSvgRootsOfTheirSizeWithTheirPathsAndColours)
{
    for (const auto& icon : iconTexts)
    {
        SCOPED_TRACE (icon.name);
        const auto xml = juce::parseXML (juce::String::fromUTF8 (icon.text));
        // ASSERT ends the test here on a parse failure, so xml is never dereferenced when null.
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "svg");
        const juce::String size (icon.size);
        EXPECT_EQ (xml->getStringAttribute ("width"), size);
        EXPECT_EQ (xml->getStringAttribute ("height"), size);
        EXPECT_EQ (xml->getStringAttribute ("viewBox"), "0 0 " + size + " " + size);
        EXPECT_EQ (xml->getStringAttribute ("fill"), "none");
        EXPECT_EQ (xml->getStringAttribute ("xmlns"), "http://www.w3.org/2000/svg");

        const juce::String text (juce::String::fromUTF8 (icon.text));
        // Only lines containing "<path" are checked for the colour, so each path element has to
        // begin on its own line; other elements are not checked.
        for (const auto& line : juce::StringArray::fromLines (text.trim()))
        {
            if (line.contains ("<path"))
            {
                EXPECT_TRUE (line.contains (icon.colour)) << line;
            }
        }
        for (const char* path : icon.givenPaths)
            EXPECT_TRUE (text.contains ("d=\"" + juce::String (path) + "\"")) << path;
        // The same text must also build a drawable, not just parse as XML.
        EXPECT_NE (drawableFromSvg (icon.text), nullptr);
    }
}

TEST (IconTexts, TheArrowsAreClippedByTheirTwoGroups)
{
    // The ids of both clip groups each arrow icon must open, and the exact rect the inner clip is
    // made of.
    struct Clips
    {
        const char* text;
        const char* outer;
        const char* inner;
        const char* innerRect;
    };
    const Clips clips[] = {
        {FigmaIcons::variation_action, "clip0_2_155", "clip1_2_155",
         "<rect width=\"27\" height=\"27\" fill=\"white\" transform=\"translate(2)\"/>"},
        {FigmaIcons::variation_card, "clip0_4_4", "clip1_4_4",
         "<rect width=\"20.25\" height=\"20.25\" fill=\"white\" transform=\"translate(1.5)\"/>"},
    };
    for (const auto& c : clips)
    {
        const juce::String text (c.text);
        SCOPED_TRACE (c.outer);
        // Both groups must open with exactly this tag text, including the url(#id) form.
        EXPECT_TRUE (text.contains ("<g clip-path=\"url(#" + juce::String (c.outer) + ")\">"));
        EXPECT_TRUE (text.contains ("<g clip-path=\"url(#" + juce::String (c.inner) + ")\">"));
        // The card's rect is the action's times 0.75: 27 gives 20.25 and translate(2) gives
        // translate(1.5).
        EXPECT_TRUE (text.contains (c.innerRect));
    }
}

TEST (IconTexts, TheCardsArrowIsTheActionsAtThreeQuarters)
{
    const auto action = drawableFromSvg (FigmaIcons::variation_action);
    const auto card = drawableFromSvg (FigmaIcons::variation_card);
    ASSERT_NE (action, nullptr);
    ASSERT_NE (card, nullptr);
    // Multiplying the rectangle scales its origin as well as its size, so the card must match the
    // action in both position and extent, within 0.01.
    const auto a = action->getDrawableBounds() * 0.75f;
    const auto c = card->getDrawableBounds();
    EXPECT_NEAR (c.getX(), a.getX(), 0.01);
    EXPECT_NEAR (c.getY(), a.getY(), 0.01);
    EXPECT_NEAR (c.getWidth(), a.getWidth(), 0.01);
    EXPECT_NEAR (c.getHeight(), a.getHeight(), 0.01);
}

TEST (IconTexts, OwnDrawingsKeepToTheirDescribedShapes)
{
    // The cog's ring round (19, 19) and tooth ends at 14.25 from it; the shuffle's heads at the right;
    // the arrow's ring of radius about 11.4 round (13.37, 13.49) with the head reaching x 29 (clipped at 28).
    Canvas settings (38, 38);
    // Drawn at full opacity onto a 38 by 38 canvas, so canvas units equal the viewBox units.
    const auto cog = drawableFromSvg (FigmaIcons::settings);
    settings.paint ([&] (juce::Graphics& g) { cog->draw (g, 1.0f); });
    // The same colour as the settings stroke #9DA1A3, fully opaque; the checks allow a distance of
    // 40 for antialiasing.
    const juce::Colour grey (0xff9da1a3);
    // 23.75 is 4.75 to the right of the centre at 19, which lands on the ring.
    EXPECT_TRUE (colourNear (settings.at (23.75f, 19.0f), grey, 40));
    // The centre itself is the cog's hole and stays fully transparent.
    EXPECT_EQ (settings.at (19.0f, 19.0f).getAlpha(), 0);
    // 33.25 is 19 + 14.25, the end of the bottom tooth.
    EXPECT_TRUE (colourNear (settings.at (19.0f, 33.25f), grey, 40));
    // 4.75 is 19 − 14.25, the end of the top tooth.
    EXPECT_TRUE (colourNear (settings.at (19.0f, 4.75f), grey, 40));
    // 10.13 along each axis is about 14.33 from the centre on the diagonal, near a diagonal
    // tooth's end.
    EXPECT_TRUE (colourNear (settings.at (29.13f, 29.13f), grey, 40));

    Canvas arrow (28, 28);
    const auto variation = drawableFromSvg (FigmaIcons::variation_action);
    arrow.paint ([&] (juce::Graphics& g) { variation->draw (g, 1.0f); });
    const auto white = juce::Colours::white;
    EXPECT_TRUE (colourNear (arrow.at (13.37f, 13.49f - 10.0f), white)); // ring, top
    EXPECT_TRUE (colourNear (arrow.at (13.37f - 10.0f, 13.49f), white)); // ring, left
    EXPECT_TRUE (colourNear (arrow.at (13.37f, 13.49f + 10.0f), white)); // ring, bottom
    EXPECT_EQ (arrow.at (13.37f, 13.49f).getAlpha(), 0);                 // hole
    EXPECT_TRUE (colourNear (arrow.at (23.3f, 16.0f), white));           // head
    EXPECT_TRUE (colourNear (arrow.at (27.6f, 13.8f), white));           // head, up to the clip at 28
    EXPECT_EQ (arrow.at (21.03f, 19.92f).getAlpha(), 0);                 // the opening below the head

    Canvas shuffle (24, 24);
    const auto random = drawableFromSvg (FigmaIcons::random_action);
    shuffle.paint ([&] (juce::Graphics& g) { random->draw (g, 1.0f); });
    const juce::Colour orange (0xffff5b08);
    EXPECT_TRUE (colourNear (shuffle.at (20.0f, 6.5f), orange));   // upper head
    EXPECT_TRUE (colourNear (shuffle.at (20.0f, 17.5f), orange));  // lower head
    EXPECT_TRUE (colourNear (shuffle.at (10.75f, 12.0f), orange)); // the crossing
    EXPECT_TRUE (colourNear (shuffle.at (3.0f, 6.5f), orange));    // tails at the left
    EXPECT_TRUE (colourNear (shuffle.at (3.0f, 17.5f), orange));
    // The point midway between the two left tails must stay empty.
    EXPECT_EQ (shuffle.at (3.0f, 12.0f).getAlpha(), 0);
}

TEST (DrawableFromSvg, IsEmptyForTextThatIsNotSvg)
{
    // An XML declaration alone and an html root both have to give null, so text that is not SVG is
    // rejected whether or not it parses as XML.
    for (const char* text : {"", "not xml at all", "<?xml version=\"1.0\"?>", "<html><body/></html>"})
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (drawableFromSvg (text), nullptr);
    }
}

} // namespace
