// A glyph's outline in the SVG: its commands as path data, written as it always was (the letter,
// then "x y" for each point, whole font units as integers), each contour closed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "format/svg.h"
#include "halvorin/image/picture.h"

namespace halvorin::picturebox {
namespace {

using Kind = OutlineCommand::Kind;

OutlineCommand command(Kind kind, std::vector<OutlinePoint> points = {}) {
  OutlineCommand c{kind, {}};
  for (std::size_t i = 0; i < points.size(); ++i) c.points[i] = points[i];
  return c;
}

// The path data of the one glyph shape the SVG of a drawing with `outline` defines.
std::string pathDataOf(std::vector<OutlineCommand> outline) {
  auto shape = std::make_shared<GlyphShape>();
  shape->outline = std::move(outline);
  auto drawing = std::make_shared<VectorDrawing>();
  VectorElement glyph;
  glyph.kind = VectorElement::Kind::Glyph;
  glyph.x = 1;
  glyph.y = 3;
  glyph.width = 0.01;
  glyph.height = 0.01;
  glyph.shape = std::move(shape);
  drawing->elements.push_back(glyph);
  const Picture picture(4, 4, std::vector<std::uint32_t>(16, 0xFFFFFF), {1, 0, 0, 4, 4},
                        std::move(drawing));
  const std::string svg = encodeSvg(picture, 96);
  const std::string start = "<path id=\"g0\" d=\"";
  const std::size_t at = svg.find(start);
  if (at == std::string::npos) return "no glyph shape in " + svg;
  const std::size_t from = at + start.size();
  return svg.substr(from, svg.find('"', from) - from);
}

TEST(SvgOutline, EveryCommandAsPathData) {
  EXPECT_EQ(pathDataOf({
                command(Kind::MoveTo, {{0, 0}}),
                command(Kind::LineTo, {{1200, -50}}),
                command(Kind::QuadraticTo, {{600, 400}, {0, 0}}),
                command(Kind::Close),
                command(Kind::MoveTo, {{-10, 20}}),
                command(Kind::CubicTo, {{1, 2}, {3, 4}, {100000, 6}}),
                command(Kind::Close),
            }),
            "M0 0L1200 -50Q600 400 0 0ZM-10 20C1 2 3 4 100000 6Z");
  // Not what a font holds, but written all the same.
  EXPECT_EQ(pathDataOf({command(Kind::MoveTo, {{0.5, -2.25}}), command(Kind::Close)}),
            "M0.5 -2.25Z");
}

}  // namespace
}  // namespace halvorin::picturebox
