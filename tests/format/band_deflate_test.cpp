// The deflate stream of banded rows, inflated again by zlib: rows of every size, bands of one
// row and of hundreds, rows like and unlike the one above, so that literals and matches of
// every length and distance occur.
#include "format/band_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

namespace halvorin::picturebox {
namespace {

std::vector<std::uint8_t> inflated(const std::vector<std::uint8_t>& raw, std::size_t size) {
  std::vector<std::uint8_t> out(size + 1);  // one to spare: a longer stream would show
  z_stream z{};
  EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
  z.next_in = const_cast<std::uint8_t*>(raw.data());
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
  EXPECT_EQ(z.avail_in, 0u);  // nothing after the end of the stream
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

TEST(BandDeflate, InflatesToTheRows) {
  std::mt19937 random(417);
  const auto between = [&](std::size_t lo, std::size_t hi) {
    return std::uniform_int_distribution<std::size_t>(lo, hi)(random);
  };
  for (int round = 0; round < 400; ++round) {
    // Short rows and long ones, up to the farthest a match reaches.
    const std::size_t width = round % 50 == 0 ? kMaxDeflateRow - between(0, 1) : between(1, 300);
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<std::size_t> counts;
    std::vector<std::uint8_t> expected;
    for (std::size_t b = between(1, 12); b > 0; --b) {
      std::vector<std::uint8_t> row(width);
      const std::size_t kind = between(0, 3);
      for (std::size_t i = 0; i < width; ++i) {
        if (kind == 0) row[i] = i % 7 < 3 ? 0xFF : 0x0F;  // bars: runs of a few byte values
        if (kind == 1) row[i] = static_cast<std::uint8_t>(random());  // noise
        if (kind == 2) {  // the row above with a few changes
          row[i] =
              rows.empty()
                  ? 0
                  : static_cast<std::uint8_t>(rows.back()[i] ^ (between(0, 20) == 0 ? 0x80 : 0));
        }
        if (kind == 3) row[i] = 0xAA;  // one byte throughout
      }
      const std::size_t count = between(0, 2) == 0 ? 1 : between(2, width > 1000 ? 20 : 700);
      for (std::size_t r = 0; r < count; ++r)
        expected.insert(expected.end(), row.begin(), row.end());
      rows.push_back(std::move(row));
      counts.push_back(count);
    }
    std::vector<RowBand> bands;
    for (std::size_t i = 0; i < rows.size(); ++i) bands.push_back({rows[i], counts[i]});
    std::vector<std::uint8_t> raw = {0xEE};  // appended after what is there
    deflateBands(bands, raw);
    ASSERT_EQ(raw.front(), 0xEE);
    raw.erase(raw.begin());
    ASSERT_EQ(inflated(raw, expected.size()), expected) << "round " << round << ", width " << width;
  }
}

}  // namespace
}  // namespace halvorin::picturebox
