// Draws a glyph string the way the barcode font does, straight into a grey bitmap: an oracle for
// decoder round trips that does not depend on the font or on any surface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace halvorin::pdf417::test {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // one byte per pixel, row by row: 0 black, 255 white
};

struct BitmapScale {
  int moduleWidth = 2;  // pixels per module
  int rowHeight = 6;    // pixels per symbol row
  int margin = 20;      // white pixels around the symbol
};

// Each letter is its five modules, "*" a space then a bar, "+" the start pattern less its last
// space, "-" the stop pattern less its first bar; CR LF ends a row.
Bitmap renderGlyphString(const std::u16string& glyphs, BitmapScale scale = {});

}  // namespace halvorin::pdf417::test
