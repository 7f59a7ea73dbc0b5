// What a picture box holds and does behind its late-bound members: its properties, its painters
// (the raster always, the vectors when recorded) and its module run. The members themselves,
// their names and ids, are the table in picture_box.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/variant.h"
#include "image/colour.h"
#include "paint/raster_painter.h"
#include "paint/vector_painter.h"
#include "picturebox/module_run.h"
#include "text/font_catalog.h"
#include "text/font_engine.h"

namespace halvorin::picturebox {

inline constexpr std::int16_t kScaleTwips = 1;
inline constexpr std::int16_t kScalePixels = 3;

class PictureBoxState {
 public:
  // A scale outside 1 to kMaxScale, or a module row height outside 0 to kMaxModuleRows,
  // raises 5.
  explicit PictureBoxState(const PictureBoxOptions& options);

  // Makes the state what a new one made with `options` is, keeping the painters with the memory
  // they hold. Options refused as above raise 5 and leave the state as it was.
  void clear(const PictureBoxOptions& options);

  // Resizes to the given size in twips; the box stays as it was on any failure.
  void resize(double widthTw, double heightTw);
  void setScaleMode(std::int16_t mode);
  void setBackColor(const runtime::Variant& value);
  void setForeColor(const runtime::Variant& value);
  void setCurrentX(const runtime::Variant& value);
  void setCurrentY(const runtime::Variant& value);
  void setFont(std::u16string_view family, float points, bool bold);
  void setFontFromObject(const runtime::ObjectRef& font);
  void setFontName(const runtime::Variant& value);
  void setFontSize(const runtime::Variant& value);
  void setPicture(const runtime::Variant& value);
  runtime::Variant font();
  std::u16string fontName();

  // A Line call that is not the next module of a storing run: drawn (as the next module of the
  // last line when it is one), and kept as the run's last line when it may be followed by
  // modules.
  void drawLine(std::span<runtime::Variant> args);
  // Stops the run storing, with the print position where its last module left it.
  void endRun() noexcept {
    if (!run.isStoring()) return;
    run.stopStoring();
    currentX = run.lastColumn();
    currentY = run.bottomPixels();
  }

  void cls();
  float textWidth(std::u16string_view text);
  float textHeight(std::u16string_view text);
  void print(std::u16string_view text);
  std::shared_ptr<Picture> snapshot() const;
  // The drawing as it is now for the box's host: the Picture when that is it already, else a
  // snapshot.
  std::shared_ptr<Picture> drawing() const;

  PictureBoxOptions options;
  RasterPainter raster;
  std::optional<VectorPainter> vectors;
  std::vector<Painter*> painters;
  ModuleRun run;
  int pixelWidth = 0;
  int pixelHeight = 0;
  double widthTwips = 0;
  double heightTwips = 0;
  std::int16_t scaleMode = kScaleTwips;
  std::int32_t backColor = kWhite;
  std::int32_t foreColor = kBlack;
  bool autoRedraw = false;
  std::shared_ptr<Picture> picture;
  double currentX = 0;
  double currentY = 0;
  std::shared_ptr<const FontFace> face;  // found on first use: the default costs a lookup
  // The default face once looked up, kept by clear(): the catalogue answers a family with the
  // same face for as long as the process lives.
  std::shared_ptr<const FontFace> defaultFace;
  std::vector<GlyphPlacement> placements;  // of the line being printed, kept for the next
  float fontPoints;

 private:
  double toPixelsX(double v) const;
  double toPixelsY(double v) const;
  double fromPixelsX(double v) const;
  double fromPixelsY(double v) const;
  const FontFace& currentFace();
  std::shared_ptr<const FontFace> withRowHeight(std::shared_ptr<const FontFace> found) const;
  void repaintBackground();
  void line(std::span<runtime::Variant> args);
  void nextModule(std::span<runtime::Variant> args);
  void nextModuleSlowly(std::int32_t x, std::uint32_t pixel);
};

}  // namespace halvorin::picturebox
