// Feeds arbitrary requests through the host's PDF417 entry: texts in each encoding or bytes under
// any ECI, with levels, columns and rows in and out of their ranges. A refusal must be the
// library's error from "PDF417"; every symbol must read back as a scanner reads it, with the
// dimensions the encoder reports and the ones asked, the ECI first and then exactly the bytes of
// the text in its encoding; a text in the automatic encoding or UTF-8 must show as itself; and a
// text left to the component's choices must be the component's own symbol wherever the component
// draws one. Anything else is a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "symbologies/pdf417/eci.h"
#include "symbologies/pdf417/encode_pdf417.h"
#include "symbologies/pdf417/glyph_reader.h"
#include "symbologies/pdf417/symbol_request.h"
#include "support/pdf417_decompaction.h"

namespace {

using namespace halvorin;
using pdf417::Encoding;

[[noreturn]] void fault(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

void check(const pdf417::SymbolRequest& request) {
  pdf417::EncodedSymbol symbol;
  try {
    symbol = pdf417::encodeSymbol(request);
  } catch (const runtime::Error& e) {
    if (e.number() != runtime::kObjectError || e.source() != u"PDF417") {
      fault("error " + std::to_string(e.number()) + ": " + e.what());
    }
    return;
  }
  const pdf417::test::SymbolReading reading = pdf417::test::readSymbol(symbol.glyphs);
  if (!reading.fault.empty()) fault("the symbol does not read: " + reading.fault);
  if (reading.level != symbol.level || reading.columns != symbol.columns ||
      reading.rows != symbol.rows || symbol.codewords != symbol.rows * symbol.columns) {
    fault("the indicators disagree with the dimensions reported");
  }
  if ((request.columns && *request.columns != symbol.columns) ||
      (request.rows && *request.rows != symbol.rows)) {
    fault("other dimensions than asked");
  }
  if (request.level && (symbol.levelLowered != (symbol.level < *request.level))) {
    fault("a level lowered without saying so, or the other way round");
  }

  const pdf417::TextBytes expected = request.bytes
                                         ? pdf417::TextBytes{*request.bytes, request.eci, {}}
                                         : pdf417::encodeText(request.text, request.encoding);
  if (symbol.eci != expected.eci) fault("another ECI than the encoding's");
  const pdf417::Codewords eci =
      expected.eci ? pdf417::eciCodewords(*expected.eci) : pdf417::Codewords{};
  if (reading.data.size() < eci.size() ||
      !std::equal(eci.begin(), eci.end(), reading.data.begin())) {
    fault("the ECI is not the first of the data");
  }
  std::string why;
  const auto bytes = testing::decompactPdf417(std::span(reading.data).subspan(eci.size()), why);
  if (!bytes) fault("the data codewords do not decompact: " + why);
  if (*bytes != expected.bytes) fault("the symbol holds other bytes than the request's");

  if (!request.bytes && request.encoding != Encoding::CodePage &&
      symbol.readerText != runtime::toUtf8(request.text)) {
    fault("a reader would show another text");
  }
  const bool componentChoices = !request.level && !request.columns && !request.rows;
  if (componentChoices && !request.bytes && !symbol.eci) {
    std::int16_t level = -1, columns = 0, code = 0;
    const std::u16string component = pdf417::EncodePDF417(request.text, level, columns, code);
    // Where the component's columns cannot hold the data, the entry may find others that can.
    if (!component.empty() && symbol.glyphs != component) fault("not the component's symbol");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  // Byte 0: the encoding (bits 0-1, 3 for bytes) and which of level, columns, rows and ECI are
  // given (bits 2-5); bytes 1-3: level, columns and rows as signed bytes; bytes 4-6: the ECI;
  // the rest: the text as UTF-16 code units, or the bytes.
  const std::uint8_t flags = data[0];
  pdf417::SymbolRequest request;
  const auto value = [&](std::size_t i) {
    return static_cast<std::int16_t>(static_cast<std::int8_t>(data[i]));
  };
  if ((flags & 4) != 0) request.level = value(1);
  if ((flags & 8) != 0) request.columns = value(2);
  if ((flags & 16) != 0) request.rows = value(3);
  const std::int32_t eci = data[4] << 16 | data[5] << 8 | data[6];
  if ((flags & 3) == 3) {
    request.bytes = std::string(reinterpret_cast<const char*>(data + 7), size - 7);
    if ((flags & 32) != 0) request.eci = eci % 1000000;
  } else {
    request.encoding = static_cast<Encoding>(flags & 3);
    for (std::size_t i = 7; i + 1 < size; i += 2) {
      char16_t unit;
      std::memcpy(&unit, data + i, sizeof unit);
      request.text.push_back(unit);
    }
    if ((flags & 32) != 0) request.eci = eci;  // refused: an ECI goes with bytes
  }
  check(request);
  return 0;
}
