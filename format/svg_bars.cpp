#include "format/svg_bars.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <unordered_map>

namespace halvorin::picturebox {
namespace {

auto rowOrder(const Bar& b) { return std::tie(b.y, b.height, b.x); }

struct Column {
  double x, width;
  bool operator==(const Column&) const = default;
};
struct ColumnHash {
  std::size_t operator()(const Column& c) const noexcept {
    return std::hash<double>()(c.x) * 31 + std::hash<double>()(c.width);
  }
};

}  // namespace

std::vector<Bar> mergedBars(std::span<const VectorElement> rectangles) {
  std::vector<Bar> bars;
  bars.reserve(rectangles.size());
  for (const VectorElement& e : rectangles) {
    if (e.width > 0 && e.height > 0) bars.push_back({e.x, e.y, e.width, e.height});
  }
  // A symbol is printed row by row from the left, so the bars are mostly in order already.
  if (!std::ranges::is_sorted(bars, {}, rowOrder)) std::ranges::sort(bars, {}, rowOrder);
  // In each row (the same top and height), from the left: a bar that touches or overlaps the
  // one before extends it.
  std::vector<Bar> runs;
  runs.reserve(bars.size());
  for (const Bar& b : bars) {
    if (!runs.empty()) {
      Bar& last = runs.back();
      if (last.y == b.y && last.height == b.height && b.x <= last.x + last.width) {
        last.width = std::max(last.width, b.x + b.width - last.x);
        continue;
      }
    }
    runs.push_back(b);
  }
  // From the top down: the same run right below the last one of its columns extends it.
  std::vector<Bar> merged;
  merged.reserve(runs.size());
  std::unordered_map<Column, std::size_t, ColumnHash> lastInColumns;
  for (const Bar& b : runs) {
    const auto [it, added] = lastInColumns.try_emplace(Column{b.x, b.width}, merged.size());
    if (!added) {
      Bar& above = merged[it->second];
      if (above.y + above.height == b.y) {
        above.height += b.height;
        continue;
      }
      it->second = merged.size();
    }
    merged.push_back(b);
  }
  return merged;
}

}  // namespace halvorin::picturebox
