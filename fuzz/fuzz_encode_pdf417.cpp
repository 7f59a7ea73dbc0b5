// Feeds arbitrary texts, levels and column counts through the PDF417 encoder. An overflow (6)
// on an over-long text or a level past the 16-bit totals is an accepted answer; a result code
// must come with an empty result and nothing else without one. Every symbol is read back as a
// scanner would: its rows, columns and level from the row indicators must be the ones the
// encoder reports, its error correction must leave no syndrome, and its data codewords must
// decompact to exactly the text's bytes in the code page. Anything else (a crash, undefined
// behaviour, another exception) is a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "halvorin/runtime/error.h"
#include "runtime/codepage.h"
#include "support/pdf417_decompaction.h"
#include "symbologies/pdf417/encode_pdf417.h"
#include "symbologies/pdf417/glyph_reader.h"

namespace {

using namespace halvorin;

[[noreturn]] void fault(const std::string& what, std::size_t length, int level, int columns) {
  std::fprintf(stderr, "a text of %zu characters, level %d, %d columns: %s\n", length, level,
               columns, what.c_str());
  std::abort();
}

void encode(const std::u16string& text, std::int16_t level, std::int16_t columns) {
  const std::int16_t givenLevel = level;
  const std::int16_t givenColumns = columns;
  std::int16_t code = -99;
  std::u16string glyphs;
  try {
    glyphs = pdf417::EncodePDF417(text, level, columns, code);
  } catch (const runtime::Error& e) {
    if (e.number() != 6)
      fault("error " + std::to_string(e.number()), text.size(), givenLevel, givenColumns);
    return;
  }
  const auto report = [&](const std::string& what) {
    fault(what, text.size(), givenLevel, givenColumns);
  };
  // Only these results come with a symbol.
  if (code != 0 && code != 1 && code != 2 && code != 3 && code != 10) report("an unknown code");
  if (glyphs.empty() != (code != 0 && code != 10)) report("a result that does not fit its code");
  if (glyphs.empty()) return;
  const pdf417::test::SymbolReading symbol = pdf417::test::readSymbol(glyphs);
  if (!symbol.fault.empty()) report("the symbol does not read: " + symbol.fault);
  if (symbol.level != level || symbol.columns != columns) {
    report("the indicators say level " + std::to_string(symbol.level) + " and " +
           std::to_string(symbol.columns) + " columns, the encoder " + std::to_string(level) +
           " and " + std::to_string(columns));
  }
  // A level the caller gave is lowered only with code 10 (the automatic level's choice is the
  // encoder's own, so it is not checked here).
  if (givenLevel >= 0 && givenLevel <= 8 && (code == 10) != (level < givenLevel)) {
    report("code " + std::to_string(code) + " with the level " + std::to_string(givenLevel) +
           " asked and " + std::to_string(level) + " used");
  }
  std::string why;
  const auto bytes = testing::decompactPdf417(symbol.data, why);
  if (!bytes) report("the data codewords do not decompact: " + why);
  if (*bytes != runtime::toAnsi(text)) report("the symbol holds other bytes than the text's");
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
