#include "halvorin/component/quen_barcode.h"

#include "code128/draw_code128.h"
#include "pdf417/draw_pdf417.h"

namespace halvorin::component {

runtime::Variant quenBarcode::Code128(runtime::ObjectRef& zObj, double& zBarH,
                                      std::u16string& BarText, bool HasCaption) {
  runtime::ObjectRef noFont;
  code128::DrawCode128(zObj, zBarH, BarText, HasCaption, noFont);
  return {};
}

runtime::Variant quenBarcode::pdf417(runtime::ObjectRef& zObj, std::u16string& BarText) {
  pdf417::DrawPDF417(zObj, BarText);
  return {};
}

}  // namespace halvorin::component
