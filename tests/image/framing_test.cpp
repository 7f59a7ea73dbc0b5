// A picture cut or widened to a frame: every device pixel where the frame puts it, the fill
// where the picture has none, and the picture's rows shared when the frame takes them whole.
#include "image/framing.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "halvorin/runtime/error.h"
#include "image/pixel_rows.h"
#include "image/raster.h"
#include "image/row_scan.h"

namespace halvorin::picturebox {
namespace {

constexpr std::uint32_t kFill = 0xABCDEF;

// 12 x 10 device pixels at scale 2, its surface starting at device pixel (2, 4): white with a
// bar, a band of two colours and a last row of its own.
Picture sample() {
  Raster raster(12, 10, 0xFFFFFF);
  raster.fillRect(3, 1, 5, 9, 0x000000);
  raster.fillRect(0, 4, 6, 6, 0xFF0000);
  raster.fillRect(6, 4, 12, 6, 0x00FF00);
  raster.fillRect(0, 9, 12, 10, 0x0000FF);
  return Picture(raster.rows(), PictureGeometry{2, 2, 4, 5, 3});
}

TEST(Framing, PutsEveryPixelWhereTheFrameSaysAndFillsTheRest) {
  const Picture picture = sample();
  const std::vector<std::uint32_t>& source = picture.pixels();
  const SurfaceRect frames[] = {
      {-1, -2, 5, 3},   // the whole picture
      {0, 0, 5, 3},     // the surface: cut on every side
      {-3, -4, 8, 6},   // widened on every side
      {1, -1, 3, 2},    // a column of bars only
      {-1, -6, 5, -4},  // above the picture
      {-1, 4, 5, 7},    // below it
      {-6, -2, -3, 3},  // left of it
      {6, 0, 9, 1},     // right of it
  };
  for (const SurfaceRect& frame : frames) {
    const Picture framed = framedPicture(picture, frame, kFill);
    ASSERT_EQ(framed.width(), frame.width() * 2);
    ASSERT_EQ(framed.height(), frame.height() * 2);
    const int fromX = 2 + frame.left * 2;
    const int fromY = 4 + frame.top * 2;
    for (int y = 0; y < framed.height(); ++y) {
      for (int x = 0; x < framed.width(); ++x) {
        const int sx = fromX + x, sy = fromY + y;
        const bool inside = sx >= 0 && sy >= 0 && sx < 12 && sy < 10;
        ASSERT_EQ(framed.pixel(x, y), inside ? source[sy * 12 + sx] : kFill)
            << "frame " << frame.left << "," << frame.top << " pixel " << x << "," << y;
      }
    }
    EXPECT_EQ(framed.geometry().originX, -frame.left * 2);
    EXPECT_EQ(framed.geometry().originY, -frame.top * 2);
    EXPECT_EQ(framed.geometry().surfaceWidth, 5);
    EXPECT_EQ(framed.pixels().size(), static_cast<std::size_t>(framed.width()) * framed.height());
  }
  // Whole rows are the picture's own.
  const Picture whole = framedPicture(picture, {-1, -1, 5, 2}, kFill);
  EXPECT_EQ(whole.rows().row(0), picture.rows().row(2));
}

// A picture of one band per row (a raster past its most bands), framed wider than it is: the
// bands that share a row share one row in the frame too.
TEST(Framing, KeepsTheRowsThatBandsShare) {
  const int w = 40, h = 3000;
  Raster raster(w, h, 0xFFFFFF);
  raster.fillRect(10, 600, 13, h, 0);
  for (int y = 0; y < 600; ++y) raster.fillRect(y % w, y, y % w + 1, y + 1, 0);
  ASSERT_EQ(raster.bandCount(), static_cast<std::size_t>(h));
  const Picture picture(raster.rows(), PictureGeometry{1, 0, 0, w, h});
  const Picture framed = framedPicture(picture, {-3, -2, w + 3, h + 2}, kFill);
  std::set<const std::uint32_t*> rows;
  for (const Band& band : framed.rows().bands()) rows.insert(band.row.data());
  EXPECT_LE(rows.size(), 602u);  // the picture's 601 and the fill
  for (const int y : {0, 2, 601, 602, 1800, h + 1, h + 3}) {
    for (int x = 0; x < w + 6; ++x) {
      const bool inside = x >= 3 && x < w + 3 && y >= 2 && y < h + 2;
      ASSERT_EQ(framed.pixel(x, y), inside ? raster.pixel(x - 3, y - 2) : kFill)
          << "pixel " << x << "," << y;
    }
  }
}

TEST(Framing, RefusesAFrameOfNoArea) {
  for (const SurfaceRect& frame : {SurfaceRect{0, 0, 0, 3}, SurfaceRect{2, 2, 1, 3}}) {
    try {
      (void)framedPicture(sample(), frame);
      ADD_FAILURE() << "framed";
    } catch (const runtime::Error& e) {
      EXPECT_EQ(e.number(), 5);
    }
  }
}

// Rows of every width around the block size, blank or with ink at one or two places anywhere
// (in a block's first or last pixel, in the tail a block does not cover): the first and last
// pixels that are not the background, as a pixel-by-pixel look finds them.
TEST(RowScan, FindsTheFirstAndLastInkAsALookAtEachPixelDoes) {
  constexpr std::uint32_t kBackground = 0xFFFFFF;
  for (int width = 0; width <= 3 * kScanBlock + 3; ++width) {
    for (int a = -1; a < width; ++a) {
      for (int b = a; b < width; b += 5) {
        std::vector<std::uint32_t> row(static_cast<std::size_t>(width), kBackground);
        if (a >= 0) row[static_cast<std::size_t>(a)] = 0x000000;
        if (b >= 0) row[static_cast<std::size_t>(b)] = 0xFFFFFE;
        int first = 0;
        while (first < width && row[static_cast<std::size_t>(first)] == kBackground) ++first;
        int last = width - 1;
        while (last >= 0 && row[static_cast<std::size_t>(last)] == kBackground) --last;
        EXPECT_EQ(firstOtherThan(row.data(), width, kBackground), first) << width << " " << a;
        EXPECT_EQ(lastOtherThan(row.data(), width, kBackground), last) << width << " " << b;
      }
    }
  }
}

}  // namespace
}  // namespace halvorin::picturebox
