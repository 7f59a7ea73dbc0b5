// A box that records vectors: lines become rectangles that paint exactly the raster's pixels,
// text becomes glyph outlines, and the SVG of it renders as the raster does.
#include <gmock/gmock.h>

#include "box_fixture.h"
#include "format/svg.h"
#include "image/framing.h"
#include "picturebox/svg_render.h"

namespace halvorin::picturebox::testing {
namespace {

using Kind = VectorElement::Kind;

Box vectorBox(int width, int height) {
  Box box(PictureBoxOptions{.recordVectors = true});
  box.sizePixels(width, height);
  return box;
}

// Modules as the bar-drawn methods draw them: one line per module, black or white.
void drawModules(Box& box, std::string_view pattern, int firstX, double top, double bottom) {
  int x = firstX;
  for (char module : pattern) {
    box.line(x, top, x, bottom, module == '1' ? 0x000000 : 0xFFFFFF);
    ++x;
  }
}

// The rectangles painted in order over the background, as pixels.
std::vector<std::uint32_t> paintRectangles(const VectorDrawing& drawing, int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, drawing.background);
  for (const VectorElement& e : drawing.elements) {
    if (e.kind != Kind::Rectangle) continue;
    for (int y = static_cast<int>(e.y); y < static_cast<int>(e.y + e.height); ++y) {
      for (int x = static_cast<int>(e.x); x < static_cast<int>(e.x + e.width); ++x) {
        pixels[static_cast<std::size_t>(y) * width + x] = e.pixel;
      }
    }
  }
  return pixels;
}

std::vector<const VectorElement*> elementsOf(const VectorDrawing& drawing, Kind kind) {
  std::vector<const VectorElement*> found;
  for (const VectorElement& e : drawing.elements) {
    if (e.kind == kind) found.push_back(&e);
  }
  return found;
}

TEST(Vectors, RectanglesPaintExactlyTheRastersPixels) {
  Box box = vectorBox(40, 30);
  drawModules(box, "11010011100101100011", 6, 5, 22.5);
  box.line(8, 3, 8, 25, 0xFFFFFF);  // white through black bars
  box.line(30, 2, 37, 27);          // slanted
  box.line(-5, 28, 50, 28);         // clipped
  box.put(u"ForeColor", std::int32_t{0x0000FF});
  box.line(2, 1, 2, 1, 0x00FF00);
  const auto picture = box.box().snapshot();
  ASSERT_TRUE(picture->vectors());
  EXPECT_EQ(paintRectangles(*picture->vectors(), 40, 30), picture->pixels());
}

TEST(Vectors, OneRectanglePerBarAndNoneForSpacesOnPaper) {
  Box box = vectorBox(30, 20);
  drawModules(box, "1101001110", 6, 5, 15);
  const auto drawing = box.box().snapshot()->vectors();
  const auto bars = elementsOf(*drawing, Kind::Rectangle);
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0]->x, 6);
  EXPECT_EQ(bars[0]->width, 2);
  EXPECT_EQ(bars[0]->y, 5);
  EXPECT_EQ(bars[0]->height, 11);
  EXPECT_EQ(bars[1]->x, 9);
  EXPECT_EQ(bars[1]->width, 1);
  EXPECT_EQ(bars[2]->x, 12);
  EXPECT_EQ(bars[2]->width, 3);
  // White over a bar is kept: it changes the picture.
  box.line(13, 5, 13, 15, 0xFFFFFF);
  EXPECT_EQ(elementsOf(*box.box().snapshot()->vectors(), Kind::Rectangle).size(), 4u);
}

TEST(Vectors, TextBecomesOneOutlinePerGlyphShape) {
  Box box = vectorBox(80, 20);
  box.printAt(3, 2, u"ABA B");
  const auto drawing = box.box().snapshot()->vectors();
  const auto glyphs = elementsOf(*drawing, Kind::Glyph);
  ASSERT_EQ(glyphs.size(), 4u);  // the space has no outline
  EXPECT_EQ(glyphs[0]->shape, glyphs[2]->shape);
  EXPECT_NE(glyphs[0]->shape, glyphs[1]->shape);
  ASSERT_FALSE(glyphs[0]->shape->outline.empty());
  EXPECT_EQ(glyphs[0]->shape->outline.front().kind, OutlineCommand::Kind::MoveTo);
  EXPECT_EQ(glyphs[0]->shape->outline.back().kind, OutlineCommand::Kind::Close);
  EXPECT_EQ(glyphs[0]->x, 3);
  EXPECT_LT(glyphs[0]->x, glyphs[1]->x);
  EXPECT_GT(glyphs[0]->width, 0);
}

TEST(Vectors, ThePictureOfTheDrawingCarriesItsVectors) {
  Box box = vectorBox(30, 20);
  drawModules(box, "1101", 6, 5, 15);
  box.printAt(2, 16, u"x");
  const auto before = box.box().snapshot()->vectors();
  box.putRef(u"Picture", box.get(u"Image").toObject());
  box.call(u"Cls");
  const auto after = box.box().snapshot()->vectors();
  EXPECT_EQ(after->elements.size(), before->elements.size());
  EXPECT_EQ(paintRectangles(*after, 30, 20), paintRectangles(*before, 30, 20));
}

TEST(Svg, EmbedsAPictureThatHasOnlyPixels) {
  Box plain;
  plain.sizePixels(12, 8);
  plain.line(2, 1, 2, 6);
  plain.line(3, 6, 9, 6, 0x0000FF);
  Box box = vectorBox(12, 8);
  box.putRef(u"Picture", plain.get(u"Image").toObject());
  const Picture picture = framedPicture(*box.box().snapshot(), {0, 0, 12, 8});
  const std::string svg = encodeSvg(picture, 96);
  EXPECT_THAT(svg, ::testing::HasSubstr(R"(<image x="0" y="0" width="12" height="8")"));
  const auto rendered = halvorin::testing::renderSvg(svg, 12, 8);
  ASSERT_TRUE(rendered);
  EXPECT_EQ(rendered->pixels(), picture.pixels());
}

TEST(Svg, StatesTheFrameAndItsSizeInInches) {
  Box box = vectorBox(30, 20);
  drawModules(box, "1101", 6, 5, 15);
  box.printAt(2, 16, u"AA");
  const Picture framed = framedPicture(*box.box().snapshot(), {-4, -2, 34, 22});
  const std::string svg = encodeSvg(framed, 96);
  // 38 pixels at 96 per inch: a hair below 0.3958333..., so that no renderer makes it 39; a
  // quarter inch exactly. The view box starts at 0,0, the drawing moved by the frame's corner.
  EXPECT_THAT(svg, ::testing::HasSubstr(R"(width="0.395832in" height="0.25in")"));
  EXPECT_THAT(svg, ::testing::HasSubstr(R"(viewBox="0 0 38 24")"));
  EXPECT_THAT(svg, ::testing::HasSubstr(R"svg(<g transform="translate(4 2)">)svg"));
  EXPECT_THAT(svg, ::testing::HasSubstr(R"(<path d="M6 5h2v11h-2zM9 5h1v11h-1z"/>)"));
  EXPECT_THAT(svg, ::testing::HasSubstr(R"(<path id="g0" d="M)"));
  EXPECT_EQ(svg.find(R"(<path id="g1")"), std::string::npos);  // "A" is defined once
  EXPECT_EQ(errorOf([] { encodeSvg(Picture(1, 1, {0}), 96); }), kInvalidProcedureCall);
  EXPECT_EQ(errorOf([&] { encodeSvg(framed, 0); }), kInvalidProcedureCall);
}

TEST(Svg, RendersAsTheRasterDrawsLines) {
  Box box = vectorBox(40, 30);
  drawModules(box, "11010011100101100011", 6, 5, 22);
  box.line(30, 2, 37, 27);
  const Picture framed = framedPicture(*box.box().snapshot(), {-3, -1, 43, 31});
  const auto rendered =
      halvorin::testing::renderSvg(encodeSvg(framed, 96), framed.width(), framed.height());
  ASSERT_TRUE(rendered);
  EXPECT_EQ(rendered->pixels(), framed.pixels());
}

}  // namespace
}  // namespace halvorin::picturebox::testing
