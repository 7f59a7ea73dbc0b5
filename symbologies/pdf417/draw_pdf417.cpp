#include "symbologies/pdf417/draw_pdf417.h"

#include "halvorin/runtime/error.h"
#include "runtime/checked.h"
#include "symbologies/pdf417/encode_pdf417.h"
#include "symbologies/surface/surface.h"

namespace halvorin::pdf417 {
namespace {

constexpr std::u16string_view kSource = u"PDF417";
constexpr std::u16string_view kFontName = u"Code PDF417";
constexpr std::int16_t kFontSize = 20;
constexpr double kMargin = 10;
constexpr std::int16_t kTop = 5;

// The encoder's result codes that leave no symbol. Drawing an empty surface and returning
// success would lose the caller's text without a word, so each becomes an error.
void raiseForResultCode(std::int16_t code) {
  switch (code) {
    case 1:
      runtime::raiseObjectError(kSource, u"No Data Found in Bar Text");
    case 2:
      runtime::raiseObjectError(kSource, u"Bar Text Too Long for a PDF417 Symbol");
    case 3:
      runtime::raiseObjectError(kSource, u"Too Many Rows for a PDF417 Symbol");
    default:
      return;  // 0 success, 10 the level was lowered: both draw
  }
}

}  // namespace

void DrawPDF417(runtime::ObjectRef& zObj, std::u16string& BarText) {
  std::int16_t level = -1;
  std::int16_t columns = 0;
  std::int16_t resultCode = 0;
  const std::u16string glyphs = EncodePDF417(BarText, level, columns, resultCode);
  raiseForResultCode(resultCode);

  PrintPDF417Glyphs(zObj, glyphs);
}

void PrintPDF417Glyphs(runtime::ObjectRef& zObj, const std::u16string& glyphs) {
  surface::Surface surface(zObj);
  surface.setFontName(kFontName);
  surface.setFontSize(kFontSize);
  // Measured in the font just set; the margin is added before the conversion to twips.
  const double width = surface.textWidth(glyphs) + kMargin;
  surface.setWidth(runtime::checkedReal(width * surface::twipsPerPixelX()));
  const double height = surface.textHeight(glyphs) + kMargin;
  surface.setHeight(runtime::checkedReal(height * surface::twipsPerPixelY()));
  surface.cls();
  surface.setCurrentY(kTop);
  surface.print(glyphs);
}

}  // namespace halvorin::pdf417
