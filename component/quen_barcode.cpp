#include "halvorin/component/quen_barcode.h"

#include "symbologies/code128/draw_code128.h"
#include "symbologies/code39/draw_code39.h"
#include "symbologies/ean/draw_ean.h"
#include "symbologies/pdf417/draw_pdf417.h"

namespace halvorin::component {

runtime::Variant quenBarcode::Code128(runtime::ObjectRef& zObj, double& zBarH,
                                      std::u16string& BarText, bool HasCaption) {
  runtime::ObjectRef noFont;
  code128::DrawCode128(zObj, zBarH, BarText, HasCaption, noFont);
  return {};
}

runtime::Variant quenBarcode::Code39(runtime::ObjectRef& zObj, double& zBarH,
                                     std::u16string& BarText) {
  bool noCheckSum = false;
  return Code39(zObj, zBarH, BarText, noCheckSum, false);
}

runtime::Variant quenBarcode::Code39(runtime::ObjectRef& zObj, double& zBarH,
                                     std::u16string& BarText, bool& zWithCheckSum,
                                     bool HasCaption) {
  code39::DrawCode39(zObj, zBarH, BarText, zWithCheckSum, HasCaption);
  return {};
}

runtime::Variant quenBarcode::EAN13(runtime::ObjectRef& zObj, std::int16_t& zBarH,
                                    std::u16string& BarText, bool HasCaption) {
  std::u16string kind = u"EAN13";
  ean::DrawEAN(kind, zObj, zBarH, BarText, HasCaption);
  return {};
}

runtime::Variant quenBarcode::EAN8(runtime::ObjectRef& zObj, std::int16_t& zBarH,
                                   std::u16string& BarText, bool HasCaption) {
  std::u16string kind = u"EAN8";
  ean::DrawEAN(kind, zObj, zBarH, BarText, HasCaption);
  return {};
}

runtime::Variant quenBarcode::pdf417(runtime::ObjectRef& zObj, std::u16string& BarText) {
  pdf417::DrawPDF417(zObj, BarText);
  return {};
}

}  // namespace halvorin::component
