// The checks every EAN/UPC-family encoder makes of its data, and the refusals they raise: the
// data is UTF-8, and a refusal names a character by its position counted in characters (1 for
// the first) and by itself (symbologies/data_characters.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "symbologies/data_characters.h"

namespace halvorin::symbologies::upc {

inline constexpr std::u16string_view kInvalidCharacter = u"An Invalid Character Found in Bar Text";
inline constexpr std::u16string_view kWrongCheckDigit = u"Wrong Check Digit in Bar Text";

// Raises the invalid-character refusal (with `source`) at the first byte of `text` that is not
// '0' to '9'. `where` names the text in the detail when it is not the data itself
// ("the add-on").
void requireDigits(std::string_view text, std::u16string_view source, std::string_view where = {});

// Raises the wrong-length refusal: `description` is the short one ("Should be 11 or 12 Digit
// Numbers"), `expected` says the same to a person ("11 or 12 digits"), `given` is the count of
// characters there were.
[[noreturn]] void refuseLength(std::u16string_view source, std::u16string_view description,
                               std::string_view expected, std::size_t given);

// Raises the wrong-check-digit refusal unless the last of `digits` is the GS1 check digit of the
// others (symbologies/gs1/check_digit.h). `position` is where that last digit stands in what the
// person typed.
void requireCheckDigit(std::string_view digits, std::u16string_view source, std::size_t position);

}  // namespace halvorin::symbologies::upc
