#include "symbologies/pdf417/symbol_request.h"

#include <algorithm>
#include <span>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "runtime/checked.h"
#include "symbologies/pdf417/compaction.h"
#include "symbologies/pdf417/eci.h"
#include "symbologies/pdf417/error_correction.h"
#include "symbologies/pdf417/glyph_string.h"
#include "symbologies/pdf417/requested_dimensions.h"
#include "symbologies/pdf417/symbol_dimensions.h"

namespace halvorin::pdf417 {
namespace {

// No symbol holds more than this many bytes of any kind (it is the count of digits, the densest
// data): longer data is refused before it is compacted.
constexpr std::size_t kMostCharacters = 2710;

[[noreturn]] void refuse(const std::string& description) {
  runtime::raiseObjectError(u"PDF417", runtime::fromUtf8(description));
}

TextBytes requestedBytes(const SymbolRequest& request) {
  if (!request.bytes) {
    if (request.eci) {
      refuse("An ECI goes with bytes: a text's ECI follows from its encoding");
    }
    return encodeText(request.text, request.encoding);
  }
  if (!request.text.empty()) refuse("Give the text or the bytes to encode, not both");
  if (request.eci && (*request.eci < 0 || *request.eci > kMaxEci)) {
    refuse("The ECI is " + std::to_string(*request.eci) + ": it must lie between 0 and " +
           std::to_string(kMaxEci));
  }
  return {*request.bytes, request.eci, {}};
}

Codewords dataCodewords(const TextBytes& data) {
  if (data.bytes.empty()) refuse("There is nothing to encode: the text is empty");
  if (data.bytes.size() > kMostCharacters) {
    refuse("Too much data for a PDF417 symbol: " + std::to_string(data.bytes.size()) +
           " bytes, and a symbol holds at most 2710 digits, 1850 letters or 1108 other bytes");
  }
  // The ECI comes first, right after the length descriptor, so that it governs every byte.
  const auto* codes = reinterpret_cast<const std::uint8_t*>(data.bytes.data());
  Codewords compacted = compactCodes(std::span(codes, data.bytes.size()));
  if (!data.eci) return compacted;
  Codewords CodewordText = eciCodewords(*data.eci);
  CodewordText.insert(CodewordText.end(), compacted.begin(), compacted.end());
  return CodewordText;
}

}  // namespace

EncodedSymbol encodeSymbol(const SymbolRequest& request) {
  TextBytes data = requestedBytes(request);
  Codewords CodewordText = dataCodewords(data);
  const auto dataCount = runtime::checkedNarrow<std::int16_t>(CodewordText.size());
  const Dimensions size =
      chooseDimensions(dataCount, {request.level, request.columns, request.rows});

  // Rows asked beyond what the data fills are padding, the same codeword as the component's.
  const int filled = size.rows * size.columns;
  const int needed = totalCodewords(dataCount, size.level);
  // Room for the whole symbol (what the rows asked fill, or the data, its length descriptor and
  // error correction, and the padding of at most three rows), so that nothing moves the data.
  const int most = std::max(filled, needed) + 3 * size.columns + 1;  // under 100,000
  CodewordText.reserve(static_cast<std::size_t>(most));
  if (request.rows && filled > needed) {
    CodewordText.insert(CodewordText.end(), static_cast<std::size_t>(filled - needed), kTextLatch);
  }
  padSymbol(CodewordText, size.level, size.columns);
  appendErrorCorrection(CodewordText, size.level);

  EncodedSymbol symbol;
  symbol.glyphs = buildGlyphString(CodewordText, size.level, size.columns);
  symbol.level = size.level;
  symbol.columns = size.columns;
  symbol.rows =
      static_cast<std::int16_t>(CodewordText.size() / static_cast<std::size_t>(size.columns));
  symbol.codewords = static_cast<int>(CodewordText.size());
  symbol.dataCodewords = dataCount;
  symbol.levelLowered = size.levelLowered;
  symbol.eci = data.eci;
  symbol.readerText = readerText(data.bytes, data.eci);
  symbol.replaced = std::move(data.replaced);
  return symbol;
}

}  // namespace halvorin::pdf417
