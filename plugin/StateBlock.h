#pragma once

/** Larger state blocks are refused unread: the plug-in writes about a kilobyte, and the framework's XML
    reader takes time quadratic in the character references of one attribute. */
inline constexpr int maxStateSize = 64 * 1024;

/** The most "<" a state's text may hold: the plug-in writes one element per parameter, and the
    framework's reader recurses once per nesting level while its value tree costs the square of it. */
inline constexpr int maxStateTags = 256;

/** True when the framework's XML reader may be given the block: not larger than maxStateSize, its text
    well-formed UTF-8, with at most maxStateTags tags and none of the markup that reader mishandles. */
bool isReadableStateBlock (const void* data, int sizeInBytes);
