// SPDX-License-Identifier: Apache-2.0
// The sum of powers with GF2P8AFFINEQB in 16-, 32- and 64-byte vectors.
// Compiled with -mgfni -mavx512f -mavx512bw -mavx512vl (see
// encoder/CMakeLists.txt): the processor is asked at run time
// (ReedSolomon.cpp), so nothing here may be called from elsewhere but
// Remainder.
#include "Kernels.h"

#if defined(ECC200_X86_KERNELS)
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace ecc200::internal {

namespace gfni512 {

using Widest = __m512i;

namespace {

inline __m512i Load(const std::uint8_t* p, __m512i) { return _mm512_loadu_si512(p); }
inline void Store(std::uint8_t* p, __m512i a) { _mm512_storeu_si512(p, a); }
inline __m512i Zero(__m512i) { return _mm512_setzero_si512(); }
inline __m512i Xor(__m512i a, __m512i b) { return _mm512_xor_si512(a, b); }
inline __m512i Times(__m512i a, std::uint64_t m) {
  return _mm512_gf2p8affine_epi64_epi8(a, _mm512_set1_epi64(static_cast<long long>(m)), 0);
}

}  // namespace

#include "ReedSolomonPowers.inc"

}  // namespace gfni512

}  // namespace ecc200::internal

#endif  // x86
