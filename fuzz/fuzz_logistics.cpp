// Feeds any bytes to the logistics encoders (GS1-128, SSCC-18, ITF-14). Each must either refuse
// with its EncodeError (the library's number, its source, a detail, a position within the text)
// or return a symbol of '1'/'0' modules, one reach per module, that starts and ends with a bar:
// for GS1-128 whole symbol characters with a right check character, "]C1" first in what a
// reader reports, and the caption encoding to the same symbol again; for ITF-14 the 14 digits.
// Another exception, a crash, a leak or undefined behaviour is a fault as well. For one input in
// eight, the symbol drawn by the tests' rasteriser must read back with zxing-cpp as its read-back
// says.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "halvorin/runtime/error.h"
#include "linear_raster.h"
#include "readers.h"
#include "symbologies/code128/code128_patterns.h"
#include "symbologies/encode_error.h"
#include "symbologies/gs1/encode_gs1_128.h"
#include "symbologies/gs1/gs1_ai_table.h"
#include "symbologies/itf/encode_itf14.h"

namespace {

using halvorin::symbologies::EncodeError;
using halvorin::symbologies::LinearSymbol;
namespace code128 = halvorin::code128;
namespace gs1 = halvorin::symbologies::gs1;

[[noreturn]] void fault(const std::string& what, const std::string& text) {
  std::fprintf(stderr, "fault: %s\ninput: ", what.c_str());
  for (const char c : text) std::fprintf(stderr, "%02X ", static_cast<unsigned char>(c));
  std::fprintf(stderr, "\n");
  std::abort();
}

void checkModules(const LinearSymbol& symbol, const std::string& text) {
  if (symbol.modules.empty() || symbol.modules.front() != '1' || symbol.modules.back() != '1') {
    fault("the modules do not start and end with a bar", text);
  }
  if (symbol.modules.find_first_not_of("01") != std::string::npos) fault("a module not 0/1", text);
  if (symbol.reach.size() != symbol.modules.size()) fault("one reach per module", text);
}

void checkCode128(const LinearSymbol& symbol, const std::string& text) {
  static const std::map<std::string_view, int> kValues = [] {
    std::map<std::string_view, int> values;
    for (std::size_t v = 0; v < code128::patterns::kValuePatterns.size(); ++v) {
      values.emplace(code128::patterns::kValuePatterns[v], static_cast<int>(v));
    }
    return values;
  }();
  const std::string_view modules = symbol.modules;
  if (modules.size() < 11 * 3 + 13 || (modules.size() - 13) % 11 != 0 ||
      modules.substr(modules.size() - 13) != code128::patterns::kStopPattern) {
    fault("not whole symbol characters and the stop", text);
  }
  std::vector<int> values;
  for (std::size_t at = 0; at + 13 < modules.size(); at += 11) {
    const auto found = kValues.find(modules.substr(at, 11));
    if (found == kValues.end()) fault("a pattern that is no symbol character", text);
    values.push_back(found->second);
  }
  int sum = values.front();
  for (std::size_t i = 1; i + 1 < values.size(); ++i) sum += static_cast<int>(i) * values[i];
  if (values[1] != code128::patterns::kFnc1 || values.front() < code128::patterns::kStartA ||
      sum % code128::patterns::kCheckModulus != values.back()) {
    fault("no FNC1 after the start, or a wrong check character", text);
  }
  if (symbol.readBack.rfind("]C1", 0) != 0) fault("the reading lacks ]C1", text);
}

// Text that reaches past the parsing: AIs of the table with data mostly of their own kind.
std::string elementStrings(FuzzedDataProvider& in) {
  const auto table = gs1::applicationIdentifiers();
  const bool square = in.ConsumeBool();
  std::string text;
  const int count = in.ConsumeIntegralInRange(1, 4);
  for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
    const gs1::AiEntry& entry = table[in.ConsumeIntegralInRange<std::size_t>(0, table.size() - 1)];
    text.append(square ? "[" : "(").append(entry.ai).append(square ? "]" : ")");
    const std::size_t length =
        in.ConsumeIntegralInRange<std::size_t>(0, static_cast<std::size_t>(entry.maxLength()) + 1);
    const bool numeric = entry.components[0].set == gs1::CharacterSet::Numeric;
    for (std::size_t k = 0; k < length; ++k) {
      const std::uint8_t byte = in.ConsumeIntegral<std::uint8_t>();
      text.push_back(byte >= 0xF0 ? static_cast<char>(byte)
                     : numeric    ? static_cast<char>('0' + byte % 10)
                                  : static_cast<char>('!' + byte % 94));
    }
  }
  return text;
}

void checkReading(const LinearSymbol& symbol, halvorin::testing::LinearFormat format,
                  const std::string& text) {
  const auto read = halvorin::testing::readWithZXing(
      halvorin::testing::rasterise(symbol, halvorin::testing::kLogisticsRaster), format);
  if (!read) fault("zxing-cpp reads nothing", text);
  if (read->symbologyIdentifier + read->data != symbol.readBack && read->data != symbol.readBack) {
    fault("zxing-cpp reads \"" + read->symbologyIdentifier + read->data + "\"", text);
  }
}

void checkRefusal(const EncodeError& e, const std::string& text) {
  if (e.number() != halvorin::runtime::kObjectError) fault("not the library's number", text);
  if (e.source().empty() || e.description().empty() || e.detail().empty()) {
    fault("a refusal without source, description or detail", text);
  }
  if (e.position() > text.size() + 1) fault("a position beyond the text", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int encoder = in.ConsumeIntegralInRange(0, 4);
  const std::string text = encoder == 4 ? elementStrings(in) : in.ConsumeRemainingBytesAsString();
  // One input in eight is decoded, chosen by its bytes so that a rerun decodes the same.
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  const bool decode = hash % 8 == 0;
  using halvorin::testing::LinearFormat;
  try {
    switch (encoder) {
      case 0:
      case 4: {
        const LinearSymbol symbol = gs1::encodeGs1128(text);
        checkModules(symbol, text);
        checkCode128(symbol, text);
        if (text.front() == '(' && gs1::encodeGs1128(symbol.text.at(0).text) != symbol) {
          fault("the caption encodes to another symbol", text);
        }
        if (decode) checkReading(symbol, LinearFormat::Code128, text);
        break;
      }
      case 1: {
        const LinearSymbol symbol = gs1::encodeSscc18(text);
        checkModules(symbol, text);
        checkCode128(symbol, text);
        if (symbol.readBack.size() != 3 + 2 + 18) fault("an SSCC of other than 18 digits", text);
        if (decode) checkReading(symbol, LinearFormat::Code128, text);
        break;
      }
      default: {
        const LinearSymbol symbol =
            halvorin::symbologies::itf::encodeItf14(text, {.frame = encoder == 2});
        checkModules(symbol, text);
        if (symbol.readBack.size() != 14 || symbol.modules.size() != 135) {
          fault("ITF-14 of other than 14 digits", text);
        }
        if (decode) checkReading(symbol, LinearFormat::Itf, text);
        break;
      }
    }
  } catch (const EncodeError& e) {
    checkRefusal(e, text);
  }
  return 0;
}
