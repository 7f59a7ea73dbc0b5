// The SVG of every symbology: rendered by rsvg-convert it reads back with zxing-cpp, captions
// included, its bars are exactly the picture box's black pixels, and it is the same whether the
// drawing was recorded as vectors or is drawn again for it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "api/render.h"
#include "component_symbols.h"
#include "halvorin/halvorin.h"
#include "halvorin/image/picture.h"
#include "halvorin/runtime/text.h"
#include "readers.h"

namespace halvorin {
namespace {

using Symbol = testing::ComponentSymbol;
const auto& kSymbols = testing::kComponentSymbols;

class SvgOfEverySymbol : public ::testing::TestWithParam<Symbol> {};

// The image with its vectors recorded as it was drawn (draw() records none: an SVG asked of
// its image draws the request again).
Image drawnWithVectors(Symbology symbology, const std::string& text, const Options& options) {
  api::Hooks hooks;
  hooks.recordVectors = true;
  return api::render(symbology, runtime::fromUtf8(text), options, hooks);
}

TEST_P(SvgOfEverySymbol, IsTheSameWhetherTheVectorsWereRecordedOrDrawnAgain) {
  const Symbol& s = GetParam();
  for (const bool caption : {false, true}) {
    const Options options{.caption = caption, .scale = 3, .dpi = 150};
    const Image plain = draw(s.symbology, s.text, options);
    const Image recorded = drawnWithVectors(s.symbology, s.text, options);
    EXPECT_EQ(plain.picture().vectors(), nullptr);
    ASSERT_NE(recorded.picture().vectors(), nullptr);
    EXPECT_EQ(plain.svg(), recorded.svg()) << "caption " << caption;
    EXPECT_TRUE(std::ranges::equal(plain.pixels(), recorded.pixels())) << "caption " << caption;
  }
}

TEST_P(SvgOfEverySymbol, ReadsBackWithAndWithoutCaption) {
  const Symbol& s = GetParam();
  for (const bool caption : {false, true}) {
    if (caption && s.symbology == Symbology::PDF417) continue;
    const Image image = draw(s.symbology, s.text, {.caption = caption});
    const std::string svg = image.svg();
    EXPECT_THAT(svg, ::testing::Not(::testing::HasSubstr("<text")));
    // Captions are glyph outlines; the barcode font's bars are rectangles like any other bars.
    if (caption) {
      EXPECT_THAT(svg, ::testing::HasSubstr("<use xlink:href=\"#g0\""));
    } else {
      EXPECT_THAT(svg, ::testing::Not(::testing::HasSubstr("<use")));
    }
    const auto rendered = testing::renderSvg(svg, image.width(), image.height());
    ASSERT_TRUE(rendered) << "caption " << caption;
    EXPECT_EQ(testing::zxingRead(*rendered, s.symbology), s.reading) << "caption " << caption;
  }
}

// The rectangles of an SVG cover exactly the black device pixels, each of their units `scale`
// of them each way, and it renders to the PNG's pixels.
void expectBarsAreTheBlackPixels(const Image& image) {
  const auto& geometry = image.picture().geometry();
  const int scale = geometry.scale;
  std::vector<bool> covered(image.pixels().size(), false);
  const auto& drawing = *image.picture().vectors();
  for (const auto& e : drawing.elements) {
    ASSERT_EQ(e.kind, picturebox::VectorElement::Kind::Rectangle);
    ASSERT_EQ(e.pixel, 0u) << "only black bars are drawn on the white background";
    for (int y = static_cast<int>(e.y * scale); y < static_cast<int>((e.y + e.height) * scale);
         ++y) {
      for (int x = static_cast<int>(e.x * scale); x < static_cast<int>((e.x + e.width) * scale);
           ++x) {
        covered[static_cast<std::size_t>(y + geometry.originY) * image.width() + x +
                geometry.originX] = true;
      }
    }
  }
  for (std::size_t i = 0; i < covered.size(); ++i) {
    ASSERT_EQ(covered[i], image.pixels()[i] == 0)
        << "pixel " << i % image.width() << ", " << i / image.width();
  }
  const auto rendered = testing::renderSvg(image.svg(), image.width(), image.height());
  ASSERT_TRUE(rendered);
  EXPECT_EQ(rendered->grey, testing::greyOf(image).grey);
}

// Without a caption, the SVG renders to the PNG's pixels exactly, and its rectangles cover
// exactly the black pixels (PDF417's too, printed in the barcode font), at a resolution where a
// PDF417 module is a whole number of pixels (96 dpi) and at one where it is not, on one device
// pixel per picture-box pixel and on several.
TEST_P(SvgOfEverySymbol, BarsAreThePictureBoxsBlackPixels) {
  const Symbol& s = GetParam();
  for (const Options& options :
       {Options{.scale = 1}, Options{.scale = 1, .dpi = 203}, Options{.scale = 3, .dpi = 203}}) {
    SCOPED_TRACE(std::to_string(options.dpi) + " dpi x " + std::to_string(options.scale));
    expectBarsAreTheBlackPixels(drawnWithVectors(s.symbology, s.text, options));
  }
}

// Rendered at the resolution it states, as a user's viewer or converter renders it, the SVG has
// exactly the PNG's pixels across and down (its size in inches is never rounded to a neighbouring
// pixel count), and its view box starts at 0,0; a linear symbol's bars fall on the PNG's pixels.
TEST_P(SvgOfEverySymbol, RendersAtItsStatedResolutionToThePngsSize) {
  const Symbol& s = GetParam();
  struct Case {
    double dpi;
    int scale;
    bool caption;
  };
  const Case cases[] = {
      {96, 0, false}, {96, 0, true},   {67.5, 1, true},  {300, 1, false}, {203.2, 3, false},
      {72, 2, true},  {600, 1, false}, {101.7, 2, true}, {10, 4, false},  {1200, 1, false},
  };
  for (const Case& c : cases) {
    const bool caption = c.caption && s.symbology != Symbology::PDF417;
    const Image image =
        draw(s.symbology, s.text, {.caption = caption, .scale = c.scale, .dpi = c.dpi});
    if (image.width() * image.height() > 4000 * 4000) continue;  // no more than rsvg-convert takes
    const std::string svg = image.svg();
    const std::string where =
        "at " + std::to_string(c.dpi) + " dpi, scale " + std::to_string(c.scale);
    const std::size_t viewBox = svg.find("viewBox=\"");
    ASSERT_NE(viewBox, std::string::npos) << where;
    EXPECT_EQ(svg.substr(viewBox + 9, 4), "0 0 ") << where;
    const auto rendered = testing::renderSvgAt(svg, image.dpi());
    ASSERT_TRUE(rendered) << where;
    EXPECT_EQ(rendered->width, image.width()) << where;
    EXPECT_EQ(rendered->height, image.height()) << where;
    if (!caption && s.symbology != Symbology::PDF417 && rendered->width == image.width() &&
        rendered->height == image.height()) {
      EXPECT_EQ(rendered->grey, testing::greyOf(image).grey) << where;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Symbols, SvgOfEverySymbol, ::testing::ValuesIn(kSymbols));

}  // namespace
}  // namespace halvorin
