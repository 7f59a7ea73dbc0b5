// halvorin batch, run as a user runs it: a file of texts in, one symbol per line out, named by
// line number; a bad line reported and the rest drawn; the same files on one thread or many.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "cli/cli_fixture.h"
#include "support/decode.h"
#include "symbologies/code39/read_png.h"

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
      << "AB12cd\nSecond label\n\nBAD\x01X\r\nCRLF line\r\n6\n7\n8\n9\n10 last";
  const CliResult r = run("batch -o out labels.txt");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(namesIn(dir_ / "out"),
            (std::vector<std::string>{"01.png", "02.png", "05.png", "06.png", "07.png", "08.png",
                                      "09.png", "10.png"}));
  EXPECT_EQ(decoded(dir_ / "out/01.png", halvorin::testing::Format::Code128), "AB12cd");
  EXPECT_EQ(decoded(dir_ / "out/05.png", halvorin::testing::Format::Code128), "CRLF line");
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
       "--symbology needs code128, code39, ean13, ean8, pdf417, upca, upce, isbn, gs1-128, sscc "
       "or itf14, not 'code93'; did you mean 'code39'?"},
      {"batch --check t.txt", "--check is for code39 only"},
      {"batch -s pdf417 --caption t.txt", "--caption is for the linear codes only"},
      {"batch -s pdf417 --font Serif t.txt", "--font is for the linear codes only"},
      {"batch -s pdf417 --font-size 9 t.txt", "--font-size is for the linear codes only"},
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

TEST_F(CommandLine, BatchTakesThePdf417Options) {
  std::ofstream(dir_ / "t.txt")
      << "\xD0\x91\xD0\xB8\xD0\xBB\xD0\xB5\xD1\x82 1\n"
      << "\xCE\x95\xCE\xB9\xCF\x83\xCE\xB9\xCF\x84\xCE\xAE\xCF\x81\xCE\xB9\xCE\xBF 2\n";
  const std::string options = "batch -s pdf417 --encoding utf8 --rows 10 --verify ";
  const CliResult low = run(options + "--row-height 2 -o low t.txt");
  ASSERT_EQ(low.status, 0) << low.err;
  const CliResult high = run(options + "--row-height 4 -o high t.txt");
  ASSERT_EQ(high.status, 0) << high.err;
  // UTF-8 under its ECI: zxing-cpp's bytes are the line's own.
  EXPECT_EQ(decoded(dir_ / "low/1.png", halvorin::testing::Format::PDF417),
            "\xD0\x91\xD0\xB8\xD0\xBB\xD0\xB5\xD1\x82 1");
  // Ten rows, each two modules (of 2 pixels) taller; the white line the surface has below the
  // last row (TextHeight counts the empty line after the last line break) is cropped away with
  // the rest of the white beyond the quiet zone.
  const auto lowPicture = halvorin::testing::readPng(readFile(dir_ / "low/2.png"));
  const auto highPicture = halvorin::testing::readPng(readFile(dir_ / "high/2.png"));
  ASSERT_TRUE(lowPicture && highPicture);
  EXPECT_EQ(highPicture->height() - lowPicture->height(), 10 * 2 * 2);
  EXPECT_EQ(highPicture->width(), lowPicture->width());
  // Too much for the rows asked: the line fails with the limit.
  std::ofstream(dir_ / "long.txt") << std::string(600, 'A') << "\n";
  const CliResult refused = run("batch -s pdf417 --rows 3 -o long long.txt");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("line 1: error -2147220991 (PDF417): Too much data for 3 rows"),
            std::string::npos)
      << refused.err;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(CommandLine, BatchReportsFailuresInLineOrderAndCountsThemByError) {
  // Ten thousand EAN-13 texts with a digit too many: the same error on every line, and a few of
  // another among them.
  std::string texts;
  for (int i = 1; i <= 10000; ++i) {
    texts += i % 1000 == 0 ? "40063813339A\n" : std::to_string(40063813339000LL + i % 10) + "\n";
  }
  const CliResult r = run("batch -s ean13 --jobs 8 -o out -", texts);
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> lines = linesOf(r.err);
  ASSERT_LE(lines.size(), 70u) << r.err.substr(0, 2000);
  // Told once each, in line order: the length error of line 1, then the character of line 1000.
  EXPECT_EQ(lines.at(0), "halvorin: line 1: error -2147220991 (EAN13): Should be 12 Digit Numbers");
  EXPECT_EQ(lines.at(1),
            "halvorin: line 1: hint: EAN-13 takes its 12 data digits, or 13 with the check "
            "digit; the text has 14 characters");
  EXPECT_EQ(lines.at(2),
            "halvorin: line 1000: error -2147220991 (EAN13): An Invalid Character Found in Bar "
            "Text");
  EXPECT_EQ(lines.at(3),
            "halvorin: line 1000: hint: character 'A' (U+0041) at position 12 is not a digit");
  EXPECT_EQ(lines.at(4), "halvorin: and 9,998 more like this");
  EXPECT_EQ(lines.at(5),
            "halvorin: 9,990 lines failed with error -2147220991 (EAN13): Should be 12 Digit "
            "Numbers, the first on line 1");
  EXPECT_EQ(lines.at(6),
            "halvorin: 10 lines failed with error -2147220991 (EAN13): An Invalid Character Found "
            "in Bar Text, the first on line 1000");
  EXPECT_NE(lines.at(7).find("; 10,000 lines failed"), std::string::npos) << lines.at(7);
  EXPECT_EQ(lines.size(), 8u);
}

TEST_F(CommandLine, BatchShowsTheFirstFewDozenDifferentFailuresInLineOrder) {
  // Every line fails on its own character, at its own position.
  std::string texts;
  for (int i = 1; i <= 400; ++i)
    texts += std::string(static_cast<std::size_t>(i % 50), 'A') + "a\n";
  const CliResult r = run("batch -s code39 --jobs 8 -o out -", texts);
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> lines = linesOf(r.err);
  std::vector<int> numbers;
  for (const std::string& line : lines) {
    int number = 0;
    if (line.find(": error ") != std::string::npos &&
        std::sscanf(line.c_str(), "halvorin: line %d:", &number) == 1) {
      numbers.push_back(number);
    }
  }
  ASSERT_EQ(numbers.size(), 30u) << r.err;
  for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i) + 1);
  EXPECT_NE(r.err.find("halvorin: and 370 more like this\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("halvorin: 400 lines failed with error -2147220991 (Bar 39): An Invalid "
                       "Character Found in Bar Text, the first on line 1\n"),
            std::string::npos)
      << r.err;
}

TEST_F(CommandLine, BatchRefusesAFolderWithAnEarlierRunUnlessToldToOverwrite) {
  std::ofstream(dir_ / "t.txt") << "ONE\nTWO\nthree\x01\n";
  ASSERT_EQ(run("batch -o out t.txt").status, 1);  // line 3 fails
  // Earlier symbols of another length of file, and files of the user's own.
  std::ofstream(dir_ / "out/0007.png") << "earlier";
  std::ofstream(dir_ / "out/3.svg") << "earlier";
  std::ofstream(dir_ / "out/notes.txt") << "mine";
  std::ofstream(dir_ / "out/1.png.orig") << "mine";
  fs::create_directory(dir_ / "out/2018");
  const std::vector<std::string> before = namesIn(dir_ / "out");

  const CliResult refused = run("batch -o out t.txt");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "halvorin: error 58 (Halvorin): File already exists\n"
            "halvorin: hint: 'out' holds 4 symbols of an earlier run (0007.png, ...); "
            "--overwrite removes them first, or give another folder\n");
  EXPECT_EQ(namesIn(dir_ / "out"), before);

  std::ofstream(dir_ / "t.txt") << "ONE\nTWO\n";
  const CliResult again = run("batch --overwrite -o out t.txt");
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(namesIn(dir_ / "out"),
            (std::vector<std::string>{"1.png", "1.png.orig", "2.png", "2018", "notes.txt"}));
  EXPECT_EQ(decoded(dir_ / "out/2.png", halvorin::testing::Format::Code128), "TWO");
}

TEST_F(CommandLine, BatchReadsAPipeAsItReadsAFile) {
  std::ofstream(dir_ / "t.txt", std::ios::binary) << "ONE\n\nTWO\r\n";
  const std::string command =
      "cd '" + dir_.string() + "' && cat t.txt | '" HALVORIN_CLI "' batch -o piped - 2>err";
  const int raw = std::system(command.c_str());
  ASSERT_EQ(WEXITSTATUS(raw), 0) << readFile(dir_ / "err");
  EXPECT_EQ(namesIn(dir_ / "piped"), (std::vector<std::string>{"1.png", "3.png"}));
  EXPECT_EQ(decoded(dir_ / "piped/3.png", halvorin::testing::Format::Code128), "TWO");
  EXPECT_NE(readFile(dir_ / "err").find("; 1 empty line skipped\n"), std::string::npos);
}

}  // namespace
