#include "symbologies/code128/encode_code128.h"

#include <algorithm>

#include "runtime/checked.h"
#include "symbologies/code128/code128_tables.h"

namespace halvorin::code128 {
namespace {

using runtime::checkedAdd;
using runtime::checkedMul;
using runtime::checkedNarrow;

constexpr std::u16string_view kDigits = u"0123456789";

bool isDigit(char16_t c) { return c >= kDigits.front() && c <= kDigits.back(); }
static_assert(kDigits.size() == 10 && kDigits.back() - kDigits.front() == 9);

// Whether a table runs in strictly ascending code order, so that a character it holds is held
// once. Worked out once for each table met: the module's is always the same.
bool strictlyAscending(std::u16string_view table) {
  thread_local const char16_t* data = nullptr;
  thread_local std::size_t size = 0;
  thread_local bool ascending = false;
  if (table.data() != data || table.size() != size) {
    data = table.data();
    size = table.size();
    ascending = std::adjacent_find(table.begin(), table.end(),
                                   [](char16_t a, char16_t b) { return a >= b; }) == table.end();
  }
  return ascending;
}

// The position of c in a table of set-B characters. Ours runs in code order from the space
// without a gap, so the position is found by subtraction; any other table is searched.
std::size_t positionIn(std::u16string_view table, char16_t c) {
  if (table.empty()) return std::u16string_view::npos;
  const auto guess = static_cast<std::size_t>(c) - static_cast<std::size_t>(table.front());
  if (c >= table.front() && guess < table.size() && table[guess] == c && strictlyAscending(table)) {
    return guess;
  }
  return table.find(c);
}

}  // namespace

void AppendSetB(Code128State& state, std::u16string_view s) {
  if (state.CurrentSet != kStartB && state.CurrentSet != kCodeB) {
    state.CurrentSet = state.CurrentSet != 0 ? kCodeB : kStartB;
    state.SymbolValues.push_back(state.CurrentSet);
  }
  // (An empty text is found at 0, as a search for it would find it.)
  const auto position = s.empty() ? 0 : positionIn(state.CharSetB, s[0]);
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
  state.SymbolValues.push_back(static_cast<std::int16_t>(WeightedSum % patterns::kCheckModulus));
  state.SymbolValues.push_back(kStop);
  state.SymbolValues.push_back(kStopEnd);
}

}  // namespace halvorin::code128
