#include "ReedSolomon.h"

#include <cstddef>
#include <utility>

namespace ecc200 {

std::uint8_t GFAdd(std::uint8_t a, std::uint8_t b) { return a ^ b; }

std::uint8_t GFMul(std::uint8_t a, std::uint8_t b) {
  // Carry-free product of the two polynomials: degree at most 14.
  unsigned wide = a;
  unsigned r = 0;
  for (int step = 0; step < 8; ++step) {
    if (b & 1u) r ^= wide;
    b >>= 1;
    wide <<= 1;
  }
  // Reduce from the top: each step clears bit 8 + k with 0x12D << k, so no
  // bit above a step's threshold is set when that step is reached.
  for (int k = 6; k >= 0; --k) {
    if (r >= (0x100u << k)) r ^= 0x12Du << k;
  }
  return static_cast<std::uint8_t>(r);
}

void PolyMod(TPloy& Dividend, const TPloy& Divisor, TPloy& Remainder) {
  const std::ptrdiff_t d = static_cast<std::ptrdiff_t>(Divisor.size()) - 1;
  if (Divisor[static_cast<std::size_t>(d)] != 1) throw EncoderError(kNotMonicMessage);

  // Long division from the highest power down. Each step multiplies the
  // divisor by the current leading coefficient t and subtracts it, which
  // clears that coefficient; a step with t = 0 changes nothing.
  const std::ptrdiff_t m = static_cast<std::ptrdiff_t>(Dividend.size()) - 1;
  for (std::ptrdiff_t i = m; i >= d; --i) {
    const std::uint8_t t = Dividend[static_cast<std::size_t>(i)];
    if (t == 0) continue;
    for (std::ptrdiff_t j = d; j >= 0; --j) {
      std::uint8_t& coefficient = Dividend[static_cast<std::size_t>(i - d + j)];
      coefficient = GFAdd(coefficient, GFMul(Divisor[static_cast<std::size_t>(j)], t));
    }
  }

  TPloy remainder(static_cast<std::size_t>(d));
  for (std::ptrdiff_t k = 0; k < d; ++k) {
    remainder[static_cast<std::size_t>(k)] = Dividend[static_cast<std::size_t>(k)];
  }
  Remainder = std::move(remainder);
}

}  // namespace ecc200
