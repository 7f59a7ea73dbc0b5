#include "symbologies/upc/digit_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "symbologies/encode_error.h"
#include "symbologies/gs1/check_digit.h"

namespace halvorin::symbologies::upc {
namespace {

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The character that starts at byte `index`: its code point and how many bytes it takes, or a
// length of 0 when the bytes there are not UTF-8 (a stray or missing continuation byte, an
// overlong form, a surrogate, past U+10FFFF).
struct Sequence {
  std::uint32_t code = 0;
  std::size_t length = 0;
};

Sequence sequenceAt(std::string_view text, std::size_t index) {
  const auto lead = static_cast<unsigned char>(text[index]);
  const std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
  if (length == 0 || index + length > text.size()) return {};
  std::uint32_t code = length == 1   ? lead
                       : length == 2 ? lead & 0x1Fu
                       : length == 3 ? lead & 0x0Fu
                                     : lead & 0x07u;
  for (std::size_t i = 1; i < length; ++i) {
    if (!isContinuation(text[index + i])) return {};
    code = (code << 6) | (static_cast<unsigned char>(text[index + i]) & 0x3Fu);
  }
  const bool overlong = (length == 2 && code < 0x80) || (length == 3 && code < 0x800) ||
                        (length == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

// A byte that is not UTF-8 counts as one character.
std::size_t charactersBytes(std::string_view text, std::size_t index) {
  return std::max<std::size_t>(sequenceAt(text, index).length, 1);
}

}  // namespace

std::size_t characterCount(std::string_view text) {
  return characterPosition(text, text.size()) - 1;
}

std::size_t characterPosition(std::string_view text, std::size_t index) {
  std::size_t position = 1;
  for (std::size_t i = 0; i < index && i < text.size(); i += charactersBytes(text, i)) {
    ++position;
  }
  return position;
}

std::string describeCharacter(std::string_view text, std::size_t index) {
  const Sequence sequence = sequenceAt(text, index);
  const std::uint32_t code = sequence.code;
  char buffer[32];
  if (sequence.length == 0) {
    std::snprintf(buffer, sizeof buffer, "byte 0x%02X", static_cast<unsigned char>(text[index]));
    return buffer;
  }
  if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0)) {
    std::snprintf(buffer, sizeof buffer, "control character U+%04X", static_cast<unsigned>(code));
    return buffer;
  }
  std::snprintf(buffer, sizeof buffer, "' (U+%04X)", static_cast<unsigned>(code));
  std::string description(1, '\'');
  description.append(text.substr(index, sequence.length));
  description.append(buffer);
  return description;
}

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
