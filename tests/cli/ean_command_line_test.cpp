// The ean13 and ean8 commands run as a user runs them.
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"
#include "cli/decoded_png.h"

namespace {

using halvorin::testing::CliResult;
using halvorin::testing::CommandLine;
using halvorin::testing::decodedPng;
using halvorin::testing::Format;
using halvorin::testing::isPng;
using halvorin::testing::readFile;
namespace fs = std::filesystem;

TEST_F(CommandLine, DrawsEAN13WithItsDigitsIntoTheDefaultFile) {
  const CliResult r = run("ean13 --caption 400638133393");
  EXPECT_EQ(r.status, 0) << r.err;
  // The decoder gives the check digit too.
  EXPECT_EQ(decodedPng(readFile(dir_ / "ean13.png"), Format::EAN13), "4006381333931");
}

TEST_F(CommandLine, DrawsEAN8ToStandardOutput) {
  const CliResult r = run("ean8 --bar-height 2 -o - 9638507");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(decodedPng(r.out, Format::EAN8), "96385074");
}

TEST_F(CommandLine, ReportsTheLibrarysErrorAndWritesNoFile) {
  // The check digit is computed, so 13 digits are one too many.
  const CliResult r = run("ean13 -o x.png 4006381333931");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "halvorin: error -2147220991 (EAN13): Should be 12 Digit Numbers\n"
            "halvorin: hint: EAN-13 takes its 12 data digits (the check digit is computed); the "
            "text has 13 characters\n");
  EXPECT_FALSE(fs::exists(dir_ / "x.png"));
}

// EAN draws its bars in steps of 72 pixels: a height between steps goes to the nearest one, and
// the command says so.
TEST_F(CommandLine, TakesTheNearestStepOfAnEANBarHeightAndSaysSo) {
  CliResult r = run("ean8 --bar-height 1.2 -o x.png 9638507");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "halvorin: warning: EAN-8 draws its bars in steps of 72 pixels (0.75 in at 96 dpi): "
            "the bars are 1.5 in high, not 1.2 in\n"
            "halvorin: wrote x.png (186 x 294 pixels)\n");
  EXPECT_TRUE(isPng(readFile(dir_ / "x.png")));
  r = run("ean8 --bar-height 1 --dpi 144 -o y.png 9638507");  // two steps exactly
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
}

}  // namespace
