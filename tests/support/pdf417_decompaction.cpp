#include "support/pdf417_decompaction.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace halvorin::testing {
namespace {

using pdf417::Codeword;

// The text compaction table of the standard: each sub-mode's characters by value, with the
// values that latch or shift marked by a NUL (their meaning is in TextDecoder).
enum SubMode { kAlpha, kLower, kMixed, kPunctuation };
constexpr std::array<std::string_view, 4> kSubModeCharacters = {
    std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 27),
    std::string_view("abcdefghijklmnopqrstuvwxyz ", 27),
    std::string_view("0123456789&\r\t,:#-.$/+%*=^\0 ", 27),
    std::string_view(";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'", 29),
};

constexpr bool isModeCodeword(Codeword c) { return c >= 900; }

// Text compaction: two values per codeword.
bool decodeText(std::span<const Codeword> codewords, std::string& out, std::string& why) {
  std::vector<int> values;
  for (const Codeword c : codewords) {
    values.push_back(c / 30);
    values.push_back(c % 30);
  }
  SubMode mode = kAlpha;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int v = values[i];
    const std::string_view table = kSubModeCharacters[mode];
    if (static_cast<std::size_t>(v) < table.size() && !(mode == kMixed && v == 25)) {
      out.push_back(table[static_cast<std::size_t>(v)]);
      continue;
    }
    // One value from another sub-mode, then back; a shift with nothing after it is padding.
    const auto shiftTo = [&](SubMode shifted) {
      if (++i == values.size()) return true;
      const std::string_view t = kSubModeCharacters[shifted];
      const auto s = static_cast<std::size_t>(values[i]);
      if (s >= t.size() || (shifted == kMixed && s == 25)) {
        why = "a shift to a value that is no character";
        return false;
      }
      out.push_back(t[s]);
      return true;
    };
    bool ok = true;
    switch (mode) {
      case kAlpha:
        if (v == 27)
          mode = kLower;
        else if (v == 28)
          mode = kMixed;
        else
          ok = shiftTo(kPunctuation);  // 29
        break;
      case kLower:
        if (v == 27)
          ok = shiftTo(kAlpha);
        else if (v == 28)
          mode = kMixed;
        else
          ok = shiftTo(kPunctuation);
        break;
      case kMixed:
        if (v == 25)
          mode = kPunctuation;
        else if (v == 27)
          mode = kLower;
        else if (v == 28)
          mode = kAlpha;
        else
          ok = shiftTo(kPunctuation);
        break;
      case kPunctuation:
        mode = kAlpha;  // 29
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Byte compaction: five codewords for each group of six bytes; with 901 the last group of one to
// five bytes takes a codeword per byte (a single byte after a numeric run comes this way, since
// the byte shift exists only in text compaction).
bool decodeBytes(Codeword latch, std::span<const Codeword> codewords, std::string& out,
                 std::string& why) {
  std::size_t single = 0;
  if (latch == pdf417::kByteLatch) {
    single = codewords.size() % 5 == 0 ? 5 : codewords.size() % 5;
  } else if (codewords.size() % 5 != 0) {
    why = "a 924 byte run is not whole groups of six bytes";
    return false;
  }
  const std::size_t grouped = codewords.size() - single;
  for (std::size_t at = 0; at < grouped; at += 5) {
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < 5; ++k) value = value * 900 + codewords[at + k];
    if (value >> 48 != 0) {
      why = "a group of five byte codewords is more than six bytes";
      return false;
    }
    for (int shift = 40; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
  }
  for (std::size_t at = grouped; at < codewords.size(); ++at) {
    if (codewords[at] > 255) {
      why = "a single byte codeword above 255";
      return false;
    }
    out.push_back(static_cast<char>(codewords[at]));
  }
  return true;
}

// Numeric compaction: up to 15 codewords a group, the base-900 value of "1" and the digits.
bool decodeDigits(std::span<const Codeword> codewords, std::string& out, std::string& why) {
  for (std::size_t at = 0; at < codewords.size(); at += 15) {
    const std::size_t end = std::min(codewords.size(), at + 15);
    std::vector<int> decimal{0};  // least significant digit first
    for (std::size_t k = at; k < end; ++k) {
      int carry = codewords[k];
      for (int& d : decimal) {
        const int x = d * 900 + carry;
        d = x % 10;
        carry = x / 10;
      }
      while (carry > 0) {
        decimal.push_back(carry % 10);
        carry /= 10;
      }
    }
    while (decimal.size() > 1 && decimal.back() == 0) decimal.pop_back();
    if (decimal.back() != 1) {
      why = "a numeric group does not begin with the digit 1";
      return false;
    }
    for (std::size_t k = decimal.size() - 1; k-- > 0;) {
      out.push_back(static_cast<char>('0' + decimal[k]));
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> decompactPdf417(std::span<const Codeword> data, std::string& why) {
  std::string out;
  Codeword mode = pdf417::kTextLatch;
  std::size_t at = 0;
  while (at < data.size()) {
    if (data[at] == pdf417::kByteShift) {
      if (at + 1 >= data.size() || data[at + 1] > 255) {
        why = "a byte shift without its byte";
        return std::nullopt;
      }
      out.push_back(static_cast<char>(data[at + 1]));
      at += 2;
      continue;
    }
    if (isModeCodeword(data[at])) {
      mode = data[at++];
      if (mode != pdf417::kTextLatch && mode != pdf417::kByteLatch &&
          mode != pdf417::kNumericLatch && mode != pdf417::kByteLatchSix) {
        why = "the mode codeword " + std::to_string(mode) + " is none the encoder writes";
        return std::nullopt;
      }
    }
    std::size_t end = at;
    while (end < data.size() && !isModeCodeword(data[end])) ++end;
    const auto run = data.subspan(at, end - at);
    bool ok = true;
    if (mode == pdf417::kTextLatch) {
      ok = decodeText(run, out, why);  // padding is an empty text run
    } else if (run.empty()) {
      why = "the mode codeword " + std::to_string(mode) + " latches to an empty run";
      ok = false;
    } else if (mode == pdf417::kNumericLatch) {
      ok = decodeDigits(run, out, why);
    } else {
      ok = decodeBytes(mode, run, out, why);
    }
    if (!ok) return std::nullopt;
    at = end;
  }
  return out;
}

}  // namespace halvorin::testing
