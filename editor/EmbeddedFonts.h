#pragma once

/** The Inter typeface's TrueType files, compiled in byte for byte. */
namespace EmbeddedFonts
{

extern const char interRegular[];
extern const int interRegularSize;
extern const char interBold[];
extern const int interBoldSize;

} // namespace EmbeddedFonts
