// The code39 command runs as a user runs it.
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"
#include "cli/decoded_png.h"

namespace {

using halvorin::testing::CliResult;
using halvorin::testing::CommandLine;
using halvorin::testing::readFile;
namespace fs = std::filesystem;

std::string decodedPng(const std::string& bytes) {
  return halvorin::testing::decodedPng(bytes, halvorin::testing::Format::Code39);
}

TEST_F(CommandLine, DrawsCode39WithItsCheckCharacterIntoTheDefaultFile) {
  const CliResult r = run("code39 --check --caption CODE39");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(decodedPng(readFile(dir_ / "code39.png")), "CODE39W");  // W is the check character
}

TEST_F(CommandLine, DrawsCode39WithoutItsAsterisksToStandardOutput) {
  const CliResult r = run("code39 --bar-height 0.5 -o - '*A-1 $/+%*'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(decodedPng(r.out), "A-1 $/+%");
}

TEST_F(CommandLine, ReportsAnInvalidCharacterAndWritesNoFile) {
  const CliResult r = run("code39 code39");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "halvorin: error -2147220991 (Bar 39): An Invalid Character Found in Bar Text\n"
            "halvorin: hint: character 'c' (U+0063) at position 1 is not in the Code 39 character "
            "set (digits, upper-case letters, space and - . $ / + %)\n");
  EXPECT_FALSE(fs::exists(dir_ / "code39.png"));
}

}  // namespace
