// SPDX-License-Identifier: Apache-2.0
// Arithmetic in GF(256) and the remainder of polynomial division, the ground
// of the Reed-Solomon check codewords of ECC200 (ISO/IEC 16022, 5.7).
//
// The field is GF(2)[x] modulo x^8 + x^5 + x^3 + x^2 + 1 (0x12D); an element
// is a byte whose bit k is the coefficient of x^k, and the element 2 (x)
// generates the multiplicative group.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ByteArray.h"
#include "Export.h"

namespace ecc200 {

// One polynomial over GF(256), the coefficient of x^0 first; not normalised,
// so leading coefficients may be 0. Monic when its last entry is 1.
using TPloy = ByteArray;

// Sum (and difference) of two field elements: exclusive or.
ECC200_API std::uint8_t GFAdd(std::uint8_t a, std::uint8_t b);

// Product of two field elements, computed bit by bit without tables.
ECC200_API std::uint8_t GFMul(std::uint8_t a, std::uint8_t b);

// Divides Dividend by the monic Divisor, reducing Dividend in place, and sets
// Remainder to a new polynomial of Length(Divisor) - 1 coefficients.
// Throws EncoderError(kNotMonicMessage) before touching anything when the
// divisor's last entry is not 1, and RangeCheckError for an empty divisor or
// a dividend shorter than the divisor's degree.
ECC200_API void PolyMod(TPloy& Dividend, const TPloy& Divisor, TPloy& Remainder);

// How the remainders of whole blocks are computed. Plain runs PolyMod on each
// block's message with GFMul for every product. The others run the same long
// division with the divisor's coefficients in SIMD lanes of that instruction
// set: every step multiplies all of them by the step's leading coefficient at
// once, by shift-and-add with conditional reduction, and the remainder stays
// in registers from step to step. GFNI needs no steps: the remainder is a
// sum of every message codeword times the remainder of its power of x,
// tables of those remainders are made once for each generator polynomial,
// and one GF2P8AFFINEQB multiplies a whole such remainder by a codeword
// (other divisors go the AVX-512 or AVX2 way).
enum class TKernel : std::uint8_t { Plain, SSE2, AVX2, AVX512, GFNI };

inline constexpr TKernel kAllKernels[] = {TKernel::Plain, TKernel::SSE2, TKernel::AVX2,
                                          TKernel::AVX512, TKernel::GFNI};

// The kernels this processor (and this build) can run, bit k for kernel k;
// Plain always. AVX512 needs AVX-512 F, BW and VL; GFNI needs GFNI and AVX2
// (and takes 64-byte vectors where AVX512 runs too). Asks the processor.
ECC200_API unsigned DetectKernels();

// Whether this processor can run Kernel; looked up once.
inline bool KernelSupported(TKernel Kernel) {
  static const unsigned supported = DetectKernels();
  return (supported >> static_cast<unsigned>(Kernel)) & 1u;
}

// The fastest kernel this processor supports.
inline TKernel FastestKernel() {
  static const TKernel fastest = KernelSupported(TKernel::GFNI)     ? TKernel::GFNI
                                 : KernelSupported(TKernel::AVX512) ? TKernel::AVX512
                                 : KernelSupported(TKernel::AVX2)   ? TKernel::AVX2
                                 : KernelSupported(TKernel::SSE2)   ? TKernel::SSE2
                                                                    : TKernel::Plain;
  return fastest;
}

// Name of a kernel, for messages and test names.
ECC200_API const char* KernelName(TKernel Kernel);

// Largest divisor degree that BlockRemainders accepts.
inline constexpr int kMaxBlockDegree = 68;

// A monic divisor of degree E as the kernels read it: its E coefficients
// below the leading 1, highest power first, zeros after. Generators are laid
// out so once, at compile time.
struct TBlockDivisor {
  static constexpr std::size_t kBytes = 128;  // room for two 64-byte vectors
  int degree = 0;
  std::array<std::uint8_t, kBytes> reversed{};
};

// From the E + 1 coefficients of a monic divisor, x^0 first,
// 1 <= E <= kMaxBlockDegree.
constexpr TBlockDivisor MakeBlockDivisor(const std::uint8_t* coefficients, int E) {
  TBlockDivisor d;
  d.degree = E;
  for (int k = 0; k < E; ++k) d.reversed[static_cast<std::size_t>(k)] = coefficients[E - 1 - k];
  return d;
}

// Remainders of Count blocks of D codewords each (two at a time), divided by
// Divisor, of degree E. Block i's message is its D codewords Data[i],
// Data[i + Stride], ..., highest power first, above E zeros; the remainder's
// coefficient of x^(E - 1 - p) goes to Check[i + p * Stride]. Every kernel
// gives what PolyMod gives for that message. The caller guarantees the
// bounds of Data and Check, and that Kernel is supported. Allocates nothing,
// Plain aside.
ECC200_API void BlockRemainders(TKernel Kernel, const TBlockDivisor& Divisor,
                                const std::uint8_t* Data, int D, int Stride, std::uint8_t* Check,
                                int Count);

}  // namespace ecc200
