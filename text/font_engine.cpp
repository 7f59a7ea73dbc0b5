#include "text/font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <exception>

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

// Runs of identical rows and the inked spans of each.
void findRuns(Glyph& glyph) {
  const auto rowBits = [&](int row) {
    return glyph.bits.data() + static_cast<std::ptrdiff_t>(row) * glyph.pitch;
  };
  for (int row = 0; row < glyph.rows; ++row) {
    if (row > 0 && !glyph.runs.empty() &&
        std::equal(rowBits(row), rowBits(row) + glyph.pitch, rowBits(row - 1)) &&
        glyph.runs.back().row + glyph.runs.back().count == row) {
      ++glyph.runs.back().count;
      continue;
    }
    const int firstSpan = static_cast<int>(glyph.spans.size());
    for (int column = 0; column < glyph.width;) {
      if (!glyph.inked(row, column)) {
        ++column;
        continue;
      }
      const int begin = column;
      while (column < glyph.width && glyph.inked(row, column)) ++column;
      glyph.spans.push_back({begin, column});
    }
    const int spanCount = static_cast<int>(glyph.spans.size()) - firstSpan;
    if (spanCount > 0) {
      glyph.runs.push_back({row, 1, firstSpan, spanCount});
    } else if (!glyph.runs.empty() && glyph.runs.back().spanCount == 0 &&
               glyph.runs.back().row + glyph.runs.back().count == row) {
      ++glyph.runs.back().count;
    } else {
      glyph.runs.push_back({row, 1, firstSpan, 0});
    }
  }
  // Blank runs paint nothing.
  std::erase_if(glyph.runs, [](const Glyph::RowRun& r) { return r.spanCount == 0; });
}

// Takes FreeType's decomposition of an outline down as commands, in font units, y up: each
// contour is closed before the next one starts, and the last when the outline ends. The
// callbacks run inside FreeType's C code, which an exception must not cross: a failure to store
// a command (out of memory) stops the decomposition and is thrown again by rethrowFailure once
// FreeType has returned.
class OutlineWriter {
 public:
  explicit OutlineWriter(GlyphShape& shape) : shape_(shape) {}

  static int moveTo(const FT_Vector* to, void* self) {
    return static_cast<OutlineWriter*>(self)->guarded([&](OutlineWriter& w) {
      w.close();
      w.command(OutlineCommand::Kind::MoveTo, {to});
    });
  }
  static int lineTo(const FT_Vector* to, void* self) {
    return static_cast<OutlineWriter*>(self)->guarded(
        [&](OutlineWriter& w) { w.command(OutlineCommand::Kind::LineTo, {to}); });
  }
  static int conicTo(const FT_Vector* control, const FT_Vector* to, void* self) {
    return static_cast<OutlineWriter*>(self)->guarded([&](OutlineWriter& w) {
      w.command(OutlineCommand::Kind::QuadraticTo, {control, to});
    });
  }
  static int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self) {
    return static_cast<OutlineWriter*>(self)->guarded([&](OutlineWriter& w) {
      w.command(OutlineCommand::Kind::CubicTo, {c1, c2, to});
    });
  }
  void finish() { close(); }
  void rethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  template <typename Step>
  int guarded(Step&& step) noexcept {
    try {
      step(*this);
      return 0;
    } catch (...) {
      failure_ = std::current_exception();
      return 1;  // any non-zero value makes FreeType stop and return it
    }
  }
  void close() {
    if (!shape_.outline.empty()) shape_.outline.push_back({OutlineCommand::Kind::Close, {}});
  }
  void command(OutlineCommand::Kind kind, std::initializer_list<const FT_Vector*> points) {
    OutlineCommand c{kind, {}};
    std::size_t i = 0;
    for (const FT_Vector* p : points) {
      c.points[i++] = {static_cast<double>(p->x), static_cast<double>(p->y)};
    }
    shape_.outline.push_back(c);
  }

  GlyphShape& shape_;
  std::exception_ptr failure_;
};

}  // namespace

SizedFont::~SizedFont() { FT_Done_Face(face_); }

Glyph SizedFont::moduleGlyph(char32_t character) const {
  // A character the face lacks gives its missing glyph, index 0.
  const ModuleGlyph& pattern = modules_->glyph(FT_Get_Char_Index(face_, character));
  const std::int64_t module = modulePixels_;
  Glyph glyph;
  glyph.advance = pattern.advance * module;
  if (pattern.bars.empty() || lineHeight_ <= 0) return glyph;
  const std::int64_t first = pattern.bars.front().begin;
  glyph.left = static_cast<int>(first * module);
  glyph.top = ascender_;
  glyph.width = static_cast<int>((pattern.bars.back().end - first) * module);
  glyph.rows = lineHeight_;
  glyph.runs.push_back({0, lineHeight_, 0, static_cast<int>(pattern.bars.size())});
  for (const ColumnSpan& bar : pattern.bars) {
    glyph.spans.push_back({static_cast<int>((bar.begin - first) * module),
                           static_cast<int>((bar.end - first) * module)});
  }
  return glyph;
}

const Glyph& SizedFont::render(char32_t character) {
  if (const auto it = glyphs_.find(character); it != glyphs_.end()) return it->second;
  FT_Face face = face_;
  Glyph glyph;
  if (modules_) {
    glyph = moduleGlyph(character);
  } else {
    // A glyph that fails to load is drawn as the missing glyph, and failing that as nothing: a
    // broken glyph must not stop the rest of the text.
    FT_Error error = FT_Load_Char(face, character, kLoadFlags);
    if (error != 0) error = FT_Load_Glyph(face, 0, kLoadFlags);
    if (error == 0) {
      const FT_GlyphSlotRec* slot = face->glyph;
      glyph.advance = roundedPixels(slot->advance.x);
      glyph.left = slot->bitmap_left;
      glyph.top = slot->bitmap_top;
      copyBitmap(slot->bitmap, glyph);
      findRuns(glyph);
    }
  }
  const std::size_t bytes = glyph.bits.size() + sizeof(Glyph) +
                            glyph.runs.size() * sizeof(Glyph::RowRun) +
                            glyph.spans.size() * sizeof(ColumnSpan);
  if (cachedBytes_ + bytes > kMaxGlyphBytes) {
    uncached_ = std::move(glyph);
    return uncached_;
  }
  cachedBytes_ += bytes;
  const Glyph& kept = glyphs_.emplace(character, std::move(glyph)).first->second;
  constexpr char32_t kLatin = kLatinCharacters;
  if (character < kLatin) {
    if (latin_.empty()) {
      latin_.assign(kLatin, nullptr);
      latinAdvance_.assign(kLatin, -1);
      latinFlat_.assign(kLatin, FlatGlyph{});
    }
    latin_[character] = &kept;  // the map's nodes stay where they are
    latinAdvance_[character] = kept.advance;
    if (kept.runs.size() == 1) {
      const Glyph::RowRun& run = kept.runs.front();
      latinFlat_[character] = {kept.spans.data() + run.firstSpan,
                               run.spanCount,
                               kept.left,
                               kept.width,
                               run.row - kept.top,
                               run.row + run.count - kept.top};
    }
  }
  return kept;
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
  for (auto& entry : unsizedFaces_) FT_Done_Face(asFace(entry.second));
  FT_Done_FreeType(library_);
}

void FontEngine::trimCaches() {
  std::size_t bytes = 0;
  for (const auto& entry : fonts_) bytes += entry.second->cachedBytes();
  if (fonts_.size() >= kMaxSizedFonts || bytes > kMaxGlyphBytes) {
    fonts_.clear();
    recent_ = {};
  }
}

SizedFont& FontEngine::deviceFont(const FontFace& face, std::int64_t emX64, std::int64_t emY64,
                                  int scale) {
  if (scale == 1) return font(face, emX64, emY64);
  if (!font(face, emX64, emY64).paintsModules()) return font(face, emX64 * scale, emY64 * scale);
  return sized(face, emX64, emY64, scale);
}

SizedFont& FontEngine::sized(const FontFace& face, std::int64_t emX64, std::int64_t emY64,
                             int grid) {
  for (std::size_t i = 0; i < recent_.size(); ++i) {
    const Recent& r = recent_[i];
    if (r.font && r.index == face.index && r.emX64 == emX64 && r.emY64 == emY64 && r.grid == grid &&
        r.moduleRows == face.moduleRows && *r.path == face.path) {
      if (i > 0) std::swap(recent_[0], recent_[i]);
      return *recent_[0].font;
    }
  }
  SizedFont& found = lookUp(face, emX64, emY64, grid);
  recent_[1] = recent_[0];
  const auto it = fonts_.find(Key{face.path, face.index, emX64, emY64, grid, face.moduleRows});
  recent_[0] = {&std::get<0>(it->first), face.index, emX64, emY64, grid, face.moduleRows, &found};
  return found;
}

std::shared_ptr<const ModuleFace> FontEngine::moduleFaceOf(const FontFace& face,
                                                           FT_FaceRec_& ftFace) {
  if (face.family != ModuleFace::kFamily) return nullptr;
  const auto key = std::make_pair(face.path, face.index);
  if (const auto it = moduleFaces_.find(key); it != moduleFaces_.end()) return it->second;
  std::shared_ptr<const ModuleFace> modules = ModuleFace::read(ftFace);
  moduleFaces_.emplace(key, modules);
  return modules;
}

SizedFont& FontEngine::lookUp(const FontFace& face, std::int64_t emX64, std::int64_t emY64,
                              int grid) {
  Key key{face.path, face.index, emX64, emY64, grid, face.moduleRows};
  if (const auto it = fonts_.find(key); it != fonts_.end()) return *it->second;
  trimCaches();

  FT_Face ftFace = nullptr;
  if (FT_New_Face(library_, face.path.c_str(), face.index, &ftFace) != 0) {
    runtime::raise(runtime::RuntimeError::InvalidPropertyValue);
  }
  std::unique_ptr<SizedFont> sized;
  try {
    const std::shared_ptr<const ModuleFace> modules = moduleFaceOf(face, *ftFace);
    // A face painted from its modules is measured at its size and drawn on that size's grid,
    // `grid` device pixels to each of its pixels; any other is rasterized at the grid's size.
    const std::int64_t rasterized = modules ? 1 : grid;
    // Resolution 0: the request is in pixels per em, so sizes need not be whole dots per inch.
    FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_NOMINAL,
                               static_cast<FT_Long>(emX64 * rasterized),
                               static_cast<FT_Long>(emY64 * rasterized), 0, 0};
    if (FT_Request_Size(ftFace, &request) != 0) {
      runtime::raise(runtime::RuntimeError::InvalidPropertyValue);
    }
    const FT_Size_Metrics& metrics = ftFace->size->metrics;
    const int ascender = roundedPixels(metrics.ascender);
    const int lineHeight = roundedPixels(metrics.height);
    if (modules) {
      const std::int64_t module = modules->modulePixels(emX64);
      // A host may ask for rows of a given number of modules: the bars then fill that line.
      const std::int64_t line = face.moduleRows > 0 ? face.moduleRows * module : lineHeight;
      sized = std::make_unique<SizedFont>(ftFace, ascender * grid, static_cast<int>(line * grid),
                                          modules, module * grid);
    } else {
      sized = std::make_unique<SizedFont>(ftFace, ascender, lineHeight);
    }
  } catch (...) {
    FT_Done_Face(ftFace);
    throw;
  }
  return *fonts_.emplace(std::move(key), std::move(sized)).first->second;
}

GlyphOutline FontEngine::outline(const FontFace& face, char32_t character) {
  const auto key = std::make_pair(face.path, face.index);
  auto it = unsizedFaces_.find(key);
  if (it == unsizedFaces_.end()) {
    if (unsizedFaces_.size() >= kMaxSizedFonts) {
      for (auto& entry : unsizedFaces_) FT_Done_Face(asFace(entry.second));
      unsizedFaces_.clear();
    }
    FT_Face opened = nullptr;
    if (FT_New_Face(library_, face.path.c_str(), face.index, &opened) != 0) {
      runtime::raise(runtime::RuntimeError::InvalidPropertyValue);
    }
    it = unsizedFaces_.emplace(key, opened).first;
  }
  FT_Face ftFace = asFace(it->second);
  GlyphOutline result;
  result.unitsPerEm = ftFace->units_per_EM;
  result.glyphIndex = FT_Get_Char_Index(ftFace, character);
  constexpr FT_Int32 kOutlineFlags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
  if (FT_Load_Glyph(ftFace, result.glyphIndex, kOutlineFlags) != 0 ||
      ftFace->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return result;  // drawn as nothing, as a glyph that fails to render is
  }
  FT_Outline& outline = ftFace->glyph->outline;
  OutlineWriter writer(result.shape);
  const FT_Outline_Funcs funcs{&OutlineWriter::moveTo,
                               &OutlineWriter::lineTo,
                               &OutlineWriter::conicTo,
                               &OutlineWriter::cubicTo,
                               0,
                               0};
  if (FT_Outline_Decompose(&outline, &funcs, &writer) != 0) {
    writer.rethrowFailure();
    return GlyphOutline{};
  }
  writer.finish();
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  result.shape.minX = static_cast<double>(box.xMin);
  result.shape.minY = static_cast<double>(box.yMin);
  result.shape.maxX = static_cast<double>(box.xMax);
  result.shape.maxY = static_cast<double>(box.yMax);
  return result;
}

}  // namespace halvorin::picturebox
