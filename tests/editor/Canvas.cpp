/*
 * Implements Canvas, an ARGB software image at a magnification that callers paint and read in
 * design units. paint wraps a Graphics with a scale transform, then hands the image to
 * keepSnapshot, which writes a PNG when MORVANE_EDITOR_SNAPSHOTS names a folder. Every query maps
 * its design region to pixels through pixelRegion and walks them with forEachPixel, either
 * counting matches or growing a pixel box that boundsWhere divides back into design units. The
 * free functions compare colours channel by channel and build mouse events and clicks that are
 * delivered straight to a component.
 */
#include "Canvas.h"

#include <cstdlib>

namespace
{

void keepSnapshot (const juce::Image& image)
{
    // Snapshots are off unless the variable is set.
    const char* folder = std::getenv ("MORVANE_EDITOR_SNAPSHOTS");
    if (folder == nullptr)
        return;

    // The counter is shared by every test in the process, so numbers keep rising across tests and
    // two paintings in one test never share a file name.
    static int counter = 0;
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised test names contain '/', which would otherwise be read as a folder in the path.
    const juce::String name = juce::String (test->test_suite_name()) + "." + juce::String (test->name()).replaceCharacter ('/', '_') + "." +
                              juce::String (++counter) + ".png";
    const auto file = juce::File (juce::String (folder)).getChildFile (name);
    // The old file is deleted first because a FileOutputStream on an existing file appends to it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

} // namespace

// The image is cleared to transparent; at the default scale of 4 a 310 by 252 canvas is 1240 by
// 1008 pixels.
Canvas::Canvas (int width, int height, int scale)
    : magnification (scale), pixels (juce::Image::ARGB, width * scale, height * scale, true, juce::SoftwareImageType())
{
}

void Canvas::paint (const std::function<void (juce::Graphics&)>& painter)
{
    {
        juce::Graphics g (pixels);
        g.addTransform (juce::AffineTransform::scale (static_cast<float> (magnification)));
        painter (g);
    }
    keepSnapshot (pixels);
}

void Canvas::paint (juce::Component& component)
{
    paint ([&] (juce::Graphics& g) { component.paintEntireComponent (g, false); });
}

juce::Colour Canvas::at (float x, float y) const
{
    // Coordinates are scaled and truncated: at scale 4, at (24.7, 19) reads pixel (98, 76).
    return pixels.getPixelAt (static_cast<int> (x * static_cast<float> (magnification)),
                              static_cast<int> (y * static_cast<float> (magnification)));
}

juce::Rectangle<int> Canvas::pixelRegion (juce::Rectangle<float> region) const
{
    // The scaled region is widened to whole pixels and clipped to the image, so a region reaching
    // past the edge is cut, not an error; {2.4, 40, 7, 170} at scale 4 becomes x from 9 to 38.
    return (region * static_cast<float> (magnification)).getSmallestIntegerContainer().getIntersection (pixels.getBounds());
}

void Canvas::forEachPixel (juce::Rectangle<float> region, const std::function<void (int, int, juce::Colour)>& visit) const
{
    const auto area = pixelRegion (region);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            visit (x, y, pixels.getPixelAt (x, y));
}

int Canvas::count (juce::Colour colour, juce::Rectangle<float> region, int tolerance) const
{
    return countWhere (region, [&] (juce::Colour c) { return isNear (c, colour, tolerance); });
}

int Canvas::countPainted (juce::Rectangle<float> region) const
{
    return countWhere (region, [] (juce::Colour c) { return c.getAlpha() > 0; });
}

int Canvas::countDifferences (const Canvas& other, juce::Rectangle<float> region, int tolerance) const
{
    int found = 0;
    // The other canvas is read at the same pixel coordinates, so both must share size and scale.
    forEachPixel (region, [&] (int x, int y, juce::Colour c) { found += isNear (c, other.pixels.getPixelAt (x, y), tolerance) ? 0 : 1; });
    return found;
}

int Canvas::countWhere (juce::Rectangle<float> region, const std::function<bool (juce::Colour)>& match) const
{
    int found = 0;
    forEachPixel (region, [&] (int, int, juce::Colour c) { found += match (c) ? 1 : 0; });
    return found;
}

juce::Rectangle<float> Canvas::boundsOf (juce::Colour colour, juce::Rectangle<float> region, int tolerance) const
{
    return boundsWhere (region, [&] (juce::Colour c) { return isNear (c, colour, tolerance); });
}

juce::Rectangle<float> Canvas::paintedBounds (juce::Rectangle<float> region) const
{
    return boundsWhere (region, [] (juce::Colour c) { return c.getAlpha() > 0; });
}

juce::Rectangle<float> Canvas::boundsWhere (juce::Rectangle<float> region, const std::function<bool (juce::Colour)>& match) const
{
    // The first matching pixel replaces the empty box and later ones are unioned in; with no match
    // the box stays empty.
    juce::Rectangle<int> box;
    bool any = false;
    forEachPixel (region,
                  [&] (int x, int y, juce::Colour c)
                  {
                      if (!match (c))
                          return;
                      const juce::Rectangle<int> pixel (x, y, 1, 1);
                      box = any ? box.getUnion (pixel) : pixel;
                      any = true;
                  });
    // Pixels 88 to 152 across at scale 4 come back as 22 to 38.
    return box.toFloat() / static_cast<float> (magnification);
}

bool isNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    // Tolerance is inclusive and per channel, so with tolerance 3 a channel off by 3 still passes.
    const auto close = [tolerance] (juce::uint8 a, juce::uint8 b)
    { return std::abs (static_cast<int> (a) - static_cast<int> (b)) <= tolerance; };
    return close (actual.getAlpha(), expected.getAlpha()) && close (actual.getRed(), expected.getRed()) &&
           close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue());
}

testing::AssertionResult colourNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    if (isNear (actual, expected, tolerance))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "colour " << actual.toDisplayString (true) << ", expected " << expected.toDisplayString (true);
}

juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    return mouseEvent (component, position, position, modifiers);
}

juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, juce::Point<float> pressedAt,
                             juce::ModifierKeys modifiers)
{
    const auto now = juce::Time::getCurrentTime();
    // The component is both the event's component and its originator; press and event times are
    // the same moment, the click count is 1, and the event counts as dragged exactly when position
    // differs from pressedAt.
    return {juce::Desktop::getInstance().getMainMouseSource(),
            position,
            modifiers,
            juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation,
            juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY,
            &component,
            &component,
            now,
            pressedAt,
            now,
            1,
            position != pressedAt};
}

void click (juce::Component& component, juce::Point<float> at, juce::ModifierKeys modifiers)
{
    // Handlers are called directly, so only this component's mouseDown and mouseUp run, without
    // desktop dispatch.
    component.mouseDown (mouseEvent (component, at, modifiers));
    component.mouseUp (mouseEvent (component, at, modifiers));
}
