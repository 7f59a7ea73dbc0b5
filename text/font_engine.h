// FreeType for one thread: its own library, the faces it opened (one per file and pixel size)
// and the glyphs it rendered. An FT_Library must never be used by two threads at once, so each
// thread gets an engine of its own and nothing of it is shared.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "halvorin/image/vector_drawing.h"
#include "image/pixel_rows.h"
#include "text/font_catalog.h"
#include "text/module_font.h"

// FreeType's library and face objects, named without its headers.
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace halvorin::picturebox {

// One rendered glyph: 1 bit per pixel, most significant bit first, rows `pitch` bytes apart. (A
// glyph of a font painted from its modules has no bitmap: its one run of rows and its spans
// are all there is of it.)
struct Glyph {
  std::int64_t advance = 0;  // hinted, whole pixels
  int left = 0;              // from the pen to the bitmap's left column
  int top = 0;               // from the baseline up to the bitmap's top row
  int width = 0;
  int rows = 0;
  int pitch = 0;
  std::vector<std::uint8_t> bits;
  // The bitmap as runs of identical rows, each with its inked columns as spans, made once when
  // the glyph is rendered: painting fills whole spans, once per run. (A barcode font's glyph is
  // one run of a few bars.)
  struct RowRun {
    int row;
    int count;
    int firstSpan;
    int spanCount;
  };
  std::vector<RowRun> runs;
  std::vector<ColumnSpan> spans;

  bool inked(int row, int column) const {
    const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(pitch) +
                           static_cast<std::size_t>(column / 8);
    return (bits[at] & (0x80u >> (column % 8))) != 0;
  }
};

// A face at one pixel size, with the glyphs rendered so far.
class SizedFont {
 public:
  SizedFont(FT_FaceRec_* face, int ascender, int lineHeight) noexcept
      : face_(face), ascender_(ascender), lineHeight_(lineHeight) {}
  // A face painted from its module patterns, with a module of `modulePixels` and every bar
  // from `ascender` above the baseline down through the whole line.
  SizedFont(FT_FaceRec_* face, int ascender, int lineHeight,
            std::shared_ptr<const ModuleFace> modules, std::int64_t modulePixels) noexcept
      : face_(face),
        ascender_(ascender),
        lineHeight_(lineHeight),
        modules_(std::move(modules)),
        modulePixels_(modulePixels) {}
  ~SizedFont();
  SizedFont(const SizedFont&) = delete;
  SizedFont& operator=(const SizedFont&) = delete;

  int ascender() const noexcept { return ascender_; }
  int lineHeight() const noexcept { return lineHeight_; }
  // Whether the glyphs are painted from their module patterns (module_font.h), not rasterized.
  bool paintsModules() const noexcept { return modules_ != nullptr; }
  // Rendered without anti-aliasing; a character the face lacks gives its missing glyph. The
  // reference stays valid until the next call (glyphs past the cache's budget are not kept).
  const Glyph& glyph(char32_t character) {
    if (character < latin_.size() && latin_[character]) return *latin_[character];
    return render(character);
  }
  // The advance alone, from a table for the first 256 characters: what measuring a line adds
  // up, character after character.
  std::int64_t advance(char32_t character) {
    if (character < latinAdvance_.size() && latinAdvance_[character] >= 0) {
      return latinAdvance_[character];
    }
    return glyph(character).advance;
  }
  // For a line of characters below 256 whose advances are all known (every line of a barcode
  // font's glyph string after the first), calls onCharacter(c, pen) for each with the pen
  // position from 0 and returns the line's width; without a call, -1 for any other line. Lone
  // carriage returns and line feeds are left out, as forEachCharacter leaves them.
  template <typename OnCharacter>
  std::int64_t latinLine(std::u16string_view line, OnCharacter&& onCharacter) const {
    if (latinAdvance_.empty()) return -1;
    const std::int64_t* advances = latinAdvance_.data();
    for (const char16_t u : line) {
      if (u >= kLatinCharacters || advances[u] < 0) return -1;
    }
    std::int64_t pen = 0;
    for (const char16_t u : line) {
      if (u == u'\r' || u == u'\n') continue;
      onCharacter(static_cast<char32_t>(u), pen);
      pen += advances[u];
    }
    return pen;
  }
  std::size_t cachedBytes() const noexcept { return cachedBytes_; }
  static constexpr char16_t kLatinCharacters = 256;

  // A rendered character below 256 whose bitmap is one run of identical rows (every glyph of
  // a barcode font), laid out flat so that painting it takes one look: where its bitmap starts
  // from the pen, its rows from the baseline (down is positive), and the run's inked spans.
  struct FlatGlyph {
    const ColumnSpan* spans = nullptr;  // null: not such a glyph, or not rendered yet
    int spanCount = 0;
    int left = 0;
    int width = 0;
    int rowFrom = 0;  // the run's first row, from the baseline
    int rowTo = 0;    // after its last
  };
  const FlatGlyph* flatLatin() const noexcept { return latinFlat_.data(); }

 private:
  const Glyph& render(char32_t character);
  Glyph moduleGlyph(char32_t character) const;

  FT_FaceRec_* face_;  // owned
  int ascender_;
  int lineHeight_;
  std::shared_ptr<const ModuleFace> modules_;  // null: rasterized
  std::int64_t modulePixels_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
  // The glyphs of the first 256 characters, found without hashing (null: not cached yet).
  std::vector<const Glyph*> latin_;
  std::vector<std::int64_t> latinAdvance_;  // -1: not rendered yet
  std::vector<FlatGlyph> latinFlat_;
  std::size_t cachedBytes_ = 0;
  Glyph uncached_;
};

// A glyph's outline in font units, for drawing it as a vector shape.
struct GlyphOutline {
  unsigned glyphIndex = 0;  // 0 is the face's missing glyph
  int unitsPerEm = 0;
  GlyphShape shape;  // no outline for a glyph that has none (a space)
};

class FontEngine {
 public:
  // The engine of the calling thread.
  static FontEngine& thisThread();

  FontEngine();
  ~FontEngine();
  FontEngine(const FontEngine&) = delete;
  FontEngine& operator=(const FontEngine&) = delete;

  // The face at a pixel size given in 1/64 pixel per em, horizontally and vertically. A file
  // FreeType cannot open or scale raises 380. The reference stays valid until the next call.
  SizedFont& font(const FontFace& face, std::int64_t emX64, std::int64_t emY64) {
    return sized(face, emX64, emY64, 1);
  }
  // The face at that size drawn on a device of `scale` x `scale` pixels per pixel: rendered at
  // scale times the size, so that it stays sharp; a face painted from its modules keeps the
  // pixel grid of its size instead (each of its pixels `scale` device pixels each way), so that
  // modules stay whole and equal and a line is laid out exactly as it was measured.
  SizedFont& deviceFont(const FontFace& face, std::int64_t emX64, std::int64_t emY64, int scale);

  // The outline of the glyph the face draws for `character` (its missing glyph for one it
  // lacks), unscaled and unhinted. A file FreeType cannot open raises 380.
  GlyphOutline outline(const FontFace& face, char32_t character);

 private:
  // File, face index, em across and down, and the pixels per pixel of the size's grid.
  using Key = std::tuple<std::string, int, std::int64_t, std::int64_t, int, int>;
  SizedFont& sized(const FontFace& face, std::int64_t emX64, std::int64_t emY64, int grid);
  void trimCaches();
  SizedFont& lookUp(const FontFace& face, std::int64_t emX64, std::int64_t emY64, int grid);
  // The module patterns of the face, read once, or null for a face that is rasterized.
  std::shared_ptr<const ModuleFace> moduleFaceOf(const FontFace& face, FT_FaceRec_& ftFace);

  // The last two faces asked for, found without building a key: text is measured at the
  // surface's size and painted at the device's, line after line.
  struct Recent {
    const std::string* path = nullptr;  // the key's, in fonts_
    int index = 0;
    std::int64_t emX64 = 0;
    std::int64_t emY64 = 0;
    int grid = 0;
    int moduleRows = 0;
    SizedFont* font = nullptr;
  };
  std::array<Recent, 2> recent_{};

  FT_LibraryRec_* library_;
  std::map<Key, std::unique_ptr<SizedFont>> fonts_;
  // Faces opened for outlines, at no size: FT_Face by file and index.
  std::map<std::pair<std::string, int>, void*> unsizedFaces_;
  std::map<std::pair<std::string, int>, std::shared_ptr<const ModuleFace>> moduleFaces_;
};

}  // namespace halvorin::picturebox
