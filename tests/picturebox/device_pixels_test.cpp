// A box that draws each surface pixel as a block of device pixels, and one that keeps text
// printed beyond its edges: the drawing grows, the members' answers do not.
#include "box_fixture.h"
#include "image/framing.h"

namespace halvorin::picturebox::testing {
namespace {

// Some of everything a symbol is made of: bars, a slanted line, white over black, a caption.
void drawSample(Box& box) {
  box.sizePixels(60, 40);
  for (int x = 4; x < 30; x += 3) box.line(x, 2, x, 20);
  box.line(5, 5, 4, 6, 0xFFFFFF);
  box.line(31, 2, 55, 19);
  box.printAt(6, 22, u"Hg 42");
}

TEST(DevicePixels, EveryLinePixelBecomesABlock) {
  Box plain;
  plain.sizePixels(60, 40);
  for (int x = 4; x < 30; x += 3) plain.line(x, 2, x, 20);
  plain.line(31, 2, 55, 19);
  const auto one = plain.box().snapshot();
  for (int scale : {2, 3, 4}) {
    Box scaled(PictureBoxOptions{.scale = scale});
    scaled.sizePixels(60, 40);
    for (int x = 4; x < 30; x += 3) scaled.line(x, 2, x, 20);
    scaled.line(31, 2, 55, 19);
    const auto many = scaled.box().snapshot();
    ASSERT_EQ(many->width(), 60 * scale);
    ASSERT_EQ(many->height(), 40 * scale);
    EXPECT_EQ(many->geometry().scale, scale);
    for (int y = 0; y < many->height(); ++y) {
      for (int x = 0; x < many->width(); ++x) {
        ASSERT_EQ(many->pixel(x, y), one->pixel(x / scale, y / scale))
            << scale << " " << x << " " << y;
      }
    }
  }
}

TEST(DevicePixels, MembersAnswerTheSameAtEveryScale) {
  const auto answers = [](Box& box) {
    drawSample(box);
    return std::vector<double>{box.call(u"TextWidth", {Variant(u"Hg 42")}).toDouble(),
                               box.call(u"TextHeight", {Variant(u"Hg\r\n42")}).toDouble(),
                               box.get(u"CurrentX").toDouble(),
                               box.get(u"CurrentY").toDouble(),
                               box.get(u"Width").toDouble(),
                               box.get(u"Height").toDouble(),
                               static_cast<double>(box.box().pixelWidth())};
  };
  Box one;
  const std::vector<double> expected = answers(one);
  for (int scale = 2; scale <= 4; ++scale) {
    Box scaled(PictureBoxOptions{.scale = scale});
    EXPECT_EQ(answers(scaled), expected) << scale;
  }
}

TEST(DevicePixels, TextIsRenderedAtTheDeviceSizeWhereTheLayoutPutsIt) {
  Box one;
  one.sizePixels(60, 40);
  one.printAt(6, 10, u"Hg");
  Box three(PictureBoxOptions{.scale = 3});
  three.sizePixels(60, 40);
  three.printAt(6, 10, u"Hg");
  const auto small = inkBounds(*one.box().snapshot());
  const auto large = inkBounds(*three.box().snapshot());
  ASSERT_TRUE(small && large);
  // The same place in the layout, within a pixel of the surface.
  EXPECT_NEAR(large->left, small->left, 1);
  EXPECT_NEAR(large->top, small->top, 1);
  EXPECT_NEAR(large->right, small->right, 1);
  EXPECT_NEAR(large->bottom, small->bottom, 1);
  // Sharp, not blocks: some 3 x 3 block of the large text is neither all ink nor all paper.
  const auto picture = three.box().snapshot();
  bool mixed = false;
  for (int y = 0; y + 3 <= picture->height() && !mixed; y += 3) {
    for (int x = 0; x + 3 <= picture->width() && !mixed; x += 3) {
      int ink = 0;
      for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx) ink += picture->pixel(x + dx, y + dy) == 0 ? 1 : 0;
      mixed = ink != 0 && ink != 9;
    }
  }
  EXPECT_TRUE(mixed);
}

TEST(DevicePixels, TheSizeCapsHoldForDevicePixels) {
  Box scaled(PictureBoxOptions{.scale = 4});
  scaled.sizePixels(100, 100);
  EXPECT_EQ(errorOf([&] { scaled.put(u"Width", 20000.0 * 15); }), kOutOfMemory);  // 80000 wide
  EXPECT_EQ(scaled.box().pixelWidth(), 100);
  EXPECT_EQ(errorOf([&] { scaled.put(u"Width", 16384.0 * 15); }), kOutOfMemory);  // a side
  EXPECT_EQ(errorOf([&] { scaled.sizePixels(16383, 2); }), 0);  // 65532 device pixels wide
  // 65532 x 4100 device pixels are more than the buffer may hold.
  EXPECT_EQ(errorOf([&] { scaled.put(u"Height", 1025.0 * 15); }), kOutOfMemory);
  EXPECT_EQ(scaled.box().pixelHeight(), 2);
}

TEST(DevicePixels, RefusesAScaleOutsideItsRange) {
  EXPECT_EQ(errorOf([] { PictureBox box(PictureBoxOptions{.scale = 0}); }), kInvalidProcedureCall);
  EXPECT_EQ(errorOf([] { PictureBox box(PictureBoxOptions{.scale = kMaxScale + 1}); }),
            kInvalidProcedureCall);
  EXPECT_EQ(errorOf([] { PictureBox box(PictureBoxOptions{.scale = kMaxScale}); }), 0);
}

TEST(Overflow, TextBeyondTheEdgesIsKeptWhenAsked) {
  for (int scale : {1, 2}) {
    Box clipped(PictureBoxOptions{.scale = scale});
    Box kept(PictureBoxOptions{.scale = scale, .keepOverflow = true});
    for (Box* box : {&clipped, &kept}) {
      box->sizePixels(20, 12);
      box->line(2, 1, 2, 10);
      box->printAt(-15, 4, u"Wide text");
    }
    const auto cut = clipped.box().snapshot();
    EXPECT_EQ(pictureRect(*cut), (SurfaceRect{0, 0, 20, 12}));
    const auto whole = kept.box().snapshot();
    const auto ink = inkBounds(*whole);
    ASSERT_TRUE(ink);
    EXPECT_LT(ink->left, -10);
    EXPECT_GT(ink->right, 20);
    EXPECT_GT(ink->bottom, 12);
    EXPECT_EQ(inkBounds(*whole), ink);
    // Inside the surface both boxes drew the same.
    EXPECT_EQ(framedPicture(*whole, {0, 0, 20, 12}).pixels(), cut->pixels());
    // The members answer for the surface alone.
    EXPECT_EQ(kept.box().pixelWidth(), 20);
    EXPECT_EQ(kept.get(u"Width").toDouble(), 20 * 15.0);
  }
}

// Text the box cannot keep whole (it would take the raster past its size caps) is an error, and
// none of it is painted: nothing is cut without a word.
TEST(Overflow, TextTooLargeToKeepWholeIsRefusedAndNotPainted) {
  Box kept(PictureBoxOptions{.scale = 2, .keepOverflow = true});
  kept.sizePixels(20, 12);
  kept.line(2, 1, 2, 10);
  kept.put(u"FontSize", 2000.0f);
  const auto before = kept.box().snapshot();
  EXPECT_EQ(errorOf([&] { kept.printAt(-15, 4, u"Wide text, far wider than any raster"); }),
            kOutOfMemory);
  const auto after = kept.box().snapshot();
  EXPECT_EQ(pictureRect(*after), pictureRect(*before));
  EXPECT_EQ(after->pixels(), before->pixels());
}

TEST(Overflow, ThePictureOfTheDrawingKeepsWhatWasBeyondTheEdges) {
  // As the bar-drawn methods end: Picture = Image, which repaints the background from it.
  Box kept(PictureBoxOptions{.scale = 2, .keepOverflow = true});
  kept.sizePixels(20, 12);
  kept.printAt(-15, 4, u"Wide text");
  const auto before = kept.box().snapshot();
  kept.putRef(u"Picture", kept.get(u"Image").toObject());
  kept.call(u"Cls");
  const auto after = kept.box().snapshot();
  EXPECT_EQ(after->pixels(), before->pixels());
  EXPECT_EQ(after->geometry().originX, before->geometry().originX);
}

// Pictures share the box's pixels until the box next changes them: a picture never changes.
TEST(DevicePixels, APictureOfTheBoxStaysAsItWasTaken) {
  for (int scale : {1, 2}) {
    Box box(PictureBoxOptions{.scale = scale});
    box.sizePixels(20, 12);
    box.line(2, 1, 2, 10);
    const auto before = box.box().snapshot();
    const std::vector<std::uint32_t> pixels = before->pixels();
    const auto image = box.get(u"Image").toObject();
    box.line(5, 1, 5, 10);
    box.printAt(7, 1, u"x");
    box.put(u"BackColor", std::int32_t{0x00FF00});
    EXPECT_EQ(before->pixels(), pixels);
    EXPECT_EQ(std::dynamic_pointer_cast<Picture>(image)->pixels(), pixels);
    // Laid back over the box, the picture restores what it holds.
    box.putRef(u"Picture", image);
    box.call(u"Cls");
    const auto restored = box.box().snapshot();
    for (int y = 0; y < 12 * scale; ++y)
      for (int x = 0; x < 20 * scale; ++x) ASSERT_EQ(restored->pixel(x, y), before->pixel(x, y));
  }
}

TEST(Framing, CutsAndWidensAroundTheSurface) {
  Box box(PictureBoxOptions{.scale = 2});
  box.sizePixels(4, 3);
  box.line(1, 1, 2, 1);
  const auto picture = box.box().snapshot();
  EXPECT_EQ(inkBounds(*picture), (SurfaceRect{1, 1, 3, 2}));
  const Picture framed = framedPicture(*picture, {-1, 0, 3, 2});
  ASSERT_EQ(framed.width(), 8);
  ASSERT_EQ(framed.height(), 4);
  EXPECT_EQ(framed.geometry().originX, 2);
  EXPECT_EQ(inkBounds(framed), (SurfaceRect{1, 1, 3, 2}));
  const std::vector<std::uint32_t> white(8, 0xFFFFFF);
  EXPECT_EQ(std::vector<std::uint32_t>(framed.pixels().begin(), framed.pixels().begin() + 8),
            white);
  EXPECT_EQ(framed.pixel(3, 2), 0xFFFFFFu);
  EXPECT_EQ(framed.pixel(4, 2), 0u);
  EXPECT_EQ(framed.pixel(7, 3), 0u);
  EXPECT_FALSE(inkBounds(framedPicture(*picture, {-5, -5, 0, 0})));
  EXPECT_EQ(errorOf([&] { framedPicture(*picture, {2, 2, 2, 3}); }), kInvalidProcedureCall);
}

}  // namespace
}  // namespace halvorin::picturebox::testing
