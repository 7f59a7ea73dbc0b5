// The choice of Code 128 code sets: the values of worked messages, and for many messages that the
// values, read as a reader reads them, give back the message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "symbologies/code128/code128_patterns.h"
#include "symbologies/gs1/code_set_choice.h"

namespace halvorin::symbologies::gs1 {
namespace {

using namespace code128::patterns;

constexpr int F = kFnc1Character;

std::vector<int> message(std::initializer_list<int> prefix, std::string_view text = "") {
  std::vector<int> out(prefix);
  for (const char c : text) out.push_back(c);
  return out;
}

// The message a reader makes of the values from the start character on.
std::vector<int> readValues(const std::vector<int>& values) {
  std::vector<int> out;
  int set = values.at(0) - kStartA;  // 0 A, 1 B, 2 C
  for (std::size_t i = 1; i < values.size(); ++i) {
    const int v = values[i];
    const auto character = [](int inSet, int value) {
      return inSet == 0 ? (value < 64 ? value + 32 : value - 64) : value + 32;
    };
    if (v == kFnc1) {
      out.push_back(F);
    } else if (set == 2 && v < 100) {
      out.push_back('0' + v / 10);
      out.push_back('0' + v % 10);
    } else if (v == kCodeA || v == kCodeB || v == kCodeC) {
      set = v == kCodeA ? 0 : v == kCodeB ? 1 : 2;
    } else if (v == kShift) {
      out.push_back(character(1 - set, values.at(++i)));
    } else {
      out.push_back(character(set, v));
    }
  }
  return out;
}

struct Worked {
  const char* name;
  std::vector<int> message;
  std::vector<int> values;
};

TEST(CodeSetChoice, WorkedMessages) {
  const Worked cases[] = {
      {"a GTIN", message({F}, "0109521234543213"), {kStartC, kFnc1, 1, 9, 52, 12, 34, 54, 32, 13}},
      {"lower case after the AI", message({F}, "10abc"), {kStartC, kFnc1, 10, kCodeB, 65, 66, 67}},
      {"an odd run of digits ends in B", message({}, "12345"), {kStartC, 12, 34, kCodeB, 21}},
      {"four digits after letters are worth a switch",
       message({}, "AB1234"),
       {kStartB, 33, 34, kCodeC, 12, 34}},
      {"two digits between letters are not", message({}, "A12B"), {kStartB, 33, 17, 18, 34}},
      {"a control character starts in A", message({}, "A\tB"), {kStartA, 33, 73, 34}},
      {"one control character among lower case is shifted",
       message({}, "ab\tcd"),
       {kStartB, 65, 66, kShift, 73, 67, 68}},
  };
  for (const Worked& c : cases) {
    EXPECT_EQ(chooseCodeSets(c.message), c.values) << c.name;
  }
}

TEST(CodeSetChoice, EveryChoiceReadsBackAsItsMessage) {
  std::mt19937 random(2026);
  const std::string alphabet = "0123456789AZaz_!\t";
  for (int round = 0; round < 3000; ++round) {
    std::vector<int> m;
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) {
      const std::size_t pick = random() % (alphabet.size() + 1);
      m.push_back(pick == alphabet.size() ? F : alphabet[pick]);
    }
    const std::vector<int> values = chooseCodeSets(m);
    ASSERT_EQ(readValues(values), m) << "round " << round;
    for (const int v : values) ASSERT_TRUE(v >= 0 && v <= kStartC);
  }
}

TEST(CodeSetChoice, RefusesWhatCode128CannotWrite) {
  EXPECT_THROW(chooseCodeSets(message({200})), std::invalid_argument);
}

}  // namespace
}  // namespace halvorin::symbologies::gs1
