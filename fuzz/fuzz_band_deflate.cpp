// The band deflate on any bands: rows of 1 byte to past what a PNG row of a label needs, bands of
// one row or of thousands, rows like the one above, patterns a few bytes apart, or noise.
// Whatever it writes, zlib must inflate to exactly the rows it was given, with nothing after.
#include <fuzzer/FuzzedDataProvider.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "format/band_deflate.h"

using halvorin::picturebox::deflateBands;
using halvorin::picturebox::RowBand;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::size_t width = in.ConsumeProbability<float>() < 0.05f
                                ? in.ConsumeIntegralInRange<std::size_t>(32760, 32768)
                                : in.ConsumeIntegralInRange<std::size_t>(1, 400);
  const std::size_t bandCount = in.ConsumeIntegralInRange<std::size_t>(1, 40);
  std::vector<std::uint8_t> rows;  // one after the other, as the PNG writer gives them
  std::vector<std::size_t> counts;
  for (std::size_t b = 0; b < bandCount && in.remaining_bytes() > 0; ++b) {
    const std::size_t start = rows.size();
    rows.resize(start + width);
    std::uint8_t* row = rows.data() + start;
    const int kind = in.ConsumeIntegralInRange(0, 3);
    for (std::size_t i = 0; i < width; ++i) {
      if (kind == 0 && b > 0) {  // the row above with a few changes
        row[i] = (row - width)[i] ^
                 (in.ConsumeIntegralInRange(0, 15) == 0 ? in.ConsumeIntegral<std::uint8_t>() : 0);
      } else if (kind == 1 && i >= 4) {  // a pattern a few bytes back, now and then broken
        row[i] = in.ConsumeBool() ? row[i - 4] : in.ConsumeIntegral<std::uint8_t>();
      } else if (kind == 2) {  // runs of a few byte values
        row[i] = in.ConsumeBool() ? 0x00 : 0xFF;
      } else {
        row[i] = in.ConsumeIntegral<std::uint8_t>();
      }
    }
    counts.push_back(in.ConsumeBool() ? 1 : in.ConsumeIntegralInRange<std::size_t>(2, 3000));
  }
  if (counts.empty()) return 0;
  // Now and then the rows apart, as a caller other than the PNG writer may give them.
  const bool apart = in.ConsumeBool();
  std::vector<std::vector<std::uint8_t>> copies;
  std::vector<RowBand> bands;
  std::vector<std::uint8_t> expected;
  for (std::size_t b = 0; b < counts.size(); ++b) {
    const std::uint8_t* row = rows.data() + b * width;
    if (apart) copies.emplace_back(row, row + width);
    bands.push_back(
        {apart ? std::span<const std::uint8_t>(copies.back()) : std::span(row, width), counts[b]});
    for (std::size_t r = 0; r < counts[b]; ++r) expected.insert(expected.end(), row, row + width);
  }
  std::vector<std::uint8_t> raw;
  deflateBands(bands, raw);

  std::vector<std::uint8_t> out(expected.size() + 1);
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) std::abort();
  z.next_in = raw.data();
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int status = inflate(&z, Z_FINISH);
  out.resize(z.total_out);
  const bool whole = status == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  if (!whole || out != expected) {
    std::fprintf(stderr, "%zu bands of %zu-byte rows do not inflate back\n", counts.size(), width);
    std::abort();
  }
  return 0;
}
