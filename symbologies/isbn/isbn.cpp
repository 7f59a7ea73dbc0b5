#include "symbologies/isbn/isbn.h"

#include <cstddef>
#include <vector>

#include "symbologies/encode_error.h"
#include "symbologies/gs1/check_digit.h"
#include "symbologies/upc/add_on.h"
#include "symbologies/upc/digit_text.h"
#include "symbologies/upc/ean13.h"

namespace halvorin::symbologies::isbn {
namespace {

constexpr std::u16string_view kSource = u"ISBN";
constexpr std::u16string_view kLength = u"Should be 10 or 13 Digit Numbers";
constexpr std::u16string_view kPrefix = u"ISBN-13 Should Begin with 978 or 979";
constexpr std::u16string_view kMisplacedSeparator = u"Misplaced Hyphen in Bar Text";

constexpr std::string_view kLabel = "ISBN";
// Centred over the 95 modules of the EAN-13 symbol.
constexpr double kCaptionCentre = 95 / 2.0;

[[noreturn]] void refuse(std::u16string_view description, std::string detail,
                         std::size_t position = 0) {
  throw EncodeError(std::u16string(kSource), std::u16string(description), std::move(detail),
                    position);
}

bool isSeparator(char c) { return c == '-' || c == ' '; }

// The text as written, taken apart: its digits (and X) in groups, with where each stands.
struct Written {
  std::vector<std::string> groups;
  std::string digits;
  std::vector<std::size_t> positions;  // of each of `digits` in the text, 1 for the first
};

Written readGroups(std::string_view text, std::size_t start) {
  Written written;
  written.groups.emplace_back();
  for (std::size_t i = start; i < text.size(); ++i) {
    const char c = text[i];
    const std::size_t position = characterPosition(text, i);
    if (isSeparator(c)) {
      if (written.groups.back().empty() || i + 1 == text.size()) {
        refuse(kMisplacedSeparator,
               std::string(c == '-' ? "hyphen" : "space") + " at position " +
                   std::to_string(position) + " does not stand between two groups of digits",
               position);
      }
      written.groups.emplace_back();
      continue;
    }
    const char digit = c == 'x' ? 'X' : c;
    if ((digit < '0' || digit > '9') && digit != 'X') {
      refuse(upc::kInvalidCharacter,
             describeCharacter(text, i) + " at position " + std::to_string(position) +
                 " is neither a digit nor a hyphen",
             position);
    }
    written.groups.back() += digit;
    written.digits += digit;
    written.positions.push_back(position);
  }
  return written;
}

char isbn10CheckCharacter(std::string_view nine) {
  int sum = 0;
  for (std::size_t i = 0; i < 9; ++i) sum += static_cast<int>(10 - i) * (nine[i] - '0');
  const int check = (11 - sum % 11) % 11;
  return check == 10 ? 'X' : static_cast<char>('0' + check);
}

void requireGroups(const Written& written, std::size_t count, std::string_view name,
                   std::string_view parts) {
  if (written.groups.size() == 1) return;  // written without separators
  const bool prefixRight = count == 4 || written.groups.front().size() == 3;
  if (written.groups.size() == count && written.groups.back().size() == 1 && prefixRight) return;
  refuse(kMisplacedSeparator, std::string("an ") + std::string(name) + " is written in " +
                                  std::to_string(count) + " groups (" + std::string(parts) +
                                  ") or none; " + std::to_string(written.groups.size()) +
                                  " groups given");
}

std::string joined(const std::vector<std::string>& groups, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i != 0) text += '-';
    text += groups[i];
  }
  return text;
}

}  // namespace

ISBN parseISBN(std::string_view text) {
  std::size_t start = 0;
  if (text.substr(0, kLabel.size()) == kLabel) {
    start = kLabel.size();
    while (start < text.size() && (text[start] == ' ' || text[start] == ':')) ++start;
  }
  const Written written = readGroups(text, start);
  const std::string& digits = written.digits;
  if (digits.size() != 10 && digits.size() != 13) {
    refuse(kLength, "an ISBN of 13 or 10 digits expected, " + std::to_string(digits.size()) +
                        (digits.size() == 1 ? " digit given" : " digits given"));
  }
  // X is an ISBN-10's check character, nothing else.
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (digits[i] == 'X' && (digits.size() != 10 || i != 9)) {
      const std::size_t position = written.positions[i];
      refuse(upc::kInvalidCharacter,
             "X at position " + std::to_string(position) +
                 " stands only last in an ISBN-10, as its check character",
             position);
    }
  }

  ISBN isbn;
  if (digits.size() == 13) {
    requireGroups(written, 5, "ISBN-13", "prefix, group, publisher, title, check digit");
    const std::string_view prefix = std::string_view(digits).substr(0, 3);
    if (prefix != "978" && prefix != "979") {
      refuse(kPrefix, "an ISBN-13 begins with 978 or 979, not " + std::string(prefix),
             written.positions[0]);
    }
    upc::requireCheckDigit(digits, kSource, written.positions[12]);
    isbn.ean13 = digits;
    isbn.caption = written.groups.size() == 1 ? digits.substr(0, 3) + '-' + digits.substr(3)
                                              : joined(written.groups, 5);
  } else {
    requireGroups(written, 4, "ISBN-10", "group, publisher, title, check character");
    const std::string nine = digits.substr(0, 9);
    const char expected = isbn10CheckCharacter(nine);
    if (digits[9] != expected) {
      refuse(upc::kWrongCheckDigit,
             std::string("check character ") + digits[9] + " is wrong: ISBN-10 " + nine +
                 " has check character " + expected,
             written.positions[9]);
    }
    isbn.ean13 = "978" + nine + gs1::mod10CheckDigit("978" + nine);
    isbn.caption = written.groups.size() == 1
                       ? "978-" + isbn.ean13.substr(3)
                       : "978-" + joined(written.groups, 3) + '-' + isbn.ean13.substr(12);
  }
  isbn.caption = std::string(kLabel) + ' ' + isbn.caption;
  return isbn;
}

LinearSymbol encodeISBN(std::string_view text, std::optional<std::string_view> addOn) {
  const ISBN isbn = parseISBN(text);
  LinearSymbol symbol = upc::buildEAN13(isbn.ean13);
  symbol.text.push_back({isbn.caption, kCaptionCentre, TextPiece::Place::Above});
  if (addOn) upc::appendAddOn(symbol, upc::encodeAddOn(*addOn), upc::kEAN13AddOnGap);
  return symbol;
}

}  // namespace halvorin::symbologies::isbn
