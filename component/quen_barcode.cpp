#include "halvorin/component/quen_barcode.h"

#include "code128/draw_code128.h"


namespace halvorin::component {

runtime::Variant quenBarcode::Code128(runtime::ObjectRef& zObj, double& zBarH,
                                      std::u16string& BarText, bool HasCaption) {
  runtime::ObjectRef noFont;
  code128::DrawCode128(zObj, zBarH, BarText, HasCaption, noFont);
  return {};
}


}  // namespace halvorin::component
