/*
 * Renders text with FreeType in monochrome and returns it as rows of '0' and '1', so that tests
 * can compare barcodes pixel by pixel. A MonoFace holds one font at one size and resolution;
 * render draws a single line, and print stacks rendered lines into a page. Font metrics and glyph
 * advances are in 64ths of a pixel, which is why they are divided by 64 before they index rows or
 * columns.
 */
#include "mono_line_renderer.h"

#include <stdexcept>

namespace halvorin::fonts {
namespace {

void check(FT_Error error, const char* what) {
  if (error != 0) throw std::runtime_error(std::string(what) + " failed: " + std::to_string(error));
}

bool inked(const FT_Bitmap& bitmap, unsigned row, unsigned column) {
  // The pitch is the distance in bytes between rows and may be more than the width needs. The cast
  // keeps the product signed, as the pitch is. Pixels are packed eight to a byte, leftmost in the
  // highest bit: column 10 is byte 1, mask 0x20.
  const unsigned char* line = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
  return (line[column / 8] & (0x80u >> (column % 8))) != 0;
}

}  // namespace

std::string codePdf417FontPath() { return HALVORIN_SOURCE_DIR "/fonts/CodePDF417.ttf"; }

MonoFace::MonoFace(const std::string& path, int points, FT_UInt dpi) {
  check(FT_Init_FreeType(&library_), "FT_Init_FreeType");
  FT_Error error = FT_New_Face(library_, path.c_str(), 0, &face_);
  // A width of 0 means the same as the height, which is given in 64ths of a point.
  if (error == 0) error = FT_Set_Char_Size(face_, 0, points * 64, dpi, dpi);
  if (error != 0) {
    // The destructor does not run when a constructor throws, so the library is released here
    // before check throws.
    FT_Done_FreeType(library_);
    check(error, "opening the font");
  }
}

// Closing the library also frees the face opened from it.
MonoFace::~MonoFace() { FT_Done_FreeType(library_); }

LineMetrics MonoFace::lineMetrics() const {
  const FT_Size_Metrics& metrics = face_->size->metrics;
  return {metrics.height, metrics.ascender, metrics.descender};
}

RenderedLine MonoFace::render(std::string_view text) const {
  const LineMetrics metrics = lineMetrics();
  const long ascender = metrics.ascender / 64;
  // The descender is negative below the baseline, so subtracting it adds that depth to the box.
  const long boxHeight = (metrics.ascender - metrics.descender) / 64;

  // Lay the glyphs out first so that the canvas is exactly as wide as the advances add up to.
  RenderedLine line;
  FT_Pos width = 0;
  for (char c : text) {
    // Uses the same monochrome target as the drawing pass below, so that the hinted advances
    // measured here are the ones the pen follows there.
    check(FT_Load_Char(face_, static_cast<unsigned char>(c), FT_LOAD_TARGET_MONO), "FT_Load_Char");
    line.advances.push_back(face_->glyph->advance.x);
    // The unhinted advance, in 65536ths of a pixel.
    line.linearAdvances.push_back(face_->glyph->linearHoriAdvance);
    width += face_->glyph->advance.x;
  }
  const long canvasWidth = width / 64;
  line.rows.assign(static_cast<size_t>(boxHeight),
                   std::string(static_cast<size_t>(canvasWidth), '0'));

  FT_Pos pen = 0;
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    // Index 0 is the font's missing glyph, so one unmapped character clears the flag for the whole
    // line.
    line.allMapped = line.allMapped && FT_Get_Char_Index(face_, code) != 0;
    check(FT_Load_Char(face_, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), "FT_Load_Char");
    const FT_GlyphSlot glyph = face_->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    if (bitmap.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
      line.allMono = false;
      continue;
    }
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned column = 0; column < bitmap.width; ++column) {
        if (!inked(bitmap, row, column)) continue;
        const long x = pen / 64 + glyph->bitmap_left + static_cast<long>(column);
        // bitmap_top counts upwards from the baseline, while rows count downwards from the
        // ascender. With an ascender of 8, a glyph whose top is 8 starts in row 0.
        const long y = ascender - glyph->bitmap_top + static_cast<long>(row);
        if (x < 0 || x >= canvasWidth || y < 0 || y >= boxHeight) {
          // Ink beyond the box is counted instead of stored, so a test can notice it and the write
          // below stays in bounds.
          ++line.inkOutside;
        } else {
          line.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '1';
        }
      }
    }
    pen += glyph->advance.x;
  }
  return line;
}

std::vector<std::string> MonoFace::print(const std::vector<std::string>& lines) const {
  const size_t lineHeight = static_cast<size_t>(lineMetrics().height / 64);
  std::vector<std::string> page;
  for (size_t index = 0; index < lines.size(); ++index) {
    const RenderedLine line = render(lines[index]);
    // Lines are one line height apart, which can be less than the rows a line has. With 10 rows
    // and a height of 9, the second line starts on the last row of the first.
    const size_t top = index * lineHeight;
    for (size_t row = 0; row < line.rows.size(); ++row) {
      if (page.size() <= top + row) page.resize(top + row + 1);
      std::string& pageRow = page[top + row];
      if (pageRow.size() < line.rows[row].size()) pageRow.resize(line.rows[row].size(), '0');
      for (size_t x = 0; x < line.rows[row].size(); ++x) {
        // Only ink is copied, so where two lines share a row the later one does not erase the bars
        // of the earlier one.
        if (line.rows[row][x] == '1') pageRow[x] = '1';
      }
    }
  }
  return page;
}

// Repeats each module pixelsPerModule times, so "01" at 2 becomes "0011".
std::string widen(std::string_view pattern, int pixelsPerModule) {
  std::string pixels;
  for (char module : pattern) pixels.append(static_cast<size_t>(pixelsPerModule), module);
  return pixels;
}

}  // namespace halvorin::fonts
