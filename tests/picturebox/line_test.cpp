// Line: which pixels a one-pixel line paints, how fractional and far-away coordinates map, and
// where it leaves the current point.
#include <cmath>
#include <limits>
#include <random>

#include "box_fixture.h"

namespace halvorin::picturebox::testing {
namespace {

struct LineCase {
  const char* name;
  double x1, y1, x2, y2;
  std::vector<std::string> expected;  // 10 by 6 pixels
};

const LineCase kLineCases[] = {
    {"vertical line paints both end rows",
     2,
     1,
     2,
     4,
     {"..........", "..#.......", "..#.......", "..#.......", "..#.......", ".........."}},
    {"horizontal line drawn right to left",
     7,
     3,
     1,
     3,
     {"..........", "..........", "..........", ".#######..", "..........", ".........."}},
    {"a line of one point paints that pixel",
     4,
     2,
     4,
     2,
     {"..........", "..........", "....#.....", "..........", "..........", ".........."}},
    {"halves round to even: 2.5 to 2, 0.5 to 0, 3.5 to 4",
     2.5,
     0.5,
     2.5,
     3.5,
     {"..#.......", "..#.......", "..#.......", "..#.......", "..#.......", ".........."}},
    {"other fractions round to nearest: 1.5 to 2, 1.4 to 1, 2.6 to 3",
     1.5,
     1.4,
     1.5,
     2.6,
     {"..........", "..#.......", "..#.......", "..#.......", "..........", ".........."}},
    {"gentle slope takes the nearest row, ties downwards",
     0,
     0,
     4,
     2,
     {"#.........", ".##.......", "...##.....", "..........", "..........", ".........."}},
    {"steep slope takes the nearest column",
     1,
     0,
     3,
     5,
     {".#........", ".#........", "..#.......", "..#.......", "...#......", "...#......"}},
    {"clipped at every edge",
     -5,
     2,
     20,
     2,
     {"..........", "..........", "##########", "..........", "..........", ".........."}},
    {"huge coordinates are clipped exactly along an axis",
     9,
     -1e300,
     9,
     1e300,
     {".........#", ".........#", ".........#", ".........#", ".........#", ".........#"}},
    {"huge diagonal is clipped onto the same diagonal",
     -1e12,
     -1e12,
     1e12,
     1e12,
     {"#.........", ".#........", "..#.......", "...#......", "....#.....", ".....#...."}},
    {"a line entirely outside paints nothing",
     12,
     7,
     30,
     40,
     {"..........", "..........", "..........", "..........", "..........", ".........."}},
    {"an axis line entirely outside paints nothing",
     -1e300,
     -3,
     1e300,
     -3,
     {"..........", "..........", "..........", "..........", "..........", ".........."}},
};

class LinePixels : public ::testing::TestWithParam<LineCase> {};

TEST_P(LinePixels, PaintsTheExpectedPixels) {
  Box box;
  box.sizePixels(10, 6);
  const LineCase& c = GetParam();
  box.line(c.x1, c.y1, c.x2, c.y2);
  EXPECT_EQ(box.art(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LinePixels, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& param) {
                           return "case" + std::to_string(param.index);
                         });

TEST(Line, SameLineWhicheverEndComesFirst) {
  std::mt19937 random(17);
  std::uniform_real_distribution<double> coordinate(-8.0, 40.0);
  for (int i = 0; i < 300; ++i) {
    const double x1 = coordinate(random), y1 = coordinate(random);
    const double x2 = coordinate(random), y2 = coordinate(random);
    Box forward, backward;
    forward.sizePixels(32, 32);
    backward.sizePixels(32, 32);
    forward.line(x1, y1, x2, y2);
    backward.line(x2, y2, x1, y1);
    ASSERT_EQ(forward.art(), backward.art()) << x1 << "," << y1 << " " << x2 << "," << y2;
  }
}

TEST(Line, TwipCoordinatesAreDividedByTheFactorsBeforeRounding) {
  const ScreenFactors factors(15.0f, 10.0f);
  Box box;
  box.put(u"Width", 150.0);  // 10 pixels
  box.put(u"Height", 60.0);  // 6 pixels
  // x: 37.5 / 15 = 2.5 -> 2; y: 5 / 10 = 0.5 -> 0 and 44 / 10 = 4.4 -> 4.
  box.line(37.5, 5, 37.5, 44);
  EXPECT_EQ(box.art(), (std::vector<std::string>{"..#.......", "..#.......", "..#.......",
                                                 "..#.......", "..#.......", ".........."}));
}

TEST(Line, DrawsInTheColourGivenAsAHostColourNumber) {
  Box box;
  box.sizePixels(3, 1);
  box.line(0, 0, 0, 0, 0x0000FF);  // red: the host's numbers keep red in the low byte
  box.line(1, 0, 1, 0, 0xFF0000);  // blue
  EXPECT_EQ(box.pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(box.pixel(1, 0), 0x0000FFu);
  EXPECT_EQ(box.pixel(2, 0), 0xFFFFFFu);
}

TEST(Line, LeavesTheCurrentPointAtTheSecondEndAsPassed) {
  for (double scale : {1.0, 3.0}) {
    Box box;
    box.sizePixels(10, 10);
    box.put(u"ScaleMode", static_cast<std::int16_t>(scale));
    box.call(u"Line",
             {std::int16_t{6}, std::int16_t{6}, std::int16_t{5}, 22.5, 1e300, std::int32_t{0}});
    EXPECT_EQ(box.get(u"CurrentX"), Variant(22.5));
    EXPECT_EQ(box.get(u"CurrentY"), Variant(1e300));
  }
}

TEST(Line, RefusesBadArgumentsBeforeDrawing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<Variant> args;
    std::int32_t error;
  };
  const Case cases[] = {
      {{std::int16_t{6}, nan, 0.0, 1.0, 1.0, std::int32_t{0}}, kOverflow},
      {{std::int16_t{6}, 0.0, 0.0, 1.0, inf, std::int32_t{0}}, kOverflow},
      {{std::int16_t{6}, 0.0, 0.0, 1.0, 1.0, std::int32_t{-1}}, kInvalidProcedureCall},
      {{std::int16_t{6}, 0.0, 0.0, 1.0, 1.0, std::int32_t{0x1000000}}, kInvalidProcedureCall},
      {{std::int16_t{6}, 0.0, 0.0, 1.0, 1.0}, kWrongArgumentCount},
  };
  for (const Case& c : cases) {
    Box box;
    box.sizePixels(4, 4);
    std::vector<Variant> args = c.args;
    EXPECT_EQ(
        errorOf([&] { runtime::invokeByName(box.object(), u"Line", runtime::Invoke::Call, args); }),
        c.error);
    EXPECT_EQ(box.art(std::uint32_t{0xFFFFFF}),
              (std::vector<std::string>(4, "####")));  // untouched
    EXPECT_EQ(box.get(u"CurrentX"), Variant(0.0));
  }
}

}  // namespace
}  // namespace halvorin::picturebox::testing
