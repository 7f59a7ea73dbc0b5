#include "symbologies/pdf417/runs.h"

#include "runtime/checked.h"
#include "symbologies/pdf417/codewords.h"

namespace halvorin::pdf417 {
namespace {

constexpr std::int16_t kText = kTextLatch;
constexpr std::int16_t kByte = kByteLatch;
constexpr std::int16_t kNumeric = kNumericLatch;

std::int16_t increment(std::int16_t value) { return runtime::checkedAdd(value, std::int16_t{1}); }

// The new mode of a digit run of length n between the modes before and after it (0 where there
// is no run on that side), or its own mode when it stays numeric.
std::int16_t reviewedNumericMode(std::int16_t before, std::int16_t after, std::int16_t n) {
  if (before == 0 && after != 0) {
    if (after == kText && n < 8) return kText;
    if (after == kByte && n == 1) return kByte;
  } else if (before != 0 && after == 0) {
    if (before == kText && n < 7) return kText;
    if (before == kByte && n == 1) return kByte;
  } else if (before != 0 && after != 0) {
    if (before == kByte && after == kByte && n < 4) return kByte;
    if (before == kText && after == kByte && n < 5) return kText;
    if (before == kText && after == kText && n < 8) return kText;
  }
  return kNumeric;
}

// The new mode of a text run of length n that is not the first run.
std::int16_t reviewedTextMode(std::int16_t before, std::int16_t after, std::int16_t n) {
  if (after == 0) return before == kByte && n == 1 ? kByte : kText;
  const bool byteBefore = before == kByte;
  const bool byteAfter = after == kByte;
  if (byteBefore && byteAfter && n < 5) return kByte;
  if (byteBefore != byteAfter && n < 3) return kByte;
  return kText;
}

// The modes around run k as the pass has left them so far (0 where there is no run).
std::int16_t modeBefore(const RunTable& table, std::int16_t k) {
  return k > 0 ? table.Runs[static_cast<std::size_t>(k - 1)].mode : std::int16_t{0};
}
std::int16_t modeAfter(const RunTable& table, std::int16_t k) {
  return k + 1 < table.RunCount ? table.Runs[static_cast<std::size_t>(k + 1)].mode
                                : std::int16_t{0};
}

}  // namespace

std::int16_t ClassifyChar(std::uint8_t code) {
  if (code >= '0' && code <= '9') return kNumeric;
  if (code == 9 || code == 10 || code == 13 || (code >= 32 && code <= 126)) return kText;
  return kByte;
}

RunTable splitRuns(std::span<const std::uint8_t> codes) {
  RunTable table;
  if (codes.empty()) return table;
  // Positions count from 1 and the walk ends one past the last character, so that position too
  // must be a 16-bit number.
  const auto length = runtime::checkedNarrow<std::int16_t>(codes.size());
  (void)increment(length);

  table.Runs.push_back({1, ClassifyChar(codes[0])});
  for (std::int16_t position = 2; position <= length; position = increment(position)) {
    const std::int16_t mode = ClassifyChar(codes[static_cast<std::size_t>(position - 1)]);
    Run& open = table.Runs.back();
    if (mode == open.mode) {
      open.length = increment(open.length);
    } else {
      table.Runs.push_back({1, mode});
    }
  }
  table.RunCount = runtime::checkedNarrow<std::int16_t>(table.Runs.size());
  return table;
}

void reviewNumericRuns(RunTable& table) {
  if (table.RunCount < 2) return;  // a digit run that is the whole text stays numeric
  for (std::int16_t k = 0; k < table.RunCount; k = increment(k)) {
    Run& run = table.Runs[static_cast<std::size_t>(k)];
    if (run.mode != kNumeric) continue;
    run.mode = reviewedNumericMode(modeBefore(table, k), modeAfter(table, k), run.length);
  }
}

void MergeRuns(RunTable& table) {
  if (table.RunCount < 2) return;
  // One pass that folds each run into the last kept one when their modes agree: the same runs as
  // joining pairs and moving the rest down one place each time, without the quadratic moves.
  std::size_t kept = 0;
  for (std::size_t k = 1; k < static_cast<std::size_t>(table.RunCount); ++k) {
    const Run current = table.Runs[k];
    Run& last = table.Runs[kept];
    if (last.mode == current.mode) {
      last.length = runtime::checkedAdd(last.length, current.length);
    } else {
      table.Runs[++kept] = current;
    }
  }
  table.RunCount = runtime::checkedNarrow<std::int16_t>(kept + 1);
}

void reviewTextRuns(RunTable& table) {
  for (std::int16_t k = 1; k < table.RunCount; k = increment(k)) {
    Run& run = table.Runs[static_cast<std::size_t>(k)];
    if (run.mode != kText) continue;
    run.mode = reviewedTextMode(modeBefore(table, k), modeAfter(table, k), run.length);
  }
}

RunTable buildRuns(std::span<const std::uint8_t> codes) {
  RunTable table = splitRuns(codes);
  reviewNumericRuns(table);
  MergeRuns(table);
  reviewTextRuns(table);
  MergeRuns(table);
  return table;
}

}  // namespace halvorin::pdf417
