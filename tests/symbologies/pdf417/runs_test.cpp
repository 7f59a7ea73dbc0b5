#include "symbologies/pdf417/runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halvorin/runtime/error.h"

namespace halvorin::pdf417 {
namespace {

constexpr std::int16_t T = 900;
constexpr std::int16_t B = 901;
constexpr std::int16_t N = 902;

// The runs in use (a name of our own: test bodies see the fixture's Run() first).
using RunList = std::vector<pdf417::Run>;

RunList inUse(const RunTable& table) {
  return {table.Runs.begin(), table.Runs.begin() + table.RunCount};
}

std::vector<std::uint8_t> codesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ClassifyChar, DigitsTextAndBytes) {
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    const std::int16_t want =
        (code >= '0' && code <= '9')                                             ? N
        : (code == 9 || code == 10 || code == 13 || (code >= 32 && code <= 126)) ? T
                                                                                 : B;
    EXPECT_EQ(ClassifyChar(c), want) << code;
  }
}

TEST(Runs, SplitCoversTheTextInOrder) {
  const RunTable table =
      splitRuns(codesOf("ab12\xE9\xE9"
                        "c"));
  EXPECT_EQ(inUse(table), (RunList{{2, T}, {2, N}, {2, B}, {1, T}}));
}

TEST(MergeRuns, JoinsNeighboursOfOneModeAndKeepsTheTable) {
  RunTable table{{{1, T}, {2, T}, {1, B}, {1, B}, {1, B}, {1, N}, {4, T}, {1, T}}, 8};
  MergeRuns(table);
  EXPECT_EQ(inUse(table), (RunList{{3, T}, {3, B}, {1, N}, {5, T}}));
  EXPECT_EQ(table.Runs.size(), 8u);
}

struct Case {
  std::string text;  // 'a' text, digits numeric, '\xE9' bytes
  RunList runs;
};

// Each review rule just inside and just outside its length limit.
TEST(Runs, ReviewsAbsorbShortRuns) {
  const std::string e = "\xE9";
  const Case cases[] = {
      // A digit run first, before text (< 8) or a byte (= 1).
      {"1234567a", {{8, T}}},
      {"12345678a", {{8, N}, {1, T}}},
      {"1" + e, {{2, B}}},
      {"12" + e, {{2, N}, {1, B}}},
      // A digit run last, after text (< 7) or a byte (= 1).
      {"a123456", {{7, T}}},
      {"a1234567", {{1, T}, {7, N}}},
      {e + "1", {{2, B}}},
      {e + "12", {{1, B}, {2, N}}},
      // Between two runs.
      {e + "123" + e, {{5, B}}},
      {e + "1234" + e, {{1, B}, {4, N}, {1, B}}},
      {"a1234" + e, {{5, T}, {1, B}}},
      {"a12345" + e, {{1, T}, {5, N}, {1, B}}},
      {"a1234567a", {{9, T}}},
      {"a12345678a", {{1, T}, {8, N}, {1, T}}},
      {e + "1a", {{1, B}, {1, N}, {1, T}}},  // byte before, text after: stays numeric
      {"1", {{1, N}}},
      {"12345678901234567890", {{20, N}}},
      // Text runs after the first.
      {e + e + "a", {{3, B}}},
      {e + e + "ab", {{2, B}, {2, T}}},
      {e + "abcd" + e, {{6, B}}},
      {e + "abcde" + e, {{1, B}, {5, T}, {1, B}}},
      {e + "ab12345678", {{3, B}, {8, N}}},
      {e + "abc12345678", {{1, B}, {3, T}, {8, N}}},
      {"12345678ab" + e, {{8, N}, {3, B}}},
      {"a" + e, {{1, T}, {1, B}}},  // the first run is never changed
      // Digits absorbed into text first, then the grown text run is too long to become bytes.
      {e + "a1b" + e, {{5, B}}},
      {e + "ab1cd" + e, {{1, B}, {5, T}, {1, B}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(inUse(buildRuns(codesOf(c.text))), c.runs) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace halvorin::pdf417
