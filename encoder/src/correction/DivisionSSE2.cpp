// SPDX-License-Identifier: Apache-2.0
// The long division in 16-byte vectors. Compiled with -msse2 (see
// encoder/CMakeLists.txt): the processor is asked at run time
// (ReedSolomon.cpp), so nothing here may be called from elsewhere but
// Divide.
#include "Kernels.h"

#if defined(ECC200_X86_KERNELS)
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace ecc200::internal {

namespace sse2 {
namespace {

using Vec = __m128i;

inline Vec Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const Vec*>(p)); }
inline void Store(std::uint8_t* p, Vec a) { _mm_storeu_si128(reinterpret_cast<Vec*>(p), a); }
inline Vec Zero() { return _mm_setzero_si128(); }
inline Vec Xor(Vec a, Vec b) { return _mm_xor_si128(a, b); }
inline Vec XTime(Vec a) {
  const Vec carry = _mm_cmpgt_epi8(Zero(), a);  // bit 7 set: all ones
  return Xor(_mm_add_epi8(a, a), _mm_and_si128(carry, _mm_set1_epi8(0x2D)));
}
inline Vec ShiftDown(Vec lo, Vec hi) {
  return _mm_or_si128(_mm_srli_si128(lo, 1), _mm_slli_si128(hi, 15));
}

struct Masks {
  Vec bit[8];  // all ones in every lane where bit j of t is 1
};
inline Masks StepMasks(Vec r, std::uint8_t c) {
  Vec t = Xor(r, _mm_cvtsi32_si128(c));
  t = _mm_unpacklo_epi8(t, t);  // lane 0 into every lane
  t = _mm_shuffle_epi32(_mm_shufflelo_epi16(t, 0), 0);
  Masks m;
#pragma GCC unroll 8
  for (int j = 0; j < 8; ++j) {
    const Vec bit = _mm_set1_epi8(static_cast<char>(1 << j));
    m.bit[j] = _mm_cmpeq_epi8(_mm_and_si128(t, bit), bit);
  }
  return m;
}
template <int V>
inline Vec AddProduct(Vec acc, const Masks& m, const Vec (&g)[8][V], int v) {
  const Vec a = Xor(_mm_and_si128(m.bit[0], g[0][v]), _mm_and_si128(m.bit[1], g[1][v]));
  const Vec b = Xor(_mm_and_si128(m.bit[2], g[2][v]), _mm_and_si128(m.bit[3], g[3][v]));
  const Vec c = Xor(_mm_and_si128(m.bit[4], g[4][v]), _mm_and_si128(m.bit[5], g[5][v]));
  const Vec e = Xor(_mm_and_si128(m.bit[6], g[6][v]), _mm_and_si128(m.bit[7], g[7][v]));
  return Xor(acc, Xor(Xor(a, b), Xor(c, e)));
}

#include "ReedSolomonLanes.inc"

}  // namespace

void Divide(int E, int count, const std::uint8_t* reversed, const std::uint8_t* data, int D,
            int stride, std::uint8_t* out) {
  DivideBlocksOfDegree(E, count, reversed, data, D, stride, out);
}

}  // namespace sse2

}  // namespace ecc200::internal

#endif  // x86
