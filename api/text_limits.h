// How long a text the library takes. Its counters are 16-bit, so a text of more than 32767
// UTF-16 code units fails whatever it holds, before the surface is touched: Code 128, Code 39
// and PDF417 with the runtime's overflow error, EAN with its length error. A host that reads a
// text can therefore stop keeping it once it is longer, and only count the rest for the message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "halvorin/halvorin.h"
#include "runtime/internal_export.h"

HALVORIN_INTERNAL_BEGIN
namespace halvorin::api {

inline constexpr std::size_t kLongestText = 32767;  // UTF-16 code units

// A text's length as the library counts it (code units) and as people do (characters, a
// surrogate pair being one).
struct TextLength {
  std::size_t units = 0;
  std::size_t characters = 0;
};

// Counts UTF-8 exactly as runtime::fromUtf8 converts it, given piece by piece: a malformed
// sequence is one character, as the U+FFFD it becomes.
class TextCounter {
 public:
  void add(std::string_view bytes);
  // Takes back the last byte added, when it was below 0x80 (a carriage return before a line
  // break).
  void dropLastByte();
  // The length of everything added; pieces still held for a sequence that may go on are counted
  // as they end here.
  TextLength length();
  // The length of what was added but for the last few bytes of a sequence that may go on.
  TextLength countedSoFar() const noexcept { return length_; }

 private:
  void count(std::string_view complete);
  std::string pending_;  // the bytes from the last sequence that may go on in the next piece
  TextLength length_;
};

// Whether the library refuses a text of this length whatever it holds.
constexpr bool isTooLong(const TextLength& length) { return length.units > kLongestText; }

// The length of a converted text.
TextLength lengthOf(std::u16string_view text);

}  // namespace halvorin::api
HALVORIN_INTERNAL_END
