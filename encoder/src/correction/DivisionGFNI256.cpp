// The sum of powers with GF2P8AFFINEQB in 16- and 32-byte vectors, for
// processors with GFNI and AVX2 but no AVX-512. Compiled with -mgfni -mavx2
// (see encoder/CMakeLists.txt): the processor is asked at run time
// (ReedSolomon.cpp), so nothing here may be called from elsewhere but
// Remainder.
#include "Kernels.h"

#if defined(ECC200_X86_KERNELS)
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace ecc200::internal {

namespace gfni256 {
namespace {

inline __m128i Load(const std::uint8_t* p, __m128i) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline __m256i Load(const std::uint8_t* p, __m256i) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline void Store(std::uint8_t* p, __m128i a) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a);
}
inline void Store(std::uint8_t* p, __m256i a) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), a);
}
inline __m128i Zero(__m128i) { return _mm_setzero_si128(); }
inline __m256i Zero(__m256i) { return _mm256_setzero_si256(); }
inline __m128i Xor(__m128i a, __m128i b) { return _mm_xor_si128(a, b); }
inline __m256i Xor(__m256i a, __m256i b) { return _mm256_xor_si256(a, b); }
inline __m128i Times(__m128i a, std::uint64_t m) {
  return _mm_gf2p8affine_epi64_epi8(a, _mm_set1_epi64x(static_cast<long long>(m)), 0);
}
inline __m256i Times(__m256i a, std::uint64_t m) {
  return _mm256_gf2p8affine_epi64_epi8(a, _mm256_set1_epi64x(static_cast<long long>(m)), 0);
}

#include "ReedSolomonPowers.inc"

}  // namespace

void Remainder(const std::uint8_t* rows, int rowBytes, const std::uint8_t* data, int D, int stride,
               std::uint8_t* out) {
  switch (rowBytes) {
    case 16:
      SumOfPowers<__m128i, 1>(rows, rowBytes, data, D, stride, out);
      break;
    case 32:
      SumOfPowers<__m256i, 1>(rows, rowBytes, data, D, stride, out);
      break;
    case 64:
      SumOfPowers<__m256i, 2>(rows, rowBytes, data, D, stride, out);
      break;
    default:
      SumOfPowers<__m256i, 4>(rows, rowBytes, data, D, stride, out);
      break;
  }
}

}  // namespace gfni256

}  // namespace ecc200::internal

#endif  // x86
