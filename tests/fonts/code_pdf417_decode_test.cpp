// A symbol printed line by line in the barcode font, the way the picture box prints a glyph
// string, must be read back by a real decoder, at the picture box's size and at the sizes other
// screen resolutions give.
#define ZX_USE_UTF8 1  // Result::text() as UTF-8
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "codeword_patterns.h"
#include "mono_line_renderer.h"

namespace halvorin::fonts {
namespace {

// A complete symbol for kMessage, wide enough (20 data columns, 5 rows, error correction level
// 3) that any drift along a row shows: each row is its left row indicator, its codewords and
// its right row indicator, as a general-purpose encoder (zint) lays them out.
constexpr const char* kMessage =
    "The quick brown fox jumps over the lazy dog 0123456789 and then some more text follows, "
    "with punctuation; PDF417 rows printed in a font must tile: the end.";
const std::vector<std::vector<size_t>> kRows = {
    {1,   92,  597, 214, 796, 608, 70,  781, 524, 673, 785,
     443, 789, 612, 468, 794, 634, 536, 577, 146, 330, 19},
    {7,  774, 783, 426, 808, 1,   63,  125, 187, 249, 807,
     13, 116, 577, 133, 798, 432, 146, 374, 514, 799, 1},
    {19,  143, 596, 164, 341, 442, 568, 416, 832, 259, 236,
     470, 392, 590, 19,  254, 419, 26,  868, 453, 178, 7},
    {31,  121, 236, 827, 442, 566, 467, 253, 574, 116, 253,
     780, 785, 433, 596, 380, 559, 799, 251, 148, 446, 49},
    {37,  829, 214, 784, 393, 887, 900, 900, 900, 900, 900,
     900, 900, 676, 442, 842, 73,  355, 316, 313, 497, 31},
};

// The glyph string's lines: "+*", three letters and "*" per codeword, then "-".
std::vector<std::string> glyphLines() {
  const ClusterPatterns clusters = loadClusterPatterns();
  std::vector<std::string> lines;
  for (size_t row = 0; row < kRows.size(); ++row) {
    std::string glyphs = "+*";
    for (size_t codeword : kRows[row]) {
      glyphs += glyphLettersFor(clusters[row % 3][codeword]) + "*";
    }
    lines.push_back(glyphs + "-");
  }
  return lines;
}

// Decodes a page of '1'/'0' rows, with a white quiet zone of `margin` pixels around it.
std::string decode(const std::vector<std::string>& page, int margin) {
  size_t width = 0;
  for (const std::string& row : page) width = std::max(width, row.size());
  const size_t stride = width + 2 * static_cast<size_t>(margin);
  std::vector<uint8_t> pixels(stride * (page.size() + 2 * static_cast<size_t>(margin)), 255);
  for (size_t y = 0; y < page.size(); ++y) {
    for (size_t x = 0; x < page[y].size(); ++x) {
      if (page[y][x] == '1') {
        pixels[(y + static_cast<size_t>(margin)) * stride + x + static_cast<size_t>(margin)] = 0;
      }
    }
  }
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::PDF417);
  const ZXing::Result result = ZXing::ReadBarcode(
      ZXing::ImageView(pixels.data(), static_cast<int>(stride),
                       static_cast<int>(page.size()) + 2 * margin, ZXing::ImageFormat::Lum),
      hints);
  return result.isValid() ? result.text() : "<not decoded>";
}

struct Size {
  int points;
  FT_UInt dpi;
};

void PrintTo(const Size& size, std::ostream* out) {
  *out << size.points << " pt at " << size.dpi << " DPI";
}

class CodePdf417Decode : public testing::TestWithParam<Size> {};

TEST_P(CodePdf417Decode, PrintedSymbolReadsBack) {
  const MonoFace face(codePdf417FontPath(), GetParam().points, GetParam().dpi);
  EXPECT_EQ(decode(face.print(glyphLines()), 20), kMessage);
}

// 20 pt at 96 DPI is what the picture box prints; the rest have modules of 1 to 6.25 px, most of
// them not a whole number of pixels.
INSTANTIATE_TEST_SUITE_P(Sizes, CodePdf417Decode,
                         testing::Values(Size{20, 96}, Size{10, 96}, Size{30, 96}, Size{13, 96},
                                         Size{15, 96}, Size{17, 96}, Size{22, 96}, Size{20, 72},
                                         Size{20, 110}, Size{20, 120}, Size{20, 300}),
                         [](const testing::TestParamInfo<Size>& size) {
                           return std::to_string(size.param.points) + "pt" +
                                  std::to_string(size.param.dpi) + "dpi";
                         });

}  // namespace
}  // namespace halvorin::fonts
