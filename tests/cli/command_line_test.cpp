// The halvorin command run as a user runs it: exit status, messages, files, trace.
#include <gmock/gmock.h>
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

TEST_F(CommandLine, DrawsCode128IntoTheDefaultFile) {
  const CliResult r = run("code128 --caption 1234");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(decodedPng(readFile(dir_ / "code128.png"), Format::Code128), "1234");
  // Scale 2 and the quiet zone: (74 + 4) x 2 pixels wide.
  EXPECT_THAT(r.err, ::testing::HasSubstr("wrote code128.png (154 x"));
}

TEST_F(CommandLine, WritesThePngToStandardOutput) {
  const CliResult r = run("code128 -o - -- -5");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(decodedPng(r.out, Format::Code128), "-5");
}

TEST_F(CommandLine, ReadsTheTextFromStandardInputExactly) {
  // A trailing line break is part of the text: line feed is outside code set B.
  const CliResult r = run("code128 -o x.png -", "AB\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "halvorin: error 9 (Halvorin): Subscript out of range\n"
            "halvorin: hint: character U+000A at position 3 is not in the Code 128 character set "
            "(printable ASCII, from space to '~')\n");
  EXPECT_FALSE(fs::exists(dir_ / "x.png"));  // nothing half-written
  EXPECT_EQ(run("code128 -o x.png -", "AB").status, 0);
}

TEST_F(CommandLine, TracesEveryOperationAsJsonLines) {
  const CliResult r = run("code128 --trace - -o x.png 1234");
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::vector<std::string> trace;
  for (std::string line; std::getline(lines, line);) trace.push_back(line);
  ASSERT_EQ(trace.size(), 12u + 57u);
  EXPECT_EQ(
      trace[0],
      R"({"object":"surface","op":"putref","member":"Picture","args":[{"type":"Object","value":null}]})");
  EXPECT_EQ(
      trace[1],
      R"({"object":"surface","op":"put","member":"BackColor","args":[{"type":"Long","value":16777215}]})");
  EXPECT_EQ(
      trace[4],
      R"({"object":"screen","op":"get","member":"TwipsPerPixelY","args":[],"result":{"type":"Single","value":15}})");
  EXPECT_EQ(
      trace[10],
      R"({"object":"surface","op":"call","member":"Line","args":[{"type":"Integer","value":6},{"type":"Integer","value":6},{"type":"Integer","value":5},{"type":"Integer","value":6},{"type":"Double","value":101},{"type":"Long","value":0}]})");
  EXPECT_EQ(
      trace.back(),
      R"({"object":"surface","op":"putref","member":"Picture","args":[{"type":"Object","value":"object"}]})");
}

TEST_F(CommandLine, DrawsPdf417AndRefusesATextWithoutData) {
  CliResult r = run("pdf417 --trace t.jsonl ABC");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(decodedPng(readFile(dir_ / "pdf417.png"), Format::PDF417), "ABC");
  // The trace holds the library's operations only, not the host's own set-up of the box.
  const std::string trace = readFile(dir_ / "t.jsonl");
  EXPECT_EQ(
      trace.rfind(
          R"({"object":"surface","op":"put","member":"FontName","args":[{"type":"String","value":"Code PDF417"}]})",
          0),
      0u);
  EXPECT_THAT(trace, ::testing::Not(::testing::HasSubstr("ScaleMode")));

  r = run("pdf417 -o empty.png -", "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "halvorin: error -2147220991 (PDF417): No Data Found in Bar Text\n"
            "halvorin: hint: PDF417 needs a text of at least one character\n");
  EXPECT_FALSE(fs::exists(dir_ / "empty.png"));
}

TEST_F(CommandLine, SetsTheScreenFromDpi) {
  const CliResult r = run("code128 --trace t.jsonl --dpi 144 -o x.png A");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(readFile(dir_ / "t.jsonl"),
              ::testing::HasSubstr(
                  R"("member":"TwipsPerPixelX","args":[],"result":{"type":"Single","value":10})"));
}

TEST_F(CommandLine, SeparatesUsageErrorsFromLibraryErrors) {
  CliResult r = run("code128");
  EXPECT_EQ(r.status, 2);
  EXPECT_THAT(r.err, ::testing::HasSubstr("Try 'halvorin code128 --help'"));
  r = run("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.out, ::testing::HasSubstr("halvorin code128 [--bar-height H]"));
  r = run("code128 -o missing/dir/x.png A");
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, ::testing::StartsWith("halvorin: error "));
}

TEST_F(CommandLine, WritesSamplesOfEverySymbology) {
  const CliResult r = run("samples -o out");
  ASSERT_EQ(r.status, 0) << r.err;
  int pngs = 0;
  for (const auto& entry : fs::directory_iterator(dir_ / "out")) {
    EXPECT_TRUE(isPng(readFile(entry.path()))) << entry.path();
    ++pngs;
  }
  EXPECT_GE(pngs, 2);
  EXPECT_THAT(r.err, ::testing::HasSubstr("code128-"));
}

TEST_F(CommandLine, RefusesTheTraceAndThePictureInOneFile) {
  std::ofstream(dir_ / "old.png") << "old";
  fs::create_hard_link(dir_ / "old.png", dir_ / "linked.png");
  fs::create_symlink("old.png", dir_ / "named.png");
  fs::create_directory(dir_ / "sub");
  struct Case {
    std::string args;
    std::string file;  // as the message names the picture
  };
  const Case cases[] = {
      {"--trace new.png -o new.png", "new.png"},
      {"--trace ./new.png -o new.png", "new.png"},
      {"--trace sub/../new.png -o new.png", "new.png"},
      {"--trace linked.png -o old.png", "old.png"},
      {"--trace named.png -o old.png", "old.png"},
      // Standard output is the file named "stdout" here.
      {"--trace - -o stdout", "standard output"},
      {"--trace ./stdout -o -", "standard output"},
  };
  for (const Case& c : cases) {
    const CliResult r = run("code128 " + c.args + " ABC");
    EXPECT_EQ(r.status, 2) << c.args;
    const std::string where = c.file == "standard output" ? c.file : "'" + c.file + "'";
    EXPECT_EQ(r.err, "halvorin: the trace and the picture cannot both go to " + where +
                         "\nTry 'halvorin code128 --help'.\n")
        << c.args;
  }
  EXPECT_FALSE(fs::exists(dir_ / "new.png"));
  EXPECT_EQ(halvorin::testing::readFile(dir_ / "old.png"), "old");
}

}  // namespace
