#include "symbologies/upc/digit_text.h"

#include "symbologies/encode_error.h"
#include "symbologies/gs1/check_digit.h"

namespace halvorin::symbologies::upc {

void requireDigits(std::string_view text, std::u16string_view source, std::string_view where) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') continue;
    const std::size_t position = characterPosition(text, i);
    std::string detail = describeCharacter(text, i) + " at position " + std::to_string(position);
    if (!where.empty()) detail += " of " + std::string(where);
    detail += " is not a digit";
    throw EncodeError(std::u16string(source), std::u16string(kInvalidCharacter), detail, position);
  }
}

void refuseLength(std::u16string_view source, std::u16string_view description,
                  std::string_view expected, std::size_t given) {
  throw EncodeError(std::u16string(source), std::u16string(description),
                    std::string(expected) + " expected, " + std::to_string(given) +
                        (given == 1 ? " character" : " characters") + " given");
}

void requireCheckDigit(std::string_view digits, std::u16string_view source, std::size_t position) {
  const std::string_view data = digits.substr(0, digits.size() - 1);
  const char given = digits.back();
  const char expected = gs1::mod10CheckDigit(data);
  if (given == expected) return;
  throw EncodeError(std::u16string(source), std::u16string(kWrongCheckDigit),
                    std::string("check digit ") + given + " is wrong: " + std::string(data) +
                        " has check digit " + expected,
                    position);
}

}  // namespace halvorin::symbologies::upc
