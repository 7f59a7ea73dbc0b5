#include "zint_symbol.h"

#include <zint.h>

#include <memory>

#include "symbologies/pdf417/glyph_tables.h"

namespace halvorin::pdf417::test {
namespace {

constexpr int kCodewordModules = 17;
constexpr int kStartModules = 17;
constexpr int kStopModules = 18;

bool moduleAt(const zint_symbol& symbol, int row, int column) {
  return ((symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1) != 0;
}

}  // namespace

std::optional<std::u16string> zintGlyphString(const ZintRequest& request, std::string& why) {
  const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(),
                                                                        ZBarcode_Delete);
  symbol->symbology = BARCODE_PDF417;
  symbol->input_mode = UNICODE_MODE;
  symbol->eci = request.eci;
  symbol->option_1 = request.level;
  symbol->option_2 = request.columns;
  const int status =
      ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(request.utf8.data()),
                      static_cast<int>(request.utf8.size()));
  if (status >= ZINT_ERROR) {
    why = symbol->errtxt;
    return std::nullopt;
  }
  // Start pattern, left indicator, the data columns, right indicator, stop pattern.
  const int codewords = (symbol->width - kStartModules - kStopModules) / kCodewordModules;
  std::u16string glyphs;
  for (int row = 0; row < symbol->rows; ++row) {
    glyphs += u"+*";
    for (int k = 0; k < codewords; ++k) {
      // A codeword's first module (a bar) and its last (a space) belong to the "*" around it.
      const int first = kStartModules + k * kCodewordModules + 1;
      for (int letter = 0; letter < 3; ++letter) {
        int index = 0;
        for (int bit = 0; bit < 5; ++bit) {
          index = index * 2 + (moduleAt(*symbol, row, first + letter * 5 + bit) ? 1 : 0);
        }
        glyphs.push_back(static_cast<char16_t>(kGlyphAlphabet[static_cast<std::size_t>(index)]));
      }
      glyphs += u"*";
    }
    glyphs += u"-\r\n";
  }
  return glyphs;
}

}  // namespace halvorin::pdf417::test
