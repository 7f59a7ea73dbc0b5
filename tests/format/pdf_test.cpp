// The PDF writer on what the picture box records: rasterised by pdftoppm at the picture's
// density, lines give exactly the raster's pixels wherever the frame lies, a pasted picture
// its own pixels, and text the raster's glyphs (curves included) but for smoothed edges.
#include "format/pdf.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "format/svg.h"
#include "image/framing.h"
#include "picturebox/box_fixture.h"
#include "picturebox/svg_render.h"

namespace halvorin::picturebox::testing {
namespace {

namespace fs = std::filesystem;

// The page rasterised by pdftoppm in colour at `dpi`, as 0xRRGGBB pixels; width 0 when it fails.
struct Page {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

std::string scratchName() {
  static std::atomic<int> serial = 0;
  return (fs::temp_directory_path() /
          ("halvorin-format-pdf-" + std::to_string(::getpid()) + "-" + std::to_string(++serial)))
      .string();
}

void write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::string output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// A binary PPM (P6, 8 bits a channel), as poppler's tools write one.
Page readPpm(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  int maximum = 0;
  Page page;
  if (!(file >> magic >> page.width >> page.height >> maximum) || magic != "P6") return {};
  file.get();
  std::vector<unsigned char> rgb(static_cast<std::size_t>(page.width) * page.height * 3);
  file.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    page.pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 |
                          rgb[i + 2]);
  }
  return page;
}

Page rasterised(const std::vector<std::uint8_t>& pdf, double dpi) {
  const std::string base = scratchName();
  write(base + ".pdf", pdf);
  const std::string command =
      "pdftoppm -r " + std::to_string(dpi) + " -singlefile '" + base + ".pdf' '" + base + "'";
  Page page;
  if (std::system(command.c_str()) == 0) page = readPpm(base + ".ppm");
  std::error_code ignored;
  fs::remove(base + ".pdf", ignored);
  fs::remove(base + ".ppm", ignored);
  return page;
}

Box vectorBox(int width, int height) {
  Box box(PictureBoxOptions{.recordVectors = true});
  box.sizePixels(width, height);
  return box;
}

TEST(Pdf, LinesGiveTheRastersPixelsInAnyFrame) {
  Box box = vectorBox(40, 30);
  for (int x : {6, 7, 9, 12, 13, 14}) box.line(x, 5, x, 22);
  box.line(30, 2, 37, 27);  // slanted: a staircase of rectangles
  box.line(2, 1, 2, 1, 0x00FF00);
  for (const SurfaceRect frame :
       {SurfaceRect{0, 0, 40, 30}, SurfaceRect{-3, -1, 43, 31}, SurfaceRect{5, 4, 20, 25}}) {
    const Picture framed = framedPicture(*box.box().snapshot(), frame);
    for (const double dpi : {96.0, 203.0}) {
      SCOPED_TRACE(std::to_string(frame.left) + ", " + std::to_string(frame.top) + " at " +
                   std::to_string(dpi));
      const Page page = rasterised(format::encodePdf(framed, dpi), dpi);
      ASSERT_EQ(page.width, framed.width());
      ASSERT_EQ(page.height, framed.height());
      EXPECT_EQ(page.pixels, framed.pixels());
    }
  }
}

// A pasted picture goes in as its pixels, at the picture's density. (Its rendering is the
// reader's: poppler smooths images even at one pixel per pixel.)
TEST(Pdf, EmbedsAPastedPictureAsItsPixels) {
  Box plain;
  plain.sizePixels(12, 8);
  plain.line(2, 1, 2, 6);
  plain.line(3, 6, 9, 6, 0x0000FF);
  Box box = vectorBox(12, 8);
  box.putRef(u"Picture", plain.get(u"Image").toObject());
  const Picture picture = framedPicture(*box.box().snapshot(), {0, 0, 12, 8});
  const std::string base = scratchName();
  write(base + ".pdf", format::encodePdf(picture, 96));
  const std::string list = output("pdfimages -list '" + base + ".pdf'");
  EXPECT_THAT(list, ::testing::ContainsRegex(" 12 +8 +rgb .* 96 +96 "));
  ASSERT_EQ(std::system(("pdfimages '" + base + ".pdf' '" + base + "'").c_str()), 0);
  EXPECT_EQ(readPpm(base + "-000.ppm").pixels, picture.pixels());
  for (const char* suffix : {".pdf", "-000.ppm"}) fs::remove(base + suffix);
}

// The outlines' curves (quadratic in the font, cubic in the file) land where the SVG's do,
// rendered by another program: only pixels at their edges, which two rasterisers smooth
// differently, may disagree. (The raster's glyphs are hinted to its pixel grid, the outlines
// are not.)
TEST(Pdf, TextIsTheGlyphsOutlines) {
  Box box = vectorBox(300, 80);
  box.put(u"FontSize", 40.0);
  box.printAt(4, 4, u"Sog 8@");
  const Picture picture = framedPicture(*box.box().snapshot(), {0, 0, 300, 80});
  const Page page = rasterised(format::encodePdf(picture, 96), 96);
  const auto svg = halvorin::testing::renderSvg(encodeSvg(picture, 96), 300, 80);
  ASSERT_TRUE(svg);
  ASSERT_EQ(page.pixels.size(), svg->pixels().size());
  int ink = 0;
  int differ = 0;
  for (std::size_t i = 0; i < page.pixels.size(); ++i) {
    const bool dark = (svg->pixels()[i] & 0xFF) < 128;
    ink += dark;
    differ += dark != ((page.pixels[i] & 0xFF) < 128);
  }
  ASSERT_GT(ink, 200);
  EXPECT_LT(differ, ink / 20) << differ << " of " << ink;
}

TEST(Pdf, RefusesAPictureWithoutVectorsOrADensityOfNone) {
  Box box = vectorBox(4, 4);
  const Picture picture = framedPicture(*box.box().snapshot(), {0, 0, 4, 4});
  EXPECT_EQ(errorOf([] { format::encodePdf(Picture(1, 1, {0}), 96); }), kInvalidProcedureCall);
  EXPECT_EQ(errorOf([] { format::encodeEps(Picture(1, 1, {0}), 96); }), kInvalidProcedureCall);
  EXPECT_EQ(errorOf([&] { format::encodePdf(picture, 0); }), kInvalidProcedureCall);
  EXPECT_EQ(errorOf([&] { format::encodePdf(picture, std::nan("")); }), kInvalidProcedureCall);
}

// A page beyond what cairo's coordinates hold is refused, never drawn wrong: 60000 pixels at
// 1 dpi, as wide as the picture box allows.
TEST(Pdf, RefusesAPageBeyondCairosCoordinates) {
  auto drawing = std::make_shared<VectorDrawing>();
  VectorElement bar;
  bar.x = 59990;
  bar.width = 5;
  bar.height = 1;
  drawing->elements.push_back(bar);
  const Picture wide(60000, 1, std::vector<std::uint32_t>(60000, 0xFFFFFF),
                     {.surfaceWidth = 60000, .surfaceHeight = 1}, drawing);
  EXPECT_EQ(errorOf([&] { format::encodePdf(wide, 1); }), kInvalidProcedureCall);
  EXPECT_EQ(errorOf([&] { format::encodeEps(wide, 1); }), kInvalidProcedureCall);
  EXPECT_FALSE(format::encodePdf(wide, 2).empty());
}

}  // namespace
}  // namespace halvorin::picturebox::testing
