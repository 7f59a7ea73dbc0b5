// The deflate stream of banded rows, inflated again by zlib: rows of every size, bands of one
// row and of hundreds, rows like and unlike the one above, so that literals and matches of
// every length and distance occur, in each kind of block.
#include "format/band_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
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

// The kind of the stream's first block: 0 stored, 1 fixed codes, 2 dynamic codes.
int blockKind(const std::vector<std::uint8_t>& raw) { return raw.at(0) >> 1 & 3; }

enum class Kind { Stored = 0, Fixed = 1, Dynamic = 2, Any = -1 };

struct BandsCase {
  const char* name;
  std::size_t width;
  // The bands' rows and counts, made from a generator seeded the same every time.
  std::function<void(std::mt19937&, std::vector<std::vector<std::uint8_t>>&,
                     std::vector<std::size_t>&)>
      make;
  Kind kind;
};

// A row of bars: modules of `pixels` pixels, black or white at random, packed eight pixels a
// byte as the PNG writer packs them, after the filter byte.
std::vector<std::uint8_t> barRow(std::mt19937& random, std::size_t width, int pixels) {
  std::vector<std::uint8_t> row(width, 0);
  for (std::size_t bit = 8; bit < width * 8; bit += static_cast<std::size_t>(pixels)) {
    if (random() & 1) continue;
    for (int p = 0; p < pixels && bit + static_cast<std::size_t>(p) < width * 8; ++p) {
      row[(bit + static_cast<std::size_t>(p)) / 8] |=
          0x80 >> ((bit + static_cast<std::size_t>(p)) % 8);
    }
  }
  return row;
}

void PrintTo(const BandsCase& c, std::ostream* out) { *out << c.name; }

class Bands : public ::testing::TestWithParam<BandsCase> {};

// The stream inflates to the rows, whether the rows lie one after the other (as the PNG writer
// gives them) or apart; it is the kind of block that is smallest for such rows, and never larger
// than the rows stored as they are.
TEST_P(Bands, InflateToTheRowsInTheSmallestBlock) {
  const BandsCase& c = GetParam();
  std::mt19937 random(1951);
  std::vector<std::vector<std::uint8_t>> rows;
  std::vector<std::size_t> counts;
  c.make(random, rows, counts);
  std::vector<std::uint8_t> expected;
  std::vector<std::uint8_t> together;  // the rows one after the other
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), c.width);
    together.insert(together.end(), rows[i].begin(), rows[i].end());
    for (std::size_t r = 0; r < counts[i]; ++r) {
      expected.insert(expected.end(), rows[i].begin(), rows[i].end());
    }
  }
  for (const bool apart : {false, true}) {
    std::vector<RowBand> bands;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      bands.push_back({apart
                           ? std::span<const std::uint8_t>(rows[i])
                           : std::span<const std::uint8_t>(together).subspan(i * c.width, c.width),
                       counts[i]});
    }
    std::vector<std::uint8_t> raw;
    deflateBands(bands, raw);
    ASSERT_EQ(inflated(raw, expected.size()), expected) << (apart ? "apart" : "together");
    if (c.kind != Kind::Any) {
      EXPECT_EQ(blockKind(raw), static_cast<int>(c.kind));
    }
    const std::size_t storedBlocks = (expected.size() + 65534) / 65535;
    EXPECT_LE(raw.size(), expected.size() + 5 * storedBlocks);
  }
}

using Rows = std::vector<std::vector<std::uint8_t>>;
using Counts = std::vector<std::size_t>;

INSTANTIATE_TEST_SUITE_P(
    Table, Bands,
    ::testing::Values(
        // Rows shorter than a match: a band's rows can only repeat by merging.
        BandsCase{"OneByteRows", 1,
                  [](std::mt19937&, Rows& rows, Counts& counts) {
                    rows = {{0x00}, {0xFF}, {0xFF}, {0x0F}, {0x00}};
                    counts = {1, 2, 1, 700, 3};
                  },
                  Kind::Any},
        BandsCase{"TwoByteRows", 2,
                  [](std::mt19937&, Rows& rows, Counts& counts) {
                    rows = {{0, 0x80}, {0, 0x80}, {0, 0x7F}, {0, 0x80}};
                    counts = {2, 1, 1, 500};
                  },
                  Kind::Any},
        // The farthest a match reaches back.
        BandsCase{"RowsAsLongAsTheWindow", 32768,
                  [](std::mt19937& random, Rows& rows, Counts& counts) {
                    for (int i = 0; i < 3; ++i) rows.push_back(barRow(random, 32768, 3));
                    counts = {2, 1, 3};
                  },
                  Kind::Any},
        BandsCase{"OneRow", 20,
                  [](std::mt19937& random, Rows& rows, Counts& counts) {
                    rows.push_back(barRow(random, 20, 1));
                    counts = {1};
                  },
                  Kind::Fixed},
        // Hundreds of matches of one length and distance, which a code of their own writes
        // in a few bits each.
        BandsCase{"OneBandOfManyRows", 20,
                  [](std::mt19937& random, Rows& rows, Counts& counts) {
                    rows.push_back(barRow(random, 20, 1));
                    counts = {5000};
                  },
                  Kind::Dynamic},
        // Each row unlike the one above: a thousand bands of one row.
        BandsCase{"ManyBandsOfOneRow", 40,
                  [](std::mt19937& random, Rows& rows, Counts& counts) {
                    for (int i = 0; i < 1000; ++i) rows.push_back(barRow(random, 40, 2));
                    counts.assign(rows.size(), 1);
                  },
                  Kind::Dynamic},
        // Bands whose rows are all the same row: each band's row is one match with the one above.
        BandsCase{"EqualRowsInBands", 60,
                  [](std::mt19937& random, Rows& rows, Counts& counts) {
                    const std::vector<std::uint8_t> row = barRow(random, 60, 1);
                    rows.assign(12, row);
                    counts = {1, 5, 1, 1, 80, 2, 1, 1, 3, 1, 1, 9};
                  },
                  Kind::Fixed},
        // Noise compresses to nothing less than itself.
        BandsCase{"RandomRows", 5000,
                  [](std::mt19937& random, Rows& rows, Counts& counts) {
                    for (int i = 0; i < 30; ++i) {
                      std::vector<std::uint8_t> row(5000);
                      for (std::uint8_t& b : row) b = static_cast<std::uint8_t>(random());
                      rows.push_back(std::move(row));
                    }
                    counts.assign(rows.size(), 1);
                  },
                  Kind::Stored},
        // A symbol of two-pixel modules in rows of eight: 16 byte values, which codes of their
        // own write in half the bits.
        BandsCase{"StackedBarsOfTwoPixels", 60,
                  [](std::mt19937& random, Rows& rows, Counts& counts) {
                    for (int i = 0; i < 30; ++i) rows.push_back(barRow(random, 60, 2));
                    counts.assign(rows.size(), 8);
                  },
                  Kind::Dynamic},
        // Guard bars and white between them, the same four bytes apart.
        BandsCase{"APatternFourBytesApart", 9,
                  [](std::mt19937&, Rows& rows, Counts& counts) {
                    rows = {{0, 0x5D, 0x28, 0x42, 0x91, 0x56, 0x23, 0x5D, 0xA3},
                            {0, 0x5F, 0xFF, 0xFF, 0xFF, 0x5F, 0xFF, 0xFF, 0xFF}};
                    counts = {72, 5};
                  },
                  Kind::Fixed}),
    [](const ::testing::TestParamInfo<BandsCase>& param) { return param.param.name; });

}  // namespace
}  // namespace halvorin::picturebox
