#include "symbologies/pdf417/text_encoding.h"

#include <algorithm>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "runtime/codepage.h"
#include "symbologies/pdf417/eci.h"

namespace halvorin::pdf417 {
namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Shown the same by a reader that assumes ISO/IEC 8859-1, as readers without an ECI do.
bool readsWithoutEci(char16_t u) { return u < 0x80 || (u >= 0xA0 && u <= 0xFF); }

// A character of the code page with a meaning of its own (not one of the C1 control codes that
// the code page leaves undefined and passes through).
bool inCodePage(char16_t u) {
  if (u >= 0x80 && u < 0xA0) return false;
  return runtime::ansiCode(u) != '?' || u == u'?';
}

// Walks the text by characters: calls visit(position, character, units) for each, a surrogate
// pair being one character of two units and a lone surrogate one of its own.
template <typename Visit>
void forEachCharacter(const std::u16string& text, Visit visit) {
  std::size_t position = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char16_t u = text[i];
    ++position;
    if (isHighSurrogate(u) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      const char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                         (static_cast<char32_t>(text[i + 1]) - 0xDC00);
      visit(position, c, std::size_t{2});
      i += 2;
    } else {
      visit(position, static_cast<char32_t>(u), std::size_t{1});
      i += 1;
    }
  }
}

std::string hex(char32_t c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[(c >> shift) & 15]);
  return out;
}

void refuseLoneSurrogates(const std::u16string& text) {
  forEachCharacter(text, [](std::size_t position, char32_t c, std::size_t) {
    if (c >= 0xD800 && c <= 0xDFFF) {
      runtime::raiseObjectError(
          u"PDF417", runtime::fromUtf8("Character " + std::to_string(position) + " is U+" + hex(c) +
                                       ", half of a surrogate pair: it is no character"));
    }
  });
}

TextBytes codePageBytes(const std::u16string& text) {
  TextBytes out;
  out.bytes = runtime::toAnsi(text);
  forEachCharacter(text, [&](std::size_t position, char32_t c, std::size_t units) {
    // A character beyond the basic plane is two code units, each drawn as "?".
    const bool lacking =
        units == 2 || (runtime::ansiCode(static_cast<char16_t>(c)) == '?' && c != U'?');
    if (lacking) out.replaced.push_back({position, c});
  });
  return out;
}

TextBytes utf8Bytes(const std::u16string& text) {
  refuseLoneSurrogates(text);
  return {runtime::toUtf8(text), kEciUtf8, {}};
}

}  // namespace

TextBytes encodeText(const std::u16string& text, Encoding encoding) {
  switch (encoding) {
    case Encoding::CodePage:
      return codePageBytes(text);
    case Encoding::Utf8:
      return utf8Bytes(text);
    case Encoding::Auto:
      break;
  }
  if (std::all_of(text.begin(), text.end(), readsWithoutEci)) return codePageBytes(text);
  if (std::all_of(text.begin(), text.end(), inCodePage)) {
    return {runtime::toAnsi(text), kEciCodePage1252, {}};
  }
  return utf8Bytes(text);
}

}  // namespace halvorin::pdf417
