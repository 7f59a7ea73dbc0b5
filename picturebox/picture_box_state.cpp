#include "picturebox/picture_box_state.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <typeinfo>

#include "halvorin/picturebox/font_object.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/screen.h"
#include "runtime/failed_allocation.h"
#include "runtime/recording_object.h"
#include "text/text_drawing.h"
#include "text/text_lines.h"

namespace halvorin::picturebox {
namespace {

using runtime::RuntimeError;
using runtime::Variant;

constexpr std::u16string_view kDefaultFamily = u"DejaVu Sans";
constexpr float kDefaultPoints = 8.0f;

// Far enough out that no text drawn from there reaches the raster, and near enough that pen
// arithmetic cannot overflow.
constexpr double kFarPixel = 4.0e18;

[[noreturn]] void invalidValue() { runtime::raise(RuntimeError::InvalidPropertyValue); }

std::int32_t colourArgument(const Variant& value, RuntimeError refusal) {
  const std::int32_t colour = value.toLong();
  if (!isColourNumber(colour)) runtime::raise(refusal);
  return colour;
}

double finiteProperty(const Variant& value) {
  const double v = value.toDouble();
  if (!std::isfinite(v)) invalidValue();
  return v;
}

// The pixel a print position falls in, held where pen arithmetic stays in range.
std::int64_t pixelPosition(double pixels) {
  return static_cast<std::int64_t>(std::clamp(std::nearbyint(pixels), -kFarPixel, kFarPixel));
}

// Our Picture behind a late-bound reference, looking through recording wrappers.
std::shared_ptr<Picture> asPicture(runtime::ObjectRef object) {
  while (object) {
    // A Picture itself, what the methods hand back from Image, is known by its type at once.
    const runtime::Dispatch& target = *object;
    if (typeid(target) == typeid(Picture)) return std::static_pointer_cast<Picture>(object);
    if (auto picture = std::dynamic_pointer_cast<Picture>(object)) return picture;
    const auto* wrapper = dynamic_cast<const runtime::RecordingObject*>(object.get());
    if (!wrapper) break;
    object = wrapper->inner();
  }
  invalidValue();
}

// The face of a family, checked to load, or 380.
std::shared_ptr<const FontFace> findFace(std::u16string_view family, bool bold) {
  std::shared_ptr<const FontFace> face = findFontFamily(family, bold);
  if (!face) invalidValue();
  constexpr std::int64_t kProbeEm = std::int64_t{16} * 64;
  FontEngine::thisThread().font(*face, kProbeEm, kProbeEm);  // raises 380 for a broken file
  return face;
}

// The screen the library converts with (a host's, if it installed one), read afresh.
float twipsPerPixelX() { return runtime::screenTwipsPerPixel().x; }
float twipsPerPixelY() { return runtime::screenTwipsPerPixel().y; }

// Painting may need memory (a raster copies a row it shares before writing it): running out is
// the runtime's error 7, as everywhere else.
template <typename Paint>
void paint(Paint&& paintAll) {
  try {
    paintAll();
  } catch (const std::bad_alloc&) {
    runtime::raiseForFailedAllocation();
  }
}

[[noreturn, gnu::cold, gnu::noinline]] void refuseColour() {
  runtime::raise(RuntimeError::InvalidProcedureCall);
}

bool isWholeNumber(const Variant& v) noexcept {
  return v.type() == runtime::VarType::Integer || v.type() == runtime::VarType::Long;
}

void checkOptions(const PictureBoxOptions& o) {
  if (o.scale < 1 || o.scale > kMaxScale || o.moduleRowHeight < 0 ||
      o.moduleRowHeight > kMaxModuleRows) {
    runtime::raise(RuntimeError::InvalidProcedureCall);
  }
}

}  // namespace

PictureBoxState::PictureBoxState(const PictureBoxOptions& o)
    : options(o), raster(o.scale, o.keepOverflow), fontPoints(kDefaultPoints) {
  checkOptions(o);
  painters.reserve(2);  // room for both, so that clear() need not allocate
  painters.push_back(&raster);
  if (o.recordVectors) {
    vectors.emplace();
    painters.push_back(&*vectors);
  }
}

void PictureBoxState::clear(const PictureBoxOptions& o) {
  checkOptions(o);
  // (Nothing below throws: the vectors, when they are new, are made first.)
  if (o.recordVectors && !vectors) vectors.emplace();
  if (vectors) vectors->clear();
  if (!o.recordVectors) vectors.reset();
  painters.resize(vectors ? 2 : 1);  // (within the room kept: two)
  painters[0] = &raster;
  if (vectors) painters[1] = &*vectors;
  options = o;
  raster.clear(o.scale, o.keepOverflow);
  run = ModuleRun();
  pixelWidth = 0;
  pixelHeight = 0;
  widthTwips = 0;
  heightTwips = 0;
  scaleMode = kScaleTwips;
  backColor = kWhite;
  foreColor = kBlack;
  autoRedraw = false;
  picture.reset();
  currentX = 0;
  currentY = 0;
  face.reset();
  placements.clear();
  fontPoints = kDefaultPoints;
}

double PictureBoxState::toPixelsX(double v) const {
  return scaleMode == kScalePixels ? v : v / twipsPerPixelX();
}
double PictureBoxState::toPixelsY(double v) const {
  return scaleMode == kScalePixels ? v : v / twipsPerPixelY();
}
double PictureBoxState::fromPixelsX(double v) const {
  return scaleMode == kScalePixels ? v : v * twipsPerPixelX();
}
double PictureBoxState::fromPixelsY(double v) const {
  return scaleMode == kScalePixels ? v : v * twipsPerPixelY();
}

const FontFace& PictureBoxState::currentFace() {
  if (!face) {
    if (!defaultFace) defaultFace = findFace(kDefaultFamily, false);
    face = defaultFace;
  }
  return *face;
}

// The face as this box prints it: the barcode font's lines as high as the host asked.
std::shared_ptr<const FontFace> PictureBoxState::withRowHeight(
    std::shared_ptr<const FontFace> found) const {
  if (options.moduleRowHeight == 0 || found->family != ModuleFace::kFamily) return found;
  auto rows = std::make_shared<FontFace>(*found);
  rows->moduleRows = options.moduleRowHeight;
  return rows;
}

void PictureBoxState::repaintBackground() {
  paint([&] {
    for (Painter* p : painters) p->repaint(pixelFromColour(backColor), picture.get());
  });
}

void PictureBoxState::resize(double widthTw, double heightTw) {
  const auto pixels = [](double twips, float twipsPerPixel) {
    if (!std::isfinite(twips) || twips < 0) invalidValue();
    const double exact = twips / twipsPerPixel;
    if (!(exact < static_cast<double>(kMaxSide) + 1)) runtime::raise(RuntimeError::OutOfMemory);
    const auto rounded = static_cast<std::int64_t>(std::nearbyint(exact));
    if (rounded > kMaxSide) runtime::raise(RuntimeError::OutOfMemory);
    return rounded;
  };
  const runtime::TwipsPerPixel perPixel = runtime::screenTwipsPerPixel();
  const std::int64_t w = pixels(widthTw, perPixel.x);
  const std::int64_t h = pixels(heightTw, perPixel.y);
  // The caps hold for the device pixels.
  const std::int64_t scale = options.scale;
  if (w * scale > kMaxSide || h * scale > kMaxSide || w * h * scale * scale > kMaxPixels) {
    runtime::raise(RuntimeError::OutOfMemory);
  }
  if (w != pixelWidth || h != pixelHeight) {
    const std::uint32_t fill = pixelFromColour(backColor);
    std::size_t done = 0;
    try {
      for (; done < painters.size(); ++done) {
        painters[done]->resize(static_cast<int>(w), static_cast<int>(h), fill);
      }
    } catch (const std::bad_alloc&) {
      // Those already resized go back (shrinking to the old size allocates little).
      for (std::size_t i = 0; i < done; ++i) painters[i]->resize(pixelWidth, pixelHeight, fill);
      runtime::raiseForFailedAllocation();
    }
    pixelWidth = static_cast<int>(w);
    pixelHeight = static_cast<int>(h);
  }
  widthTwips = widthTw;
  heightTwips = heightTw;
}

void PictureBoxState::setScaleMode(std::int16_t mode) {
  if (mode != kScaleTwips && mode != kScalePixels) invalidValue();
  if (mode == scaleMode) return;
  // The print position stays where it is on the raster, expressed in the new unit.
  const double x = toPixelsX(currentX);
  const double y = toPixelsY(currentY);
  scaleMode = mode;
  currentX = fromPixelsX(x);
  currentY = fromPixelsY(y);
}

void PictureBoxState::setBackColor(const Variant& value) {
  backColor = colourArgument(value, RuntimeError::InvalidPropertyValue);
  repaintBackground();
}

void PictureBoxState::setForeColor(const Variant& value) {
  foreColor = colourArgument(value, RuntimeError::InvalidPropertyValue);
}

void PictureBoxState::setCurrentX(const Variant& value) { currentX = finiteProperty(value); }
void PictureBoxState::setCurrentY(const Variant& value) { currentY = finiteProperty(value); }

void PictureBoxState::setFont(std::u16string_view family, float points, bool bold) {
  if (!isValidFontSize(points)) invalidValue();
  face = withRowHeight(findFace(family, bold));
  fontPoints = points;
}

void PictureBoxState::setFontFromObject(const runtime::ObjectRef& font) {
  const std::u16string name = runtime::getProperty(font, u"Name").toString();
  const float points = runtime::getProperty(font, u"Size").toSingle();
  bool bold = false;
  try {
    bold = runtime::getProperty(font, u"Bold").toBoolean();
  } catch (const runtime::Error& error) {
    // A font object without a Bold member describes a regular face.
    if (error.number() != static_cast<std::int32_t>(RuntimeError::NoSuchMember)) throw;
  }
  setFont(name, points, bold);
}

void PictureBoxState::setFontName(const Variant& value) {
  const bool bold = face && face->bold;
  setFont(value.toString(), fontPoints, bold);
}

void PictureBoxState::setFontSize(const Variant& value) {
  const float points = value.toSingle();
  if (!isValidFontSize(points)) invalidValue();
  fontPoints = points;
}

Variant PictureBoxState::font() {
  const FontFace& current = currentFace();
  return Variant(
      runtime::ObjectRef(std::make_shared<FontObject>(current.family, fontPoints, current.bold)));
}

std::u16string PictureBoxState::fontName() { return currentFace().family; }

void PictureBoxState::setPicture(const Variant& value) {
  runtime::ObjectRef object = value.toObject();
  picture = object ? asPicture(std::move(object)) : nullptr;
  repaintBackground();
}

void PictureBoxState::drawLine(std::span<Variant> args) {
  if (run.isNextModule(args)) {
    nextModule(args);
  } else {
    line(args);
  }
  // A vertical line at a whole column, into a row of the raster that only this box holds, may
  // be the first module of a run: the next is one store. (Not while vectors are recorded, which
  // take each module too.)
  if (run.hasLine() && !vectors && isWholeNumber(args[1]) && args[3].type() == args[1].type() &&
      args[3].toLong() == args[1].toLong()) {
    if (std::uint32_t* row = raster.moduleColumnZero()) {
      run.startStoring(row, raster.surfaceWidth(), raster.scale(), args[1].toLong());
    }
  }
}

// Line for arguments that the run takes as the next module of its last line: what line() does
// with them, less what the last line worked out already. The common case calls nothing:
// whatever may call out (a refused colour, a row to copy first, the vectors) is kept out of line,
// so that this needs no frame of its own.
void PictureBoxState::nextModule(std::span<Variant> args) {
  const std::int32_t colour = args[5].toLong();
  if (!isColourNumber(colour)) [[unlikely]]
    refuseColour();
  const std::int32_t x = args[1].toLong();
  const std::uint32_t pixel = pixelFromColour(colour);
  if (!raster.quickModule(x, pixel) || vectors) [[unlikely]]
    nextModuleSlowly(x, pixel);
  currentX = x;
  currentY = run.bottomPixels();
}

[[gnu::noinline]] void PictureBoxState::nextModuleSlowly(std::int32_t x, std::uint32_t pixel) {
  paint([&] {
    raster.module(x, pixel);
    if (vectors) vectors->line(x, run.topPixels(), x, run.bottomPixels(), pixel);
  });
}

void PictureBoxState::line(std::span<Variant> args) {
  run.forgetLine();
  if (args.size() != 6) runtime::raise(RuntimeError::WrongNumberOfArguments);
  static_cast<void>(args[0].toInteger());  // every flag value draws a plain line
  const double x1 = args[1].toDouble();
  const double y1 = args[2].toDouble();
  const double x2 = args[3].toDouble();
  const double y2 = args[4].toDouble();
  const std::int32_t colour = args[5].toLong();
  if (!isColourNumber(colour)) runtime::raise(RuntimeError::InvalidProcedureCall);
  double px1 = x1, py1 = y1, px2 = x2, py2 = y2;
  if (scaleMode != kScalePixels) {
    const runtime::TwipsPerPixel perPixel = runtime::screenTwipsPerPixel();
    px1 /= perPixel.x;
    px2 /= perPixel.x;
    py1 /= perPixel.y;
    py2 /= perPixel.y;
  }
  if (!(std::isfinite(px1) && std::isfinite(py1) && std::isfinite(px2) && std::isfinite(py2))) {
    runtime::raise(RuntimeError::Overflow);
  }
  const std::uint32_t pixel = pixelFromColour(colour);
  // The raster is always there and is called directly; the vectors, when recorded, after it.
  paint([&] {
    raster.line(px1, py1, px2, py2, pixel);
    if (vectors) vectors->line(px1, py1, px2, py2, pixel);
  });
  currentX = x2;
  currentY = y2;
  // A vertical line in pixels, whose rows the raster keeps, may be followed by modules.
  if (x1 == x2 && scaleMode == kScalePixels && raster.hasLastRows()) run.keepLine(args, py1, py2);
}

void PictureBoxState::cls() {
  repaintBackground();
  currentX = 0;
  currentY = 0;
}

float PictureBoxState::textWidth(std::u16string_view text) {
  SizedFont& font = sizedFont(currentFace(), emSize(fontPoints));
  std::int64_t widest = 0;
  forEachLine(text, [&](std::u16string_view line) {
    std::int64_t width = font.latinLine(line, [](char32_t, std::int64_t) {});
    if (width < 0) {
      width = 0;
      forEachCharacter(line, [&](char32_t c) { width += font.advance(c); });
    }
    widest = std::max(widest, width);
  });
  return static_cast<float>(fromPixelsX(static_cast<double>(widest)));
}

float PictureBoxState::textHeight(std::u16string_view text) {
  SizedFont& font = sizedFont(currentFace(), emSize(fontPoints));
  const auto lines = static_cast<double>(lineCount(text));
  return static_cast<float>(fromPixelsY(lines * font.lineHeight()));
}

void PictureBoxState::print(std::u16string_view text) {
  const FontFace& printFace = currentFace();
  const EmSize em = emSize(fontPoints);
  SizedFont& measured = sizedFont(printFace, em);
  const std::int64_t lineHeight = measured.lineHeight();
  const std::int64_t ascender = measured.ascender();
  const std::uint32_t ink = pixelFromColour(foreColor);
  const std::int64_t left = pixelPosition(toPixelsX(currentX));
  const std::int64_t top = pixelPosition(toPixelsY(currentY));
  std::int64_t lines = 0;
  forEachLine(text, [&](std::u16string_view line) {
    // Lines after a break start at the left edge, one line height apart from the first.
    std::int64_t pen = lines == 0 ? left : 0;
    const std::int64_t y = top + lines * lineHeight;
    ++lines;
    // The painters may open other sizes of the face: the font is fetched afresh each line.
    SizedFont& font = sizedFont(printFace, em);
    placements.clear();
    placements.reserve(line.size());
    const std::int64_t start = pen;
    const std::int64_t width = font.latinLine(line, [&](char32_t c, std::int64_t at) {
      placements.push_back({c, start + at});
    });
    if (width >= 0) {
      pen += width;
    } else {
      forEachCharacter(line, [&](char32_t c) {
        placements.push_back({c, pen});
        pen += font.advance(c);
      });
    }
    const TextRun textRun{printFace, em.x64, em.y64, y + ascender, placements, ink};
    paint([&] {
      for (Painter* p : painters) p->text(textRun);
    });
  });
  currentX = 0;
  currentY += fromPixelsY(static_cast<double>(lines) * static_cast<double>(lineHeight));
}

std::shared_ptr<Picture> PictureBoxState::snapshot() const {
  return raster.picture(vectors ? vectors->drawing() : nullptr);
}

std::shared_ptr<Picture> PictureBoxState::drawing() const {
  // A method that ends by setting its Picture to its Image leaves that picture as the drawing.
  return vectors ? snapshot() : raster.picture(picture);
}

}  // namespace halvorin::picturebox
