// Feeds arbitrary texts, levels and column counts through the PDF417 encoder. A runtime::Error
// (overflow on an over-long text or a level past the 16-bit totals) is an accepted answer;
// anything else (a crash, undefined behaviour, another exception) is a fault.
#include <cstdint>
#include <cstring>
#include <string>

#include "halvorin/runtime/error.h"
#include "pdf417/encode_pdf417.h"

namespace {

void encode(const std::u16string& text, std::int16_t level, std::int16_t columns) {
  std::int16_t code = 0;
  try {
    const std::u16string glyphs = halvorin::pdf417::EncodePDF417(text, level, columns, code);
    // Only these results come with a symbol; every row then ends with a line break.
    if (glyphs.empty() != (code != 0 && code != 10)) __builtin_trap();
    if (!glyphs.empty() && glyphs.substr(glyphs.size() - 2) != u"\r\n") __builtin_trap();
  } catch (const halvorin::runtime::Error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  // Bytes 0-3: a level and a column count as the caller might give them; byte 4 chooses how the
  // rest is read: as UTF-16 code units or as single bytes (Latin-1 code units).
  std::int16_t level;
  std::int16_t columns;
  std::memcpy(&level, data, sizeof level);
  std::memcpy(&columns, data + 2, sizeof columns);
  std::u16string text;
  if ((data[4] & 1) != 0) {
    for (std::size_t i = 5; i + 1 < size; i += 2) {
      char16_t unit;
      std::memcpy(&unit, data + i, sizeof unit);
      text.push_back(unit);
    }
  } else {
    for (std::size_t i = 5; i < size; ++i) text.push_back(data[i]);
  }
  encode(text, -1, 0);
  encode(text, level, columns);
  // Small levels and columns are where the symbols are: reach them often.
  encode(text, static_cast<std::int16_t>(level % 10 - 1), static_cast<std::int16_t>(columns % 32));
  return 0;
}
