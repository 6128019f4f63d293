// Arithmetic in GF(256) and the remainder of polynomial division, the ground
// of the Reed-Solomon check codewords of ECC200 (ISO/IEC 16022, 5.7).
//
// The field is GF(2)[x] modulo x^8 + x^5 + x^3 + x^2 + 1 (0x12D); an element
// is a byte whose bit k is the coefficient of x^k, and the element 2 (x)
// generates the multiplicative group.
#pragma once

#include <cstdint>

#include "ByteArray.h"

namespace ecc200 {

// One polynomial over GF(256), the coefficient of x^0 first; not normalised,
// so leading coefficients may be 0. Monic when its last entry is 1.
using TPloy = ByteArray;

// Sum (and difference) of two field elements: exclusive or.
std::uint8_t GFAdd(std::uint8_t a, std::uint8_t b);

// Product of two field elements, computed bit by bit without tables.
std::uint8_t GFMul(std::uint8_t a, std::uint8_t b);

// Divides Dividend by the monic Divisor, reducing Dividend in place, and sets
// Remainder to a new polynomial of Length(Divisor) - 1 coefficients.
// Throws EncoderError(kNotMonicMessage) before touching anything when the
// divisor's last entry is not 1, and RangeCheckError for an empty divisor or
// a dividend shorter than the divisor's degree.
void PolyMod(TPloy& Dividend, const TPloy& Divisor, TPloy& Remainder);

}  // namespace ecc200
