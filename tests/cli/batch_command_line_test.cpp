// halvorin batch, run as a user runs it: a file of texts in, one symbol per line out, named by
// line number; a bad line reported and the rest drawn; the same files on one thread or many.
#include <gtest/gtest.h>

#include "cli/cli_fixture.h"
#include "code39/read_png.h"
#include "support/decode.h"

namespace {

using halvorin::testing::CliResult;
using halvorin::testing::CommandLine;
using halvorin::testing::isPng;
using halvorin::testing::readFile;
namespace fs = std::filesystem;

std::string decoded(const fs::path& png, halvorin::testing::Format format) {
  const auto picture = halvorin::testing::readPng(readFile(png));
  if (!picture) return "";
  const auto read = halvorin::testing::decode(*picture, format);
  return read ? read->text : "";
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(CommandLine, BatchDrawsEveryLineAndReportsTheBadOne) {
  // Ten lines: a blank one, a carriage return before a line feed, a character Code 128 lacks.
  std::ofstream(dir_ / "labels.txt", std::ios::binary)
      << "AB12cd\nSecond label\n\nBAD\x01X\r\nWindows line\r\n6\n7\n8\n9\n10 last";
  const CliResult r = run("batch -o out labels.txt");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(namesIn(dir_ / "out"),
            (std::vector<std::string>{"01.png", "02.png", "05.png", "06.png", "07.png", "08.png",
                                      "09.png", "10.png"}));
  EXPECT_EQ(decoded(dir_ / "out/01.png", halvorin::testing::Format::Code128), "AB12cd");
  EXPECT_EQ(decoded(dir_ / "out/05.png", halvorin::testing::Format::Code128), "Windows line");
  EXPECT_EQ(decoded(dir_ / "out/10.png", halvorin::testing::Format::Code128), "10 last");
  EXPECT_NE(r.err.find("halvorin: line 4: error 9 (Halvorin): Subscript out of range\n"
                       "halvorin: line 4: hint: character U+0001 at position 4"),
            std::string::npos)
      << r.err;
  // The summary; and no progress bar, standard error not being a terminal.
  EXPECT_NE(r.err.find("halvorin: wrote 8 symbols into out in "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(" symbols per second on "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("; 1 line failed; 1 empty line skipped\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\r'), std::string::npos);
}

TEST_F(CommandLine, BatchWritesTheSameFilesOnOneThreadAsOnMany) {
  std::string texts;
  for (int i = 1; i <= 120; ++i)
    texts += std::to_string(400638133390 + i % 10).substr(0, 12) + "\n";
  const CliResult many = run("batch -s ean13 --caption -o many -", texts);
  const CliResult one = run("batch --symbology=EAN13 --caption --jobs 1 -o one -", texts);
  ASSERT_EQ(many.status, 0) << many.err;
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_NE(one.err.find(" on 1 thread"), std::string::npos) << one.err;
  const std::vector<std::string> names = namesIn(dir_ / "many");
  ASSERT_EQ(names.size(), 120u);
  EXPECT_EQ(names.front(), "001.png");
  EXPECT_EQ(names, namesIn(dir_ / "one"));
  for (const std::string& name : names) {
    ASSERT_TRUE(isPng(readFile(dir_ / "many" / name))) << name;
    ASSERT_EQ(readFile(dir_ / "many" / name), readFile(dir_ / "one" / name)) << name;
  }
  EXPECT_EQ(decoded(dir_ / "many/001.png", halvorin::testing::Format::EAN13), "4006381333917");
}

TEST_F(CommandLine, BatchTakesTheSymbologysOwnOptionsOnly) {
  std::ofstream(dir_ / "t.txt") << "ABC\n";
  struct Case {
    std::string args;
    std::string says;
  };
  const Case cases[] = {
      {"batch -s code93 t.txt",
       "--symbology needs code128, code39, ean13, ean8 or pdf417, not "
       "'code93'; did you mean 'code39'?"},
      {"batch --check t.txt", "--check is for code39 only"},
      {"batch -s pdf417 --caption t.txt", "--caption is for the linear codes only"},
      {"batch --jobs 0 t.txt", "--jobs needs a whole number from 1 to 1024, not '0'"},
      {"batch", "no file of texts given"},
      {"batch t.txt u.txt", "give exactly one file of texts"},
      {"--late-bound batch t.txt", "batch does not take it"},
  };
  for (const Case& c : cases) {
    const CliResult r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
  }
  const CliResult missing = run("batch nothing.txt");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read 'nothing.txt'"), std::string::npos) << missing.err;
}

TEST_F(CommandLine, BatchWritesSvgAndPdf417) {
  std::ofstream(dir_ / "t.txt") << "Seat 14C, gate 3\nSeat 15A\n";
  const CliResult svg = run("batch -s code39 --format svg -o svg t.txt");
  // Code 39 has no lower case: both lines are refused, and nothing is written.
  EXPECT_EQ(svg.status, 1);
  EXPECT_EQ(namesIn(dir_ / "svg"), std::vector<std::string>{});
  const CliResult pdf = run("batch -s pdf417 --format svg -o pdf t.txt");
  EXPECT_EQ(pdf.status, 0) << pdf.err;
  EXPECT_EQ(namesIn(dir_ / "pdf"), (std::vector<std::string>{"1.svg", "2.svg"}));
  EXPECT_EQ(readFile(dir_ / "pdf/1.svg").rfind("<?xml", 0), 0u);
}

}  // namespace
