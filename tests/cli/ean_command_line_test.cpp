// The ean13 and ean8 commands run as a user runs them.
#include <gtest/gtest.h>

#include <string>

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

// EAN as printed: the check digit may be given, and a wrong one is named; a wrong length is the
// library's error.
TEST_F(CommandLine, TakesTheCheckDigitAndNamesAWrongOne) {
  struct Case {
    const char* args;
    int status;
    const char* err;
  };
  const Case cases[] = {
      {"ean13 -o x.png 4006381333931", 0, "halvorin: wrote x.png (226 x 156 pixels)\n"},
      {"ean8 -o x.png 96385074", 0, "halvorin: wrote x.png (162 x 156 pixels)\n"},
      {"ean13 -o x.png 4006381333932", 1,
       "halvorin: error -2147220991 (EAN13): Wrong Check Digit\n"
       "halvorin: hint: check digit 2 is wrong: 400638133393 has check digit 1\n"},
      {"ean8 -o x.png 96385070", 1,
       "halvorin: error -2147220991 (EAN8): Wrong Check Digit\n"
       "halvorin: hint: check digit 0 is wrong: 9638507 has check digit 4\n"},
      {"ean13 -o x.png 40063813339312", 1,
       "halvorin: error -2147220991 (EAN13): Should be 12 Digit Numbers\n"
       "halvorin: hint: EAN-13 takes its 12 data digits, or 13 with the check digit; the text "
       "has 14 characters\n"},
  };
  for (const Case& c : cases) {
    fs::remove(dir_ / "x.png");
    const CliResult r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_EQ(r.err, c.err) << c.args;
    EXPECT_EQ(fs::exists(dir_ / "x.png"), c.status == 0) << c.args;
    if (c.status == 0) {
      const bool ean13 = std::string(c.args).rfind("ean13", 0) == 0;
      EXPECT_EQ(decodedPng(readFile(dir_ / "x.png"), ean13 ? Format::EAN13 : Format::EAN8),
                ean13 ? "4006381333931" : "96385074");
    }
  }
}

}  // namespace
