/*
 * Resolves a reference against a base address the way URL references are resolved. Both strings
 * are cut into scheme, authority, path and query by split. The reference then takes whatever it
 * lacks from the base, has its "." and ".." segments removed, and is put back together by joined.
 * The hasAuthority and hasQuery flags let an empty "//" or "?" survive the round trip, while any
 * fragment is lost in split.
 */
#include "editor/WebAddress.h"

namespace
{

// An address cut into its parts; a part that is absent differs from one that is present and empty.
struct Parts
{
    juce::String scheme;
    bool hasAuthority = false;
    juce::String authority;
    juce::String path;
    bool hasQuery = false;
    juce::String query;
};

Parts split (juce::String text)
{
    Parts parts;
    text = text.upToFirstOccurrenceOf ("#", false, false);
    if (text.containsChar ('?'))
    {
        parts.hasQuery = true;
        parts.query = text.fromFirstOccurrenceOf ("?", false, false);
        text = text.upToFirstOccurrenceOf ("?", false, false);
    }
    // A colon after a slash belongs to the path.
    const auto colon = text.indexOfChar (':');
    // A colon at index 0 gives no scheme, so ":x" stays a path.
    if (colon > 0 && !text.substring (0, colon).containsChar ('/'))
    {
        parts.scheme = text.substring (0, colon);
        text = text.substring (colon + 1);
    }
    if (text.startsWith ("//"))
    {
        // The authority runs from after "//" to the next slash, or to the end when there is none.
        const auto pathStart = text.indexOfChar (2, '/');
        parts.hasAuthority = true;
        parts.authority = text.substring (2, pathStart < 0 ? text.length() : pathStart);
        text = pathStart < 0 ? juce::String() : text.substring (pathStart);
    }
    parts.path = text;
    return parts;
}

juce::String joined (const Parts& parts)
{
    auto text = parts.scheme.isEmpty() ? juce::String() : parts.scheme + ":";
    if (parts.hasAuthority)
        text << "//" << parts.authority;
    text << parts.path;
    if (parts.hasQuery)
        text << "?" << parts.query;
    return text;
}

// Everything up to the path's last slash: the folder a relative path is read in.
juce::String folderOf (const Parts& base)
{
    if (base.hasAuthority && base.path.isEmpty())
        return "/";
    // "/x/y" gives "/x/", and a path without a slash gives "" because the index -1 + 1 is 0.
    return base.path.substring (0, base.path.lastIndexOfChar ('/') + 1);
}

void dropLastSegment (juce::String& path)
{
    // "/a/b" becomes "/a", and a path with no slash becomes empty.
    path = path.substring (0, juce::jmax (0, path.lastIndexOfChar ('/')));
}

// Example "/a/b/../c/./d": "/a" and "/b" are copied, "/../" drops "/b", "/c" is copied, "/./"
// shrinks to "/", and "/d" is copied, giving "/a/c/d".
juce::String withoutDotSegments (juce::String input)
{
    juce::String output;
    while (input.isNotEmpty())
    {
        if (input.startsWith ("../"))
            input = input.substring (3);
        else if (input.startsWith ("./") || input.startsWith ("/./"))
            input = input.substring (2);
        else if (input == "/.")
            input = "/";
        else if (input.startsWith ("/../") || input == "/..")
        {
            input = "/" + input.substring (4);
            dropLastSegment (output);
        }
        else if (input == "." || input == "..")
            input = {};
        else
        {
            // The search starts at 1, so a leading slash stays with its own segment.
            const auto segmentEnd = input.indexOfChar (1, '/');
            const auto end = segmentEnd < 0 ? input.length() : segmentEnd;
            output << input.substring (0, end);
            input = input.substring (end);
        }
    }
    return output;
}

} // namespace

juce::String resolveAddress (const juce::String& base, const juce::String& reference)
{
    const auto from = split (base);
    auto target = split (reference);

    if (target.scheme.isEmpty())
    {
        target.scheme = from.scheme;
        if (!target.hasAuthority)
        {
            target.hasAuthority = from.hasAuthority;
            target.authority = from.authority;
            if (target.path.isEmpty())
            {
                target.path = from.path;
                if (!target.hasQuery)
                {
                    target.hasQuery = from.hasQuery;
                    target.query = from.query;
                }
            }
            else if (!target.path.startsWithChar ('/'))
                target.path = folderOf (from) + target.path;
        }
    }
    // Dot segments are removed for every reference, absolute ones included.
    target.path = withoutDotSegments (target.path);
    return joined (target);
}
