#include "api/linear_symbol_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "halvorin/runtime/dispatch.h"
#include "halvorin/runtime/text.h"
#include "symbologies/encode_error.h"
#include "symbologies/gs1/encode_gs1_128.h"
#include "symbologies/isbn/isbn.h"
#include "symbologies/itf/encode_itf14.h"
#include "symbologies/upc/ean13.h"
#include "symbologies/upc/upca.h"
#include "symbologies/upc/upce.h"

namespace halvorin::api {
namespace {

using symbologies::BarReach;
using symbologies::LinearSymbol;
using symbologies::TextPiece;

constexpr std::int16_t kLineFlags = 6;  // as every Line the methods draw
constexpr std::int32_t kBlack = 0x000000;
constexpr int kMarginRows = 5;      // white above everything, as the methods leave above their bars
constexpr int kTextGap = 2;         // between the bars and the text under them
constexpr double kSmallText = 0.8;  // BelowSmall's size, of the caption's

class Box {
 public:
  explicit Box(picturebox::PictureBox& box) : self_(runtime::ObjectRef{}, &box) {}

  void line(int x1, int y1, int x2, int y2) {
    std::array<runtime::Variant, 6> args = {runtime::Variant(kLineFlags),
                                            runtime::Variant(static_cast<std::int32_t>(x1)),
                                            runtime::Variant(static_cast<std::int32_t>(y1)),
                                            runtime::Variant(static_cast<std::int32_t>(x2)),
                                            runtime::Variant(static_cast<std::int32_t>(y2)),
                                            runtime::Variant(kBlack)};
    runtime::invokeByName(self_, u"Line", runtime::Invoke::Call, args);
  }
  double measure(std::u16string_view member, const std::u16string& text) {
    runtime::Variant arg(text);
    return runtime::invokeByName(self_, member, runtime::Invoke::Call,
                                 std::span<runtime::Variant>(&arg, 1))
        .toDouble();
  }
  void print(const std::u16string& text, double centre, double y) {
    runtime::putProperty(self_, u"CurrentX", centre - measure(u"TextWidth", text) / 2);
    runtime::putProperty(self_, u"CurrentY", y);
    runtime::Variant arg(text);
    runtime::invokeByName(self_, u"Print", runtime::Invoke::Call,
                          std::span<runtime::Variant>(&arg, 1));
  }
  // Prints `text` centred on `centre` with its bottom where a line of the box's font printed at
  // `y` ends, in a smaller size if it is wider than `width`, so that it spans no more.
  void printWithin(const std::u16string& text, double centre, double y, double width) {
    const runtime::Variant points = get(u"FontSize");
    const double lineRows = measure(u"TextHeight", text);
    double size = points.toDouble();
    // The font's sizes are not continuous: smaller again until it fits.
    for (int tries = 0; tries < 8; ++tries) {
      const double wide = measure(u"TextWidth", text);
      if (wide <= width) break;
      size *= width / wide * (tries == 0 ? 1.0 : 0.98);
      put(u"FontSize", runtime::Variant(static_cast<float>(size)));
    }
    print(text, centre, y + lineRows - measure(u"TextHeight", text));
    put(u"FontSize", points);
  }
  runtime::Variant get(std::u16string_view member) { return runtime::getProperty(self_, member); }
  void put(std::u16string_view member, runtime::Variant value) {
    runtime::putProperty(self_, member, std::move(value));
  }
  const runtime::ObjectRef& self() const { return self_; }

 private:
  runtime::ObjectRef self_;  // not owning: the caller holds the box
};

Error libraryError(const symbologies::EncodeError& e) {
  return Error(e.number(), runtime::toUtf8(e.source()), runtime::toUtf8(e.description()),
               e.detail(),
               e.position() > 0 ? std::optional<std::size_t>(e.position()) : std::nullopt);
}

}  // namespace

bool drawnFromEncoder(Symbology symbology, const Options& options) {
  switch (symbology) {
    case Symbology::UPCA:
    case Symbology::UPCE:
    case Symbology::ISBN:
    case Symbology::GS1_128:
    case Symbology::SSCC18:
    case Symbology::ITF14:
      return true;
    case Symbology::EAN13:
      return options.addOn != nullptr;
    case Symbology::Code128:
    case Symbology::Code39:
    case Symbology::EAN8:
    case Symbology::PDF417:
      break;
  }
  return false;
}

void checkAddOn(Symbology symbology, const Options& options) {
  const bool takesAddOn = symbology == Symbology::EAN13 || symbology == Symbology::UPCA ||
                          symbology == Symbology::UPCE || symbology == Symbology::ISBN;
  if (options.addOn && !takesAddOn) {
    throw Error(
        static_cast<std::int32_t>(runtime::RuntimeError::InvalidProcedureCall), "Halvorin",
        "Invalid procedure call",
        std::string(nameOf(symbology)) + " has no add-on: EAN-13, UPC-A, UPC-E and ISBN do");
  }
}

LinearSymbol encodeLinear(Symbology symbology, std::string_view text, const Options& options) {
  checkAddOn(symbology, options);
  std::optional<std::string_view> addOn;
  if (options.addOn) addOn = std::string_view(options.addOn);
  try {
    switch (symbology) {
      case Symbology::EAN13:
        return symbologies::upc::encodeEAN13(text, addOn);
      case Symbology::UPCA:
        return symbologies::upc::encodeUPCA(text, addOn);
      case Symbology::UPCE:
        return symbologies::upc::encodeUPCE(text, addOn);
      case Symbology::ISBN:
        return symbologies::isbn::encodeISBN(text, addOn);
      case Symbology::GS1_128:
        return symbologies::gs1::encodeGs1128(text);
      case Symbology::SSCC18:
        return symbologies::gs1::encodeSscc18(text);
      case Symbology::ITF14:
        return symbologies::itf::encodeItf14(text, {.frame = options.bearerFrame});
      case Symbology::Code128:
      case Symbology::Code39:
      case Symbology::EAN8:
      case Symbology::PDF417:
        break;
    }
  } catch (const symbologies::EncodeError& e) {
    throw libraryError(e);
  }
  return {};
}

LinearLayout drawLinearSymbol(picturebox::PictureBox& target, const LinearSymbol& symbol,
                              bool caption, int barRows, double dpi) {
  Box box(target);
  const int n = static_cast<int>(symbol.modules.size());
  const int bearer = static_cast<int>(std::lround(symbol.bearers.width));
  const bool frame = bearer > 0 && symbol.bearers.frame;
  const int extension = static_cast<int>(std::lround(symbol.guardExtension));
  // The add-on is everything from its first bar on ('0' modules carry Normal).
  const auto firstAddOn = std::find(symbol.reach.begin(), symbol.reach.end(), BarReach::AddOn);
  const bool hasAddOn = firstAddOn != symbol.reach.end();
  const double addOnStart = static_cast<double>(firstAddOn - symbol.reach.begin());
  // The main symbol's modules, from its first to its last bar before any add-on.
  const auto lastBar = symbol.modules.find_last_of('1', static_cast<std::size_t>(addOnStart) - 1);
  const double mainModules = lastBar == std::string::npos ? n : static_cast<double>(lastBar + 1);
  const auto overAddOn = [&](const TextPiece& piece) {
    return hasAddOn && piece.centre >= addOnStart;
  };
  const double textRows = caption ? std::ceil(box.measure(u"TextHeight", u"0")) : 0;
  // An add-on's digits stand over its bars, which start below them; digits taller than half the
  // bars would leave too little of the add-on for a scan line to cross it with the main symbol
  // (or no bars at all): they stand above the symbol instead, the add-on's bars as high as the
  // main's.
  const int addOnTextRows = caption && hasAddOn ? static_cast<int>(textRows) + kTextGap : 0;
  const bool addOnTextAbove = addOnTextRows > std::max(1, barRows) / 2;
  bool above = hasAddOn && addOnTextAbove;
  for (const TextPiece& piece : symbol.text)
    above = above || (piece.place == TextPiece::Place::Above && !overAddOn(piece));
  const int aboveRows = caption && above ? static_cast<int>(textRows) + kTextGap : 0;

  LinearLayout layout;
  const int x0 = frame ? symbol.quietLeft + bearer : 0;
  layout.barTop = kMarginRows + aboveRows + bearer;
  const int normalBottom = layout.barTop + std::max(1, barRows) - 1;
  const int addOnTop = layout.barTop + (addOnTextAbove ? 0 : addOnTextRows);
  const int lowest = normalBottom + extension;
  const int bottomBearer = normalBottom + 1;
  const int textTop = normalBottom + kTextGap + (bearer > 0 ? bearer : 0);
  const int width = x0 + n + (frame ? symbol.quietRight + bearer : 0) + 1;
  const int height = std::max(lowest, textTop + static_cast<int>(textRows)) + kMarginRows;

  const double twips = 1440.0 / dpi;
  box.put(u"Width", runtime::Variant(static_cast<double>(width) * twips + 1));
  box.put(u"Height", runtime::Variant(static_cast<double>(height) * twips + 1));

  std::optional<int> column;
  for (int i = 0; i < n; ++i) {
    if (symbol.modules[static_cast<std::size_t>(i)] != '1') continue;
    const BarReach reach = symbol.reach[static_cast<std::size_t>(i)];
    const int x = x0 + i;
    const int top = reach == BarReach::AddOn ? addOnTop : layout.barTop;
    const int bottom = reach == BarReach::Guard ? lowest : normalBottom;
    box.line(x, top, x, bottom);
    if (reach == BarReach::Normal && !column) column = x;
  }
  if (bearer > 0) {
    const int left = frame ? 0 : x0;
    const int right = frame ? width - 2 : x0 + n - 1;
    for (int r = 0; r < bearer; ++r) {
      box.line(left, layout.barTop - 1 - r, right, layout.barTop - 1 - r);
      box.line(left, bottomBearer + r, right, bottomBearer + r);
    }
    if (frame) {
      for (int c = 0; c < bearer; ++c) {
        box.line(left + c, layout.barTop, left + c, normalBottom);
        box.line(right - c, layout.barTop, right - c, normalBottom);
      }
    }
  }
  if (caption) {
    const runtime::Variant points = box.get(u"FontSize");
    for (const TextPiece& piece : symbol.text) {
      const double centre = x0 + piece.centre;
      const std::u16string text = runtime::fromUtf8(piece.text);
      switch (piece.place) {
        case TextPiece::Place::Below:
          box.print(text, centre, textTop);
          break;
        case TextPiece::Place::BelowSmall: {
          box.put(u"FontSize",
                  runtime::Variant(static_cast<float>(points.toDouble() * kSmallText)));
          box.print(text, centre, textTop + textRows * (1 - kSmallText));
          box.put(u"FontSize", points);
          break;
        }
        case TextPiece::Place::Above:
          // Over the main symbol (ISBN's line) no wider than its bars, so that it does not
          // widen the symbol beyond its quiet zones.
          if (overAddOn(piece)) {
            box.print(text, centre, addOnTextAbove ? kMarginRows : layout.barTop);
          } else {
            box.printWithin(text, centre, kMarginRows, mainModules);
          }
          break;
      }
    }
  }
  runtime::putRefProperty(box.self(), u"Picture", box.get(u"Image").toObject());

  layout.stretchRow = hasAddOn ? addOnTop : layout.barTop;
  layout.column = column.value_or(x0);
  layout.runOffset = (layout.stretchRow - layout.barTop) - (bearer > 0 ? bearer : 0);
  layout.barsLeft = frame ? 0 : x0;
  layout.barsRight = frame ? width - 1 : x0 + n;
  layout.barBottom = normalBottom;
  return layout;
}

}  // namespace halvorin::api
