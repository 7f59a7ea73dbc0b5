// The Reed-Solomon generator coefficients of the nine error-correction levels.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace halvorin::pdf417 {

// Level s holds k = 2^(s+1) coefficients a_0 .. a_(k-1): a_j is the coefficient of x^j in
// (x - 3)(x - 3^2)...(x - 3^k) modulo 929, whose leading coefficient 1 is left out.
extern const std::array<std::span<const std::int16_t>, 9> EcCoefficients;

}  // namespace halvorin::pdf417
