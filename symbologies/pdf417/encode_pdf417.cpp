#include "symbologies/pdf417/encode_pdf417.h"

#include "runtime/checked.h"
#include "symbologies/pdf417/compaction.h"
#include "symbologies/pdf417/error_correction.h"
#include "symbologies/pdf417/glyph_string.h"
#include "symbologies/pdf417/symbol_dimensions.h"

namespace halvorin::pdf417 {

Codewords buildSymbolCodewords(const std::u16string& BarText, std::int16_t& zLevel,
                               std::int16_t& zColumns, std::int16_t& zErrCode) {
  zErrCode = kSuccess;
  if (BarText.empty()) {
    zErrCode = kEmptyText;
    return {};
  }
  Codewords CodewordText = compactText(BarText);
  const auto dataCount = runtime::checkedNarrow<std::int16_t>(CodewordText.size());
  if (!fitSymbol(dataCount, zLevel, zColumns, zErrCode)) return {};
  padSymbol(CodewordText, zLevel, zColumns);
  appendErrorCorrection(CodewordText, zLevel);
  return CodewordText;
}

std::u16string EncodePDF417(const std::u16string& BarText, std::int16_t& zLevel,
                            std::int16_t& zColumns, std::int16_t& zErrCode) {
  const Codewords CodewordText = buildSymbolCodewords(BarText, zLevel, zColumns, zErrCode);
  if (CodewordText.empty()) return {};
  return buildGlyphString(CodewordText, zLevel, zColumns);
}

}  // namespace halvorin::pdf417
