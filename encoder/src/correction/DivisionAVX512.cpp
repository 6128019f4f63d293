// SPDX-License-Identifier: Apache-2.0
// The long division in 64-byte vectors. Compiled with -mavx512f -mavx512bw
// -mavx512vl (see encoder/CMakeLists.txt): the processor is asked at run
// time (ReedSolomon.cpp), so nothing here may be called from elsewhere but
// Divide.
#include "Kernels.h"

#if defined(ECC200_X86_KERNELS)
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace ecc200::internal {

#if !defined(__clang__)
// GCC 12 takes the undefined upper lanes in its own 512-to-128-bit casts for
// uninitialised values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
namespace avx512 {
namespace {

using Vec = __m512i;

inline Vec Load(const std::uint8_t* p) { return _mm512_loadu_si512(p); }
inline void Store(std::uint8_t* p, Vec a) { _mm512_storeu_si512(p, a); }
inline Vec Zero() { return _mm512_setzero_si512(); }
inline Vec Xor(Vec a, Vec b) { return _mm512_xor_si512(a, b); }
inline Vec XTime(Vec a) {
  const __mmask64 carry = _mm512_movepi8_mask(a);  // bit 7 of every lane
  return Xor(_mm512_add_epi8(a, a), _mm512_maskz_mov_epi8(carry, _mm512_set1_epi8(0x2D)));
}
inline Vec ShiftDown(Vec lo, Vec hi) {
  // Lanes of 16 bytes: [1, 2, 3 of lo, 0 of hi], then each moves by one byte.
  return _mm512_alignr_epi8(_mm512_alignr_epi64(hi, lo, 2), lo, 1);
}

struct Masks {
  __mmask16 bit[8];  // every 32-bit lane, or none, as bit j of t
};
inline Masks StepMasks(Vec r, std::uint8_t c) {
  const Vec t =
      _mm512_broadcastb_epi8(_mm_xor_si128(_mm512_castsi512_si128(r), _mm_cvtsi32_si128(c)));
  Masks m;
#pragma GCC unroll 8
  for (int j = 0; j < 8; ++j) {
    m.bit[j] = _mm512_test_epi32_mask(t, _mm512_set1_epi8(static_cast<char>(1 << j)));
  }
  return m;
}
template <int V>
inline Vec AddProduct(Vec acc, const Masks& m, const Vec (&g)[8][V], int v) {
  // Two chains of selected multiples, one from the accumulator.
  Vec a = acc;
  Vec b = _mm512_maskz_mov_epi32(m.bit[4], g[4][v]);
#pragma GCC unroll 4
  for (int j = 0; j < 4; ++j) a = _mm512_mask_xor_epi32(a, m.bit[j], a, g[j][v]);
#pragma GCC unroll 4
  for (int j = 5; j < 8; ++j) b = _mm512_mask_xor_epi32(b, m.bit[j], b, g[j][v]);
  return Xor(a, b);
}

#include "ReedSolomonLanes.inc"

}  // namespace

void Divide(int E, int count, const std::uint8_t* reversed, const std::uint8_t* data, int D,
            int stride, std::uint8_t* out) {
  DivideBlocksOfDegree(E, count, reversed, data, D, stride, out);
}

}  // namespace avx512
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace ecc200::internal

#endif  // x86
