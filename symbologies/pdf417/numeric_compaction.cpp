#include "symbologies/pdf417/numeric_compaction.h"

#include <algorithm>
#include <string>

#include "symbologies/pdf417/divide_digits.h"

namespace halvorin::pdf417 {
namespace {

constexpr std::size_t kGroupDigits = 44;

}  // namespace

void writeNumericRun(std::span<const std::uint8_t> codes, Codewords& CodewordText) {
  CodewordText.push_back(kNumericLatch);
  for (std::size_t at = 0; at < codes.size(); at += kGroupDigits) {
    const auto group = codes.subspan(at, std::min(kGroupDigits, codes.size() - at));
    // The leading 1 keeps the group's leading zeros.
    std::string dividend = "1";
    dividend.append(group.begin(), group.end());

    const std::size_t first = CodewordText.size();
    do {
      DigitQuotient step = DivideDigits(dividend, 900);
      CodewordText.push_back(static_cast<Codeword>(step.remainder));
      dividend = std::move(step.quotient);
    } while (dividend != "0");
    // The remainders came least significant first.
    std::reverse(CodewordText.begin() + static_cast<std::ptrdiff_t>(first), CodewordText.end());
  }
}

}  // namespace halvorin::pdf417
