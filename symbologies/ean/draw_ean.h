// The entry of the EAN13and8 module: validate the data digits, then draw the EAN-13 or EAN-8
// symbol with its computed check digit on the caller's surface, optionally with its digits.
#pragma once

#include <cstdint>
#include <string>

#include "halvorin/runtime/variant.h"

namespace halvorin::ean {

// zKind: "EAN13" for EAN-13, anything else EAN-8; it is also the source of the module's
// errors. zObj: the surface; zBarH: the bar height, a 16-bit integer (times 72 gives pixels,
// in 16-bit arithmetic); BarText: 12 or 7 data digits; HasCaption: print the digits.
// Only reads its arguments. Errors propagate to the caller; what was drawn stays drawn.
void DrawEAN(std::u16string& zKind, runtime::ObjectRef& zObj, std::int16_t& zBarH,
             std::u16string& BarText, bool HasCaption);

}  // namespace halvorin::ean
