// SPDX-License-Identifier: Apache-2.0
// The block divisions behind BlockRemainders, which picks one at run time
// (ReedSolomon.cpp): each in a file of its own, the vector ones compiled for
// their instruction set alone (encoder/CMakeLists.txt) and called only where
// the processor has it. Inside the library only.
#pragma once

#include <cstdint>

#include "ReedSolomon.h"

#if defined(__x86_64__) || defined(__i386__)
#define ECC200_X86_KERNELS 1
#endif

namespace ecc200::internal {

// The arguments of every division are BlockRemainders' (ReedSolomon.h).

// PolyMod on each block's message, as the check codewords are defined
// (DivisionPlain.cpp).
void PlainBlockRemainders(const TBlockDivisor& Divisor, const std::uint8_t* Data, int D, int Stride,
                          std::uint8_t* Check, int Count);

// The shift register with a table of the divisor's multiples
// (DivisionTable.cpp).
void TableBlockRemainders(const TBlockDivisor& Divisor, const std::uint8_t* Data, int D, int Stride,
                          std::uint8_t* Check, int Count);

// The generator polynomial of degree E as the divisions read it, null where
// no symbol size has that degree (ErrorCorrection.cpp).
const TBlockDivisor* GeneratorOfDegree(int E);

// Offset between the remainders of two blocks in a kernel's output: room for
// the widest register set (two 64-byte vectors).
inline constexpr int kRemainderStride = static_cast<int>(TBlockDivisor::kBytes);

// The long division in vectors (DivisionSSE2.cpp, DivisionAVX2.cpp,
// DivisionAVX512.cpp): `count` blocks (1 or 2) divided by the divisor of
// degree E whose reversed coefficients are `reversed`; block i reads
// data[i + k * stride] at step k and leaves its remainder at
// out + i * kRemainderStride.
#define ECC200_LONG_DIVISION(set, width)                                                       \
  namespace set {                                                                              \
  inline constexpr int kWidth = width;                                                         \
  void Divide(int E, int count, const std::uint8_t* reversed, const std::uint8_t* data, int D, \
              int stride, std::uint8_t* out);                                                  \
  }
ECC200_LONG_DIVISION(sse2, 16)
ECC200_LONG_DIVISION(avx2, 32)
ECC200_LONG_DIVISION(avx512, 64)
#undef ECC200_LONG_DIVISION

// The sum of powers for GFNI (PowerTables.cpp for the tables,
// DivisionGFNI512.cpp and DivisionGFNI256.cpp for the sums).

// The bit matrix of "times c" as GF2P8AFFINEQB reads it, for every c.
struct TProductMatrices {
  std::uint64_t of[256];
};
extern const TProductMatrices kProductMatrices;

// A table row's bytes for degree E: the widest vector that fits E.
constexpr int PowerRowBytes(int E) { return E <= 16 ? 16 : E <= 32 ? 32 : E <= 64 ? 64 : 128; }

// The table for a block of D codewords divided by Divisor, made on first
// use; null when Divisor is not the generator of its degree or the table
// is too short.
const std::uint8_t* GeneratorPowers(const TBlockDivisor& Divisor, int D);

// The remainder of one block (data[k * stride], D codewords) from a
// generator's table of rows of rowBytes, to out.
namespace gfni512 {
void Remainder(const std::uint8_t* rows, int rowBytes, const std::uint8_t* data, int D, int stride,
               std::uint8_t* out);
}
namespace gfni256 {
void Remainder(const std::uint8_t* rows, int rowBytes, const std::uint8_t* data, int D, int stride,
               std::uint8_t* out);
}

}  // namespace ecc200::internal
