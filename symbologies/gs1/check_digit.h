// The GS1 modulo-10 check digit: that of EAN-13, EAN-8, UPC-A (and the UPC-A number of a UPC-E
// symbol), ISBN-13, SSCC, GLN, ITF-14 and the like. The digits before it are weighted 3 and 1
// alternately from the right, the rightmost weighing 3, and the check digit brings their sum up
// to a multiple of ten. Every symbology that has it takes it from here.
#pragma once

#include <string_view>

namespace halvorin::symbologies::gs1 {

// The weight of the digit `place` places from the right end of the digits before the check
// digit (1 for the last of them): 3 at an odd place, 1 at an even one.
constexpr int mod10Weight(int place) { return place % 2 != 0 ? 3 : 1; }

// The check value (0 to 9) that brings a weighted sum of 0 or more up to a multiple of ten.
constexpr int mod10CheckValue(int weightedSum) { return (10 - weightedSum % 10) % 10; }

namespace detail {

template <typename Char>
constexpr Char mod10CheckDigit(std::basic_string_view<Char> digits) {
  int sum = 0;
  int place = 1;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it, ++place) {
    sum += mod10Weight(place) * (*it - Char{'0'});
  }
  return static_cast<Char>(Char{'0'} + mod10CheckValue(sum));
}

}  // namespace detail

// The check digit ('0' to '9') that follows `digits`, which hold only '0' to '9'.
constexpr char mod10CheckDigit(std::string_view digits) { return detail::mod10CheckDigit(digits); }
constexpr char16_t mod10CheckDigit(std::u16string_view digits) {
  return detail::mod10CheckDigit(digits);
}

static_assert(mod10CheckDigit("400638133393") == '1');  // EAN-13 4006381333931
static_assert(mod10CheckDigit(u"9638507") == u'4');     // EAN-8 96385074

}  // namespace halvorin::symbologies::gs1
