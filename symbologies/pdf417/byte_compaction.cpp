#include "symbologies/pdf417/byte_compaction.h"

#include <array>

namespace halvorin::pdf417 {
namespace {

constexpr std::size_t kGroupBytes = 6;
constexpr std::size_t kGroupCodewords = 5;

// The five base-900 digits of a six-byte group, most significant first. The value is below
// 2^48, so 64-bit arithmetic is exact.
void appendGroup(std::span<const std::uint8_t> group, Codewords& CodewordText) {
  std::uint64_t value = 0;
  for (std::uint8_t byte : group) value = value * 256 + byte;
  std::array<Codeword, kGroupCodewords> digits{};
  for (std::size_t i = kGroupCodewords; i-- > 0;) {
    digits[i] = static_cast<Codeword>(value % 900);
    value /= 900;
  }
  CodewordText.insert(CodewordText.end(), digits.begin(), digits.end());
}

}  // namespace

void writeByteRun(std::span<const std::uint8_t> codes, bool textInForce, Codewords& CodewordText) {
  if (codes.size() == 1) {
    CodewordText.push_back(textInForce ? kByteShift : kByteLatch);
    CodewordText.push_back(codes[0]);
    return;
  }
  CodewordText.push_back(codes.size() % kGroupBytes == 0 ? kByteLatchSix : kByteLatch);
  std::size_t at = 0;
  for (; at + kGroupBytes <= codes.size(); at += kGroupBytes) {
    appendGroup(codes.subspan(at, kGroupBytes), CodewordText);
  }
  // A last group of one to five bytes goes one byte per codeword.
  for (; at < codes.size(); ++at) CodewordText.push_back(codes[at]);
}

}  // namespace halvorin::pdf417
