#include "api/caption_font.h"

#include <cstdio>
#include <memory>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "text/font_catalog.h"

namespace halvorin::api {
namespace {

constexpr char16_t kEanFamily[] = u"OCR B";
constexpr char16_t kSansFamily[] = u"DejaVu Sans";

void put(picturebox::PictureBox& box, std::u16string_view member, runtime::Variant value) {
  const runtime::DispId id = box.memberId(member);
  box.invoke(id, runtime::Invoke::Put, std::span<runtime::Variant>(&value, 1));
}

}  // namespace

void setCaptionFont(picturebox::PictureBox& box, Symbology symbology, const Options& options,
                    double dpi) {
  std::u16string family;
  if (options.captionFont) {
    family = runtime::fromUtf8(options.captionFont);
    if (!picturebox::findFontFamily(family, false)) {
      throw Error(
          static_cast<std::int32_t>(runtime::RuntimeError::InvalidProcedureCall), "Halvorin",
          "Invalid procedure call",
          "no font of the family \"" + std::string(options.captionFont) + "\" is installed");
    }
  } else {
    const bool ean = symbology == Symbology::EAN13 || symbology == Symbology::EAN8 ||
                     symbology == Symbology::UPCA || symbology == Symbology::UPCE ||
                     symbology == Symbology::ISBN;
    family = ean && picturebox::findFontFamily(kEanFamily, false) ? kEanFamily : kSansFamily;
  }
  const double points = options.captionPoints.value_or(kCaptionEmModules * 72.0 / dpi);
  if (!(points > 0) || points > limits::kMostCaptionPoints) {
    char detail[80];
    std::snprintf(detail, sizeof detail,
                  "the caption's font size must lie above 0 and at most %g points",
                  limits::kMostCaptionPoints);
    throw Error(static_cast<std::int32_t>(runtime::RuntimeError::InvalidProcedureCall), "Halvorin",
                "Invalid procedure call", detail);
  }
  put(box, u"FontName", runtime::Variant(family));
  put(box, u"FontSize", runtime::Variant(static_cast<float>(points)));
}

}  // namespace halvorin::api
