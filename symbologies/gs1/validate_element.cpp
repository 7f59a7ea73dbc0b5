#include "symbologies/gs1/validate_element.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "symbologies/data_characters.h"
#include "symbologies/encode_error.h"
#include "symbologies/gs1/check_digit.h"
#include "symbologies/gs1/gs1_errors.h"

namespace halvorin::symbologies::gs1 {
namespace {

constexpr std::string_view kCset82 =
    "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kCset39 = "#-/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kBase64Url =
    "-0123456789=ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

bool inSet(CharacterSet set, char c) {
  switch (set) {
    case CharacterSet::Numeric:
      return c >= '0' && c <= '9';
    case CharacterSet::Cset82:
      return kCset82.find(c) != std::string_view::npos;
    case CharacterSet::Cset39:
      return kCset39.find(c) != std::string_view::npos;
    case CharacterSet::Base64Url:
      return kBase64Url.find(c) != std::string_view::npos;
  }
  return false;
}

std::string_view setName(CharacterSet set) {
  switch (set) {
    case CharacterSet::Numeric:
      return "digits only";
    case CharacterSet::Cset82:
      return "the GS1 character set: digits, letters and !\"%&'()*+,-./:;<=>?_";
    case CharacterSet::Cset39:
      return "digits, capitals and #-/";
    case CharacterSet::Base64Url:
      return "digits, letters, - and _, with = at the end";
  }
  return "";
}

int number(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Why `digits` is not the date or time a check asks for, or "" when it is.
std::string dateFault(std::uint16_t checks, std::string_view digits) {
  static constexpr const char* kMonths[] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
  if (checks & (check::kDate | check::kDateDayZero | check::kDateLong)) {
    const bool longYear = (checks & check::kDateLong) != 0;
    // A two-digit year lies within 50 years of today, where every year divisible by 4 is a leap
    // year (2000 was one), so its leap years need no century.
    const int year = longYear ? number(digits.substr(0, 4)) : 2000 + number(digits.substr(0, 2));
    const std::size_t at = longYear ? 4 : 2;
    const int month = number(digits.substr(at, 2));
    const int day = number(digits.substr(at + 2, 2));
    if (month < 1 || month > 12) return "there is no month " + std::string(digits.substr(at, 2));
    if (day == 0 && (checks & check::kDateDayZero)) return "";
    const int days = daysInMonth(year, month);
    if (day < 1 || day > days) {
      std::string yearShown = longYear ? std::to_string(year) : std::string(digits.substr(0, 2));
      return "there is no day " + std::string(digits.substr(at + 2, 2)) + " in " +
             kMonths[month - 1] + (longYear ? " " : " of year ") + yearShown + " (" +
             std::to_string(days) + " days" +
             ((checks & check::kDateDayZero) ? "; 00 stands for the whole month)" : ")");
    }
    return "";
  }
  if (checks & check::kHourMinute) {
    if (number(digits.substr(0, 2)) > 23)
      return "there is no hour " + std::string(digits.substr(0, 2));
    if (number(digits.substr(2, 2)) > 59)
      return "there is no minute " + std::string(digits.substr(2, 2));
    return "";
  }
  if ((checks & check::kHour) && number(digits) > 23)
    return "there is no hour " + std::string(digits);
  if ((checks & check::kMinute) && number(digits) > 59)
    return "there is no minute " + std::string(digits);
  if ((checks & check::kSecond) && number(digits) > 59)
    return "there is no second " + std::string(digits);
  return "";
}

// Why `value` is not what a check of its content asks for ("must be ..."), or "".
std::string valueFault(std::uint16_t checks, std::string_view value) {
  const bool allZero = value.find_first_not_of('0') == std::string_view::npos;
  if ((checks & check::kYesNo) && value != "0" && value != "1") return "must be 0 (no) or 1 (yes)";
  if ((checks & check::kZero) && !allZero) return "must be 0";
  if ((checks & check::kNonZero) && allZero) return "must not be zero";
  if ((checks & check::kHyphen) && value.find_first_not_of('-') != std::string_view::npos) {
    return "must be a hyphen, -";
  }
  if ((checks & check::kWinding) && value != "0" && value != "1" && value != "9") {
    return "must be 0 (face out), 1 (face in) or 9 (undefined)";
  }
  if (checks & check::kPieceOfTotal) {
    const int piece = number(value.substr(0, 2));
    const int total = number(value.substr(2, 2));
    if (piece == 0 || total == 0 || piece > total) {
      return "must be a piece number from 01 to its total, then the total";
    }
  }
  return "";
}

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

class ElementCheck {
 public:
  ElementCheck(const Element& element, std::string_view text, std::u16string_view source)
      : element_(element),
        text_(text),
        source_(source),
        ai_("AI (" + std::string(element.entry->ai) + ")") {}

  void run() const {
    checkLength();
    const AiEntry& entry = *element_.entry;
    std::size_t at = 0;
    for (std::size_t i = 0; i < entry.componentCount && at < element_.data.size(); ++i) {
      const AiComponent& component = entry.components[i];
      const std::size_t length =
          std::min<std::size_t>(component.maxLength, element_.data.size() - at);
      checkComponent(component, at, length);
      at += length;
    }
  }

 private:
  [[noreturn]] void refuse(std::u16string_view description, const std::string& detail,
                           std::size_t dataIndex) const {
    const std::size_t index = element_.dataIndex + dataIndex;
    throw EncodeError(std::u16string(source_), std::u16string(description), ai_ + ": " + detail,
                      characterPosition(text_, index));
  }

  std::string position(std::size_t dataIndex) const {
    return "position " + std::to_string(characterPosition(text_, element_.dataIndex + dataIndex));
  }

  void checkLength() const {
    const AiEntry& entry = *element_.entry;
    const std::string_view data = element_.data;
    const bool numeric = std::all_of(
        entry.components.begin(), entry.components.begin() + entry.componentCount,
        [](const AiComponent& component) { return component.set == CharacterSet::Numeric; });
    const std::string unit = numeric ? " digits" : " characters";
    const int low = entry.minLength();
    const int high = entry.maxLength();
    const std::string takes = low == high
                                  ? std::to_string(low) + unit
                                  : std::to_string(low) + " to " + std::to_string(high) + unit;
    const std::string has =
        data.empty() ? "it has none" : quoted(data) + " has " + std::to_string(data.size());
    if (data.size() > static_cast<std::size_t>(high)) {
      refuse(kWrongLength,
             "takes " + takes + ": " + has + ", the first too many at " +
                 position(static_cast<std::size_t>(high)),
             static_cast<std::size_t>(high));
    }
    if (data.size() < static_cast<std::size_t>(low)) {
      refuse(
          kWrongLength,
          "takes " + takes + ": " + has + (data.empty() ? ", at " : ", starting at ") + position(0),
          0);
    }
    // Long enough, but ending inside a part of fixed length that may be left out only whole.
    std::size_t at = 0;
    for (std::size_t i = 0; i < entry.componentCount && at < data.size(); ++i) {
      const AiComponent& component = entry.components[i];
      const std::size_t left = data.size() - at;
      if (left < component.minLength) {
        refuse(kWrongLength,
               "takes " + takes + ": " + has + ", which ends inside a part of " +
                   std::to_string(component.minLength) + unit + " starting at " + position(at),
               at);
      }
      at += std::min<std::size_t>(component.maxLength, left);
    }
  }

  void checkComponent(const AiComponent& component, std::size_t at, std::size_t length) const {
    const std::string_view value = element_.data.substr(at, length);
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (!inSet(component.set, value[i])) {
        refuse(kInvalidCharacter,
               describeCharacter(text_, element_.dataIndex + at + i) + " at " + position(at + i) +
                   " is not allowed here: " + std::string(setName(component.set)),
               at + i);
      }
    }
    if (component.checks & check::kCheckDigit) {
      const char expected = mod10CheckDigit(value.substr(0, value.size() - 1));
      if (value.back() != expected) {
        refuse(kWrongCheckDigit,
               "check digit " + std::string(1, value.back()) + " at " + position(at + length - 1) +
                   " is wrong: " + std::string(value.substr(0, value.size() - 1)) +
                   " has check digit " + expected,
               at + length - 1);
      }
    }
    const std::string fault = dateFault(component.checks, value);
    if (!fault.empty()) {
      refuse(kInvalidDate,
             quoted(value) + " at " + position(at) + " is not a date or time: " + fault, at);
    }
    if (component.checks & check::kPercentEncoded) {
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' &&
            (i + 2 >= value.size() || !isHex(value[i + 1]) || !isHex(value[i + 2]))) {
          refuse(kInvalidCharacter,
                 "'%' at " + position(at + i) +
                     " does not start a percent-encoded character (% and two hex digits)",
                 at + i);
        }
      }
    }
    if (component.checks & check::kCheckPair) checkPair(at, value);
    const std::string wrong = valueFault(component.checks, value);
    if (!wrong.empty()) {
      refuse(kInvalidValue, quoted(value) + " at " + position(at) + " " + wrong, at);
    }
  }

  // The two check characters that end a GMN or the like: the characters before them weighted by
  // the primes from 2 at the right, their sum modulo 1021 written in base 32.
  void checkPair(std::size_t at, std::string_view value) const {
    static constexpr std::string_view kPairSet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    static constexpr int kPrimes[] = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37,
                                      41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83};
    if (value.size() < 3 || value.size() - 2 > std::size(kPrimes)) {
      refuse(kWrongLength,
             quoted(value) + " at " + position(at) +
                 " is too short: it ends in two check characters after the data",
             at);
    }
    const std::string_view data = value.substr(0, value.size() - 2);
    int sum = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
      sum += static_cast<int>(kCset82.find(data[i])) * kPrimes[data.size() - 1 - i];
    }
    sum %= 1021;
    const std::string expected{kPairSet[static_cast<std::size_t>(sum >> 5)],
                               kPairSet[static_cast<std::size_t>(sum & 31)]};
    if (value.substr(data.size()) != expected) {
      refuse(kWrongCheckDigit,
             "check characters " + std::string(value.substr(data.size())) + " at " +
                 position(at + data.size()) + " are wrong: " + std::string(data) +
                 " has check characters " + expected,
             at + data.size());
    }
  }

  const Element& element_;
  std::string_view text_;
  std::u16string_view source_;
  std::string ai_;
};

}  // namespace

void validateElement(const Element& element, std::string_view text, std::u16string_view source) {
  ElementCheck(element, text, source).run();
}

}  // namespace halvorin::symbologies::gs1
