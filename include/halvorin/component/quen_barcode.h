// The one public class of the library. Each method draws one barcode on the caller's surface
// and returns Empty; errors arrive as halvorin::runtime::Error with number, source and
// description. The class holds no state: what the modules keep between calls is per thread.
#pragma once

#include <cstdint>
#include <string>

#include "halvorin/export.h"
#include "halvorin/runtime/dispatch_object.h"

HALVORIN_PUBLIC_BEGIN
namespace halvorin::component {

// Fixed dispatch ids of the methods.
enum : runtime::DispId {
  kCode128Id = 0x60030000,
  kCode39Id = 0x60030001,
  kEAN13Id = 0x60030002,
  kEAN8Id = 0x60030003,
  kPdf417Id = 0x60030004,
};

class quenBarcode {
 public:
  // Code 128 in code sets B and C; the caption is printed in the surface's current font.
  runtime::Variant Code128(runtime::ObjectRef& zObj, double& zBarH, std::u16string& BarText,
                           bool HasCaption = false);

  // Code 39, optionally with its modulo-43 check character; asterisks in the text are dropped.
  // zWithCheckSum is taken by reference, as the type library declares it, but only read. A
  // character outside the Code 39 set raises an error (source "Bar 39") before the surface is
  // touched.
  runtime::Variant Code39(runtime::ObjectRef& zObj, double& zBarH, std::u16string& BarText);
  runtime::Variant Code39(runtime::ObjectRef& zObj, double& zBarH, std::u16string& BarText,
                          bool& zWithCheckSum, bool HasCaption = false);

  // EAN-13 from 12 data digits and EAN-8 from 7; the check digit is computed. zBarH is a
  // 16-bit integer here. A wrong length or a non-digit raises an error (source "EAN13" or
  // "EAN8") before the surface is touched.
  runtime::Variant EAN13(runtime::ObjectRef& zObj, std::int16_t& zBarH, std::u16string& BarText,
                         bool HasCaption = false);
  runtime::Variant EAN8(runtime::ObjectRef& zObj, std::int16_t& zBarH, std::u16string& BarText,
                        bool HasCaption = false);

  // PDF417, printed in the barcode font "Code PDF417". A text the symbol cannot hold raises
  // an error (source "PDF417") before the surface is touched.
  runtime::Variant pdf417(runtime::ObjectRef& zObj, std::u16string& BarText);
};

// The class as a late-bound object: members by name or by the ids above, optional arguments
// left out (Variant::missing()) taking their defaults.
class quenBarcodeDispatch : public runtime::DispatchObject {
 public:
  quenBarcodeDispatch();

 private:
  quenBarcode object_;
};

// Creates the late-bound object, as the component runtime's class factory does.
runtime::ObjectRef createQuenBarcode();

}  // namespace halvorin::component
HALVORIN_PUBLIC_END
