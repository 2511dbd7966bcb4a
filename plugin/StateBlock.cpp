#include "plugin/StateBlock.h"

#include "plugin/Utf8.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <string_view>

namespace
{

// The text as the framework lays out its block: a magic number, a length, then the text up to its zero.
std::string_view blockText (const void* data, int sizeInBytes)
{
    constexpr int headerSize = 8;
    if (data == nullptr || sizeInBytes <= headerSize)
        return {};
    const auto* text = static_cast<const char*> (data) + headerSize;
    const auto stored = static_cast<int> (juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + 4));
    const auto* end = text + std::clamp (stored, 0, sizeInBytes - headerSize);
    return {text, static_cast<size_t> (std::find (text, end, '\0') - text)};
}

// Markup that the framework's reader mishandles and the framework never writes: a character
// reference that runs into the end of the text (the reader steps over that end), a document type
// declaration (its entities are expanded without limit) and a processing instruction other than
// the leading "<?xml ?>" (inside an element, with text after it, the reader never returns).
bool hasMarkupTheReaderMishandles (std::string_view text)
{
    constexpr auto none = std::string_view::npos;
    const auto lastReference = text.rfind ('&');
    return (lastReference != none && text.find (';', lastReference) == none) || text.find ("<!DOCTYPE") != none ||
           text.find ("<?", 1) != none;
}

} // namespace

bool isReadableStateBlock (const void* data, int sizeInBytes)
{
    if (sizeInBytes > maxStateSize)
        return false;
    // The reader also steps over the end of its text on stray UTF-8 bytes.
    const auto text = blockText (data, sizeInBytes);
    return isValidUtf8 (text.data(), text.size()) && !hasMarkupTheReaderMishandles (text) &&
           std::count (text.begin(), text.end(), '<') <= maxStateTags;
}
