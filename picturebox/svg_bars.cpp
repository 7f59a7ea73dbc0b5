#include "picturebox/svg_bars.h"

#include <algorithm>
#include <tuple>

namespace halvorin::picturebox {

std::vector<Bar> mergedBars(std::span<const VectorElement> rectangles) {
  std::vector<Bar> bars;
  bars.reserve(rectangles.size());
  for (const VectorElement& e : rectangles) {
    if (e.width > 0 && e.height > 0) bars.push_back({e.x, e.y, e.width, e.height});
  }
  // In each row (the same top and height), from the left: a bar that touches or overlaps the
  // one before extends it.
  std::ranges::sort(bars, {}, [](const Bar& b) { return std::tie(b.y, b.height, b.x); });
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
  // The same run in the row right below extends it down.
  std::ranges::sort(runs, {}, [](const Bar& b) { return std::tie(b.x, b.width, b.y); });
  std::vector<Bar> merged;
  merged.reserve(runs.size());
  for (const Bar& b : runs) {
    if (!merged.empty()) {
      Bar& last = merged.back();
      if (last.x == b.x && last.width == b.width && last.y + last.height == b.y) {
        last.height += b.height;
        continue;
      }
    }
    merged.push_back(b);
  }
  std::ranges::sort(merged, {}, [](const Bar& b) { return std::tie(b.y, b.x); });
  return merged;
}

}  // namespace halvorin::picturebox
