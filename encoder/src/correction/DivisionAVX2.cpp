// SPDX-License-Identifier: Apache-2.0
// The long division in 32-byte vectors. Compiled with -mavx2 (see
// encoder/CMakeLists.txt): the processor is asked at run time
// (ReedSolomon.cpp), so nothing here may be called from elsewhere but
// Divide.
#include "Kernels.h"

#if defined(ECC200_X86_KERNELS)
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace ecc200::internal {

namespace avx2 {
namespace {

using Vec = __m256i;

inline Vec Load(const std::uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const Vec*>(p));
}
inline void Store(std::uint8_t* p, Vec a) { _mm256_storeu_si256(reinterpret_cast<Vec*>(p), a); }
inline Vec Zero() { return _mm256_setzero_si256(); }
inline Vec Xor(Vec a, Vec b) { return _mm256_xor_si256(a, b); }
inline Vec XTime(Vec a) {
  const Vec carry = _mm256_cmpgt_epi8(Zero(), a);
  return Xor(_mm256_add_epi8(a, a), _mm256_and_si256(carry, _mm256_set1_epi8(0x2D)));
}
inline Vec ShiftDown(Vec lo, Vec hi) {
  // [upper half of lo, lower half of hi], then each 16-byte half moves by one.
  return _mm256_alignr_epi8(_mm256_permute2x128_si256(lo, hi, 0x21), lo, 1);
}

struct Masks {
  Vec bit[8];
};
inline Masks StepMasks(Vec r, std::uint8_t c) {
  const Vec t =
      _mm256_broadcastb_epi8(_mm_xor_si128(_mm256_castsi256_si128(r), _mm_cvtsi32_si128(c)));
  Masks m;
#pragma GCC unroll 8
  for (int j = 0; j < 8; ++j) {
    const Vec bit = _mm256_set1_epi8(static_cast<char>(1 << j));
    m.bit[j] = _mm256_cmpeq_epi8(_mm256_and_si256(t, bit), bit);
  }
  return m;
}
template <int V>
inline Vec AddProduct(Vec acc, const Masks& m, const Vec (&g)[8][V], int v) {
  const Vec a = Xor(_mm256_and_si256(m.bit[0], g[0][v]), _mm256_and_si256(m.bit[1], g[1][v]));
  const Vec b = Xor(_mm256_and_si256(m.bit[2], g[2][v]), _mm256_and_si256(m.bit[3], g[3][v]));
  const Vec c = Xor(_mm256_and_si256(m.bit[4], g[4][v]), _mm256_and_si256(m.bit[5], g[5][v]));
  const Vec e = Xor(_mm256_and_si256(m.bit[6], g[6][v]), _mm256_and_si256(m.bit[7], g[7][v]));
  return Xor(acc, Xor(Xor(a, b), Xor(c, e)));
}

#include "ReedSolomonLanes.inc"

}  // namespace

void Divide(int E, int count, const std::uint8_t* reversed, const std::uint8_t* data, int D,
            int stride, std::uint8_t* out) {
  DivideBlocksOfDegree(E, count, reversed, data, D, stride, out);
}

}  // namespace avx2

}  // namespace ecc200::internal

#endif  // x86
