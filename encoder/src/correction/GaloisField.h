// SPDX-License-Identifier: Apache-2.0
// GF(256) over 0x12D at compile time: the product that GFMul computes, and
// the Reed-Solomon generator polynomials built from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ecc200::internal {

// Product of two field elements, bit by bit without tables.
constexpr std::uint8_t FieldProduct(std::uint8_t a, std::uint8_t b) {
  // Carry-free product of the two polynomials: degree at most 14.
  unsigned wide = a;
  unsigned r = 0;
  for (int step = 0; step < 8; ++step) {
    if (b & 1u) r ^= wide;
    b = static_cast<std::uint8_t>(b >> 1);
    wide <<= 1;
  }
  // Reduce from the top: each step clears bit 8 + k with 0x12D << k, so no
  // bit above a step's threshold is set when that step is reached.
  for (int k = 6; k >= 0; --k) {
    if (r >= (0x100u << k)) r ^= 0x12Du << k;
  }
  return static_cast<std::uint8_t>(r);
}

// The generator of E check codewords (ISO/IEC 16022, 5.7.1):
// (x + 2^1)(x + 2^2)...(x + 2^E), its E + 1 coefficients from x^0 up; the
// last is 1.
template <int E>
constexpr std::array<std::uint8_t, E + 1> GeneratorCoefficients() {
  std::array<std::uint8_t, E + 1> g{};
  g[0] = 1;
  std::uint8_t root = 1;
  for (int i = 1; i <= E; ++i) {
    root = FieldProduct(root, 2);
    // g (degree i - 1) times (x + root): coefficient k becomes g[k - 1] +
    // root g[k].
    for (int k = i; k >= 1; --k) {
      g[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(
          g[static_cast<std::size_t>(k - 1)] ^ FieldProduct(root, g[static_cast<std::size_t>(k)]));
    }
    g[0] = FieldProduct(root, g[0]);
  }
  return g;
}

}  // namespace ecc200::internal
