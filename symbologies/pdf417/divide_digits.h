// Long division of a decimal digit string, for numbers wider than any machine integer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace halvorin::pdf417 {

struct DigitQuotient {
  std::string quotient;  // decimal, no leading zeros ("0" when the dividend is below the divisor)
  std::int32_t remainder = 0;
};

// Divides the decimal digits of dividend (no leading zeros, or "0") by divisor, in steps of at
// most nine digits so that every step fits 32 bits. The divisor must have at most eight digits,
// so that each step brings down at least one new digit: 0 raises the division-by-zero error, a
// negative divisor or one of 10^8 and above the invalid-procedure-call error.
DigitQuotient DivideDigits(std::string_view dividend, std::int32_t divisor);

}  // namespace halvorin::pdf417
