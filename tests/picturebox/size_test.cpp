// Width and Height: twips read back as written, the pixel buffer that follows them, and the
// sizes the box refuses.
#include <cmath>
#include <limits>

#include "box_fixture.h"
#include "runtime/recording_object.h"

namespace halvorin::picturebox::testing {
namespace {

struct SizeCase {
  float twipsPerPixelX, twipsPerPixelY;
  double widthTwips, heightTwips;
  int pixelWidth, pixelHeight;
};

const SizeCase kSizeCases[] = {
    {15, 15, 1110, 1080, 74, 72},    // whole pixels
    {15, 15, 1110, 1090, 74, 73},    // 72.67 rounds up: the 10 twips the library adds
    {15, 15, 337.5, 352.5, 22, 24},  // 22.5 and 23.5: halves to even
    {15, 15, 7, 8, 0, 1},            // under half a pixel is no pixel
    {15, 15, 0, 0, 0, 0},            //
    {7.5f, 7.5f, 1110, 1080, 148, 144},
    {14.4f, 12, 1440, 1440, 100, 120},  // each direction uses its own factor
    {1, 1, 150.25, 20000, 150, 20000},
};

class SizeFollowsTwips : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeFollowsTwips, ReadsBackTheTwipsAndSizesTheBuffer) {
  const SizeCase& c = GetParam();
  const ScreenFactors factors(c.twipsPerPixelX, c.twipsPerPixelY);
  Box box;
  box.put(u"Width", c.widthTwips);
  box.put(u"Height", c.heightTwips);
  EXPECT_EQ(box.get(u"Width"), Variant(c.widthTwips));
  EXPECT_EQ(box.get(u"Height"), Variant(c.heightTwips));
  EXPECT_EQ(box.box().pixelWidth(), c.pixelWidth);
  EXPECT_EQ(box.box().pixelHeight(), c.pixelHeight);
  const auto image = box.box().snapshot();
  EXPECT_EQ(image->pixels().size(), static_cast<std::size_t>(c.pixelWidth) * c.pixelHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeFollowsTwips, ::testing::ValuesIn(kSizeCases));

TEST(Size, ANewBoxIsEmpty) {
  Box box;
  EXPECT_EQ(box.get(u"Width"), Variant(0.0));
  EXPECT_EQ(box.get(u"Height"), Variant(0.0));
  EXPECT_EQ(box.box().pixelWidth(), 0);
  EXPECT_EQ(box.box().snapshot()->pixels().size(), 0u);
}

TEST(Size, GrowingKeepsTheDrawingTopLeftAndFillsWithTheBackColour) {
  Box box;
  box.put(u"BackColor", std::int32_t{0x00FF00});
  box.sizePixels(3, 2);
  box.line(0, 0, 2, 0, 0x0000FF);
  box.line(2, 1, 2, 1, 0x0000FF);
  box.sizePixels(5, 3);
  EXPECT_EQ(box.art(0xFF0000), (std::vector<std::string>{"###..", "..#..", "....."}));
  EXPECT_EQ(box.pixel(4, 2), 0x00FF00u);
  box.sizePixels(2, 1);  // shrinking crops
  EXPECT_EQ(box.art(0xFF0000), (std::vector<std::string>{"##"}));
}

TEST(Size, RefusedSizesLeaveTheBoxUnchanged) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char16_t* member;
    double twips;
    std::int32_t error;
  };
  const Case cases[] = {
      {u"Width", -1.0, kInvalidPropertyValue},
      {u"Height", -0.001, kInvalidPropertyValue},
      {u"Width", inf, kInvalidPropertyValue},
      {u"Height", nan, kInvalidPropertyValue},
      {u"Width", 65536.0 * 15, kOutOfMemory},  // one pixel over the side cap
      {u"Height", 1e300, kOutOfMemory},
      {u"Height", 20000.0 * 15, kOutOfMemory},  // each side fits, the area does not
  };
  for (const Case& c : cases) {
    Box box;
    box.put(u"Width", 20000.0 * 15);
    box.put(u"Height", 15.0);
    box.line(0, 0, 0, 0);
    EXPECT_EQ(errorOf([&] { box.put(c.member, c.twips); }), c.error) << c.twips;
    EXPECT_EQ(box.get(u"Width"), Variant(20000.0 * 15));
    EXPECT_EQ(box.get(u"Height"), Variant(15.0));
    EXPECT_EQ(box.box().pixelWidth(), 20000);
    EXPECT_EQ(box.box().pixelHeight(), 1);
    EXPECT_EQ(box.pixel(0, 0), 0u);
  }
}

TEST(Size, BothSidesFollowTheFactorsOfTheMomentEitherIsWritten) {
  Box box;
  box.put(u"Height", 150.0);
  EXPECT_EQ(box.box().pixelHeight(), 10);
  const ScreenFactors factors(7.5f, 7.5f);
  box.put(u"Width", 150.0);
  EXPECT_EQ(box.box().pixelWidth(), 20);
  EXPECT_EQ(box.box().pixelHeight(), 20);
  EXPECT_EQ(box.get(u"Height"), Variant(150.0));
}

TEST(Size, TheLargestSideIsAccepted) {
  Box box;
  box.put(u"Width", 65535.0 * 15);
  box.put(u"Height", 15.0);
  EXPECT_EQ(box.box().pixelWidth(), 65535);
}

TEST(Size, ThePictureBoxReadsTheScreenWithoutLateBoundCalls) {
  // A host may wrap the screen to record the library's reads; the box's own must not show.
  std::vector<runtime::Operation> seen;
  runtime::setScreen(std::make_shared<runtime::RecordingObject>(
      runtime::screen(), "screen", [&](const runtime::Operation& op) { seen.push_back(op); }));
  {
    Box box;
    box.put(u"Width", 300.0);
    box.put(u"Height", 300.0);
    box.line(0, 0, 15, 15);
    box.call(u"TextWidth", {u"x"});
    box.call(u"Print", {u"x"});
  }
  runtime::setScreen(nullptr);
  EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace halvorin::picturebox::testing
