// The ean13 and ean8 commands run as a user runs them.
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"

namespace {

using halvorin::testing::CliResult;
using halvorin::testing::CommandLine;
using halvorin::testing::isPng;
using halvorin::testing::readFile;
namespace fs = std::filesystem;

TEST_F(CommandLine, DrawsEAN13WithItsDigitsIntoTheDefaultFile) {
  const CliResult r = run("ean13 --caption 400638133393");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(isPng(readFile(dir_ / "ean13.png")));
}

TEST_F(CommandLine, DrawsEAN8ToStandardOutput) {
  const CliResult r = run("ean8 --bar-height 2 -o - 9638507");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(isPng(r.out));
}

TEST_F(CommandLine, ReportsTheLibrarysErrorAndWritesNoFile) {
  // The check digit is computed, so 13 digits are one too many.
  const CliResult r = run("ean13 -o x.png 4006381333931");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "halvorin: error -2147220991 (EAN13): Should be 12 Digit Numbers\n");
  EXPECT_FALSE(fs::exists(dir_ / "x.png"));
}

TEST_F(CommandLine, RefusesAFractionalBarHeightForEAN) {
  const CliResult r = run("ean8 --bar-height 1.5 -o x.png 9638507");
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(fs::exists(dir_ / "x.png"));
}

}  // namespace
