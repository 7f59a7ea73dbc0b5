#include "symbologies/pdf417/text_compaction_table.h"

#include "halvorin/runtime/error.h"

namespace halvorin::pdf417 {
namespace {

// A character in several sub-modes has one value in all of them; the table relies on it.
constexpr bool valuesAgree() {
  for (int code = 0; code < 128; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    const TextChar found = detail::textCharOf(c);
    const auto agrees = [&](std::string_view chars, std::int16_t subMode) {
      if ((found.set & subMode) == 0) return true;
      const std::size_t at = static_cast<std::size_t>(found.value);
      return at < chars.size() && static_cast<std::uint8_t>(chars[at]) == c;
    };
    if (!agrees(detail::kAlphaChars, kAlpha) || !agrees(detail::kLowerChars, kLower) ||
        !agrees(detail::kMixedChars, kMixed) || !agrees(detail::kPunctuationChars, kPunctuation)) {
      return false;
    }
  }
  return true;
}
static_assert(valuesAgree());
static_assert(TextCompactionTable[0] == TextChar{7, 26});  // the space: Alpha, Lower, Mixed

// The three control characters of the text set, outside the printable range of the table.
constexpr TextChar kTab{12, 12};
constexpr TextChar kLineFeed{8, 15};
constexpr TextChar kCarriageReturn{12, 11};
static_assert(detail::textCharOf('\t') == kTab && detail::textCharOf('\n') == kLineFeed &&
              detail::textCharOf('\r') == kCarriageReturn);

}  // namespace

TextChar LookupTextChar(std::uint8_t code) {
  switch (code) {
    case 9:
      return kTab;
    case 10:
      return kLineFeed;
    case 13:
      return kCarriageReturn;
    default:
      if (code < 32 || code > 126) runtime::raise(runtime::RuntimeError::SubscriptOutOfRange);
      return TextCompactionTable[static_cast<std::size_t>(code - 32)];
  }
}

}  // namespace halvorin::pdf417
