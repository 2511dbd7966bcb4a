#include "plugin/Utf8.h"

#include <cstring>

namespace
{

// Length of the sequence that starts with this byte, 0 for a byte that cannot start one.
size_t sequenceLength (unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 0;
}

// Overlong three- and four-byte forms, surrogates and values past U+10FFFF, told by the second byte.
bool allowedSecondByte (unsigned char lead, unsigned char second)
{
    switch (lead)
    {
        case 0xe0:
            return second >= 0xa0;
        case 0xed:
            return second < 0xa0;
        case 0xf0:
            return second >= 0x90;
        case 0xf4:
            return second < 0x90;
        default:
            return true;
    }
}

} // namespace

bool isValidUtf8 (const char* text, size_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    for (size_t i = 0; i < size;)
    {
        const size_t length = sequenceLength (bytes[i]);
        if (length == 0 || size - i < length)
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;
        if (length > 1 && !allowedSecondByte (bytes[i], bytes[i + 1]))
            return false;
        i += length;
    }
    return true;
}

bool isValidUtf8 (const juce::String& text)
{
    const char* bytes = text.toRawUTF8();
    return isValidUtf8 (bytes, std::strlen (bytes));
}
