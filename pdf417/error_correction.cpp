#include "pdf417/error_correction.h"

#include <vector>

#include "halvorin/runtime/error.h"
#include "pdf417/ec_coefficients.h"

namespace halvorin::pdf417 {

Codewords errorCorrectionCodewords(std::span<const Codeword> codewords, std::int16_t level) {
  if (level < 0 || static_cast<std::size_t>(level) >= EcCoefficients.size()) {
    runtime::raise(runtime::RuntimeError::SubscriptOutOfRange);
  }
  const std::span<const std::int16_t> a = EcCoefficients[static_cast<std::size_t>(level)];
  const std::size_t k = a.size();

  // Subtracting t * a_j is adding t * (929 - a_j): one product and one reduction per step. All
  // values stay below 929, so the sums stay far inside 32 bits.
  constexpr auto modulus = static_cast<std::uint32_t>(kModulus);
  std::vector<std::uint32_t> negated(k);
  for (std::size_t j = 0; j < k; ++j) {
    negated[j] = (modulus - static_cast<std::uint32_t>(a[j])) % modulus;
  }

  // The division register of the generator polynomial. Each step shifts it up by one place, so
  // it is written to a second register (swapped in afterwards), which lets the loop vectorise.
  std::vector<std::uint32_t> EcCodewords(k, 0);
  std::vector<std::uint32_t> next(k, 0);
  for (Codeword d : codewords) {
    const std::uint32_t t = (d + EcCodewords[k - 1]) % modulus;
    next[0] = t * negated[0] % modulus;
    for (std::size_t j = 1; j < k; ++j) {
      next[j] = (EcCodewords[j - 1] + t * negated[j]) % modulus;
    }
    EcCodewords.swap(next);
  }

  Codewords result;
  result.reserve(k);
  for (std::size_t j = k; j-- > 0;) {
    const std::uint32_t value = EcCodewords[j];
    result.push_back(static_cast<Codeword>(value == 0 ? 0 : modulus - value));
  }
  return result;
}

void appendErrorCorrection(Codewords& CodewordText, std::int16_t level) {
  const Codewords ec = errorCorrectionCodewords(CodewordText, level);
  CodewordText.insert(CodewordText.end(), ec.begin(), ec.end());
}

}  // namespace halvorin::pdf417
