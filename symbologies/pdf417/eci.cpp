#include "symbologies/pdf417/eci.h"

#include "halvorin/runtime/text.h"
#include "runtime/codepage.h"

namespace halvorin::pdf417 {
namespace {

constexpr Codeword kEciUserDefined = 925;
constexpr Codeword kEciGeneralPurpose = 926;
constexpr Codeword kEciCharacterSet = 927;
constexpr std::int32_t kFirstGeneralPurpose = 900;
constexpr std::int32_t kFirstUserDefined = 810900;
constexpr std::int32_t kAscii = 27;

std::string latin1ToUtf8(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (char c : bytes) text.push_back(static_cast<unsigned char>(c));
  return runtime::toUtf8(text);
}

std::string codePage1252ToUtf8(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (char c : bytes) text.push_back(runtime::fromAnsiCode(static_cast<std::uint8_t>(c)));
  return runtime::toUtf8(text);
}

}  // namespace

Codewords eciCodewords(std::int32_t eci) {
  if (eci < kFirstGeneralPurpose) return {kEciCharacterSet, static_cast<Codeword>(eci)};
  if (eci < kFirstUserDefined) {
    return {kEciGeneralPurpose, static_cast<Codeword>(eci / 900 - 1),
            static_cast<Codeword>(eci % 900)};
  }
  return {kEciUserDefined, static_cast<Codeword>(eci - kFirstUserDefined)};
}

std::optional<std::string> readerText(std::string_view bytes, std::optional<std::int32_t> eci) {
  if (!eci || *eci == kEciLatin1) return latin1ToUtf8(bytes);
  if (*eci == kEciCodePage1252) return codePage1252ToUtf8(bytes);
  if (*eci == kEciUtf8) return runtime::toUtf8(runtime::fromUtf8(bytes));
  if (*eci == kAscii) {
    for (char c : bytes) {
      if (static_cast<unsigned char>(c) > 0x7F) return std::nullopt;
    }
    return std::string(bytes);
  }
  return std::nullopt;
}

}  // namespace halvorin::pdf417
