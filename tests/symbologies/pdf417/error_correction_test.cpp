#include "symbologies/pdf417/error_correction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "halvorin/runtime/error.h"
#include "symbologies/pdf417/ec_coefficients.h"
#include "symbologies/pdf417/encode_pdf417.h"
#include "test_text.h"

namespace halvorin::pdf417 {
namespace {

using ::testing::ElementsAreArray;

// The codeword polynomial (first codeword the highest power) at x, modulo 929.
int evaluate(const Codewords& codewords, int x) {
  int value = 0;
  for (Codeword c : codewords) value = (value * x + c) % 929;
  return value;
}

// A correct Reed-Solomon block of k codewords makes the whole sequence vanish at 3^1 .. 3^k.
void expectRootsVanish(const Codewords& block, std::size_t k, const std::string& what) {
  int root = 1;
  for (std::size_t j = 1; j <= k; ++j) {
    root = root * 3 % 929;
    ASSERT_EQ(evaluate(block, root), 0) << what << ": not zero at 3^" << j;
  }
}

TEST(EcCoefficients, FirstLevels) {
  EXPECT_THAT(EcCoefficients[0], ElementsAreArray({27, 917}));
  EXPECT_THAT(EcCoefficients[1], ElementsAreArray({522, 568, 723, 809}));
  EXPECT_THAT(EcCoefficients[2], ElementsAreArray({237, 308, 436, 284, 646, 653, 428, 379}));
  for (std::size_t level = 0; level < EcCoefficients.size(); ++level) {
    EXPECT_EQ(EcCoefficients[level].size(), std::size_t{2} << level);
  }
}

TEST(ErrorCorrection, EveryLevelVanishesAtTheGeneratorRoots) {
  std::mt19937 random(929);
  std::uniform_int_distribution<int> codeword(0, 928);
  for (std::int16_t level = 0; level <= 8; ++level) {
    for (std::size_t length : {1u, 2u, 17u, 300u}) {
      Codewords block(length);
      for (Codeword& c : block) c = static_cast<Codeword>(codeword(random));
      const Codewords ec = errorCorrectionCodewords(block, level);
      ASSERT_EQ(ec.size(), std::size_t{2} << level);
      for (Codeword c : ec) ASSERT_LT(c, 929);
      block.insert(block.end(), ec.begin(), ec.end());
      expectRootsVanish(block, ec.size(), "level " + std::to_string(level));
    }
  }
}

TEST(ErrorCorrection, WholeSymbolsAreValidBlocks) {
  const std::u16string texts[] = {u"ABC", test::ansiText("Mixed text, 1234567890 and \xE9\xE8"),
                                  std::u16string(700, u'x'), std::u16string(1720, u'A')};
  for (const std::u16string& text : texts) {
    std::int16_t level = -1, columns = 0, code = 0;
    const Codewords symbol = buildSymbolCodewords(text, level, columns, code);
    ASSERT_FALSE(symbol.empty());
    expectRootsVanish(symbol, std::size_t{2} << level, "text of " + std::to_string(text.size()));
  }
}

TEST(ErrorCorrection, LevelWithoutCoefficientsIsRefused) {
  EXPECT_THROW((void)errorCorrectionCodewords(Codewords{1, 2}, 9), runtime::Error);
  EXPECT_THROW((void)errorCorrectionCodewords(Codewords{1, 2}, -1), runtime::Error);
}

}  // namespace
}  // namespace halvorin::pdf417
