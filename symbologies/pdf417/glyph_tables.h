// The glyph characters of the barcode font for every codeword of the three row clusters.
#pragma once

#include <array>
#include <string_view>

namespace halvorin::pdf417 {

// Tables 0, 1, 2 hold the row clusters 0, 3, 6: the 929 codewords in value order, three glyph
// letters each (codeword v at characters 3v to 3v + 2), from the alphabet of the font.
extern const std::array<std::string_view, 3> GlyphTables;

// The 32 glyph letters; the letter at index i draws the five modules of i, high bit first.
inline constexpr std::string_view kGlyphAlphabet = "ABCDEFabcdefghijklmnopqrstuvwxyz";

}  // namespace halvorin::pdf417
