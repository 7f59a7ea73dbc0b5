#include "api/pdf417_request.h"

#include "api/messages.h"
#include "halvorin/picturebox/picture_box.h"
#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "runtime/codepage.h"
#include "symbologies/pdf417/symbol_dimensions.h"
#include "symbologies/pdf417/text_encoding.h"

namespace halvorin::pdf417_host {
namespace {

[[noreturn]] void badOption(const std::string& detail) {
  throw Error(static_cast<std::int32_t>(runtime::RuntimeError::InvalidProcedureCall), "Halvorin",
              "Invalid procedure call", detail);
}

// The bounds hosts read are the encoder's and the picture box's own.
static_assert(limits::kPdf417Level.most == pdf417::kMaxLevel);
static_assert(limits::kPdf417Columns.most == pdf417::kMaxColumns);
static_assert(limits::kPdf417Rows.least == pdf417::kMinRows &&
              limits::kPdf417Rows.most == pdf417::kMaxRows);
static_assert(limits::kPdf417RowHeight.most == picturebox::kMaxModuleRows);

void checkRange(const std::optional<int>& value, Bounds<int> bounds, const char* what) {
  if (value && (*value < bounds.least || *value > bounds.most)) {
    badOption(std::string("PDF417 ") + what + " is " + std::to_string(bounds.least) + " to " +
              std::to_string(bounds.most) + ", not " + std::to_string(*value));
  }
}

pdf417::Encoding encodingOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return pdf417::Encoding::Utf8;
    case TextEncoding::CodePage:
      return pdf417::Encoding::CodePage;
    case TextEncoding::Auto:
      break;
  }
  return pdf417::Encoding::Auto;
}

std::optional<std::int16_t> narrow(const std::optional<int>& value) {
  if (!value) return std::nullopt;
  return static_cast<std::int16_t>(*value);  // in range: checked before
}

}  // namespace

void checkPdf417Options(const Options& o) {
  checkRange(o.level, limits::kPdf417Level, "error correction level");
  checkRange(o.columns, limits::kPdf417Columns, "columns");
  checkRange(o.rows, limits::kPdf417Rows, "rows");
  checkRange(o.rowHeight, limits::kPdf417RowHeight, "row height (modules)");
  if (o.eci && (*o.eci < limits::kEci.least || *o.eci > limits::kEci.most)) {
    badOption("a PDF417 ECI is " + std::to_string(limits::kEci.least) + " to " +
              std::to_string(limits::kEci.most) + ", not " + std::to_string(*o.eci));
  }
}

bool drawnByComponent(const std::u16string& text, const Pdf417Bytes& bytes,
                      const Options& options) {
  if (options.level || options.columns || options.rows) return false;
  if (bytes) return !options.eci;
  switch (options.encoding) {
    case TextEncoding::CodePage:
      return true;
    case TextEncoding::Utf8:
      return false;
    case TextEncoding::Auto:
      break;
  }
  // A lone surrogate has no UTF-8: the encoder refuses it, with its message.
  try {
    return !pdf417::encodeText(text, pdf417::Encoding::Auto).eci;
  } catch (const runtime::Error&) {
    return false;
  }
}

pdf417::SymbolRequest symbolRequest(const std::u16string& text, const Pdf417Bytes& bytes,
                                    const Options& options) {
  pdf417::SymbolRequest request;
  if (bytes) {
    request.bytes = *bytes;
    request.eci = options.eci;
  } else {
    request.text = text;
    request.encoding = encodingOf(options.encoding);
  }
  request.level = narrow(options.level);
  request.columns = narrow(options.columns);
  request.rows = narrow(options.rows);
  return request;
}

pdf417::EncodedSymbol encodeRequest(const pdf417::SymbolRequest& request) {
  try {
    return pdf417::encodeSymbol(request);
  } catch (const runtime::Error& e) {
    throw api::facadeError(e);
  }
}

Pdf417Layout layoutOf(const pdf417::EncodedSymbol& symbol) {
  return {symbol.level,         symbol.columns, symbol.rows,        symbol.codewords,
          symbol.dataCodewords, symbol.eci,     symbol.levelLowered};
}

std::string expectedPdf417Reading(const std::u16string& text, const Pdf417Bytes& bytes,
                                  const Options& options, const pdf417::EncodedSymbol& symbol) {
  if (bytes) return symbol.readerText.value_or(*bytes);
  if (options.encoding != TextEncoding::CodePage) return runtime::toUtf8(text);
  // The code page's characters as written, "?" for the others: a character the code page holds
  // but a reader shows otherwise without an ECI (0x80 to 0x9F) does not pass.
  std::u16string drawn;
  for (const char c : runtime::toAnsi(text)) {
    drawn += runtime::fromAnsiCode(static_cast<std::uint8_t>(c));
  }
  return runtime::toUtf8(drawn);
}

}  // namespace halvorin::pdf417_host
