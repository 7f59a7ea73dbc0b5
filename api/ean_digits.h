// EAN input as printed: an EAN-13 with its 13th digit, an EAN-8 with its 8th. The method takes
// 12 and 7 digits and adds the check digit itself; the facade checks the one given and drops it.
#pragma once

#include <string>

#include "halvorin/halvorin.h"

namespace halvorin::api {

// `text` without its check digit when it is the symbology's full number of digits and the
// check digit is right; any other text unchanged (the method judges it). A wrong check digit
// throws the library's error (source "EAN13" or "EAN8", "Wrong Check Digit") saying which digit is
// wrong and what it should be.
std::u16string withoutCheckDigit(Symbology symbology, std::u16string text);

}  // namespace halvorin::api
