// zint's PDF417 symbol for the same data, read back into our glyph string: an independent encoder
// to hold our ECI and codewords beside.
#pragma once

#include <optional>
#include <string>

namespace halvorin::pdf417::test {

struct ZintRequest {
  std::string utf8;  // zint converts it to the ECI's character set
  int eci = 0;       // 0: none
  int level = -1;    // -1: zint's choice
  int columns = 0;   // 0: zint's choice
};

// The glyph string of zint's symbol (each codeword's 15 inner modules as three glyph letters),
// or nothing and zint's message in `why`.
std::optional<std::u16string> zintGlyphString(const ZintRequest& request, std::string& why);

}  // namespace halvorin::pdf417::test
