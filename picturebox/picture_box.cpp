#include "halvorin/picturebox/picture_box.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <typeinfo>
#include <vector>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/screen.h"
#include "image/colour.h"
#include "paint/raster_painter.h"
#include "paint/vector_painter.h"
#include "runtime/recording_object.h"
#include "text/font_catalog.h"
#include "text/font_engine.h"
#include "text/text_drawing.h"
#include "text/text_lines.h"

namespace halvorin::picturebox {
namespace {

using runtime::RuntimeError;
using runtime::Variant;

enum : runtime::DispId {
  kWidth = 1,
  kHeight,
  kScaleMode,
  kBackColor,
  kForeColor,
  kAutoRedraw,
  kPicture,
  kImage,
  kLine,
  kCls,
  kCurrentX,
  kCurrentY,
  kFont,
  kFontName,
  kFontSize,
  kTextWidth,
  kTextHeight,
  kPrint,
};

constexpr std::int16_t kScaleTwips = 1;
constexpr std::int16_t kScalePixels = 3;

constexpr std::u16string_view kDefaultFamily = u"DejaVu Sans";
constexpr float kDefaultPoints = 8.0f;

// Far enough out that no text drawn from there reaches the raster, and near enough that pen
// arithmetic cannot overflow.
constexpr double kFarPixel = 4.0e18;

bool isWholeNumber(const Variant& v) noexcept {
  return v.type() == runtime::VarType::Integer || v.type() == runtime::VarType::Long;
}

// Line's arguments for a barcode's module: the flags given, a whole column given twice (a 16- or
// 32-bit integer) and a whole colour. (`flags` holds a scalar.)
bool isModuleWith(std::span<const Variant> args, const Variant& flags) noexcept {
  return args.size() == 6 && args[0].sameAsScalar(flags) && isWholeNumber(args[1]) &&
         args[3].sameAsScalar(args[1]) && isWholeNumber(args[5]);
}

// The same, with the ends given too (scalars both).
bool isModuleWith(std::span<const Variant> args, const Variant& flags, const Variant& y1,
                  const Variant& y2) noexcept {
  return isModuleWith(args, flags) && args[2].sameAsScalar(y1) && args[4].sameAsScalar(y2);
}

// A whole number or a Single or Double: a line's end that is read as it is.
bool isNumber(const Variant& v) noexcept {
  return isWholeNumber(v) || v.type() == runtime::VarType::Single ||
         v.type() == runtime::VarType::Double;
}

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

// Calls use(text) with the text of an argument: read where it lies when it holds a String (a
// PDF417 symbol's glyph string is thousands of characters, measured twice and printed once).
template <typename Use>
auto withText(const Variant& argument, Use&& use) {
  const Variant& value = argument.target();
  if (value.type() == runtime::VarType::String) {
    return use(std::u16string_view(value.as<std::u16string>()));
  }
  const std::u16string text = value.toString();
  return use(std::u16string_view(text));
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
  constexpr std::int64_t kProbeEm = 16 * 64;
  FontEngine::thisThread().font(*face, kProbeEm, kProbeEm);  // raises 380 for a broken file
  return face;
}

}  // namespace

struct PictureBox::State {
  explicit State(const PictureBoxOptions& o) : options(o), raster(o.scale, o.keepOverflow) {
    if (o.scale < 1 || o.scale > kMaxScale || o.moduleRowHeight < 0 ||
        o.moduleRowHeight > kMaxModuleRows) {
      runtime::raise(RuntimeError::InvalidProcedureCall);
    }
    painters.push_back(&raster);
    if (o.recordVectors) {
      vectors.emplace();
      painters.push_back(&*vectors);
    }
  }

  PictureBoxOptions options;
  RasterPainter raster;
  std::optional<VectorPainter> vectors;
  std::vector<Painter*> painters;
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
  std::shared_ptr<const FontFace> face;    // found on first use: the default costs a lookup
  std::vector<GlyphPlacement> placements;  // of the line being printed, kept for the next
  float fontPoints = kDefaultPoints;

  // The screen the library converts with (a host's, if it installed one), read afresh.
  static float twipsPerPixelX() { return runtime::screenTwipsPerPixel().x; }
  static float twipsPerPixelY() { return runtime::screenTwipsPerPixel().y; }

  double toPixelsX(double v) const { return scaleMode == kScalePixels ? v : v / twipsPerPixelX(); }
  double toPixelsY(double v) const { return scaleMode == kScalePixels ? v : v / twipsPerPixelY(); }
  double fromPixelsX(double v) const {
    return scaleMode == kScalePixels ? v : v * twipsPerPixelX();
  }
  double fromPixelsY(double v) const {
    return scaleMode == kScalePixels ? v : v * twipsPerPixelY();
  }

  const FontFace& currentFace() {
    if (!face) face = findFace(kDefaultFamily, false);
    return *face;
  }

  // The face as this box prints it: the barcode font's lines as high as the host asked.
  std::shared_ptr<const FontFace> withRowHeight(std::shared_ptr<const FontFace> found) const {
    if (options.moduleRowHeight == 0 || found->family != ModuleFace::kFamily) return found;
    auto rows = std::make_shared<FontFace>(*found);
    rows->moduleRows = options.moduleRowHeight;
    return rows;
  }

  // Painting may need memory (a raster copies a row it shares before writing it): running out
  // is the runtime's error 7, as everywhere else.
  template <typename Paint>
  static void paint(Paint&& paintAll) {
    try {
      paintAll();
    } catch (const std::bad_alloc&) {
      runtime::raise(RuntimeError::OutOfMemory);
    }
  }

  void repaintBackground() {
    paint([&] {
      for (Painter* p : painters) p->repaint(pixelFromColour(backColor), picture.get());
    });
  }

  // Resizes to the given size in twips; the box stays as it was on any failure.
  void resize(double widthTw, double heightTw) {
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
        runtime::raise(RuntimeError::OutOfMemory);
      }
      pixelWidth = static_cast<int>(w);
      pixelHeight = static_cast<int>(h);
    }
    widthTwips = widthTw;
    heightTwips = heightTw;
  }

  void setScaleMode(std::int16_t mode) {
    if (mode != kScaleTwips && mode != kScalePixels) invalidValue();
    if (mode == scaleMode) return;
    // The print position stays where it is on the raster, expressed in the new unit.
    const double x = toPixelsX(currentX);
    const double y = toPixelsY(currentY);
    scaleMode = mode;
    currentX = fromPixelsX(x);
    currentY = fromPixelsY(y);
  }

  void setFont(std::u16string_view family, float points, bool bold) {
    if (!isValidFontSize(points)) invalidValue();
    face = withRowHeight(findFace(family, bold));
    fontPoints = points;
  }

  void setFontFromObject(const runtime::ObjectRef& font) {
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

  void setPicture(const Variant& value) {
    runtime::ObjectRef object = value.toObject();
    picture = object ? asPicture(std::move(object)) : nullptr;
    repaintBackground();
  }

  // What the last Line was given that stays the same from one module of a barcode to the next
  // (the flags, both ends' y), with what they meant, so that the next module is one pixel
  // column written: nextModule. Valid only right after a vertical Line in pixel scale, and
  // dropped by every other member call.
  struct LastLine {
    bool valid = false;
    Variant flags;
    Variant y1;
    Variant y2;
    double y1Pixels = 0;
    double y2Pixels = 0;
  } lastLine;

  // The same flags and ends as the last Line, at a whole column given twice as a 16- or 32-bit
  // integer, in a colour given as one: the arguments of every module but the first.
  bool nextModuleOf(std::span<const Variant> args) const noexcept {
    // (The last Line's values are kept only when they are scalars.)
    return lastLine.valid && isModuleWith(args, lastLine.flags, lastLine.y1, lastLine.y2);
  }

  // Line for arguments that nextModuleOf accepts: what line() does with them, less what the
  // last call worked out already. The common case calls nothing: whatever may call out (a
  // refused colour, a row to copy first, the vectors) is kept out of line, so that this needs
  // no frame of its own.
  void nextModule(std::span<Variant> args) {
    const std::int32_t colour = args[5].toLong();
    if (!isColourNumber(colour)) [[unlikely]]
      refuseColour();
    const std::int32_t x = args[1].toLong();
    const std::uint32_t pixel = pixelFromColour(colour);
    if (!raster.quickModule(x, pixel) || vectors) [[unlikely]]
      nextModuleSlowly(x, pixel);
    currentX = x;
    currentY = lastLine.y2Pixels;
  }
  [[noreturn, gnu::cold, gnu::noinline]] static void refuseColour() {
    runtime::raise(RuntimeError::InvalidProcedureCall);
  }
  [[gnu::noinline]] void nextModuleSlowly(std::int32_t x, std::uint32_t pixel) {
    paint([&] {
      raster.module(x, pixel);
      if (vectors) vectors->line(x, lastLine.y1Pixels, x, lastLine.y2Pixels, pixel);
    });
  }

  void line(std::span<Variant> args) {
    lastLine.valid = false;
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
    const auto scalar = [](const Variant& v) {
      return v.type() != runtime::VarType::String && v.type() != runtime::VarType::Object &&
             v.type() != runtime::VarType::ByRef;
    };
    if (x1 == x2 && scaleMode == kScalePixels && raster.hasLastRows() && scalar(args[0]) &&
        scalar(args[2]) && scalar(args[4])) {
      // (lastLine holds scalars only.)
      lastLine.valid = true;
      lastLine.flags.assignScalar(args[0]);
      lastLine.y1.assignScalar(args[2]);
      lastLine.y2.assignScalar(args[4]);
      lastLine.y1Pixels = py1;
      lastLine.y2Pixels = py2;
    }
  }

  void cls() {
    repaintBackground();
    currentX = 0;
    currentY = 0;
  }

  float textWidth(std::u16string_view text) {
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

  float textHeight(std::u16string_view text) {
    SizedFont& font = sizedFont(currentFace(), emSize(fontPoints));
    const auto lines = static_cast<double>(lineCount(text));
    return static_cast<float>(fromPixelsY(lines * font.lineHeight()));
  }

  void print(std::u16string_view text) {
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
      const TextRun run{printFace, em.x64, em.y64, y + ascender, placements, ink};
      paint([&] {
        for (Painter* p : painters) p->text(run);
      });
    });
    currentX = 0;
    currentY += fromPixelsY(static_cast<double>(lines) * static_cast<double>(lineHeight));
  }

  std::shared_ptr<Picture> snapshot() const {
    return raster.picture(vectors ? vectors->drawing() : nullptr);
  }
};

PictureBox::PictureBox() : PictureBox(PictureBoxOptions{}) {}

PictureBox::PictureBox(const PictureBoxOptions& options)
    : state_(std::make_unique<State>(options)) {
  // The names only: the calls are answered by invokeMember.
  for (const auto& [name, id] : {std::pair<std::u16string_view, runtime::DispId>{u"Width", kWidth},
                                 {u"Height", kHeight},
                                 {u"ScaleMode", kScaleMode},
                                 {u"BackColor", kBackColor},
                                 {u"ForeColor", kForeColor},
                                 {u"AutoRedraw", kAutoRedraw},
                                 {u"Picture", kPicture},
                                 {u"Image", kImage},
                                 {u"Line", kLine},
                                 {u"Cls", kCls},
                                 {u"CurrentX", kCurrentX},
                                 {u"CurrentY", kCurrentY},
                                 {u"Font", kFont},
                                 {u"FontName", kFontName},
                                 {u"FontSize", kFontSize},
                                 {u"TextWidth", kTextWidth},
                                 {u"TextHeight", kTextHeight},
                                 {u"Print", kPrint}}) {
    addName(std::u16string(name), id);
  }
}

PictureBox::~PictureBox() = default;

void PictureBox::reset(const PictureBoxOptions& options) {
  auto fresh = std::make_unique<State>(options);
  run_ = ModuleRun{};
  state_ = std::move(fresh);
}

runtime::DispId PictureBox::memberId(std::u16string_view name) {
  // The members a method asks for, found by their length and first letter and one comparison;
  // the rest (and any name not found so) by the table.
  const auto is = [&](std::u16string_view lower, runtime::DispId id) -> runtime::DispId {
    return runtime::sameAsLowerCase(name, lower) ? id : 0;
  };
  const char16_t first = name.empty() ? u'\0' : static_cast<char16_t>(name.front() | 0x20);
  runtime::DispId id = 0;
  switch (name.size()) {
    case 4:
      id = first == u'l' ? is(u"line", kLine) : 0;
      break;
    case 5:
      id = first == u'w'   ? is(u"width", kWidth)
           : first == u'i' ? is(u"image", kImage)
                           : is(u"print", kPrint);
      break;
    case 6:
      id = is(u"height", kHeight);
      break;
    case 7:
      id = is(u"picture", kPicture);
      break;
    case 8:
      id = first == u'c' ? (name.back() == u'X' || name.back() == u'x' ? is(u"currentx", kCurrentX)
                                                                       : is(u"currenty", kCurrentY))
           : first == u'f' ? is(u"fontsize", kFontSize)
                           : 0;
      break;
    case 9:
      id = first == u'b'   ? is(u"backcolor", kBackColor)
           : first == u's' ? is(u"scalemode", kScaleMode)
                           : is(u"textwidth", kTextWidth);
      break;
    case 10:
      id = first == u'a' ? is(u"autoredraw", kAutoRedraw) : is(u"textheight", kTextHeight);
      break;
    default:
      break;
  }
  return id != 0 ? id : DispatchObject::memberId(name);
}

runtime::Variant PictureBox::invoke(runtime::DispId id, runtime::Invoke kind,
                                    std::span<runtime::Variant> args) {
  // Line is the one call made for every module: a module that continues the run is one store;
  // the others go to what is left to do for them.
  if (id == kLine && run_.row && (kind == runtime::Invoke::Call || kind == runtime::Invoke::Get) &&
      isModuleWith(args, run_.flags, run_.y1, run_.y2)) [[likely]] {
    const std::int32_t colour = args[5].toLong();
    const std::int32_t x = args[1].toLong();
    if (isColourNumber(colour) && static_cast<std::uint64_t>(x) < run_.columns) [[likely]] {
      storeRunModule(x, pixelFromColour(colour));
      return Variant();
    }
  }
  return invokeOtherwise(id, kind, args);
}

runtime::Variant PictureBox::invokeOtherwise(runtime::DispId id, runtime::Invoke kind,
                                             std::span<runtime::Variant> args) {
  if (id == kLine && continueRunWithOtherEnds(kind, args)) return Variant();
  if ((id == kCurrentX || id == kCurrentY) && run_.row && args.empty() &&
      (kind == runtime::Invoke::Get || kind == runtime::Invoke::Call)) {
    // A read of the print position (EAN reads it between its patterns) changes nothing: the
    // position is read from the run, which goes on.
    const State& s = *state_;
    return Variant(id == kCurrentX ? static_cast<double>(run_.lastX) : s.lastLine.y2Pixels);
  }
  endRun();
  State& s = *state_;
  if (id == kLine && (kind == runtime::Invoke::Call || kind == runtime::Invoke::Get)) {
    if (s.nextModuleOf(args)) {
      s.nextModule(args);
    } else {
      s.line(args);
    }
    // A vertical line at a whole column may be the first module of a run.
    if (s.lastLine.valid && isWholeNumber(args[1]) && args[3].sameAsScalar(args[1])) {
      startRun(args);
    }
    return Variant();
  }
  s.lastLine.valid = false;
  return invokeMember(id, kind, args);
}

namespace {

// A property's get (or a call of it without arguments), put and put by reference, as the
// runtime answers them: 450 for the wrong number of arguments, 438 for what it does not take.
template <typename Get, typename Put, typename PutRef>
Variant property(runtime::Invoke kind, std::span<Variant> args, Get&& get, Put&& put,
                 PutRef&& putRef) {
  switch (kind) {
    case runtime::Invoke::Get:
    case runtime::Invoke::Call:
      if (!args.empty()) runtime::raise(RuntimeError::WrongNumberOfArguments);
      return get();
    case runtime::Invoke::Put:
    case runtime::Invoke::PutRef:
      if (args.size() != 1) runtime::raise(RuntimeError::WrongNumberOfArguments);
      if (kind == runtime::Invoke::Put) {
        put(args[0]);
      } else {
        putRef(args[0]);
      }
      return Variant();
  }
  runtime::raise(RuntimeError::NoSuchMember);
}
template <typename Get, typename Put>
Variant property(runtime::Invoke kind, std::span<Variant> args, Get&& get, Put&& put) {
  return property(kind, args, get, put, put);
}
template <typename Get>
Variant readOnly(runtime::Invoke kind, std::span<Variant> args, Get&& get) {
  if (kind != runtime::Invoke::Get && kind != runtime::Invoke::Call) {
    runtime::raise(RuntimeError::NoSuchMember);
  }
  return property(kind, args, get, [](const Variant&) {});
}
// A method, called by a call or a get as the platform's callers may ask either way.
template <typename Call>
Variant method(runtime::Invoke kind, std::span<Variant> args, std::size_t count, Call&& call) {
  if (kind != runtime::Invoke::Get && kind != runtime::Invoke::Call) {
    runtime::raise(RuntimeError::NoSuchMember);
  }
  if (args.size() != count) runtime::raise(RuntimeError::WrongNumberOfArguments);
  return call();
}

}  // namespace

runtime::Variant PictureBox::invokeMember(runtime::DispId id, runtime::Invoke kind,
                                          std::span<runtime::Variant> args) {
  State& s = *state_;
  switch (id) {
    case kWidth:
      return property(
          kind, args, [&] { return Variant(s.widthTwips); },
          [&](const Variant& v) { s.resize(v.toDouble(), s.heightTwips); });
    case kHeight:
      return property(
          kind, args, [&] { return Variant(s.heightTwips); },
          [&](const Variant& v) { s.resize(s.widthTwips, v.toDouble()); });
    case kScaleMode:
      return property(
          kind, args, [&] { return Variant(s.scaleMode); },
          [&](const Variant& v) { s.setScaleMode(v.toInteger()); });
    case kBackColor:
      return property(
          kind, args, [&] { return Variant(s.backColor); },
          [&](const Variant& v) {
            s.backColor = colourArgument(v, RuntimeError::InvalidPropertyValue);
            s.repaintBackground();
          });
    case kForeColor:
      return property(
          kind, args, [&] { return Variant(s.foreColor); },
          [&](const Variant& v) {
            s.foreColor = colourArgument(v, RuntimeError::InvalidPropertyValue);
          });
    case kAutoRedraw:
      return property(
          kind, args, [&] { return Variant(s.autoRedraw); },
          [&](const Variant& v) { s.autoRedraw = v.toBoolean(); });
    case kPicture:
      return property(
          kind, args,
          [&] { return s.picture ? Variant(runtime::ObjectRef(s.picture)) : Variant::nothing(); },
          [&](const Variant& v) { s.setPicture(v); });
    case kImage:
      return readOnly(kind, args, [&] { return Variant(runtime::ObjectRef(s.snapshot())); });
    case kCls:
      return method(kind, args, 0, [&] {
        s.cls();
        return Variant();
      });
    case kCurrentX:
      return property(
          kind, args, [&] { return Variant(s.currentX); },
          [&](const Variant& v) { s.currentX = finiteProperty(v); });
    case kCurrentY:
      return property(
          kind, args, [&] { return Variant(s.currentY); },
          [&](const Variant& v) { s.currentY = finiteProperty(v); });
    case kFont:
      return property(
          kind, args,
          [&] {
            const FontFace& face = s.currentFace();
            return Variant(runtime::ObjectRef(
                std::make_shared<FontObject>(face.family, s.fontPoints, face.bold)));
          },
          [&](const Variant& v) { s.setFontFromObject(v.toObject()); });
    case kFontName:
      return property(
          kind, args, [&] { return Variant(s.currentFace().family); },
          [&](const Variant& v) {
            const bool bold = s.face && s.face->bold;
            s.setFont(v.toString(), s.fontPoints, bold);
          });
    case kFontSize:
      return property(
          kind, args, [&] { return Variant(s.fontPoints); },
          [&](const Variant& v) {
            const float points = v.toSingle();
            if (!isValidFontSize(points)) invalidValue();
            s.fontPoints = points;
          });
    case kTextWidth:
      return method(kind, args, 1, [&] {
        return withText(args[0],
                        [&](std::u16string_view text) { return Variant(s.textWidth(text)); });
      });
    case kTextHeight:
      return method(kind, args, 1, [&] {
        return withText(args[0],
                        [&](std::u16string_view text) { return Variant(s.textHeight(text)); });
      });
    case kPrint:
      return method(kind, args, 1, [&] {
        withText(args[0], [&](std::u16string_view text) { s.print(text); });
        return Variant();
      });
    default:
      runtime::raise(RuntimeError::NoSuchMember);
  }
}

void PictureBox::startRun(std::span<const runtime::Variant> args) noexcept {
  const State& s = *state_;
  if (s.vectors) return;  // each module is recorded there too
  run_.row = s.raster.moduleColumnZero();
  if (!run_.row) return;
  // (The run, as the last line, holds scalars only: the ends and flags lastLine took.)
  run_.flags.assignScalar(args[0]);
  run_.y1.assignScalar(args[2]);
  run_.y2.assignScalar(args[4]);
  run_.columns = static_cast<std::uint64_t>(s.raster.surfaceWidth());
  run_.scale = s.raster.scale();
  run_.lastX = args[1].toLong();
}

bool PictureBox::continueRunWithOtherEnds(runtime::Invoke kind, std::span<runtime::Variant> args) {
  if (!run_.row || (kind != runtime::Invoke::Call && kind != runtime::Invoke::Get) ||
      !isModuleWith(args, run_.flags) || !isNumber(args[2]) || !isNumber(args[4])) {
    return false;
  }
  const std::int32_t colour = args[5].toLong();
  const std::int32_t x = args[1].toLong();
  // (A run is drawn in pixel scale: the ends are pixels as they are.)
  const double y1 = args[2].toDouble();
  const double y2 = args[4].toDouble();
  if (!isColourNumber(colour) || static_cast<std::uint64_t>(x) >= run_.columns ||
      !std::isfinite(y1) || !std::isfinite(y2)) {
    return false;  // for line(), which refuses or clips it
  }
  State& s = *state_;
  if (!s.raster.sameRowsAs(y1, y2)) return false;
  // What line() would keep of this call for the next.
  s.lastLine.y1.assignScalar(args[2]);
  s.lastLine.y2.assignScalar(args[4]);
  s.lastLine.y1Pixels = y1;
  s.lastLine.y2Pixels = y2;
  run_.y1.assignScalar(args[2]);
  run_.y2.assignScalar(args[4]);
  storeRunModule(x, pixelFromColour(colour));
  return true;
}

void PictureBox::endRun() const noexcept {
  if (!run_.row) return;
  run_.row = nullptr;
  state_->currentX = run_.lastX;  // where the last module of the run left it
  state_->currentY = state_->lastLine.y2Pixels;
}

int PictureBox::pixelWidth() const { return state_->pixelWidth; }
int PictureBox::pixelHeight() const { return state_->pixelHeight; }
const PictureBoxOptions& PictureBox::options() const { return state_->options; }
std::shared_ptr<Picture> PictureBox::snapshot() const {
  endRun();  // the picture shares the rows the run would write
  return state_->snapshot();
}

bool fontFamilyAvailable(std::u16string_view family) {
  return findFontFamily(family, false) != nullptr;
}

void prepareForPixelDrawing(PictureBox& box) {
  const runtime::ObjectRef self(runtime::ObjectRef{}, &box);  // not owning: the caller holds it
  runtime::putProperty(self, u"ScaleMode", std::int16_t{3});
  runtime::putProperty(self, u"AutoRedraw", true);
  runtime::putProperty(self, u"BackColor", std::int32_t{0xFFFFFF});
}
std::shared_ptr<Picture> PictureBox::picture() const { return state_->picture; }

}  // namespace halvorin::picturebox
