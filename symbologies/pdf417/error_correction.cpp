#include "symbologies/pdf417/error_correction.h"

#include <vector>

#include "halvorin/runtime/error.h"
#include "symbologies/pdf417/ec_coefficients.h"

namespace halvorin::pdf417 {

Codewords errorCorrectionCodewords(std::span<const Codeword> codewords, std::int16_t level) {
  if (level < 0 || static_cast<std::size_t>(level) >= EcCoefficients.size()) {
    runtime::raise(runtime::RuntimeError::SubscriptOutOfRange);
  }
  const std::span<const std::int16_t> a = EcCoefficients[static_cast<std::size_t>(level)];
  const std::size_t k = a.size();

  // Subtracting t * a_j is adding t * (929 - a_j). The division register is reduced only where
  // a value is needed exactly (the feedback term t, and the result): each place holds the sum of
  // at most k products below 929 * 929, and k is at most 512, so every sum stays below
  // 512 * 863041 < 2^32. That leaves the inner loop a plain multiply-add, which vectorises.
  constexpr auto modulus = static_cast<std::uint32_t>(kModulus);
  static_assert(512ull * (kModulus - 1) * (kModulus - 1) + (kModulus - 1) < (1ull << 32));
  std::vector<std::uint32_t> negated(k);
  for (std::size_t j = 0; j < k; ++j) {
    negated[j] = (modulus - static_cast<std::uint32_t>(a[j])) % modulus;
  }

  // Each step shifts the register up by one place, so it is written to a second register
  // (swapped in afterwards).
  std::vector<std::uint32_t> EcCodewords(k, 0);
  std::vector<std::uint32_t> next(k, 0);
  for (Codeword d : codewords) {
    const std::uint32_t t = (d + EcCodewords[k - 1]) % modulus;
    const std::uint32_t* previous = EcCodewords.data();
    const std::uint32_t* factors = negated.data();
    std::uint32_t* out = next.data();
    out[0] = t * factors[0];
    for (std::size_t j = 1; j < k; ++j) out[j] = previous[j - 1] + t * factors[j];
    EcCodewords.swap(next);
  }

  Codewords result;
  result.reserve(k);
  for (std::size_t j = k; j-- > 0;) {
    const std::uint32_t value = EcCodewords[j] % modulus;
    result.push_back(static_cast<Codeword>(value == 0 ? 0 : modulus - value));
  }
  return result;
}

void appendErrorCorrection(Codewords& CodewordText, std::int16_t level) {
  const Codewords ec = errorCorrectionCodewords(CodewordText, level);
  CodewordText.insert(CodewordText.end(), ec.begin(), ec.end());
}

}  // namespace halvorin::pdf417
