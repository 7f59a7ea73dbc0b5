#include "picturebox/font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "halvorin/runtime/error.h"

namespace halvorin::picturebox {
namespace {

// Bounds of one thread's caches. Past either, all faces are dropped (and reopened on demand)
// when the next face is opened; a face whose glyphs alone reach the byte bound renders further
// glyphs afresh each time instead of keeping them.
constexpr std::size_t kMaxSizedFonts = 32;
constexpr std::size_t kMaxGlyphBytes = std::size_t{64} << 20;

constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;

FT_Face asFace(void* face) { return static_cast<FT_Face>(face); }
FT_Library asLibrary(void* library) { return static_cast<FT_Library>(library); }

int roundedPixels(FT_Pos value26dot6) {
  return static_cast<int>(std::lround(static_cast<double>(value26dot6) / 64.0));
}

// Copies FreeType's bitmap as 1 bit per pixel. Grey or colour bitmaps (embedded bitmaps can
// come that way despite the mono target) are thresholded at half coverage, so that the output
// stays pure.
void copyBitmap(const FT_Bitmap& bitmap, Glyph& glyph) {
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.pitch = (glyph.width + 7) / 8;
  glyph.bits.assign(static_cast<std::size_t>(glyph.pitch) * static_cast<std::size_t>(glyph.rows),
                    0);
  if (!bitmap.buffer) return;
  // A negative pitch means the rows run upwards in memory, from the last one.
  const unsigned char* top = bitmap.buffer;
  if (bitmap.pitch < 0) top -= static_cast<std::ptrdiff_t>(bitmap.pitch) * (glyph.rows - 1);
  for (int row = 0; row < glyph.rows; ++row) {
    const unsigned char* source = top + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::uint8_t* target = glyph.bits.data() + static_cast<std::ptrdiff_t>(row) * glyph.pitch;
    for (int column = 0; column < glyph.width; ++column) {
      bool ink = false;
      switch (bitmap.pixel_mode) {
        case FT_PIXEL_MODE_MONO:
          ink = (source[column / 8] & (0x80u >> (column % 8))) != 0;
          break;
        case FT_PIXEL_MODE_GRAY:
          ink = source[column] >= 128;
          break;
        case FT_PIXEL_MODE_BGRA:
          ink = source[column * 4 + 3] >= 128;
          break;
        default:
          break;
      }
      if (ink)
        target[column / 8] =
            static_cast<std::uint8_t>(target[column / 8] | (0x80u >> (column % 8)));
    }
  }
}

}  // namespace

SizedFont::~SizedFont() { FT_Done_Face(asFace(face_)); }

const Glyph& SizedFont::glyph(char32_t character) {
  if (const auto it = glyphs_.find(character); it != glyphs_.end()) return it->second;
  FT_Face face = asFace(face_);
  Glyph glyph;
  // A glyph that fails to load is drawn as the missing glyph, and failing that as nothing: a
  // broken glyph must not stop the rest of the text.
  FT_Error error = FT_Load_Char(face, character, kLoadFlags);
  if (error != 0) error = FT_Load_Glyph(face, 0, kLoadFlags);
  if (error == 0) {
    const FT_GlyphSlot slot = face->glyph;
    glyph.advance = roundedPixels(slot->advance.x);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    copyBitmap(slot->bitmap, glyph);
  }
  const std::size_t bytes = glyph.bits.size() + sizeof(Glyph);
  if (cachedBytes_ + bytes > kMaxGlyphBytes) {
    uncached_ = std::move(glyph);
    return uncached_;
  }
  cachedBytes_ += bytes;
  return glyphs_.emplace(character, std::move(glyph)).first->second;
}

FontEngine& FontEngine::thisThread() {
  thread_local FontEngine engine;
  return engine;
}

FontEngine::FontEngine() : library_(nullptr) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) runtime::raise(runtime::RuntimeError::OutOfMemory);
  library_ = library;
}

FontEngine::~FontEngine() {
  fonts_.clear();  // the faces go before their library
  FT_Done_FreeType(asLibrary(library_));
}

void FontEngine::trimCaches() {
  std::size_t bytes = 0;
  for (const auto& entry : fonts_) bytes += entry.second->cachedBytes();
  if (fonts_.size() >= kMaxSizedFonts || bytes > kMaxGlyphBytes) fonts_.clear();
}

SizedFont& FontEngine::font(const FontFace& face, std::int64_t emX64, std::int64_t emY64) {
  Key key{face.path, face.index, emX64, emY64};
  if (const auto it = fonts_.find(key); it != fonts_.end()) return *it->second;
  trimCaches();

  FT_Face ftFace = nullptr;
  if (FT_New_Face(asLibrary(library_), face.path.c_str(), face.index, &ftFace) != 0) {
    runtime::raise(runtime::RuntimeError::InvalidPropertyValue);
  }
  // Resolution 0: the request is in pixels per em, so sizes need not be whole dots per inch.
  FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_NOMINAL, static_cast<FT_Long>(emX64),
                             static_cast<FT_Long>(emY64), 0, 0};
  if (FT_Request_Size(ftFace, &request) != 0) {
    FT_Done_Face(ftFace);
    runtime::raise(runtime::RuntimeError::InvalidPropertyValue);
  }
  const FT_Size_Metrics& metrics = ftFace->size->metrics;
  std::unique_ptr<SizedFont> sized;
  try {
    sized = std::make_unique<SizedFont>(ftFace, roundedPixels(metrics.ascender),
                                        roundedPixels(metrics.height));
  } catch (...) {
    FT_Done_Face(ftFace);
    throw;
  }
  return *fonts_.emplace(std::move(key), std::move(sized)).first->second;
}

}  // namespace halvorin::picturebox
