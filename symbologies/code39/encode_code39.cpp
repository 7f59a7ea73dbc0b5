#include "symbologies/code39/encode_code39.h"

#include "runtime/checked.h"
#include "symbologies/code39/code39_tables.h"

namespace halvorin::code39 {

void EncodeCode39(Code39State& state) {
  state.SymbolValues.clear();
  state.SymbolValues.push_back(kStartStop);

  std::int16_t ValueSum = 0;
  const auto length = runtime::checkedNarrow<std::int32_t>(state.DataText.size());
  for (std::int32_t i = 0; i < length; ++i) {
    const std::size_t position =
        positionInCharSet(state, state.DataText[static_cast<std::size_t>(i)]);
    const auto v = runtime::checkedNarrow<std::int16_t>(position);
    ValueSum = runtime::checkedAdd<std::int16_t>(ValueSum, v);
    state.SymbolValues.push_back(v);
  }

  const auto CheckValue = static_cast<std::int16_t>(ValueSum % kCheckModulus);
  if (state.WithCheckSum) state.SymbolValues.push_back(CheckValue);
  state.SymbolValues.push_back(kStartStop);
}

}  // namespace halvorin::code39
