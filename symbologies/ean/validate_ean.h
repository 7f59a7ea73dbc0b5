// The rules the data digits of an EAN-13 or EAN-8 symbol must meet.
#pragma once

#include <cstdint>
#include <string_view>

#include "symbologies/ean/ean_state.h"

namespace halvorin::ean {

// The kind string that selects EAN-13; every other kind, "EAN8" included, selects EAN-8.
inline constexpr std::u16string_view kEAN13Kind = u"EAN13";

// True when the kind string is exactly "EAN13" (case-sensitive).
bool isEAN13(std::u16string_view kind);

// The number of data digits the caller passes: 12 for EAN-13, 7 for EAN-8. The check digit is
// always computed, never taken from the caller.
std::int16_t dataDigitCount(std::u16string_view kind);

// Checks DigitText against KindText and returns true when it is acceptable. Otherwise raises
// error kObjectError with KindText as source: "Should be 12 Digit Numbers" (or 7) for a wrong
// length, tested first, then "An Invalid Character Found in Bar Text" at the first character
// that is not one of the ASCII digits 0 to 9.
bool ValidateBarText(const EANState& state);

}  // namespace halvorin::ean
