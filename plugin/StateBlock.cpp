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

} // namespace

bool isReadableStateBlock (const void* data, int sizeInBytes)
{
    if (sizeInBytes > maxStateSize)
        return false;
    // The reader steps over the end of its text on stray UTF-8 bytes, expands the entities of a
    // document type declaration without limit, and never returns from a processing instruction that
    // text follows inside an element. The framework writes no such markup but its leading "<?xml ?>".
    const auto text = blockText (data, sizeInBytes);
    return isValidUtf8 (text.data(), text.size()) && text.find ("<!DOCTYPE") == std::string_view::npos &&
           text.find ("<?", 1) == std::string_view::npos && std::count (text.begin(), text.end(), '<') <= maxStateTags;
}
