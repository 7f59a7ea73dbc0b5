#include "symbologies/ean/encode_ean.h"

#include "halvorin/runtime/error.h"
#include "runtime/checked.h"
#include "symbologies/ean/check_digit.h"
#include "symbologies/ean/ean_tables.h"

namespace halvorin::ean {
namespace {

using runtime::checkedNarrow;

// The position of the centre guard: right before this data digit (1 for the leftmost).
constexpr std::int16_t kEAN13CentreDigit = 8;
constexpr std::int16_t kEAN8CentreDigit = 5;

std::u16string_view entry(std::span<const std::u16string_view> table, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) {
    runtime::raise(runtime::RuntimeError::SubscriptOutOfRange);
  }
  return table[static_cast<std::size_t>(index)];
}

// The value of a digit; anything else has no entry in the tables.
std::int16_t digitValue(char16_t c) {
  if (c < u'0' || c > u'9') runtime::raise(runtime::RuntimeError::SubscriptOutOfRange);
  return static_cast<std::int16_t>(c - u'0');
}

// Walks the given digits once, left to right: each adds its weighted value to CheckSum, the
// centre guard goes in before digit `centreDigit`, and `patternOf` gives each digit's pattern
// (an empty one for a digit drawn without a pattern). Then the check digit and the end guard.
template <typename PatternOf>
SymbolSequence encode(EANState& state, std::u16string_view zDigits, std::int16_t centreDigit,
                      PatternOf patternOf) {
  SymbolSequence sequence;
  state.CheckSum = 0;
  sequence.append(kStartGuard, true);
  const auto count = checkedNarrow<std::int16_t>(zDigits.size());
  for (std::int16_t i = 1; i <= count; ++i) {
    const std::int16_t d = digitValue(zDigits[static_cast<std::size_t>(i - 1)]);
    const std::u16string_view pattern = patternOf(i, d);
    AddWeightedDigit(state, i, count, d);
    if (i == centreDigit) sequence.append(kCentreGuard, true);
    if (!pattern.empty()) sequence.append(pattern, false);
  }
  ComputeCheckDigit(state);
  sequence.append(entry(state.RPatterns, state.CheckDigit), false);
  sequence.append(kEndGuard, true);
  return sequence;
}

}  // namespace

void SymbolSequence::full() { runtime::raise(runtime::RuntimeError::SubscriptOutOfRange); }

SymbolSequence EncodeEAN13(EANState& state, std::u16string_view zDigits) {
  if (zDigits.empty()) runtime::raise(runtime::RuntimeError::SubscriptOutOfRange);
  const std::u16string_view ParityPattern =
      entry(state.ParityPatterns, digitValue(zDigits.front()));
  return encode(state, zDigits, kEAN13CentreDigit,
                [&](std::int16_t i, std::int16_t d) -> std::u16string_view {
                  if (i == 1) return {};  // the leading digit is carried by the parities
                  if (i <= 7) {
                    const char16_t parity = ParityPattern[static_cast<std::size_t>(i - 2)];
                    return entry(parity == kEvenParity ? state.GPatterns : state.LPatterns, d);
                  }
                  return entry(state.RPatterns, d);
                });
}

SymbolSequence EncodeEAN8(EANState& state, std::u16string_view zDigits) {
  return encode(state, zDigits, kEAN8CentreDigit,
                [&](std::int16_t i, std::int16_t d) -> std::u16string_view {
                  return entry(i <= 4 ? state.LPatterns : state.RPatterns, d);
                });
}

std::u16string modulesOf(const SymbolSequence& sequence) {
  std::u16string modules;
  for (const SymbolPiece& piece : sequence.pieces()) modules += piece.pattern;
  return modules;
}

}  // namespace halvorin::ean
