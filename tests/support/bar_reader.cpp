#include "support/bar_reader.h"

#include <array>
#include <string_view>

namespace halvorin::testing {
namespace {

// Code 128 symbol values 0 to 105 as bar and space widths (bar first), from the standard.
constexpr std::array<std::string_view, 106> kCode128Widths = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
constexpr std::string_view kCode128StopWidths = "2331112";

Modules fromWidths(std::string_view widths) {
  Modules out;
  bool bar = true;
  for (const char w : widths) {
    out.insert(out.end(), static_cast<std::size_t>(w - '0'), bar);
    bar = !bar;
  }
  return out;
}

Modules slice(const Modules& modules, std::size_t at, std::size_t count) {
  return Modules(modules.begin() + static_cast<std::ptrdiff_t>(at),
                 modules.begin() + static_cast<std::ptrdiff_t>(at + count));
}

// The Code 39 character set in value order, and each character's pattern by the standard's
// rule: which two of the five bars are wide (by a digit) and which space.
constexpr std::u16string_view kCode39Set = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";

Modules code39Pattern(std::size_t value) {
  constexpr std::array<std::array<int, 2>, 10> kWideBars = {
      {{3, 4}, {1, 5}, {2, 5}, {1, 2}, {3, 5}, {1, 3}, {2, 3}, {4, 5}, {1, 4}, {2, 4}}};
  std::array<bool, 5> wideBar{};
  std::array<bool, 4> wideSpace{};
  if (value >= 39 && value <= 42) {  // "$", "/", "+", "%": three wide spaces, no wide bar
    constexpr std::array<std::array<int, 3>, 4> kSpaces = {
        {{1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}}};
    for (const int s : kSpaces[value - 39]) wideSpace[static_cast<std::size_t>(s - 1)] = true;
  } else {
    // Digits 1..9, 0 by themselves; then letters and the rest in rows of ten by digit 1..9, 0.
    std::size_t digit;
    int space;
    if (value <= 9) {
      digit = value;
      space = 2;
    } else {
      const std::size_t row = (value - 10) / 10;  // A-J, K-T, then U-Z, "-", ".", " ", "*"
      const std::size_t inRow = (value - 10) % 10;
      digit = (inRow + 1) % 10;
      space = row == 0 ? 3 : row == 1 ? 4 : 1;
    }
    if (value == 43) {  // "*" closes the last row, after " "
      digit = 0;
      space = 1;
    }
    for (const int b : kWideBars[digit]) wideBar[static_cast<std::size_t>(b - 1)] = true;
    wideSpace[static_cast<std::size_t>(space - 1)] = true;
  }
  Modules out;
  for (std::size_t i = 0; i < 5; ++i) {
    out.insert(out.end(), wideBar[i] ? 2 : 1, true);
    if (i < 4) out.insert(out.end(), wideSpace[i] ? 2 : 1, false);
  }
  return out;
}

// EAN number set A (odd parity); C is its complement and B is C read backwards.
constexpr std::array<std::string_view, 10> kSetA = {"0001101", "0011001", "0010011", "0111101",
                                                    "0100011", "0110001", "0101111", "0111011",
                                                    "0110111", "0001011"};
constexpr std::array<std::string_view, 10> kLeadingDigitParity = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
    "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

Modules setA(int digit) {
  Modules out;
  for (const char c : kSetA[static_cast<std::size_t>(digit)]) out.push_back(c == '1');
  return out;
}
Modules setC(int digit) {
  Modules out = setA(digit);
  out.flip();
  return out;
}
Modules setB(int digit) {
  Modules c = setC(digit);
  return Modules(c.rbegin(), c.rend());
}

// The digit and number set ('A', 'B', 'C') of seven modules, or -1.
int eanDigit(const Modules& seven, const std::string& sets, char& set) {
  for (int d = 0; d < 10; ++d) {
    for (const char s : sets) {
      const Modules p = s == 'A' ? setA(d) : s == 'B' ? setB(d) : setC(d);
      if (p == seven) {
        set = s;
        return d;
      }
    }
  }
  return -1;
}

bool matches(const Modules& modules, std::size_t at, std::string_view pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (modules[at + i] != (pattern[i] == '1')) return false;
  }
  return true;
}

}  // namespace

std::optional<std::u16string> readCode128(const Modules& modules, std::string& why) {
  const Modules stop = fromWidths(kCode128StopWidths);
  if (modules.size() < 2 * 11 + stop.size() || (modules.size() - stop.size()) % 11 != 0) {
    why =
        "the modules are not whole symbol characters and a stop: " + std::to_string(modules.size());
    return std::nullopt;
  }
  if (slice(modules, modules.size() - stop.size(), stop.size()) != stop) {
    why = "no stop pattern at the end";
    return std::nullopt;
  }
  std::vector<int> values;
  for (std::size_t at = 0; at + stop.size() < modules.size(); at += 11) {
    const Modules character = slice(modules, at, 11);
    int found = -1;
    for (std::size_t v = 0; v < kCode128Widths.size() && found < 0; ++v) {
      if (fromWidths(kCode128Widths[v]) == character) found = static_cast<int>(v);
    }
    if (found < 0) {
      why = "modules " + std::to_string(at) + " to " + std::to_string(at + 10) +
            " are no symbol character";
      return std::nullopt;
    }
    values.push_back(found);
  }
  long sum = values[0];
  for (std::size_t i = 1; i + 1 < values.size(); ++i) sum += values[i] * static_cast<long>(i);
  if (sum % 103 != values.back()) {
    why = "the check symbol is " + std::to_string(values.back()) + ", not " +
          std::to_string(sum % 103);
    return std::nullopt;
  }
  bool setCActive;
  if (values[0] == 104) {
    setCActive = false;
  } else if (values[0] == 105) {
    setCActive = true;
  } else {
    why = "the symbol starts with " + std::to_string(values[0]);
    return std::nullopt;
  }
  std::u16string text;
  for (std::size_t i = 1; i + 1 < values.size(); ++i) {
    const int v = values[i];
    if (setCActive && v < 100) {
      text.push_back(static_cast<char16_t>(u'0' + v / 10));
      text.push_back(static_cast<char16_t>(u'0' + v % 10));
    } else if (setCActive && v == 100) {
      setCActive = false;
    } else if (!setCActive && v < 95) {
      text.push_back(static_cast<char16_t>(v + 32));
    } else if (!setCActive && v == 99) {
      setCActive = true;
    } else {
      why =
          "value " + std::to_string(v) + " is no character of code set " + (setCActive ? "C" : "B");
      return std::nullopt;
    }
  }
  return text;
}

std::optional<std::u16string> readCode39(const Modules& modules, bool withCheckCharacter,
                                         std::string& why) {
  if ((modules.size() + 1) % 13 != 0 || modules.size() < 2 * 13 - 1) {
    why = "the modules are not whole characters with gaps: " + std::to_string(modules.size());
    return std::nullopt;
  }
  std::u16string characters;
  std::vector<std::size_t> values;
  for (std::size_t at = 0; at < modules.size(); at += 13) {
    if (at > 0 && modules[at - 1]) {
      why = "the gap before module " + std::to_string(at) + " is a bar";
      return std::nullopt;
    }
    const Modules character = slice(modules, at, 12);
    std::size_t found = kCode39Set.size();
    for (std::size_t v = 0; v < kCode39Set.size() && found == kCode39Set.size(); ++v) {
      if (code39Pattern(v) == character) found = v;
    }
    if (found == kCode39Set.size()) {
      why = "modules " + std::to_string(at) + " to " + std::to_string(at + 11) +
            " are no Code 39 character";
      return std::nullopt;
    }
    values.push_back(found);
    characters.push_back(kCode39Set[found]);
  }
  if (characters.front() != u'*' || characters.back() != u'*') {
    why = "the symbol is not framed by start and stop characters";
    return std::nullopt;
  }
  values.erase(values.begin());
  values.pop_back();
  if (withCheckCharacter) {
    if (values.empty()) {
      why = "no check character";
      return std::nullopt;
    }
    const std::size_t check = values.back();
    values.pop_back();
    std::size_t sum = 0;
    for (const std::size_t v : values) sum += v;
    if (sum % 43 != check) {
      why = "the check character has the value " + std::to_string(check) + ", not " +
            std::to_string(sum % 43);
      return std::nullopt;
    }
  }
  std::u16string text;
  for (const std::size_t v : values) {
    if (v == 43) {
      why = "an asterisk among the data";
      return std::nullopt;
    }
    text.push_back(kCode39Set[v]);
  }
  return text;
}

std::optional<std::u16string> readEAN(const Modules& modules, std::string& why) {
  const bool ean13 = modules.size() == 95;
  if (!ean13 && modules.size() != 67) {
    why = "an EAN symbol has 95 or 67 modules, not " + std::to_string(modules.size());
    return std::nullopt;
  }
  const std::size_t half = ean13 ? 6 : 4;
  const std::size_t centre = 3 + 7 * half;
  const std::size_t end = centre + 5 + 7 * half;
  if (!matches(modules, 0, "101") || !matches(modules, centre, "01010") ||
      !matches(modules, end, "101")) {
    why = "the guard patterns are not where they belong";
    return std::nullopt;
  }
  std::vector<int> digits;
  std::string parity;
  for (std::size_t i = 0; i < 2 * half; ++i) {
    const std::size_t at = i < half ? 3 + 7 * i : centre + 5 + 7 * (i - half);
    char set = 0;
    const int d = eanDigit(slice(modules, at, 7), i < half ? (ean13 ? "AB" : "A") : "C", set);
    if (d < 0) {
      why = "modules " + std::to_string(at) + " to " + std::to_string(at + 6) +
            " are no digit of their half";
      return std::nullopt;
    }
    if (i < half) parity.push_back(set);
    digits.push_back(d);
  }
  if (ean13) {
    int leading = -1;
    for (int d = 0; d < 10; ++d) {
      if (kLeadingDigitParity[static_cast<std::size_t>(d)] == parity) leading = d;
    }
    if (leading < 0) {
      why = "the left half's parities " + parity + " give no leading digit";
      return std::nullopt;
    }
    digits.insert(digits.begin(), leading);
  }
  // The weights are 3 and 1 from the right, the check digit's own weight being 1.
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const std::size_t fromRight = digits.size() - 1 - i;
    sum += digits[i] * (fromRight % 2 == 1 ? 3 : 1);
  }
  if (sum % 10 != 0) {
    why = "the check digit " + std::to_string(digits.back()) + " does not fit";
    return std::nullopt;
  }
  std::u16string text;
  for (const int d : digits) text.push_back(static_cast<char16_t>(u'0' + d));
  return text;
}

}  // namespace halvorin::testing
