#include "api/ean_digits.h"

#include <algorithm>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "symbologies/gs1/check_digit.h"

namespace halvorin::api {

std::u16string withoutCheckDigit(Symbology symbology, std::u16string text) {
  const std::size_t full = symbology == Symbology::EAN13  ? 13
                           : symbology == Symbology::EAN8 ? 8
                                                          : 0;
  if (full == 0 || text.size() != full ||
      !std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
    return text;
  }
  const std::u16string_view digits = std::u16string_view(text).substr(0, full - 1);
  const int given = text.back() - u'0';
  const int expected = symbologies::gs1::mod10CheckDigit(digits) - u'0';
  if (given != expected) {
    const std::string kept = runtime::toUtf8(digits);
    throw Error(runtime::kObjectError, full == 13 ? "EAN13" : "EAN8", "Wrong Check Digit",
                "check digit " + std::to_string(given) + " is wrong: " + kept +
                    " has check digit " + std::to_string(expected),
                full, static_cast<char32_t>(text.back()));
  }
  text.pop_back();
  return text;
}

}  // namespace halvorin::api
