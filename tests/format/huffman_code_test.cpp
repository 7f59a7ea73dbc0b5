// Code lengths and canonical codes for deflate's dynamic blocks.
#include "format/huffman_code.h"

#include <gtest/gtest.h>

#include <vector>

namespace halvorin::picturebox {
namespace {

std::vector<std::uint16_t> usedOf(const std::vector<std::uint32_t>& frequencies) {
  std::vector<std::uint16_t> used;
  for (std::size_t s = 0; s < frequencies.size(); ++s) {
    if (frequencies[s] > 0) used.push_back(static_cast<std::uint16_t>(s));
  }
  return used;
}

// The code space the lengths fill, in units of 2^-15: 2^15 for a complete code.
std::uint32_t kraftSum(const std::vector<std::uint8_t>& lengths) {
  std::uint32_t sum = 0;
  for (const std::uint8_t l : lengths) {
    if (l > 0) sum += 1u << (15 - l);
  }
  return sum;
}

struct LengthsCase {
  const char* name;
  std::vector<std::uint32_t> frequencies;
  int maxLength;
};

void PrintTo(const LengthsCase& c, std::ostream* out) { *out << c.name; }

class CodeLengths : public ::testing::TestWithParam<LengthsCase> {};

// Every symbol that occurs gets a code within the limit, none that does not (but for the one
// that completes a code of one symbol), and the code is complete, as decoders want it.
TEST_P(CodeLengths, AreCompleteWithinTheLimit) {
  const LengthsCase& c = GetParam();
  std::vector<std::uint8_t> lengths(c.frequencies.size(), 99);
  buildCodeLengths(c.frequencies, usedOf(c.frequencies), c.maxLength, lengths);
  std::size_t coded = 0;
  for (std::size_t s = 0; s < lengths.size(); ++s) {
    EXPECT_LE(lengths[s], c.maxLength) << "symbol " << s;
    if (c.frequencies[s] > 0) {
      EXPECT_GT(lengths[s], 0) << "symbol " << s;
    }
    coded += lengths[s] > 0;
  }
  EXPECT_GE(coded, 2u);
  EXPECT_EQ(kraftSum(lengths), 1u << 15);
}

std::vector<std::uint32_t> fibonacci(std::size_t count) {
  std::vector<std::uint32_t> f = {1, 1};
  while (f.size() < count) f.push_back(f[f.size() - 1] + f[f.size() - 2]);
  return f;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CodeLengths,
    ::testing::Values(
        // Huffman's tree of these is as deep as they are many: the limit must cut it.
        LengthsCase{"Fibonacci", fibonacci(30), 15},
        LengthsCase{"FibonacciForTheCodeLengthCode", fibonacci(19), 7},
        LengthsCase{"OneSymbol", {0, 0, 0, 7, 0}, 15}, LengthsCase{"OneSymbolFirst", {5, 0, 0}, 15},
        LengthsCase{"TwoSymbols", {0, 3, 0, 0, 1000000}, 15},
        LengthsCase{"AllEqual", std::vector<std::uint32_t>(286, 4), 15},
        // Frequencies past the counting sort's buckets, sorted the other way.
        LengthsCase{"Large", {70000, 1, 0, 5000, 2, 2, 123456789}, 15}),
    [](const ::testing::TestParamInfo<LengthsCase>& param) { return param.param.name; });

// The frequent symbol gets the shorter code, and two equally frequent ones of a balanced set
// the same length.
TEST(CodeLengths, FollowTheFrequencies) {
  const std::vector<std::uint32_t> frequencies = {10, 1, 1, 2, 4};
  std::vector<std::uint8_t> lengths(frequencies.size());
  buildCodeLengths(frequencies, usedOf(frequencies), 15, lengths);
  EXPECT_EQ(lengths, (std::vector<std::uint8_t>{1, 4, 4, 3, 2}));
}

// The example of RFC 1951 (deflate), section 3.2.2: lengths (3, 3, 3, 3, 3, 2, 4, 4) are the codes
// 010, 011, 100, 101, 110, 00, 1110, 1111, written here last bit first.
TEST(CanonicalCodes, AreTheExampleOfRfc1951) {
  const std::vector<std::uint8_t> lengths = {3, 3, 3, 3, 3, 2, 4, 4};
  std::vector<HuffmanCode> codes(lengths.size());
  canonicalCodes(lengths, codes);
  const std::vector<std::uint16_t> expected = {0b010, 0b110, 0b001,  0b101,
                                               0b011, 0b00,  0b0111, 0b1111};
  for (std::size_t s = 0; s < lengths.size(); ++s) {
    EXPECT_EQ(codes[s].length, lengths[s]) << "symbol " << s;
    EXPECT_EQ(codes[s].bits, expected[s]) << "symbol " << s;
  }
}

}  // namespace
}  // namespace halvorin::picturebox
