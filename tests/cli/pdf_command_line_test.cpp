// PDF and EPS from the command line: by the extension of -o, by --format for standard output
// and batch; what is written is the symbol (poppler rasterises the page at the image's density
// to the PNG's size, and it reads back), and a file that cannot be written fails as a PNG does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "cli/cli_fixture.h"
#include "cli/decoded_png.h"

namespace {

using halvorin::testing::CliResult;
using halvorin::testing::CommandLine;
using halvorin::testing::Format;
using halvorin::testing::readFile;
namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

bool isPdf(const std::string& bytes) { return bytes.rfind("%PDF-", 0) == 0; }

class PdfCommandLine : public CommandLine {
 protected:
  // The page rasterised by pdftoppm at `dpi` as a PNG's bytes, or "" when that fails.
  std::string rasterised(const fs::path& pdf, int dpi) {
    const fs::path base = dir_ / "page";
    const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -gray -png -singlefile '" +
                                pdf.string() + "' '" + base.string() + "'";
    if (std::system(command.c_str()) != 0) return "";
    return readFile(base.string() + ".png");
  }
};

TEST_F(PdfCommandLine, WritesPdfByTheExtensionAndToStandardOutputByFormat) {
  const CliResult file = run("code128 --caption --dpi 203 -o Label.PDF AB12cd");
  ASSERT_EQ(file.status, 0) << file.err;
  // Scale 2: the page rasterised at 406 dpi has the PNG's pixels.
  EXPECT_THAT(file.err, HasSubstr("wrote Label.PDF ("));
  const std::string pdf = readFile(dir_ / "Label.PDF");
  EXPECT_TRUE(isPdf(pdf));
  const std::string page = rasterised(dir_ / "Label.PDF", 406);
  EXPECT_EQ(halvorin::testing::decodedPng(page, Format::Code128), "AB12cd");
  ASSERT_EQ(run("code128 --caption --dpi 203 -o label.png AB12cd").status, 0);
  const auto png = halvorin::testing::readPng(readFile(dir_ / "label.png"));
  const auto raster = halvorin::testing::readPng(page);
  ASSERT_TRUE(png && raster);
  EXPECT_EQ(raster->width(), png->width());
  EXPECT_EQ(raster->height(), png->height());

  const CliResult out = run("code128 --caption --dpi 203 --format pdf -o - AB12cd");
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, pdf);  // the same request, the same bytes
}

TEST_F(PdfCommandLine, WritesEpsAndTakesTheFormatForAFileOfThatName) {
  const CliResult eps = run("ean8 --caption -o label.eps 9638507");
  ASSERT_EQ(eps.status, 0) << eps.err;
  EXPECT_THAT(readFile(dir_ / "label.eps"), StartsWith("%!PS-Adobe-3.0 EPSF-3.0\n"));
  const CliResult named = run("pdf417 --format pdf Hello");
  ASSERT_EQ(named.status, 0) << named.err;
  EXPECT_THAT(named.err, HasSubstr("wrote pdf417.pdf"));
  EXPECT_EQ(halvorin::testing::decodedPng(rasterised(dir_ / "pdf417.pdf", 96), Format::PDF417),
            "Hello");
}

TEST_F(PdfCommandLine, RefusesWhatItCannotWriteAsForAPng) {
  const CliResult missing = run("code39 -o missing/x.pdf CODE");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "halvorin: error 76 (Halvorin): Path not found\n"
            "halvorin: hint: could not write 'missing/x.pdf': No such file or "
            "directory\n");
  const CliResult png = run("code39 -o missing/x.png CODE");
  EXPECT_EQ(png.status, missing.status);
  EXPECT_EQ(std::regex_replace(png.err, std::regex("x\\.png"), "x.pdf"), missing.err);
  const CliResult disagree = run("code39 -o x.pdf --format eps CODE");
  EXPECT_EQ(disagree.status, 2);
  EXPECT_THAT(disagree.err,
              StartsWith("halvorin: 'x.pdf' names a .pdf file, but --format asks for eps\n"));
  EXPECT_FALSE(fs::exists(dir_ / "x.pdf"));
}

TEST_F(PdfCommandLine, BatchWritesPdfAndCountsItAsAnEarlierRunsSymbols) {
  std::ofstream(dir_ / "t.txt") << "ONE\nTWO\n";
  const CliResult batch = run("batch -s code39 --format pdf -o out t.txt");
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_TRUE(isPdf(readFile(dir_ / "out/1.pdf")));
  // Code 39's default scale 2 at 96 dpi.
  EXPECT_EQ(halvorin::testing::decodedPng(rasterised(dir_ / "out/2.pdf", 192), Format::Code39),
            "TWO");
  EXPECT_EQ(run("batch -s code39 -o out t.txt").status, 1);  // 1.pdf and 2.pdf are in the way
  const CliResult again = run("batch -s code39 --overwrite -o out t.txt");
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_FALSE(fs::exists(dir_ / "out/1.pdf"));
  EXPECT_TRUE(fs::exists(dir_ / "out/1.png"));
}

}  // namespace
