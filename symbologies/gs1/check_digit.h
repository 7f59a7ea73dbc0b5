// The GS1 mod-10 check digit of GTIN, SSCC, GLN, ITF-14 and the like: the digits weighted 3 and
// 1 alternately from the right, the check digit bringing the sum to a multiple of ten.
#pragma once

#include <string_view>

namespace halvorin::symbologies::gs1 {

// The check digit ('0' to '9') that follows `digits`, which holds only '0' to '9'.
inline char mod10CheckDigit(std::string_view digits) {
  int sum = 0;
  int weight = 3;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += weight * (*it - '0');
    weight = 4 - weight;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

}  // namespace halvorin::symbologies::gs1
