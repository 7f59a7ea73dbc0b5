#include "symbologies/ean/check_digit.h"

#include "runtime/checked.h"

namespace halvorin::ean {

using runtime::checkedAdd;
using runtime::checkedMul;
using runtime::checkedSub;

std::int16_t digitWeight(std::int16_t position, std::int16_t count) {
  const std::int16_t fromRight =
      checkedSub<std::int16_t>(checkedAdd<std::int16_t>(count, 1), position);
  return fromRight % 2 != 0 ? 3 : 1;
}

void AddWeightedDigit(EANState& state, std::int16_t position, std::int16_t count,
                      std::int16_t digit) {
  state.CheckSum = checkedAdd<std::int16_t>(
      state.CheckSum, checkedMul<std::int16_t>(digitWeight(position, count), digit));
}

void ComputeCheckDigit(EANState& state) {
  const std::int16_t r = state.CheckSum % 10;
  state.CheckDigit = r == 0 ? std::int16_t{0} : static_cast<std::int16_t>(10 - r);
}

}  // namespace halvorin::ean
