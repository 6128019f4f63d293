// SPDX-License-Identifier: Apache-2.0
// Field arithmetic and polynomial division in GF(256), as ReedSolomon.h
// declares them.
#include "GaloisField.h"

#include <cstddef>
#include <utility>

#include "ReedSolomon.h"

namespace ecc200 {

std::uint8_t GFAdd(std::uint8_t a, std::uint8_t b) { return a ^ b; }

std::uint8_t GFMul(std::uint8_t a, std::uint8_t b) { return internal::FieldProduct(a, b); }

void PolyMod(TPloy& Dividend, const TPloy& Divisor, TPloy& Remainder) {
  const std::ptrdiff_t d = static_cast<std::ptrdiff_t>(Divisor.size()) - 1;
  if (Divisor[static_cast<std::size_t>(d)] != 1)
    throw EncoderError(ErrorCode::NotMonic, kNotMonicMessage);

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
