// The one public class of the library. Each method draws one barcode on the caller's surface
// and returns Empty; errors arrive as halvorin::runtime::Error with number, source and
// description. The class holds no state: what the modules keep between calls is per thread.
#pragma once

#include <cstdint>
#include <string>

#include "halvorin/runtime/dispatch_object.h"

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
