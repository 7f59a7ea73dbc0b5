#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <string_view>
#include <vector>

namespace halvorin::fonts {

// The source tree's copy of the barcode font.
std::string codePdf417FontPath();

// The size metrics FreeType reports for a face, in 26.6 fixed point.
struct LineMetrics {
  FT_Pos height;
  FT_Pos ascender;
  FT_Pos descender;
};

// One line of text printed glyph by glyph, the way the picture box prints it: each glyph placed
// at the pen position, the pen moved on by the glyph's advance. The canvas is as wide as the
// advances add up to and spans the line's glyph box, from ascender down to descender.
struct RenderedLine {
  std::vector<std::string> rows;         // top to bottom, '1' for an inked pixel, '0' for paper
  std::vector<FT_Pos> advances;          // per glyph, 26.6 fixed point
  std::vector<FT_Fixed> linearAdvances;  // per glyph, unhinted, 16.16 fixed point
  int inkOutside = 0;                    // inked pixels that fell outside the canvas
  bool allMono = true;                   // every bitmap was 1 bit per pixel
  bool allMapped = true;                 // every character had a glyph of its own
};

// A face of the barcode font at one size, rendered without anti-aliasing, the way the picture
// box draws it.
class MonoFace {
 public:
  MonoFace(const std::string& path, int points, FT_UInt dpi = 96);
  ~MonoFace();
  MonoFace(const MonoFace&) = delete;
  MonoFace& operator=(const MonoFace&) = delete;

  LineMetrics lineMetrics() const;
  RenderedLine render(std::string_view text) const;
  // Several lines, each one line height (metrics.height) below the one before.
  std::vector<std::string> print(const std::vector<std::string>& lines) const;

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// Each module of a pattern ("1" bar, "0" space) widened to `pixelsPerModule` pixels.
std::string widen(std::string_view pattern, int pixelsPerModule);

}  // namespace halvorin::fonts
