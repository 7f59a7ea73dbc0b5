// The PDF of every symbology, as a printer's driver would take it: its page is the symbol's
// physical size (pdfinfo), it holds no font (pdffonts), and rasterised by poppler at the
// image's density it gives the PNG's pixels and reads back with zxing-cpp. The same request
// gives the same bytes; a file that cannot be written is reported as for the other formats.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "api/render.h"
#include "component_symbols.h"
#include "halvorin/halvorin.h"
#include "halvorin/image/picture.h"
#include "halvorin/image/vector_drawing.h"
#include "halvorin/runtime/text.h"
#include "pdf_readers.h"

namespace halvorin {
namespace {

namespace fs = std::filesystem;

using Symbol = testing::ComponentSymbol;
const auto& kSymbols = testing::kComponentSymbols;

// A screen, label printers, an office printer, a platesetter's 2400 and a coarse 13 dpi:
// densities where a module is a whole number of points and where it is not, on one device pixel
// per picture-box pixel and on several.
const Options kResolutions[] = {{.scale = 1, .dpi = 96},
                                {.scale = 3, .dpi = 203},
                                {.scale = 2, .dpi = 300},
                                {.scale = 4, .dpi = 600},
                                {.scale = 1, .dpi = 13}};

// The image with its vectors recorded as it was drawn, so that the test sees where the
// caption's outlines lie.
Image drawnWithVectors(Symbology symbology, const std::string& text, const Options& options) {
  api::Hooks hooks;
  hooks.recordVectors = true;
  return api::render(symbology, runtime::fromUtf8(text), options, hooks);
}

// The first device row that a glyph outline reaches, or the image's height when it has none.
int captionTop(const Image& image) {
  const auto& geometry = image.picture().geometry();
  double top = image.height();
  for (const auto& e : image.picture().vectors()->elements) {
    if (e.kind != picturebox::VectorElement::Kind::Glyph) continue;
    const double y = (e.y - e.shape->maxY * e.height) * geometry.scale + geometry.originY;
    top = std::min(top, std::floor(y));
  }
  return static_cast<int>(top);
}

class PdfOfEverySymbol : public ::testing::TestWithParam<Symbol> {};

TEST_P(PdfOfEverySymbol, IsOnePageOfThePhysicalSizeWithNoFont) {
  const Symbol& s = GetParam();
  for (const bool caption : {false, true}) {
    for (Options options : kResolutions) {
      options.caption = caption;
      SCOPED_TRACE(std::to_string(options.dpi) + " dpi x " + std::to_string(options.scale) +
                   (caption ? ", caption" : ""));
      const Image image = draw(s.symbology, s.text, options);
      const std::vector<std::uint8_t> pdf = image.pdf();
      const auto info = testing::describePdf("pdfinfo", pdf);
      ASSERT_TRUE(info);
      EXPECT_THAT(*info, ::testing::ContainsRegex("Pages: +1\n"));
      std::smatch size;
      ASSERT_TRUE(
          std::regex_search(*info, size, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts")))
          << *info;
      // pdfinfo prints six significant digits.
      const double width = image.width() * 72.0 / image.dpi();
      const double height = image.height() * 72.0 / image.dpi();
      EXPECT_NEAR(std::stod(size[1]), width, width * 1e-5);
      EXPECT_NEAR(std::stod(size[2]), height, height * 1e-5);
      const auto fonts = testing::describePdf("pdffonts", pdf);
      ASSERT_TRUE(fonts);
      // Its two lines of heading, and no font under them.
      EXPECT_EQ(std::count(fonts->begin(), fonts->end(), '\n'), 2) << *fonts;
    }
  }
}

// Rasterised at the image's density, the page has the PNG's size; without a caption every
// pixel is the PNG's, with one every pixel above the caption is (the caption's outlines are
// smoothed by another rasteriser: their pixels differ at the edges), and it reads back.
TEST_P(PdfOfEverySymbol, RasterisesToThePngsPixelsAndReadsBack) {
  const Symbol& s = GetParam();
  for (const bool caption : {false, true}) {
    if (caption && s.symbology == Symbology::PDF417) continue;
    for (Options options : kResolutions) {
      options.caption = caption;
      SCOPED_TRACE(std::to_string(options.dpi) + " dpi x " + std::to_string(options.scale) +
                   (caption ? ", caption" : ""));
      const Image image = drawnWithVectors(s.symbology, s.text, options);
      const auto page = testing::rasterisePdf(image.pdf(), image.dpi());
      ASSERT_TRUE(page);
      ASSERT_EQ(page->width, image.width());
      ASSERT_EQ(page->height, image.height());
      const testing::GreyPixels png = *testing::readPng(image.png());
      const int exactRows = caption ? captionTop(image) : image.height();
      ASSERT_GT(exactRows, image.height() / 2);
      const auto exact = static_cast<std::size_t>(exactRows) * image.width();
      for (std::size_t i = 0; i < exact; ++i) {
        ASSERT_EQ(page->grey[i], png.grey[i])
            << "pixel " << i % image.width() << ", " << i / image.width();
      }
      EXPECT_EQ(testing::zxingRead(*page, s.symbology), s.reading);
    }
  }
}

TEST_P(PdfOfEverySymbol, IsTheSameBytesForTheSameRequest) {
  const Symbol& s = GetParam();
  const Options options{.caption = s.symbology != Symbology::PDF417, .scale = 3, .dpi = 203};
  const std::vector<std::uint8_t> first = draw(s.symbology, s.text, options).pdf();
  EXPECT_EQ(draw(s.symbology, s.text, options).pdf(), first);
  EXPECT_EQ(drawnWithVectors(s.symbology, s.text, options).pdf(), first);
}

INSTANTIATE_TEST_SUITE_P(Symbols, PdfOfEverySymbol, ::testing::ValuesIn(kSymbols));

std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class PdfFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("halvorin-pdf-files-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }
  fs::path dir_;
};

// save() picks PDF and EPS by the extension, in any case, and writes what pdf() and eps() give.
TEST_F(PdfFiles, SaveWritesPdfAndEpsByTheExtension) {
  const Image image = draw(Symbology::Code128, "AB12cd", {.caption = true});
  image.save((dir_ / "label.PDF").string());
  const std::vector<std::uint8_t> pdf = image.pdf();
  EXPECT_EQ(readFile(dir_ / "label.PDF"), std::string(pdf.begin(), pdf.end()));
  image.save((dir_ / "label.eps").string());
  const std::vector<std::uint8_t> eps = image.eps();
  const std::string written = readFile(dir_ / "label.eps");
  EXPECT_EQ(written, std::string(eps.begin(), eps.end()));
  EXPECT_THAT(written, ::testing::StartsWith("%!PS-Adobe-3.0 EPSF-3.0\n"));
  EXPECT_THAT(written, ::testing::Not(::testing::HasSubstr("CreationDate")));
  // Whole points around the page, rounded outwards.
  const double width = image.width() * 72.0 / image.dpi();
  const double height = image.height() * 72.0 / image.dpi();
  EXPECT_THAT(written,
              ::testing::HasSubstr("%%BoundingBox: 0 0 " +
                                   std::to_string(static_cast<int>(std::ceil(width))) + " " +
                                   std::to_string(static_cast<int>(std::ceil(height))) + "\n"));
}

// A PDF that cannot be written fails as the other formats do, and leaves nothing behind or
// the old file as it was.
TEST_F(PdfFiles, AFileThatCannotBeWrittenIsReportedAndLeftAsItWas) {
  const Image image = draw(Symbology::EAN8, "9638507");
  struct Case {
    std::string name;
    fs::path path;
    std::int32_t number;
  };
  { std::ofstream(dir_ / "old.pdf") << "old"; }
  fs::permissions(dir_ / "old.pdf", fs::perms::owner_read);
  fs::create_directory(dir_ / "folder.pdf");
  const Case cases[] = {
      {"a missing folder", dir_ / "missing" / "x.pdf", 76},
      {"a read-only file", dir_ / "old.pdf", 70},
      {"a folder", dir_ / "folder.pdf", 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      image.save(c.path.string());
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.number) << e.description();
      EXPECT_EQ(e.detail(), "could not write '" + c.path.string() + "'");
    }
  }
  EXPECT_EQ(readFile(dir_ / "old.pdf"), "old");
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace halvorin
