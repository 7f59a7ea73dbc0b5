#include "symbologies/pdf417/divide_digits.h"

#include <gtest/gtest.h>

#include <random>

#include "halvorin/runtime/error.h"
#include "support/error_number.h"

namespace halvorin::pdf417 {
namespace {

// Schoolbook division one digit at a time: slow and obviously right.
DigitQuotient referenceDivision(const std::string& dividend, std::int32_t divisor) {
  DigitQuotient out;
  std::int64_t remainder = 0;
  for (char d : dividend) {
    remainder = remainder * 10 + (d - '0');
    out.quotient.push_back(static_cast<char>('0' + remainder / divisor));
    remainder %= divisor;
  }
  const auto first = out.quotient.find_first_not_of('0');
  out.quotient = first == std::string::npos ? "0" : out.quotient.substr(first);
  out.remainder = static_cast<std::int32_t>(remainder);
  return out;
}

struct Case {
  const char* dividend;
  const char* quotient;
  std::int32_t remainder;
};

TEST(DivideDigits, WorkedExamples) {
  const Case cases[] = {
      {"15933607429", "17704008", 229},
      {"5", "0", 5},
      {"0", "0", 0},
      {"900", "1", 0},
      {"899", "0", 899},
      {"1000000000", "1111111", 100},
      // A step whose remainder is 0 leaves digits that no later step reaches.
      {"900000000000", "1000000000", 0},
      {"11234567", "12482", 767},
  };
  for (const Case& c : cases) {
    const DigitQuotient got = DivideDigits(c.dividend, 900);
    EXPECT_EQ(got.quotient, c.quotient) << c.dividend;
    EXPECT_EQ(got.remainder, c.remainder) << c.dividend;
  }
}

TEST(DivideDigits, AgreesWithSchoolbookDivisionOnRandomNumbers) {
  std::mt19937 random(417);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<std::size_t> length(1, 60);
  const std::int32_t divisors[] = {900, 1, 7, 929, 99'999'999};
  for (int i = 0; i < 4000; ++i) {
    std::string dividend(length(random), '0');
    for (char& d : dividend) d = static_cast<char>('0' + digit(random));
    // Runs of zeros and nines stress the carried remainders.
    if (i % 4 == 1)
      dividend.replace(dividend.size() / 3, dividend.size() / 3, dividend.size() / 3, '0');
    if (i % 4 == 2) dividend.replace(0, dividend.size() / 2, dividend.size() / 2, '9');
    dividend[0] = static_cast<char>('1' + digit(random) % 9);  // no leading zero
    for (std::int32_t divisor : divisors) {
      const DigitQuotient want = referenceDivision(dividend, divisor);
      const DigitQuotient got = DivideDigits(dividend, divisor);
      ASSERT_EQ(got.quotient, want.quotient) << dividend << " / " << divisor;
      ASSERT_EQ(got.remainder, want.remainder) << dividend << " / " << divisor;
    }
  }
}

TEST(DivideDigits, RefusesDivisorsItCannotStepThrough) {
  const auto numberOf = [](std::int32_t divisor) {
    return testing::errorNumberOf([&] { (void)DivideDigits("12345", divisor); });
  };
  EXPECT_EQ(numberOf(0), 11);
  EXPECT_EQ(numberOf(-900), 5);
  EXPECT_EQ(numberOf(100'000'000), 5);
}

}  // namespace
}  // namespace halvorin::pdf417
