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

  // The division register of the generator polynomial; every value stays below 929, so the
  // products stay far inside 32 bits.
  std::vector<int> EcCodewords(k, 0);
  for (Codeword d : codewords) {
    const int t = (d + EcCodewords[k - 1]) % kModulus;
    for (std::size_t j = k - 1; j > 0; --j) {
      EcCodewords[j] = (EcCodewords[j - 1] + kModulus - t * a[j] % kModulus) % kModulus;
    }
    EcCodewords[0] = (kModulus - t * a[0] % kModulus) % kModulus;
  }

  Codewords result;
  result.reserve(k);
  for (std::size_t j = k; j-- > 0;) {
    const int value = EcCodewords[j];
    result.push_back(static_cast<Codeword>(value == 0 ? 0 : kModulus - value));
  }
  return result;
}

void appendErrorCorrection(Codewords& CodewordText, std::int16_t level) {
  const Codewords ec = errorCorrectionCodewords(CodewordText, level);
  CodewordText.insert(CodewordText.end(), ec.begin(), ec.end());
}

}  // namespace halvorin::pdf417
