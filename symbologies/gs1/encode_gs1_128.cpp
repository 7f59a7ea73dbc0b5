#include "symbologies/gs1/encode_gs1_128.h"

#include <string>
#include <vector>

#include "symbologies/code128/code128_patterns.h"
#include "symbologies/data_characters.h"
#include "symbologies/encode_error.h"
#include "symbologies/gs1/check_digit.h"
#include "symbologies/gs1/code_set_choice.h"
#include "symbologies/gs1/element_string.h"
#include "symbologies/gs1/gs1_errors.h"
#include "symbologies/gs1/validate_element.h"

namespace halvorin::symbologies::gs1 {
namespace {

// The most data characters a GS1-128 symbol holds, AIs and the separating function characters
// included.
constexpr std::size_t kMaxDataCharacters = 48;
constexpr char kGroupSeparator = '\x1D';

LinearSymbol symbolOf(const std::vector<Element>& elements, std::u16string_view source) {
  std::vector<int> message{kFnc1Character};
  std::string readBack = "]C1";
  std::string caption;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element& element = elements[i];
    for (const char c : element.entry->ai) message.push_back(c);
    for (const char c : element.data) message.push_back(c);
    readBack.append(element.entry->ai).append(element.data);
    caption.append("(").append(element.entry->ai).append(")").append(element.data);
    if (!element.entry->predefinedLength && i + 1 < elements.size()) {
      message.push_back(kFnc1Character);
      readBack.push_back(kGroupSeparator);
    }
  }
  if (message.size() - 1 > kMaxDataCharacters) {
    throw EncodeError(std::u16string(source), std::u16string(kTooLong),
                      "the element strings make " + std::to_string(message.size() - 1) +
                          " data characters with their separators; a GS1-128 symbol holds " +
                          std::to_string(kMaxDataCharacters));
  }

  std::vector<int> values = chooseCodeSets(message);
  int sum = values.front();
  for (std::size_t i = 1; i < values.size(); ++i) sum += static_cast<int>(i) * values[i];
  values.push_back(sum % code128::patterns::kCheckModulus);

  LinearSymbol symbol;
  for (const int value : values)
    symbol.modules.append(code128::patterns::kValuePatterns[static_cast<std::size_t>(value)]);
  symbol.modules.append(code128::patterns::kStopPattern);
  symbol.reach.assign(symbol.modules.size(), BarReach::Normal);
  symbol.text.push_back(
      TextPiece{caption, static_cast<double>(symbol.modules.size()) / 2, TextPiece::Place::Below});
  symbol.quietLeft = 10;
  symbol.quietRight = 10;
  symbol.readBack = std::move(readBack);
  return symbol;
}

// One AI with two values in one symbol leaves its reader to guess which holds.
void refuseConflicts(const std::vector<Element>& elements, std::string_view text) {
  for (std::size_t i = 1; i < elements.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (elements[j].entry == elements[i].entry && elements[j].data != elements[i].data) {
        const std::size_t position = characterPosition(text, elements[i].aiIndex);
        throw EncodeError(std::u16string(kGs1128Source), std::u16string(kInvalidValue),
                          "AI (" + std::string(elements[i].entry->ai) + ") at position " +
                              std::to_string(position) + " gives other data than at position " +
                              std::to_string(characterPosition(text, elements[j].aiIndex)),
                          position);
      }
    }
  }
}

}  // namespace

LinearSymbol encodeGs1128(std::string_view text) {
  const std::vector<Element> elements = splitElementString(text, kGs1128Source);
  for (const Element& element : elements) validateElement(element, text, kGs1128Source);
  refuseConflicts(elements, text);
  return symbolOf(elements, kGs1128Source);
}

LinearSymbol encodeSscc18(std::string_view digits) {
  const auto source = std::u16string(kSsccSource);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') {
      throw EncodeError(source, std::u16string(kInvalidCharacter),
                        describeCharacter(digits, i) + " at position " +
                            std::to_string(characterPosition(digits, i)) +
                            " is not a digit: an SSCC is 17 digits, or 18 with its check digit",
                        characterPosition(digits, i));
    }
  }
  if (digits.size() != 17 && digits.size() != 18) {
    throw EncodeError(
        source, std::u16string(kSsccLength),
        "an SSCC is 17 digits, or 18 with its check digit: " +
            (digits.empty() ? std::string("the text is empty")
                            : quoted(digits) + " has " + std::to_string(digits.size())));
  }
  std::string sscc(digits.substr(0, 17));
  const char check = mod10CheckDigit(sscc);
  if (digits.size() == 18 && digits[17] != check) {
    throw EncodeError(source, std::u16string(kWrongCheckDigit),
                      "check digit " + std::string(1, digits[17]) +
                          " at position 18 is wrong: " + sscc + " has check digit " + check,
                      18);
  }
  sscc.push_back(check);
  const std::string text = "(00)" + sscc;
  const std::vector<Element> elements = splitElementString(text, kSsccSource);
  return symbolOf(elements, kSsccSource);
}

}  // namespace halvorin::symbologies::gs1
