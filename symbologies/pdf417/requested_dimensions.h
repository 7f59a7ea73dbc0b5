// The level, columns and rows of a symbol whose caller may fix any of them: the component's own
// choice where nothing is fixed, unless its column count cannot hold data that another can; a
// level asked kept as far as some column count allows; the fewest columns that give the rows
// asked; and a refusal that names the limit where the data does not fit.
#pragma once

#include <cstdint>
#include <optional>

namespace halvorin::pdf417 {

struct DimensionRequest {
  std::optional<std::int16_t> level;    // 0 to 8; none: automatic
  std::optional<std::int16_t> columns;  // 1 to 30; none: automatic (or what the rows need)
  std::optional<std::int16_t> rows;     // 3 to 90: the symbol has exactly these rows
};

struct Dimensions {
  std::int16_t level = 0;
  std::int16_t columns = 0;
  std::int16_t rows = 0;
  bool levelLowered = false;  // the level was lowered so that the symbol fits (result code 10)
};

// Chooses the dimensions for dataCount data codewords. Values outside their ranges, and data that
// the dimensions asked cannot hold, are refused with the library's error (source "PDF417"),
// its description naming the limit.
Dimensions chooseDimensions(std::int16_t dataCount, const DimensionRequest& request);

}  // namespace halvorin::pdf417
