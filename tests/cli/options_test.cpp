#include "cli/options.h"

#include <gtest/gtest.h>

namespace halvorin::cli {
namespace {

TEST(Options, TakesTheDefaultsOfTheMethod) {
  const Options o = parseOptions({"code128", "AB12"});
  EXPECT_EQ(o.command, Command::Code128);
  EXPECT_EQ(o.barHeight, 1.0);
  EXPECT_FALSE(o.caption);
  EXPECT_EQ(o.dpi, 96.0);
  EXPECT_FALSE(o.tracePath);
  EXPECT_EQ(o.output, "code128.png");
  EXPECT_EQ(o.text, "AB12");
  EXPECT_FALSE(o.textFromStdin);
  EXPECT_EQ(parseOptions({"pdf417", "x"}).output, "pdf417.png");
  EXPECT_EQ(parseOptions({"samples"}).output, "samples");
}

TEST(Options, ReadsEveryOption) {
  const Options o = parseOptions({"code128", "--bar-height", "0.5", "--caption", "--dpi", "300",
                                  "--trace", "t.jsonl", "-o", "-", "X"});
  EXPECT_EQ(o.barHeight, 0.5);
  EXPECT_TRUE(o.caption);
  EXPECT_EQ(o.dpi, 300.0);
  EXPECT_EQ(o.tracePath, "t.jsonl");
  EXPECT_EQ(o.output, "-");
  EXPECT_EQ(o.text, "X");
}

TEST(Options, EndsOptionsAtDoubleDashAndReadsStandardInputForADash) {
  EXPECT_EQ(parseOptions({"code128", "--", "--caption"}).text, "--caption");
  EXPECT_EQ(parseOptions({"code128", "--", "-"}).textFromStdin, false);
  EXPECT_TRUE(parseOptions({"code128", "-"}).textFromStdin);
  EXPECT_EQ(parseOptions({"code128", "--caption", "--help"}).command, Command::Help);
}

TEST(Options, RefusesMistakes) {
  const std::vector<std::vector<std::string>> mistakes = {
      {},
      {"code93", "x"},
      {"code128"},
      {"code128", "a", "b"},
      {"code128", "--bar-height"},
      {"code128", "--bar-height", "tall", "x"},
      {"code128", "--bar-height", "nan", "x"},
      {"code128", "--dpi", "0", "x"},
      {"code128", "--colour", "x"},
      {"pdf417", "--bar-height", "1", "x"},
      {"pdf417", "--caption", "x"},
      {"samples", "text"},
      {"code128", "--trace", "-", "-o", "-", "x"},
  };
  for (const auto& args : mistakes) {
    EXPECT_THROW(parseOptions(args), UsageError) << (args.empty() ? "" : args[0]);
  }
}

}  // namespace
}  // namespace halvorin::cli
