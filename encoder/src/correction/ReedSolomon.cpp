#include "ReedSolomon.h"

#include <cstddef>
#include <utility>

#include "GaloisField.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace ecc200 {

std::uint8_t GFAdd(std::uint8_t a, std::uint8_t b) { return a ^ b; }

std::uint8_t GFMul(std::uint8_t a, std::uint8_t b) { return internal::FieldProduct(a, b); }

void PolyMod(TPloy& Dividend, const TPloy& Divisor, TPloy& Remainder) {
  const std::ptrdiff_t d = static_cast<std::ptrdiff_t>(Divisor.size()) - 1;
  if (Divisor[static_cast<std::size_t>(d)] != 1) throw EncoderError(ErrorCode::NotMonic, kNotMonicMessage);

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

// ---------------------------------------------------------------------------
// Whole blocks at once.

namespace {

// Offset between the remainders of two blocks in a kernel's output: room for
// the widest register set (two 64-byte vectors).
constexpr int kRemainderStride = static_cast<int>(TBlockDivisor::kBytes);

}  // namespace

#if defined(__x86_64__) || defined(__i386__)
#define ECC200_X86_KERNELS 1

// Each instruction set's kernel is compiled for that set alone, whatever the
// rest of the build targets; the processor is asked at run time.
#define ECC200_PRAGMA(x) _Pragma(#x)
#if defined(__clang__)
#define ECC200_TARGET_BEGIN(t) \
  ECC200_PRAGMA(clang attribute push(__attribute__((target(t))), apply_to = function))
#define ECC200_TARGET_END ECC200_PRAGMA(clang attribute pop)
#else
#define ECC200_TARGET_BEGIN(t) ECC200_PRAGMA(GCC push_options) ECC200_PRAGMA(GCC target(t))
#define ECC200_TARGET_END ECC200_PRAGMA(GCC pop_options)
#endif

ECC200_TARGET_BEGIN("sse2")
namespace sse2 {

using Vec = __m128i;
constexpr int kWidth = 16;

inline Vec Load(const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const Vec*>(p)); }
inline void Store(std::uint8_t* p, Vec a) { _mm_storeu_si128(reinterpret_cast<Vec*>(p), a); }
inline Vec Zero() { return _mm_setzero_si128(); }
inline Vec Xor(Vec a, Vec b) { return _mm_xor_si128(a, b); }
inline Vec XTime(Vec a) {
  const Vec carry = _mm_cmpgt_epi8(Zero(), a);  // bit 7 set: all ones
  return Xor(_mm_add_epi8(a, a), _mm_and_si128(carry, _mm_set1_epi8(0x2D)));
}
inline Vec ShiftDown(Vec lo, Vec hi) { return _mm_or_si128(_mm_srli_si128(lo, 1), _mm_slli_si128(hi, 15)); }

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

}  // namespace sse2
ECC200_TARGET_END

ECC200_TARGET_BEGIN("avx2")
namespace avx2 {

using Vec = __m256i;
constexpr int kWidth = 32;

inline Vec Load(const std::uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const Vec*>(p)); }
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
  const Vec t = _mm256_broadcastb_epi8(_mm_xor_si128(_mm256_castsi256_si128(r), _mm_cvtsi32_si128(c)));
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

}  // namespace avx2
ECC200_TARGET_END

ECC200_TARGET_BEGIN("avx512f,avx512bw,avx512vl")
#if !defined(__clang__)
// GCC 12 takes the undefined upper lanes in its own 512-to-128-bit casts for
// uninitialised values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
namespace avx512 {

using Vec = __m512i;
constexpr int kWidth = 64;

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
  const Vec t = _mm512_broadcastb_epi8(_mm_xor_si128(_mm512_castsi512_si128(r), _mm_cvtsi32_si128(c)));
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

}  // namespace avx512
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
ECC200_TARGET_END

#endif  // x86

namespace {

bool ProcessorHas(TKernel Kernel) {
#if defined(ECC200_X86_KERNELS)
  __builtin_cpu_init();
  switch (Kernel) {
    case TKernel::Plain: return true;
    case TKernel::SSE2: return __builtin_cpu_supports("sse2");
    case TKernel::AVX2: return __builtin_cpu_supports("avx2");
    case TKernel::AVX512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512vl");
  }
  return false;
#else
  return Kernel == TKernel::Plain;
#endif
}

// PolyMod on each block's message, as the check codewords are defined.
void PlainBlockRemainders(const TBlockDivisor& Divisor, const std::uint8_t* Data, int D, int Stride,
                          std::uint8_t* Check, int Count) {
  const int E = Divisor.degree;
  TPloy divisor(static_cast<std::size_t>(E) + 1);
  for (int k = 0; k < E; ++k) divisor[k] = Divisor.reversed[static_cast<std::size_t>(E - 1 - k)];
  divisor[E] = 1;
  TPloy message(static_cast<std::size_t>(D + E));
  TPloy remainder;
  for (int i = 0; i < Count; ++i) {
    for (int k = 0; k < E; ++k) message[k] = 0;
    for (int k = 0; k < D; ++k) message[D + E - 1 - k] = Data[i + k * Stride];
    PolyMod(message, divisor, remainder);
    for (int p = 0; p < E; ++p) Check[i + p * Stride] = remainder[E - 1 - p];
  }
}

}  // namespace

unsigned DetectKernels() {
  unsigned supported = 0;
  for (TKernel k : kAllKernels) {
    if (ProcessorHas(k)) supported |= 1u << static_cast<unsigned>(k);
  }
  return supported;
}

const char* KernelName(TKernel Kernel) {
  switch (Kernel) {
    case TKernel::Plain: return "Plain";
    case TKernel::SSE2: return "SSE2";
    case TKernel::AVX2: return "AVX2";
    case TKernel::AVX512: return "AVX512";
  }
  return "?";
}

void BlockRemainders(TKernel Kernel, const TBlockDivisor& Divisor, const std::uint8_t* Data, int D,
                     int Stride, std::uint8_t* Check, int Count) {
  if (Kernel == TKernel::Plain) {
    PlainBlockRemainders(Divisor, Data, D, Stride, Check, Count);
    return;
  }
#if defined(ECC200_X86_KERNELS)
  const int E = Divisor.degree;
  const std::uint8_t* reversed = Divisor.reversed.data();
  alignas(64) std::uint8_t remainders[2 * kRemainderStride];
  // A divisor that fits one 16-byte vector goes through SSE2 whatever wider
  // sets there are: wider registers only add latency there.
  const TKernel kernel = E <= sse2::kWidth ? TKernel::SSE2 : Kernel;
  for (int first = 0; first < Count; first += 2) {
    const int count = Count - first >= 2 ? 2 : 1;
    switch (kernel) {
      case TKernel::SSE2:
        sse2::DivideBlocksOfDegree(E, count, reversed, Data + first, D, Stride, remainders);
        break;
      case TKernel::AVX2:
        avx2::DivideBlocksOfDegree(E, count, reversed, Data + first, D, Stride, remainders);
        break;
      default:
        avx512::DivideBlocksOfDegree(E, count, reversed, Data + first, D, Stride, remainders);
        break;
    }
    for (int i = 0; i < count; ++i) {
      for (int p = 0; p < E; ++p) Check[first + i + p * Stride] = remainders[i * kRemainderStride + p];
    }
  }
#else
  PlainBlockRemainders(Divisor, Data, D, Stride, Check, Count);
#endif
}

}  // namespace ecc200
