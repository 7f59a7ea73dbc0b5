#include "symbologies/pdf417/requested_dimensions.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "halvorin/runtime/error.h"
#include "halvorin/runtime/text.h"
#include "symbologies/pdf417/result_codes.h"
#include "symbologies/pdf417/symbol_dimensions.h"

namespace halvorin::pdf417 {
namespace {

constexpr std::int16_t kMinLevel = 0;
constexpr std::int16_t kMinColumns = 1;

[[noreturn]] void refuse(const std::string& description) {
  runtime::raiseObjectError(u"PDF417", runtime::fromUtf8(description));
}

void checkRange(const char* what, std::optional<std::int16_t> value, int low, int high) {
  if (value && (*value < low || *value > high)) {
    refuse(std::string("The ") + what + " is " + std::to_string(*value) + ": it must lie between " +
           std::to_string(low) + " and " + std::to_string(high));
  }
}

// The component's fitting at one column count (0: automatic), the size it came to, and what the
// data needs at the lowest level tried where it did not fit.
struct Fit {
  bool fits = false;
  std::int16_t level = 0;
  std::int16_t columns = 0;
  std::int16_t code = kSuccess;
  int rows = 0;          // at least three
  int neededLevel = 0;   // the level the needed total is counted at
  int needed = 0;        // data, length descriptor and error correction
  int neededInRows = 0;  // the same in whole rows
};

Fit fitAt(std::int16_t dataCount, std::optional<std::int16_t> level, std::int16_t columns) {
  Fit fit;
  fit.level = level.value_or(std::int16_t{-1});
  fit.columns = columns;
  fit.fits = fitSymbol(dataCount, fit.level, fit.columns, fit.code);
  // Lowering stops at level 1: a symbol refused there ends with level 0 without trying it.
  const bool loweredPastOne = fit.code == kTooManyCodewords && fit.level == 0 && level != 0;
  fit.neededLevel = loweredPastOne ? 1 : fit.level;
  fit.needed = totalCodewords(dataCount, static_cast<std::int16_t>(fit.neededLevel));
  const int wholeRows = (fit.needed + fit.columns - 1) / fit.columns;
  fit.neededInRows = wholeRows * fit.columns;
  fit.rows = std::max<int>(kMinRows, wholeRows);
  return fit;
}

// The codewords that `columns` columns hold: 90 rows, or as many as stay within 928 codewords.
int capacityOfColumns(int columns) {
  return columns * std::min<int>(kMaxRows, kMaxCodewords / columns);
}

// The most codewords that `rows` rows hold: 30 columns, or as many as stay within 928.
int capacityOfRows(int rows) { return rows * std::min<int>(kMaxColumns, kMaxCodewords / rows); }

std::string needs(const Fit& fit) {
  return "the data needs " + std::to_string(fit.needed) + " at error-correction level " +
         std::to_string(fit.neededLevel);
}

Dimensions accept(const Fit& fit, int rows) {
  return {fit.level, fit.columns, static_cast<std::int16_t>(rows), fit.code == kLevelLowered};
}

// Where the automatic column count leaves the symbol past 928 codewords by rounding up to whole
// rows, another column count may not: the one that keeps the most error correction, the nearest
// to the automatic count among those.
std::optional<Fit> bestFittingColumns(std::int16_t dataCount, const DimensionRequest& request,
                                      std::int16_t automatic) {
  std::optional<Fit> best;
  for (std::int16_t columns = kMinColumns; columns <= kMaxColumns; ++columns) {
    const Fit fit = fitAt(dataCount, request.level, columns);
    if (!fit.fits) continue;
    const auto distance = [&](const Fit& f) { return std::abs(f.columns - automatic); };
    if (!best || fit.level > best->level ||
        (fit.level == best->level && distance(fit) < distance(*best))) {
      best = fit;
    }
  }
  return best;
}

Dimensions chooseColumns(std::int16_t dataCount, const DimensionRequest& request) {
  const Fit fit = fitAt(dataCount, request.level, request.columns.value_or(std::int16_t{0}));
  if (fit.fits && fit.code == kLevelLowered && request.level && !request.columns) {
    // A level asked for is kept as far as some column count allows.
    const std::optional<Fit> best = bestFittingColumns(dataCount, request, fit.columns);
    if (best && best->level > fit.level) return accept(*best, best->rows);
  }
  if (fit.fits) return accept(fit, fit.rows);
  if (fit.code == kTooManyRows || request.columns) {
    refuse("Too much data for " + std::to_string(fit.columns) + " columns: they hold at most " +
           std::to_string(capacityOfColumns(fit.columns)) + " codewords, and " + needs(fit));
  }
  if (const std::optional<Fit> nearer = bestFittingColumns(dataCount, request, fit.columns)) {
    return accept(*nearer, nearer->rows);
  }
  refuse("Too much data for a PDF417 symbol: it holds at most " + std::to_string(kMaxCodewords) +
         " codewords, and " + needs(fit) + " (" + std::to_string(fit.neededInRows) +
         " in whole rows of " + std::to_string(fit.columns) + ")");
}

// The columns (those asked, or the fewest that keep the most error correction) whose symbol
// fills exactly the rows asked.
Dimensions chooseForRows(std::int16_t dataCount, const DimensionRequest& request) {
  const int rows = *request.rows;
  if (request.columns && *request.columns * rows > kMaxCodewords) {
    refuse(std::to_string(*request.columns) + " columns of " + std::to_string(rows) +
           " rows make " + std::to_string(*request.columns * rows) +
           " codewords, and a PDF417 symbol holds at most " + std::to_string(kMaxCodewords));
  }
  const std::int16_t first = request.columns.value_or(kMinColumns);
  const std::int16_t last = request.columns.value_or(kMaxColumns);
  Fit fit;
  std::optional<Fit> best;
  for (std::int16_t columns = first; columns <= last; ++columns) {
    if (columns * rows > kMaxCodewords) break;
    fit = fitAt(dataCount, request.level, columns);
    // More columns are taken only for more error correction than fewer allow.
    if (fit.fits && fit.rows <= rows && (!best || fit.level > best->level)) best = fit;
  }
  if (best) return accept(*best, rows);
  if (request.columns) {
    refuse("Too much data for " + std::to_string(*request.columns) + " columns of " +
           std::to_string(rows) + " rows: they hold " + std::to_string(*request.columns * rows) +
           " codewords, and " + needs(fit));
  }
  refuse("Too much data for " + std::to_string(rows) + " rows: they hold at most " +
         std::to_string(capacityOfRows(rows)) + " codewords, and " + needs(fit));
}

}  // namespace

Dimensions chooseDimensions(std::int16_t dataCount, const DimensionRequest& request) {
  checkRange("error-correction level", request.level, kMinLevel, kMaxLevel);
  checkRange("column count", request.columns, kMinColumns, kMaxColumns);
  checkRange("row count", request.rows, kMinRows, kMaxRows);
  return request.rows ? chooseForRows(dataCount, request) : chooseColumns(dataCount, request);
}

}  // namespace halvorin::pdf417
