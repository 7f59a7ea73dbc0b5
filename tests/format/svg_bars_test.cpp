// The SVG's bars: rectangles of one colour joined where they touch in a row, and runs that are
// the same in rows one under another joined down, covering exactly what the rectangles cover.
#include "format/svg_bars.h"

#include <gtest/gtest.h>

#include <vector>

namespace halvorin::picturebox {
namespace {

VectorElement rect(double x, double y, double width, double height) {
  VectorElement e;
  e.x = x;
  e.y = y;
  e.width = width;
  e.height = height;
  return e;
}

TEST(SvgBars, JoinRunsInARowAndIdenticalRunsDown) {
  struct Case {
    const char* name;
    std::vector<VectorElement> rectangles;
    std::vector<Bar> bars;
  };
  const Case cases[] = {
      {"touching in a row", {rect(4, 0, 2, 3), rect(6, 0, 4, 3)}, {{4, 0, 6, 3}}},
      {"a gap stays", {rect(0, 0, 2, 3), rect(3, 0, 2, 3)}, {{0, 0, 2, 3}, {3, 0, 2, 3}}},
      {"the same run in the next rows",
       {rect(0, 0, 2, 3), rect(0, 3, 2, 3), rect(0, 6, 2, 3)},
       {{0, 0, 2, 9}}},
      {"a run of another width below stays",
       {rect(0, 0, 2, 3), rect(0, 3, 4, 3)},
       {{0, 0, 2, 3}, {0, 3, 4, 3}}},
      {"a row apart stays", {rect(0, 0, 2, 3), rect(0, 6, 2, 3)}, {{0, 0, 2, 3}, {0, 6, 2, 3}}},
      {"glyph by glyph, then joined down",
       {rect(0, 0, 1, 2), rect(1, 0, 1, 2), rect(1, 2, 1, 2), rect(0, 2, 1, 2), rect(5, 2, 1, 2)},
       {{0, 0, 2, 4}, {5, 2, 1, 2}}},
      {"overlapping in a row", {rect(0, 0, 4, 1), rect(2, 0, 4, 1)}, {{0, 0, 6, 1}}},
      {"nothing of no size", {rect(0, 0, 0, 3), rect(1, 0, 2, 0)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mergedBars(c.rectangles), c.bars);
  }
}

}  // namespace
}  // namespace halvorin::picturebox
