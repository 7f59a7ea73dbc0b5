#include "symbologies/itf/encode_itf14.h"

#include <string>

#include "symbologies/data_characters.h"
#include "symbologies/encode_error.h"
#include "symbologies/gs1/check_digit.h"
#include "symbologies/itf/itf_patterns.h"

namespace halvorin::symbologies::itf {
namespace {

constexpr std::u16string_view kSource = u"ITF-14";
// The bearer bars' width: at least twice a narrow bar by the standard; five modules is the width
// commonly printed.
constexpr double kBearerModules = 5;
constexpr int kQuietZone = 10;

void appendElement(std::string& modules, char element, char module) {
  modules.append(element == 'w' ? kWideModules : 1, module);
}

}  // namespace

LinearSymbol encodeItf14(std::string_view digits, Itf14Options options) {
  const std::u16string source(kSource);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') {
      throw EncodeError(source, u"An Invalid Character Found in Bar Text",
                        describeCharacter(digits, i) + " at position " +
                            std::to_string(characterPosition(digits, i)) +
                            " is not a digit: ITF-14 holds 13 digits, or 14 with the check digit",
                        characterPosition(digits, i));
    }
  }
  if (digits.size() != 13 && digits.size() != 14) {
    throw EncodeError(
        source, u"Should be 13 or 14 Digit Numbers",
        "ITF-14 holds 13 digits, or 14 with the check digit: " +
            (digits.empty() ? std::string("the text is empty")
                            : quoted(digits) + " has " + std::to_string(digits.size())));
  }
  std::string data(digits.substr(0, 13));
  const char check = gs1::mod10CheckDigit(data);
  if (digits.size() == 14 && digits[13] != check) {
    throw EncodeError(source, u"Wrong Check Digit in Bar Text",
                      "check digit " + std::string(1, digits[13]) +
                          " at position 14 is wrong: " + data + " has check digit " + check,
                      14);
  }
  data.push_back(check);

  LinearSymbol symbol;
  for (std::size_t i = 0; i < kStartElements.size(); ++i) {
    appendElement(symbol.modules, kStartElements[i], i % 2 == 0 ? '1' : '0');
  }
  for (std::size_t i = 0; i < data.size(); i += 2) {
    const std::string_view bars = kDigitElements[static_cast<std::size_t>(data[i] - '0')];
    const std::string_view spaces = kDigitElements[static_cast<std::size_t>(data[i + 1] - '0')];
    for (std::size_t e = 0; e < 5; ++e) {
      appendElement(symbol.modules, bars[e], '1');
      appendElement(symbol.modules, spaces[e], '0');
    }
  }
  for (std::size_t i = 0; i < kStopElements.size(); ++i) {
    appendElement(symbol.modules, kStopElements[i], i % 2 == 0 ? '1' : '0');
  }
  symbol.reach.assign(symbol.modules.size(), BarReach::Normal);
  symbol.text.push_back(
      TextPiece{data, static_cast<double>(symbol.modules.size()) / 2, TextPiece::Place::Below});
  symbol.quietLeft = kQuietZone;
  symbol.quietRight = kQuietZone;
  symbol.bearers = BearerBars{kBearerModules, options.frame};
  symbol.readBack = data;
  return symbol;
}

}  // namespace halvorin::symbologies::itf
