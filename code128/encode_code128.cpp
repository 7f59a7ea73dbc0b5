#include "code128/encode_code128.h"

#include "code128/code128_tables.h"
#include "halvorin/runtime/checked.h"

namespace halvorin::code128 {
namespace {

using runtime::checkedAdd;
using runtime::checkedMul;
using runtime::checkedNarrow;

constexpr std::u16string_view kDigits = u"0123456789";

bool isDigit(char16_t c) { return kDigits.find(c) != std::u16string_view::npos; }

}  // namespace

void AppendSetB(Code128State& state, std::u16string_view s) {
  if (state.CurrentSet != kStartB && state.CurrentSet != kCodeB) {
    state.CurrentSet = state.CurrentSet != 0 ? kCodeB : kStartB;
    state.SymbolValues.push_back(state.CurrentSet);
  }
  const auto position = state.CharSetB.find(s.substr(0, 1));
  state.SymbolValues.push_back(position == std::u16string_view::npos
                                   ? std::int16_t{-1}
                                   : static_cast<std::int16_t>(position));
}

void AppendSetC(Code128State& state, std::u16string_view s) {
  if (state.CurrentSet != kStartC && state.CurrentSet != kCodeC) {
    state.CurrentSet = state.CurrentSet != 0 ? kCodeC : kStartC;
    state.SymbolValues.push_back(state.CurrentSet);
  }
  state.SymbolValues.push_back(static_cast<std::int16_t>((s[0] - u'0') * 10 + (s[1] - u'0')));
}

void EncodeCode128(Code128State& state, const std::u16string& BarText) {
  state.SymbolValues.clear();
  state.CurrentSet = 0;
  std::u16string PendingDigits;
  std::int16_t PendingCount = 0;

  const auto length = checkedNarrow<std::int16_t>(BarText.size());
  for (std::int16_t i = 0; i < length; ++i) {
    const char16_t c = BarText[static_cast<std::size_t>(i)];
    if (isDigit(c)) {
      PendingDigits.push_back(c);
      PendingCount = checkedAdd<std::int16_t>(PendingCount, 1);
      if (PendingCount == 2) {
        AppendSetC(state, PendingDigits);
        PendingDigits.clear();
        PendingCount = 0;
      }
    } else {
      if (PendingCount == 1) AppendSetB(state, PendingDigits);  // a lone digit goes into set B
      AppendSetB(state, std::u16string_view(&c, 1));
      PendingDigits.clear();
      PendingCount = 0;
    }
  }
  if (PendingCount == 1) AppendSetB(state, PendingDigits);

  if (state.SymbolValues.empty()) {
    state.SymbolValues.push_back(kStartC);
    state.CurrentSet = kStartC;
  }

  // The start symbol has weight 1; every later value weighs its position after the start,
  // counted in 16 bits.
  std::int32_t WeightedSum = state.SymbolValues.front();
  for (std::size_t i = 1; i < state.SymbolValues.size(); ++i) {
    const auto position = checkedNarrow<std::int16_t>(i);
    WeightedSum = checkedAdd<std::int32_t>(
        WeightedSum, checkedMul<std::int32_t>(state.SymbolValues[i], position));
  }
  state.SymbolValues.push_back(static_cast<std::int16_t>(WeightedSum % 103));
  state.SymbolValues.push_back(kStop);
  state.SymbolValues.push_back(kStopEnd);
}

}  // namespace halvorin::code128
