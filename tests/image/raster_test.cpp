// The raster keeps its pixels as bands of identical rows. Whatever is drawn, it must give the
// pixels a plain row-major buffer gives, and a picture taken of it must never change.
#include "image/raster.h"

#include <gtest/gtest.h>
#include <png.h>

#include <random>
#include <set>
#include <vector>

#include "format/png.h"
#include "halvorin/image/picture.h"

namespace halvorin::picturebox {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// The reference: every pixel stored, every write clipped pixel by pixel.
struct Plain {
  Plain(int w, int h, std::uint32_t fill)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  void setHeight(int h, std::uint32_t fill) {
    pixels.resize(static_cast<std::size_t>(width) * h, fill);
    height = h;
  }
  void setWidth(int w, std::uint32_t fill) {
    std::vector<std::uint32_t> wider(static_cast<std::size_t>(w) * height, fill);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < std::min(w, width); ++x) wider[y * w + x] = at(x, y);
    pixels = std::move(wider);
    width = w;
  }
  void set(std::int64_t x, std::int64_t y, std::uint32_t p) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[y * width + x] = p;
  }
  std::uint32_t at(std::int64_t x, std::int64_t y) const { return pixels[y * width + x]; }
  int width;
  int height;
  std::vector<std::uint32_t> pixels;
};

std::vector<std::uint32_t> pixelsOf(const Raster& raster) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < raster.height(); ++y)
    for (int x = 0; x < raster.width(); ++x) pixels.push_back(raster.pixel(x, y));
  return pixels;
}

TEST(Raster, DrawsWhatAPlainBufferDraws) {
  std::mt19937 random(20261224);
  const auto between = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  for (int round = 0; round < 300; ++round) {
    int w = between(1, 24);
    int h = between(1, 24);
    Raster raster(w, h, kWhite);
    Plain plain(w, h, kWhite);
    struct Taken {
      std::shared_ptr<const PictureRows> rows;
      std::vector<std::uint32_t> pixels;
    };
    std::vector<Taken> taken;
    for (int step = 0; step < 40; ++step) {
      const std::uint32_t pixel = static_cast<std::uint32_t>(between(0, 3)) * 0x404040;
      // Rectangles reach beyond every edge, so that clipping is exercised too.
      const int left = between(-4, w + 2), top = between(-4, h + 2);
      const int right = left + between(0, w + 4), bottom = top + between(0, h + 4);
      switch (between(0, 7)) {
        case 0:
          raster.fill(pixel);
          std::fill(plain.pixels.begin(), plain.pixels.end(), pixel);
          break;
        case 1:
          raster.fillRect(left, top, right, bottom, pixel);
          for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) plain.set(x, y, pixel);
          break;
        case 2: {  // glyph-like spans at a scale
          const int scale = between(1, 3);
          const std::vector<ColumnSpan> spans = {{0, 1}, {2, 4}, {6, 7}};
          raster.fillSpans(top, bottom, left, scale, spans, pixel);
          for (int y = top; y < bottom; ++y)
            for (const ColumnSpan& s : spans)
              for (int x = left + s.begin * scale; x < left + s.end * scale; ++x)
                plain.set(x, y, pixel);
          break;
        }
        case 3:  // a picture taken, or one let go (whose rows the raster may use again)
          if (!taken.empty() && between(0, 2) == 0) {
            taken.erase(taken.begin() + between(0, static_cast<int>(taken.size()) - 1));
          } else {
            taken.push_back({raster.rows(), plain.pixels});
          }
          break;
        case 4:  // a picture taken earlier laid back at an offset
          if (!taken.empty()) {
            const Taken& t =
                taken[static_cast<std::size_t>(between(0, static_cast<int>(taken.size()) - 1))];
            raster.copyIn(*t.rows, left, top);
            const int tw = t.rows->width();
            for (int y = 0; y < t.rows->height(); ++y)
              for (int x = 0; x < tw; ++x) plain.set(left + x, top + y, t.pixels[y * tw + x]);
          }
          break;
        case 7: {  // wider or narrower, as the box's Width changes
          w = between(1, 24);
          raster.setWidth(w, pixel);
          plain.setWidth(w, pixel);
          break;
        }
        case 6: {  // taller or shorter, as the box's Height changes
          h = between(1, 24);
          raster.setHeight(h, pixel);
          plain.setHeight(h, pixel);
          break;
        }
        case 5: {  // an area of another raster, as resizing copies the old drawing
          Raster other(w, h, 0x123456);
          other.fillRect(0, 0, w, h / 2, 0);
          const CopyArea area{between(-2, w), between(-2, h), between(0, w),
                              between(0, h),  between(-3, w), between(-3, h)};
          raster.copyIn(other, area);
          for (std::int64_t y = 0; y < area.height; ++y)
            for (std::int64_t x = 0; x < area.width; ++x) {
              const std::int64_t sx = area.left + x, sy = area.top + y;
              if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
              plain.set(area.x + x, area.y + y, sy < h / 2 ? 0 : 0x123456);
            }
          break;
        }
      }
      ASSERT_EQ(pixelsOf(raster), plain.pixels) << "round " << round << ", step " << step;
    }
    for (const Taken& t : taken) ASSERT_EQ(t.rows->pixels(), t.pixels) << "round " << round;
  }
}

// Rows written bottom to top, each different, split the bands near their front: past a few
// hundred bands the raster keeps one band per row instead, with the same pixels.
TEST(Raster, ManyDistinctRowsInAnyOrder) {
  const int w = 5, h = 1500;
  Raster raster(w, h, kWhite);
  Plain plain(w, h, kWhite);
  for (int y = h - 1; y >= 0; --y) {
    raster.fillRect(y % w, y, y % w + 1, y + 1, 0);
    plain.set(y % w, y, 0);
  }
  EXPECT_EQ(raster.bandCount(), static_cast<std::size_t>(h));
  EXPECT_EQ(pixelsOf(raster), plain.pixels);
  raster.fillRect(1, 10, 2, 1400, 0x00FF00);
  for (int y = 10; y < 1400; ++y) plain.set(1, y, 0x00FF00);
  EXPECT_EQ(pixelsOf(raster), plain.pixels);
  raster.fill(kWhite);
  EXPECT_EQ(raster.bandCount(), 1u);
}

// A bar drawn down the symbol is one write to one band, and a picture of the raster holds
// its rows, not copies.
TEST(Raster, BarsShareOneRowAndPicturesShareTheRows) {
  Raster raster(100, 80, kWhite);
  for (int x = 6; x < 90; x += 2) raster.fillRect(x, 5, x + 1, 73, 0);
  EXPECT_EQ(raster.bandCount(), 3u);  // above, the bars, below
  const auto rows = raster.rows();
  const Picture picture(rows, PictureGeometry{1, 0, 0, 100, 80});
  Raster laidBack(100, 80, kWhite);
  laidBack.copyIn(picture.rows(), 0, 0);
  ASSERT_EQ(laidBack.bandCount(), 3u);
  const auto again = laidBack.rows();
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(again->bands()[i].row, rows->bands()[i].row);
  }
  // Writing the raster now copies the row it writes; the picture keeps the old one.
  raster.fillRect(7, 5, 8, 73, 0);
  EXPECT_EQ(picture.pixel(7, 40), kWhite);
  EXPECT_EQ(raster.pixel(7, 40), 0u);
}

// A raster past its most bands keeps one band per row, and the bands of what was one band share
// its row. Copied into another raster, whatever the offset, those rows stay shared: a tall symbol
// with a caption is not made a row per pixel row when text grows the raster.
TEST(Raster, ACopyKeepsTheRowsThatBandsShare) {
  const int w = 40, h = 3000;
  Raster raster(w, h, kWhite);
  raster.fillRect(10, 600, 13, h, 0);  // one tall bar: one band
  for (int y = 0; y < 600; ++y) raster.fillRect(y % w, y, y % w + 1, y + 1, 0);  // rows of text
  ASSERT_EQ(raster.bandCount(), static_cast<std::size_t>(h));
  const auto distinctRows = [](const PictureRows& rows) {
    std::set<const std::uint32_t*> seen;
    for (const Band& band : rows.bands()) seen.insert(band.row.data());
    return seen.size();
  };
  const auto source = raster.rows();
  ASSERT_EQ(distinctRows(*source), 601u);
  for (const int x : {0, 7}) {
    Raster wider(w + 9, h, kWhite);
    wider.copyIn(*source, x, 0);
    EXPECT_LE(distinctRows(*wider.rows()), 602u) << "at column " << x;
    for (const int y : {0, 599, 600, 1800, h - 1}) {
      for (int c = 0; c < w + 9; ++c) {
        const bool inside = c >= x && c < x + w;
        ASSERT_EQ(wider.pixel(c, y), inside ? raster.pixel(c - x, y) : kWhite)
            << "pixel " << c << "," << y << " copied to column " << x;
      }
    }
  }
}

std::vector<std::uint32_t> decodePng(const std::vector<std::uint8_t>& png, int& bitDepth) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  bitDepth = png.size() > 24 ? png[24] : 0;  // in IHDR, after the signature and the chunk head
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  std::vector<std::uint32_t> pixels;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  return pixels;
}

// PNG rows come from the bands: each band's row packed once, written for each of its rows; one
// pixel of colour in the last band makes the whole file RGB.
TEST(Raster, PngOfBandsReadsBackTheSamePixels) {
  for (int width : {1, 7, 8, 9, 61}) {
    Raster raster(width, 40, kWhite);
    for (int x = 0; x < width; x += 3) raster.fillRect(x, 2, x + 1, 30, 0);
    raster.fillRect(0, 31, width, 32, 0);
    const Picture blackAndWhite(raster.rows(), PictureGeometry{1, 0, 0, width, 40});
    raster.fillRect(width - 1, 39, width, 40, 0x336699);
    const Picture coloured(raster.rows(), PictureGeometry{1, 0, 0, width, 40});
    for (const Picture* picture : {&blackAndWhite, &coloured}) {
      int bitDepth = 0;
      EXPECT_EQ(decodePng(encodePng(*picture, 96, 96), bitDepth), picture->pixels()) << width;
      EXPECT_EQ(bitDepth, picture == &blackAndWhite ? 1 : 8) << width;
    }
  }
}

}  // namespace
}  // namespace halvorin::picturebox
