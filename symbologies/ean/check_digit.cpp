#include "symbologies/ean/check_digit.h"

#include "runtime/checked.h"
#include "symbologies/gs1/check_digit.h"

namespace halvorin::ean {

using runtime::checkedAdd;
using runtime::checkedMul;
using runtime::checkedSub;

std::int16_t digitWeight(std::int16_t position, std::int16_t count) {
  const std::int16_t fromRight =
      checkedSub<std::int16_t>(checkedAdd<std::int16_t>(count, 1), position);
  return static_cast<std::int16_t>(symbologies::gs1::mod10Weight(fromRight));
}

void AddWeightedDigit(EANState& state, std::int16_t position, std::int16_t count,
                      std::int16_t digit) {
  state.CheckSum = checkedAdd<std::int16_t>(
      state.CheckSum, checkedMul<std::int16_t>(digitWeight(position, count), digit));
}

void ComputeCheckDigit(EANState& state) {
  state.CheckDigit = static_cast<std::int16_t>(symbologies::gs1::mod10CheckValue(state.CheckSum));
}

}  // namespace halvorin::ean
