#include "api/render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "api/bar_rows.h"
#include "api/caption_font.h"
#include "api/ean_digits.h"
#include "api/image_parts.h"
#include "api/legibility.h"
#include "api/linear_symbol_drawing.h"
#include "api/messages.h"
#include "api/pdf417_request.h"
#include "api/print_sizing.h"
#include "api/quiet_zone.h"
#include "api/read_back.h"
#include "api/resolution.h"
#include "api/thread_box.h"
#include "halvorin/component/quen_barcode.h"
#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/text.h"
#include "image/framing.h"
#include "image/pixel_budget.h"
#include "runtime/codepage.h"
#include "runtime/failed_allocation.h"
#include "symbologies/pdf417/draw_pdf417.h"
#include "symbologies/pdf417/symbol_dimensions.h"

namespace halvorin::api {
namespace {

using namespace pdf417_host;

constexpr double kPixelsPerBarHeightUnit = 72.0;  // the methods' zBarH times 72 gives pixels

[[noreturn]] void badOption(const std::string& detail) {
  throw Error(static_cast<std::int32_t>(runtime::RuntimeError::InvalidProcedureCall),
              std::string("Halvorin"), "Invalid procedure call", detail);
}

bool isLinear(Symbology symbology) { return symbology != Symbology::PDF417; }
bool isEan(Symbology symbology) {
  return symbology == Symbology::EAN13 || symbology == Symbology::EAN8;
}

void checkOptions(const Options& o) {
  if (o.scale != 0 && (o.scale < limits::kScale.least || o.scale > limits::kScale.most)) {
    badOption("the scale must be a whole number from " + std::to_string(limits::kScale.least) +
              " to " + std::to_string(limits::kScale.most) + ", not " + std::to_string(o.scale));
  }
  if (!std::isfinite(o.dpi) || o.dpi < limits::kDpi.least || o.dpi > limits::kDpi.most) {
    badOption("the resolution must lie between " + std::to_string(limits::kDpi.least) + " and " +
              std::to_string(limits::kDpi.most) + " pixels per inch");
  }
  if (o.barHeight && !std::isfinite(*o.barHeight)) {
    badOption("the bar height must be a finite number");
  }
  if (o.quietZone.kind() == QuietZone::Kind::Modules &&
      (o.quietZone.count() < limits::kQuietZoneModules.least ||
       o.quietZone.count() > limits::kQuietZoneModules.most)) {
    badOption("a quiet zone is " + std::to_string(limits::kQuietZoneModules.least) + " to " +
              std::to_string(limits::kQuietZoneModules.most) + " modules");
  }
}

// EAN's bar height at 100 %: 22.85 mm in modules of 0.330 mm; the standard scales both by the
// magnification, so in modules it is the same at every size.
constexpr double kEanBarModules = 22.85 / 0.330;

// The EAN/UPC family with the component's EAN: their bars default to EAN's.
bool isEanFamily(Symbology symbology) {
  return isEan(symbology) || symbology == Symbology::UPCA || symbology == Symbology::UPCE ||
         symbology == Symbology::ISBN;
}

// The data bars' height asked, in picture-box pixels: the option's, or the symbology's default
// (EAN's for its family, an inch for the others).
double wantedBarPixels(Symbology symbology, const Options& o) {
  return o.barHeight ? *o.barHeight * o.dpi : (isEanFamily(symbology) ? kEanBarModules : o.dpi);
}

// The method's bar height for the request: the data bars `wantedRows` device pixels high, or as
// near below as the method draws them (EAN in steps of 72 pixels), the rest added after the
// draw (bar_rows.h). `pixels` is what the method computes from its zBarH.
void setBarHeight(Symbology symbology, const Options& o, int scale, MethodCall& call,
                  double& pixels, int& wantedRows) {
  const double wanted = wantedBarPixels(symbology, o);
  const double rows = std::round(wanted * scale);  // a half up, as people round
  wantedRows = std::abs(rows) < 1e9 ? static_cast<int>(rows) : 0;
  const double top = barTopRow(symbology);
  if (!isEan(symbology)) {
    // Bars of no height or less are drawn as asked, for the warnings to judge.
    call.barHeight = (wantedRows > 0 ? top + wantedRows / static_cast<double>(scale) : wanted) /
                     kPixelsPerBarHeightUnit;
    pixels = call.barHeight * kPixelsPerBarHeightUnit;
    if (wantedRows <= 0) wantedRows = 0;
    return;
  }
  // EAN takes a 16-bit whole number of 72-pixel steps.
  double steps = wantedRows > 0
                     ? std::max(1.0, std::floor((top + wantedRows / static_cast<double>(scale)) /
                                                kPixelsPerBarHeightUnit))
                     : std::nearbyint(wanted / kPixelsPerBarHeightUnit);
  if (wantedRows <= 0) wantedRows = 0;
  pixels = steps * kPixelsPerBarHeightUnit;
  if (std::abs(steps) > 32767) {
    throw Error(static_cast<std::int32_t>(runtime::RuntimeError::Overflow), "Halvorin", "Overflow",
                "the bar height is too large: EAN draws at most 455 steps of 72 pixels");
  }
  call.eanBarHeight = static_cast<std::int16_t>(steps);
}

void warnIfEmpty(Symbology symbology, std::u16string_view text, std::vector<Warning>& warnings) {
  bool empty = text.empty();
  if (symbology == Symbology::Code39) empty = text.find_first_not_of(u'*') == std::u16string::npos;
  if (empty && (symbology == Symbology::Code128 || symbology == Symbology::Code39)) {
    warnings.push_back(
        {Warning::Kind::NotScannable,
         "the text is empty: the symbol holds no data, and scanners do not read it"});
  }
}

// The height of a line of the box's font, which the PDF417 rows were printed in: a question the
// host asks of its own box after the draw, in the unit it set (pixels).
double rowHeight(const std::shared_ptr<picturebox::PictureBox>& box) {
  runtime::Variant glyph(std::u16string(u"+"));
  return runtime::invokeByName(box, u"TextHeight", runtime::Invoke::Call,
                               std::span<runtime::Variant>(&glyph, 1))
      .toDouble();
}

// The error the library raises for a text too long for it, whatever the text holds.
runtime::Error longTextError(Symbology symbology) {
  if (isEan(symbology)) {
    const bool ean13 = symbology == Symbology::EAN13;
    return runtime::Error(runtime::kObjectError, ean13 ? u"EAN13" : u"EAN8",
                          ean13 ? u"Should be 12 Digit Numbers" : u"Should be 7 Digit Numbers");
  }
  return runtime::Error(static_cast<std::int32_t>(runtime::RuntimeError::Overflow),
                        std::u16string(runtime::kLibrarySource),
                        std::u16string(runtime::describe(runtime::RuntimeError::Overflow)));
}

int scaleOf(Symbology symbology, const Options& options) {
  return options.scale != 0 ? options.scale : (isLinear(symbology) ? 2 : 1);
}

// The bars of a symbol the facade draws from its encoder: `wantedRows` device pixels, drawn as
// the whole picture-box pixels below them (`barRows`) and made that height after the draw. The
// bar height the judgement takes, as if the bars started on row 5 like Code 128's.
double encoderBarPixels(Symbology symbology, const Options& o, int scale, int& barRows,
                        int& wantedRows) {
  const double wanted = wantedBarPixels(symbology, o);
  const double rows = std::round(wanted * scale);
  wantedRows = std::abs(rows) < 1e9 && rows > 0 ? static_cast<int>(rows) : 0;
  barRows = std::max(1, wantedRows / scale);
  return wantedRows > 0 ? barTopRow(symbology) + wantedRows / static_cast<double>(scale)
                        : barTopRow(symbology) + std::min(0.0, wanted);
}

// Whatever a draw found wrong with the options before it looks at the text; the bar height in
// pixels, as the library computes it.
double checkedBarPixels(Symbology symbology, const Options& options, MethodCall& call,
                        int& wantedRows) {
  checkOptions(options);
  double barPixels = 0;
  wantedRows = 0;
  if (isLinear(symbology)) {
    setBarHeight(symbology, options, scaleOf(symbology, options), call, barPixels, wantedRows);
  }
  return barPixels;
}

// The options with the resolution and scale the draw uses.
Options drawnAt(const Options& options, const Sizing& sizing) {
  Options effective = options;
  effective.dpi = sizing.drawDpi;
  effective.scale = sizing.scale;
  return effective;
}

[[noreturn]] void raiseLongText(Symbology symbology, std::u16string_view kept,
                                const TextLength& length, const Options& options,
                                double barPixels) {
  const CallContext context{
      symbology,        kept, barPixels, options.caption, scaleOf(symbology, options), options.dpi,
      length.characters};
  throw explain(longTextError(symbology), context);
}

// The encoder's symbol for a request the component's method draws, when the method draws
// exactly it: its data codewords fitted as the method fits them give the same level and columns.
std::optional<pdf417::EncodedSymbol> methodsSymbol(const std::u16string& text,
                                                   const Pdf417Bytes& bytes,
                                                   const Options& options) {
  try {
    pdf417::EncodedSymbol symbol = pdf417::encodeSymbol(symbolRequest(text, bytes, options));
    std::int16_t level = -1, columns = 0, code = 0;
    if (symbol.dataCodewords <= pdf417::kMaxCodewords &&
        pdf417::fitSymbol(static_cast<std::int16_t>(symbol.dataCodewords), level, columns, code) &&
        level == symbol.level && columns == symbol.columns) {
      return symbol;
    }
  } catch (const runtime::Error&) {
    // Refused: the method raises its own error for it.
  }
  return std::nullopt;
}

}  // namespace

void refuseLongText(Symbology symbology, const TextLength& length, const Options& options) {
  MethodCall call;
  std::vector<Warning> warnings;
  checkOptions(options);
  const Options effective = drawnAt(options, sizingOf(symbology, options, warnings));
  int wantedRows = 0;
  const double barPixels = checkedBarPixels(symbology, effective, call, wantedRows);
  raiseLongText(symbology, {}, length, effective, barPixels);
}

void callLinked(MethodCall& c) {
  component::quenBarcode barcode;
  switch (c.symbology) {
    case Symbology::Code128:
      barcode.Code128(c.surface, c.barHeight, c.text, c.caption);
      return;
    case Symbology::Code39:
      barcode.Code39(c.surface, c.barHeight, c.text, c.checkCharacter, c.caption);
      return;
    case Symbology::EAN13:
      barcode.EAN13(c.surface, c.eanBarHeight, c.text, c.caption);
      return;
    case Symbology::EAN8:
      barcode.EAN8(c.surface, c.eanBarHeight, c.text, c.caption);
      return;
    case Symbology::PDF417:
      barcode.pdf417(c.surface, c.text);
      return;
    case Symbology::UPCA:
    case Symbology::UPCE:
    case Symbology::ISBN:
    case Symbology::GS1_128:
    case Symbology::SSCC18:
    case Symbology::ITF14:
      break;  // not methods of the component: drawn from their encoders
  }
}

namespace {

Image renderText(Symbology symbology, std::u16string text, const Pdf417Bytes& bytes,
                 const Options& requested, const Hooks& hooks) {
  auto parts = std::make_shared<Image::Parts>();
  checkOptions(requested);
  const Sizing sizing = sizingOf(symbology, requested, parts->warnings);
  const Options options = drawnAt(requested, sizing);
  const int scale = sizing.scale;
  text = withoutCheckDigit(symbology, std::move(text));
  MethodCall call;
  call.symbology = symbology;
  call.caption = options.caption;
  call.checkCharacter = options.checkCharacter;
  int wantedRows = 0;
  checkAddOn(symbology, requested);
  const bool fromEncoder = drawnFromEncoder(symbology, requested);
  int encoderBarRows = 0;
  const double barPixels =
      fromEncoder ? encoderBarPixels(symbology, options, scale, encoderBarRows, wantedRows)
                  : checkedBarPixels(symbology, options, call, wantedRows);
  // Refused before anything copies it. (Code 39 drops its asterisks before it counts.)
  TextLength length = lengthOf(text);
  if (symbology == Symbology::Code39) {
    length.units -= static_cast<std::size_t>(std::count(text.begin(), text.end(), u'*'));
  }
  if (isTooLong(length)) raiseLongText(symbology, text, length, options, barPixels);
  parts->dpi = sizing.statedDpi;
  parts->scale = scale;
  parts->moduleDots = sizing.moduleDots;
  parts->symbology = symbology;
  parts->options = requested;
  if (requested.captionFont) {
    parts->captionFont = requested.captionFont;
    parts->options.captionFont = parts->captionFont.c_str();
  }
  if (requested.addOn) {
    parts->addOn = requested.addOn;
    parts->options.addOn = parts->addOn.c_str();
  }
  std::optional<symbologies::LinearSymbol> linear;
  if (fromEncoder) linear = encodeLinear(symbology, runtime::toUtf8(text), options);
  LinearLayout layout;
  parts->bytes = bytes;
  warnIfEmpty(symbology, text, parts->warnings);
  // PDF417: the component's method draws what it can; the rest the host prints from the
  // encoder's symbol, refused before anything is drawn.
  const bool pdf417 = symbology == Symbology::PDF417;
  if (pdf417) checkPdf417Options(options);
  if (pdf417 && options.eci && !bytes) {
    badOption("an ECI goes with bytes (drawPdf417): a text's follows from its encoding");
  }
  const bool byComponent = !pdf417 || drawnByComponent(text, bytes, options);
  std::optional<pdf417::EncodedSymbol> symbol;
  if (!byComponent) symbol = encodeRequest(symbolRequest(text, bytes, options));
  // The method's symbol is the encoder's for the same text, codeword for codeword, wherever the
  // method's own fitting of those codewords takes the encoder's level and columns: the host then
  // encodes once (for its layout too) and prints the glyphs through the module's own procedure,
  // with the same operations on the surface. Anything else (a text the method refuses, a
  // late-bound call) goes to the method.
  if (pdf417 && byComponent && !hooks.call) symbol = methodsSymbol(text, bytes, options);
  if (pdf417 && options.encoding == TextEncoding::CodePage && !bytes) {
    const std::vector<TextCharacter> outside = outsideCodePage(text);
    if (!outside.empty() && options.strict) {
      throw Error(runtime::kObjectError, "PDF417", "Character Outside the Code Page",
                  "PDF417 holds code page 1252 characters; " + listCharacters(outside) +
                      (outside.size() == 1 ? " is" : " are") + " not among them",
                  outside.front().position, outside.front().character);
    }
    if (!outside.empty()) {
      parts->warnings.push_back(
          {Warning::Kind::Substituted,
           std::to_string(outside.size()) + (outside.size() == 1 ? " character" : " characters") +
               " outside code page 1252 drawn as '?': " + listCharacters(outside)});
    }
  }
  // The method takes its text by reference: it gets a copy of its own.
  call.text = text;
  const CallContext context{symbology, text,        barPixels,   options.caption,
                            scale,     options.dpi, std::nullopt};

  std::shared_ptr<picturebox::Picture> drawn;
  double rowPixels = 0;
  const std::uint64_t failedBefore = runtime::failedAllocationsHere();
  {
    const DrawResolution resolution(options.dpi, hooks.wrapScreen);
    // Text printed beyond the surface (a caption wider than the bars) is kept, so that the frame
    // can hold it whole.
    const ThreadBox threadBox(picturebox::PictureBoxOptions{
        scale, true, hooks.recordVectors, pdf417 ? options.rowHeight.value_or(0) : 0});
    const std::shared_ptr<picturebox::PictureBox>& box = threadBox.box();
    try {
      // PDF417 draws into whatever the surface is set up for: as its host we set it up as the
      // other methods set up for themselves.
      if (symbology == Symbology::PDF417) picturebox::prepareForPixelDrawing(*box);
      if (options.caption && isLinear(symbology)) {
        setCaptionFont(*box, symbology, options, options.dpi);
      }
      call.surface = hooks.wrapSurface ? hooks.wrapSurface(box) : box;
      if (linear) {
        // The host draws it on its own box, set up as the methods set theirs up.
        picturebox::prepareForPixelDrawing(*box);
        layout = drawLinearSymbol(*box, *linear, options.caption, encoderBarRows, options.dpi);
      } else if (symbol) {
        pdf417::PrintPDF417Glyphs(call.surface, symbol->glyphs);
      } else if (hooks.call) {
        hooks.call(call);
      } else {
        callLinked(call);
      }
      if (symbology == Symbology::PDF417) rowPixels = rowHeight(box);
    } catch (const runtime::Error& e) {
      call.surface = nullptr;
      // Memory that could not be had is not a size past the picture box's limits: it is said
      // as a failed allocation outside the box is.
      if (e.number() == static_cast<std::int32_t>(runtime::RuntimeError::OutOfMemory) &&
          runtime::failedAllocationsHere() != failedBefore) {
        throw outOfMemory();
      }
      CallContext failed = context;
      failed.sized = box->pixelWidth() > 0 && box->pixelHeight() > 0;
      throw explain(e, failed);
    }
    call.surface = nullptr;  // the box goes back to the thread
    drawn = box->snapshot();
  }
  if (pdf417) {
    // What the component chose for its symbol is what the encoder chooses for the same text.
    if (!symbol) symbol = encodeRequest(symbolRequest(text, bytes, options));
    parts->pdf417 = layoutOf(*symbol);
    if (symbol->levelLowered) {
      parts->warnings.push_back(
          {Warning::Kind::LevelLowered,
           "the error correction level was lowered to " + std::to_string(symbol->level) +
               (options.level ? " (from the " + std::to_string(*options.level) + " asked)" : "") +
               " so that the data fits in " + std::to_string(symbol->columns) + " columns"});
    }
  }
  double judgedBarPixels = barPixels;
  // The bars made the height asked, when they were not.
  std::optional<picturebox::Picture> stretchedBars;
  if (wantedRows > 0) {
    BarRows bars = linear ? withBarRowsAt(*drawn, layout.stretchRow, layout.column,
                                          layout.runOffset, wantedRows)
                          : withBarRows(*drawn, symbology, wantedRows);
    if (bars.rows != 0 && bars.rows != wantedRows) {
      parts->warnings.push_back(
          {Warning::Kind::BarHeightRounded,
           "the bars are " + std::to_string(bars.rows) + " device pixels high, not " +
               std::to_string(wantedRows) +
               (linear ? std::string() : ": the leading digit leaves no shorter bars")});
    }
    if (bars.picture) stretchedBars.emplace(std::move(*bars.picture));
    // The rows from the top to this one, both ends counted, as the judgement counts them (a
    // hair above, so that one row is a height).
    if (bars.rows > 0) {
      judgedBarPixels =
          barTopRow(symbology) + std::floor((bars.rows - 1) / static_cast<double>(scale)) + 1e-6;
    }
  }
  const picturebox::Picture& bars = stretchedBars ? *stretchedBars : *drawn;
  // Judged from the bars as they came out, and framed around their ink (found once for both).
  const std::optional<picturebox::SurfaceRect> ink = picturebox::inkBounds(bars);
  if (std::optional<std::string> why =
          whyUnreadable(symbology, bars, ink, judgedBarPixels, rowPixels, options.dpi)) {
    parts->warnings.push_back({Warning::Kind::NotScannable, std::move(*why)});
  }
  std::optional<DrawnBars> drawnBars;
  if (linear) {
    // A bearer frame is the symbol's edge: its quiet zone is inside it.
    const bool frame = linear->bearers.width > 0 && linear->bearers.frame;
    drawnBars = DrawnBars{layout.barsLeft, layout.barsRight,
                          frame ? 2.0 : static_cast<double>(linear->quietLeft),
                          frame ? 2.0 : static_cast<double>(linear->quietRight)};
  }
  const picturebox::SurfaceRect frame = quietZoneFrame(
      bars, ink, symbology, options.quietZone, options.dpi, drawnBars ? &*drawnBars : nullptr);
  try {
    // A linear symbol has two modules of white below, as above, to the device pixel.
    const int below = !isLinear(symbology)                                ? -1
                      : options.quietZone.kind() == QuietZone::Kind::None ? 0
                                                                          : 2 * scale;
    parts->picture = std::make_shared<picturebox::Picture>(
        picturebox::framedWithMarginBelow(bars, frame, below));
  } catch (const runtime::Error& e) {
    throw facadeError(e,
                      "with its quiet zone the symbol is too large for a picture (at most 65535 "
                      "device pixels a side): lower the scale or the resolution");
  }
  if (options.verify) {
    if (!canReadBack()) {
      badOption("this build of Halvorin cannot read symbols back (it was built without zxing-cpp)");
    }
    const std::string expected =
        linear   ? linear->readBack
        : pdf417 ? expectedPdf417Reading(text, bytes, options, *symbol)
                 : expectedReading(symbology, context.text, options.checkCharacter);
    const std::optional<std::string> read =
        linear ? readBackLinear(*parts->picture, symbology, options.addOn != nullptr, expected)
               : readBack(*parts->picture, symbology, pdf417 && !symbol->readerText);
    if (read != expected) {
      throw Error(runtime::kObjectError, "Halvorin", "The Symbol Does Not Read Back",
                  read ? "zxing-cpp reads \"" + *read + "\" instead of \"" + expected + "\""
                       : "zxing-cpp reads nothing in it");
    }
  }
  parts->text = std::move(text);
  return Image(std::move(parts));
}

}  // namespace

Image render(Symbology symbology, std::u16string text, const Options& options, const Hooks& hooks) {
  // Its pixels come from the process's budget, shared with the draws on other threads.
  const picturebox::PixelBudgetScope budget;
  try {
    return renderText(symbology, std::move(text), std::nullopt, options, hooks);
  } catch (const std::bad_alloc&) {
    throw outOfMemory();
  }
}

Image renderPdf417Bytes(std::string bytes, const Options& options, const Hooks& hooks) {
  const picturebox::PixelBudgetScope budget;
  // The component's method takes the bytes as the code page's characters.
  std::u16string text;
  text.reserve(bytes.size());
  for (const char b : bytes) text += runtime::fromAnsiCode(static_cast<std::uint8_t>(b));
  try {
    return renderText(Symbology::PDF417, std::move(text), std::move(bytes), options, hooks);
  } catch (const std::bad_alloc&) {
    throw outOfMemory();
  }
}

Error outOfMemory() {
  const auto error = runtime::RuntimeError::OutOfMemory;
  return Error(static_cast<std::int32_t>(error), runtime::toUtf8(runtime::kLibrarySource),
               runtime::toUtf8(runtime::describe(error)));
}

}  // namespace halvorin::api

namespace halvorin {

std::shared_ptr<const picturebox::Picture> Image::Parts::pictureWithVectors() const {
  if (picture->vectors()) return picture;
  std::call_once(drawnAgain_, [this] {
    api::Hooks hooks;
    hooks.recordVectors = true;
    Options again = options;
    again.verify = false;  // read back already
    withVectors_ = (bytes ? api::renderPdf417Bytes(*bytes, again, hooks)
                          : api::render(symbology, text, again, hooks))
                       .parts_->picture;
  });
  return withVectors_;
}

}  // namespace halvorin
