// The GS1 Application Identifiers: for each AI, the components of its data field (character set,
// length, whether it may be left out) and the checks of its content. The table is data, written
// by scripts/generate_gs1_ai_table.py from data/gs1-application-identifiers.txt.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace halvorin::symbologies::gs1 {

enum class CharacterSet : std::uint8_t {
  Numeric,    // N: the digits
  Cset82,     // X: the AI encodable character set 82
  Cset39,     // Y: the character set of 39 (digits, capitals, '#', '-', '/')
  Base64Url,  // Z: the URL-safe base 64 alphabet with '=' for padding
};

// The content checks of a component that the encoder makes; a bit each.
namespace check {
inline constexpr std::uint16_t kCheckDigit = 1 << 0;      // the last digit is the mod-10 check
inline constexpr std::uint16_t kDateDayZero = 1 << 1;     // YYMMDD, where DD 00 is the month
inline constexpr std::uint16_t kDate = 1 << 2;            // YYMMDD, a day that exists
inline constexpr std::uint16_t kDateLong = 1 << 3;        // YYYYMMDD, a day that exists
inline constexpr std::uint16_t kHourMinute = 1 << 4;      // HHMI
inline constexpr std::uint16_t kHour = 1 << 5;            // HH
inline constexpr std::uint16_t kMinute = 1 << 6;          // MI
inline constexpr std::uint16_t kSecond = 1 << 7;          // SS
inline constexpr std::uint16_t kPercentEncoded = 1 << 8;  // '%' only before two hex digits
inline constexpr std::uint16_t kCheckPair = 1 << 9;       // the last two are the check pair
inline constexpr std::uint16_t kYesNo = 1 << 10;          // 0 or 1
inline constexpr std::uint16_t kZero = 1 << 11;           // 0
inline constexpr std::uint16_t kNonZero = 1 << 12;        // not all zeros
inline constexpr std::uint16_t kHyphen = 1 << 13;         // '-' only
inline constexpr std::uint16_t kWinding = 1 << 14;        // 0, 1 or 9
inline constexpr std::uint16_t kPieceOfTotal = 1 << 15;   // PPTT: 1 <= piece <= total
}  // namespace check

struct AiComponent {
  CharacterSet set = CharacterSet::Numeric;
  std::uint8_t minLength = 0;
  std::uint8_t maxLength = 0;
  bool optional = false;
  std::uint16_t checks = 0;
};

struct AiEntry {
  std::string_view ai;  // 2 to 4 digits
  // A field of a length fixed by its AI's first two digits: no separator follows it.
  bool predefinedLength = false;
  std::uint8_t componentCount = 0;
  std::array<AiComponent, 5> components{};
  std::string_view title;

  int minLength() const;
  int maxLength() const;
};

// Every AI, in ascending order.
std::span<const AiEntry> applicationIdentifiers();

// The entry of `ai`, or nullptr when the table has none.
const AiEntry* findApplicationIdentifier(std::string_view ai);

}  // namespace halvorin::symbologies::gs1
