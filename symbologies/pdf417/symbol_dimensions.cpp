#include "symbologies/pdf417/symbol_dimensions.h"

#include <algorithm>
#include <cmath>

#include "runtime/checked.h"
#include "symbologies/pdf417/result_codes.h"

namespace halvorin::pdf417 {
namespace {

using runtime::checkedAdd;
using runtime::checkedMul;
using runtime::checkedSub;

// The total raised to the next multiple of the column count.
std::int16_t roundUpToRows(std::int16_t total, std::int16_t columns) {
  if (total % columns == 0) return total;
  return checkedMul(columns,
                    checkedAdd(static_cast<std::int16_t>(total / columns), std::int16_t{1}));
}

}  // namespace

std::int16_t automaticLevel(std::int16_t dataCount) {
  if (dataCount < 41) return 2;
  if (dataCount < 161) return 3;
  if (dataCount < 321) return 4;
  return 5;
}

std::int16_t totalCodewords(std::int16_t dataCount, std::int16_t level) {
  const double errorCorrection = std::pow(2.0, checkedAdd(level, std::int16_t{1}));
  return runtime::roundToInteger<std::int16_t>(checkedAdd(dataCount, std::int16_t{1}) +
                                               errorCorrection);
}

std::int16_t automaticColumns(std::int16_t total) {
  // 1.3 times the positive root c of 17c^2 + 69c = 3T.
  const double columns = (std::sqrt(204.0 * total + 4761.0) - 69.0) / (34.0 / 1.3);
  // Levels above 8, which are lowered before the symbol is built, can ask for more columns
  // than a symbol may have.
  return std::clamp(runtime::roundToInteger<std::int16_t>(columns), std::int16_t{1}, kMaxColumns);
}

bool fitSymbol(std::int16_t dataCount, std::int16_t& zLevel, std::int16_t& zColumns,
               std::int16_t& zErrCode) {
  if (zLevel < 0) zLevel = automaticLevel(dataCount);
  std::int16_t total = totalCodewords(dataCount, zLevel);
  if (zColumns > kMaxColumns) zColumns = kMaxColumns;
  if (zColumns < 1) zColumns = automaticColumns(total);

  if (zLevel == 0) {
    // Whole rows are what the symbol holds, so that is what the limit is tested on.
    total = roundUpToRows(total, zColumns);
  }
  // Level 0 is never tried by lowering: a text that fits only there is refused with code 2.
  while (zLevel > 0) {
    total = roundUpToRows(totalCodewords(dataCount, zLevel), zColumns);
    if (total <= kMaxCodewords) break;
    zLevel = checkedSub(zLevel, std::int16_t{1});
    zErrCode = kLevelLowered;
  }
  if (total > kMaxCodewords) {
    zErrCode = kTooManyCodewords;
    return false;
  }
  if (static_cast<double>(total) / zColumns > kMaxRows) {
    zErrCode = kTooManyRows;
    return false;
  }
  return true;
}

void padSymbol(Codewords& CodewordText, std::int16_t level, std::int16_t columns) {
  const std::int16_t dataCount = runtime::checkedNarrow<std::int16_t>(CodewordText.size());
  const std::int16_t total = totalCodewords(dataCount, level);
  std::int16_t padding = 0;
  if (total / columns < kMinRows) {
    padding = checkedSub(checkedMul(kMinRows, columns), total);
  } else if (total % columns > 0) {
    padding = static_cast<std::int16_t>(columns - total % columns);
  }
  CodewordText.insert(CodewordText.end(), static_cast<std::size_t>(padding), kTextLatch);

  const auto descriptor =
      checkedAdd(runtime::checkedNarrow<std::int16_t>(CodewordText.size()), std::int16_t{1});
  CodewordText.insert(CodewordText.begin(), static_cast<Codeword>(descriptor));
}

}  // namespace halvorin::pdf417
