#include "symbologies/gs1/element_string.h"

#include <string>

#include "symbologies/data_characters.h"
#include "symbologies/encode_error.h"
#include "symbologies/gs1/gs1_errors.h"

namespace halvorin::symbologies::gs1 {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the AI's digits when an AI in brackets starts at `index`, or 0.
std::size_t bracketedAiLength(std::string_view text, std::size_t index, char open, char close) {
  if (index >= text.size() || text[index] != open) return 0;
  std::size_t digits = 0;
  while (index + 1 + digits < text.size() && isDigit(text[index + 1 + digits])) ++digits;
  const std::size_t end = index + 1 + digits;
  return digits >= 2 && digits <= 4 && end < text.size() && text[end] == close ? digits : 0;
}

[[noreturn]] void refuse(std::u16string_view source, std::u16string_view description,
                         std::string detail, std::string_view text, std::size_t index) {
  throw EncodeError(std::u16string(source), std::u16string(description), std::move(detail),
                    characterPosition(text, index));
}

}  // namespace

std::vector<Element> splitElementString(std::string_view text, std::u16string_view source) {
  if (text.empty()) {
    throw EncodeError(std::u16string(source), std::u16string(kNoData),
                      "the text is empty: give application identifiers and their data, as in "
                      "(01)09521234543213(10)ABC123");
  }
  const char open = text.front();
  const char close = open == '[' ? ']' : ')';
  if (open != '(' && open != '[') {
    refuse(source, kAiExpected,
           "the text starts with " + describeCharacter(text, 0) +
               " at position 1: it starts with an application identifier in parentheses or "
               "square brackets, as in (01)09521234543213",
           text, 0);
  }
  std::vector<Element> elements;
  std::size_t index = 0;
  while (index < text.size()) {
    const std::size_t digits = bracketedAiLength(text, index, open, close);
    if (digits == 0) {
      std::size_t end = index + 1;
      while (end < text.size() && isDigit(text[end])) ++end;
      std::string shown(text.substr(index, end - index));
      refuse(source, kAiExpected,
             quoted(shown) + " at position " + std::to_string(characterPosition(text, index)) +
                 " is not an application identifier: two to four digits between " + open + " and " +
                 close,
             text, index);
    }
    const std::string_view ai = text.substr(index + 1, digits);
    const AiEntry* entry = findApplicationIdentifier(ai);
    if (entry == nullptr) {
      refuse(source, kUnknownAi,
             std::string("there is no application identifier (") + std::string(ai) +
                 ") at position " + std::to_string(characterPosition(text, index)),
             text, index);
    }
    const std::size_t dataIndex = index + digits + 2;
    std::size_t end = dataIndex;
    while (end < text.size() && bracketedAiLength(text, end, open, close) == 0) ++end;
    elements.push_back(Element{entry, text.substr(dataIndex, end - dataIndex), index, dataIndex});
    index = end;
  }
  return elements;
}

}  // namespace halvorin::symbologies::gs1
