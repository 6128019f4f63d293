#include "ReedSolomon.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "ForcedDivision.h"
#include "GaloisField.h"
#include "SymbolTable.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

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

// ---------------------------------------------------------------------------
// Whole blocks at once.

namespace {

// Offset between the remainders of two blocks in a kernel's output: room for
// the widest register set (two 64-byte vectors).
constexpr int kRemainderStride = static_cast<int>(TBlockDivisor::kBytes);

// The bit matrix of "times c" as GF2P8AFFINEQB reads it: bit i of the
// product is the parity of x AND byte 7 - i, so bit j of byte 7 - i is bit i
// of c times x^j.
constexpr std::uint64_t ProductMatrix(std::uint8_t c) {
  std::uint64_t m = 0;
  for (int j = 0; j < 8; ++j) {
    const std::uint8_t column = internal::FieldProduct(c, static_cast<std::uint8_t>(1u << j));
    for (int i = 0; i < 8; ++i) {
      if ((column >> i) & 1u) m |= std::uint64_t{1} << (8 * (7 - i) + j);
    }
  }
  return m;
}

constexpr std::array<std::uint64_t, 256> kProductMatrices = [] {
  std::array<std::uint64_t, 256> matrices{};
  for (unsigned c = 0; c < 256; ++c) matrices[c] = ProductMatrix(static_cast<std::uint8_t>(c));
  return matrices;
}();

// ---------------------------------------------------------------------------
// The tables of the GFNI kernel: for the generator of each degree E that a
// symbol size uses, the remainders of x^E, x^(E+1), ... as many as the
// longest block of that degree has data codewords. A row is 16, 32, 64 or
// 128 bytes, the widest vector that fits E, zeros after the E coefficients.

constexpr int PowerRowBytes(int E) { return E <= 16 ? 16 : E <= 32 ? 32 : E <= 64 ? 64 : 128; }

// Rows needed for degree E (0 where no size uses it).
constexpr std::array<int, kMaxBlockDegree + 1> kPowerRows = [] {
  std::array<int, kMaxBlockDegree + 1> rows{};
  auto note = [&rows](int E, int D) {
    if (E > 0) rows[static_cast<std::size_t>(E)] = std::max(rows[static_cast<std::size_t>(E)], D);
  };
  for (const TSymbolInfo& s : SymbolTable) {
    note(s.eccPerBlock, s.dataPerBlock);
    note(s.eccPerBlock2, s.dataPerBlock2);
  }
  for (const TSymbolInfo& s : DmreTable) note(s.eccPerBlock, s.dataPerBlock);
  return rows;
}();

// Where each degree's table starts in the storage; the last entry is the
// whole size.
constexpr std::array<std::size_t, kMaxBlockDegree + 2> kPowerOffsets = [] {
  std::array<std::size_t, kMaxBlockDegree + 2> offsets{};
  for (int E = 0; E <= kMaxBlockDegree; ++E) {
    offsets[static_cast<std::size_t>(E) + 1] =
        offsets[static_cast<std::size_t>(E)] +
        static_cast<std::size_t>(kPowerRows[static_cast<std::size_t>(E)] * PowerRowBytes(E));
  }
  return offsets;
}();

struct TPowerTables {
  alignas(64) std::uint8_t rows[kPowerOffsets.back()];
  TBlockDivisor generators[kMaxBlockDegree + 1];
  std::atomic<bool> ready[kMaxBlockDegree + 1];
  std::mutex building;
};
TPowerTables gPowers;

// The generator of degree E, (x + 2)(x + 4)...(x + 2^E), as GeneratorCoefficients
// builds it at compile time.
TBlockDivisor Generator(int E) {
  std::uint8_t g[kMaxBlockDegree + 1] = {1};
  std::uint8_t root = 1;
  for (int i = 1; i <= E; ++i) {
    root = internal::FieldProduct(root, 2);
    for (int k = i; k >= 1; --k)
      g[k] = static_cast<std::uint8_t>(g[k - 1] ^ internal::FieldProduct(root, g[k]));
    g[0] = internal::FieldProduct(root, g[0]);
  }
  return MakeBlockDivisor(g, E);
}

// Row 0 is x^E, which the generator leaves as its lower coefficients; row
// j + 1 is x times row j: every lane moves down one, and what leaves lane 0
// comes back as that much of the generator.
void BuildPowers(int E) {
  const TBlockDivisor g = Generator(E);
  const int width = PowerRowBytes(E);
  std::uint8_t* row = gPowers.rows + kPowerOffsets[static_cast<std::size_t>(E)];
  std::memcpy(row, g.reversed.data(), static_cast<std::size_t>(width));
  for (int j = 1; j < kPowerRows[static_cast<std::size_t>(E)]; ++j, row += width) {
    std::uint8_t* next = row + width;
    const std::uint8_t lead = row[0];
    for (int p = 0; p < width; ++p) {
      const std::uint8_t moved = p + 1 < E ? row[p + 1] : 0;
      next[p] =
          p < E ? static_cast<std::uint8_t>(
                      moved ^ internal::FieldProduct(lead, g.reversed[static_cast<std::size_t>(p)]))
                : 0;
    }
  }
  gPowers.generators[E] = g;
}

// The table for a block of D codewords divided by Divisor, made on first
// use; null when Divisor is not the generator of its degree or the table
// is too short.
const std::uint8_t* GeneratorPowers(const TBlockDivisor& Divisor, int D) {
  const int E = Divisor.degree;
  if (E < 1 || E > kMaxBlockDegree || D > kPowerRows[static_cast<std::size_t>(E)]) return nullptr;
  if (!gPowers.ready[E].load(std::memory_order_acquire)) {
    const std::lock_guard<std::mutex> lock(gPowers.building);
    if (!gPowers.ready[E].load(std::memory_order_relaxed)) {
      BuildPowers(E);
      gPowers.ready[E].store(true, std::memory_order_release);
    }
  }
  if (std::memcmp(Divisor.reversed.data(), gPowers.generators[E].reversed.data(),
                  TBlockDivisor::kBytes) != 0) {
    return nullptr;
  }
  return gPowers.rows + kPowerOffsets[static_cast<std::size_t>(E)];
}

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

}  // namespace sse2
ECC200_TARGET_END

ECC200_TARGET_BEGIN("avx2")
namespace avx2 {

using Vec = __m256i;
constexpr int kWidth = 32;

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

}  // namespace avx512
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
ECC200_TARGET_END

// GF2P8AFFINEQB in 16-, 32- and 64-byte vectors.
ECC200_TARGET_BEGIN("gfni,avx512f,avx512bw,avx512vl")
namespace gfni512 {

inline __m128i Load(const std::uint8_t* p, __m128i) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline __m256i Load(const std::uint8_t* p, __m256i) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline __m512i Load(const std::uint8_t* p, __m512i) { return _mm512_loadu_si512(p); }
inline void Store(std::uint8_t* p, __m128i a) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a);
}
inline void Store(std::uint8_t* p, __m256i a) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), a);
}
inline void Store(std::uint8_t* p, __m512i a) { _mm512_storeu_si512(p, a); }
inline __m128i Zero(__m128i) { return _mm_setzero_si128(); }
inline __m256i Zero(__m256i) { return _mm256_setzero_si256(); }
inline __m512i Zero(__m512i) { return _mm512_setzero_si512(); }
inline __m128i Xor(__m128i a, __m128i b) { return _mm_xor_si128(a, b); }
inline __m256i Xor(__m256i a, __m256i b) { return _mm256_xor_si256(a, b); }
inline __m512i Xor(__m512i a, __m512i b) { return _mm512_xor_si512(a, b); }
inline __m128i Times(__m128i a, std::uint64_t m) {
  return _mm_gf2p8affine_epi64_epi8(a, _mm_set1_epi64x(static_cast<long long>(m)), 0);
}
inline __m256i Times(__m256i a, std::uint64_t m) {
  return _mm256_gf2p8affine_epi64_epi8(a, _mm256_set1_epi64x(static_cast<long long>(m)), 0);
}
inline __m512i Times(__m512i a, std::uint64_t m) {
  return _mm512_gf2p8affine_epi64_epi8(a, _mm512_set1_epi64(static_cast<long long>(m)), 0);
}

#include "ReedSolomonPowers.inc"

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
      SumOfPowers<__m512i, 1>(rows, rowBytes, data, D, stride, out);
      break;
    default:
      SumOfPowers<__m512i, 2>(rows, rowBytes, data, D, stride, out);
      break;
  }
}

}  // namespace gfni512
ECC200_TARGET_END

// The same in 16- and 32-byte vectors, for processors with GFNI and AVX2
// but no AVX-512.
ECC200_TARGET_BEGIN("gfni,avx2")
namespace gfni256 {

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
ECC200_TARGET_END

#endif  // x86

using internal::TDivision;

namespace {

// What the processor has, a bit each, and what each division needs.
enum : unsigned {
  kSSE2 = 1u << 0,
  kAVX2 = 1u << 1,
  kGFNI = 1u << 2,
  kAVX512F = 1u << 3,
  kAVX512BW = 1u << 4,
  kAVX512VL = 1u << 5,
};
constexpr const char* kFeatureNames[] = {"SSE2", "AVX2", "GFNI", "AVX512F", "AVX512BW", "AVX512VL"};
constexpr unsigned kAVX512 = kAVX512F | kAVX512BW | kAVX512VL;

unsigned ProcessorFeatures() {
  unsigned features = 0;
#if defined(ECC200_X86_KERNELS)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("sse2")) features |= kSSE2;
  if (__builtin_cpu_supports("avx2")) features |= kAVX2;
  if (__builtin_cpu_supports("avx512f")) features |= kAVX512F;
  if (__builtin_cpu_supports("avx512bw")) features |= kAVX512BW;
  if (__builtin_cpu_supports("avx512vl")) features |= kAVX512VL;
  if (__builtin_cpu_supports("gfni")) features |= kGFNI;
#endif
  return features;
}

constexpr unsigned FeaturesNeeded(TDivision Division) {
  switch (Division) {
    case TDivision::Plain:
    case TDivision::Table:
      return 0;
    case TDivision::SSE2:
      return kSSE2;
    case TDivision::AVX2:
      return kAVX2;
    case TDivision::AVX512:
      return kAVX512;
    case TDivision::GFNI512:
      return kGFNI | kAVX512;
    case TDivision::GFNI256:
      return kGFNI | kAVX2;
  }
  return ~0u;
}

// The division a kernel runs for divisors of more than 16 coefficients, the
// GFNI kernel's in its narrower vectors: the kernel needs what that division
// needs.
constexpr TDivision MainDivision(TKernel Kernel) {
  switch (Kernel) {
    case TKernel::Plain:
      return TDivision::Plain;
    case TKernel::SSE2:
      return TDivision::SSE2;
    case TKernel::AVX2:
      return TDivision::AVX2;
    case TKernel::AVX512:
      return TDivision::AVX512;
    case TKernel::GFNI:
      return TDivision::GFNI256;
  }
  return TDivision::Plain;
}

unsigned Missing(TDivision Division) {
  static const unsigned features = ProcessorFeatures();
  return FeaturesNeeded(Division) & ~features;
}

// The division for a kernel and a divisor's degree when none is forced. A
// divisor that fits one 16-byte vector goes through SSE2 whatever wider sets
// there are: wider registers only add latency there.
TDivision ChosenDivision(TKernel Kernel, int E) {
#if !defined(ECC200_X86_KERNELS)
  (void)Kernel;
  (void)E;
  return TDivision::Table;
#else
  switch (Kernel) {
    case TKernel::Plain:
      return TDivision::Plain;
    case TKernel::GFNI: {
      static const bool wide = KernelSupported(TKernel::AVX512);
      return wide ? TDivision::GFNI512 : TDivision::GFNI256;
    }
    default:
      return E <= sse2::kWidth ? TDivision::SSE2 : MainDivision(Kernel);
  }
#endif
}

// The innermost ForcedDivision, null without one.
std::atomic<const internal::ForcedDivision*> gForced{nullptr};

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

// Where there are no vector kernels (WebAssembly, other processors), Plain
// runs the division as a shift register instead of PolyMod: each step
// shifts the remainder by one coefficient and adds the divisor times the
// feedback byte, read from a table of the divisor's 256 multiples. The
// table is built by linearity (the multiples of 1, 2, 4, ... 128 from
// FieldProduct, every other one the sum of two already made) and kept for
// the next call with a divisor of the same degree. Rows are zero past E, so
// whole 8-byte words can be added.
constexpr int kTableRow = (kMaxBlockDegree + 7) / 8 * 8;
struct TMultiples {
  TBlockDivisor divisor;  // degree 0: not made yet
  std::uint8_t rows[256][kTableRow];
};

void MakeMultiples(const TBlockDivisor& Divisor, TMultiples& m) {
  const int E = Divisor.degree;
  const int width = (E + 7) / 8 * 8;
  std::memset(m.rows[0], 0, static_cast<std::size_t>(width));
  for (int b = 0; b < 8; ++b) {
    std::uint8_t* row = m.rows[1 << b];
    std::memset(row, 0, static_cast<std::size_t>(width));
    for (int p = 0; p < E; ++p)
      row[p] = internal::FieldProduct(Divisor.reversed[static_cast<std::size_t>(p)],
                                      static_cast<std::uint8_t>(1u << b));
  }
  for (int f = 3; f < 256; ++f) {
    const int low = f & -f;
    if (low == f) continue;
    for (int p = 0; p < width; ++p) m.rows[f][p] = m.rows[f ^ low][p] ^ m.rows[low][p];
  }
  m.divisor = Divisor;
}

void DivideByTable(const TMultiples& table, const std::uint8_t* Data, int D, int Stride,
                   std::uint8_t* Check, int Count) {
  const int E = table.divisor.degree;
  const int words = (E + 7) / 8;
  alignas(8) std::uint8_t r[kTableRow + 8];
  for (int i = 0; i < Count; ++i) {
    std::memset(r, 0, sizeof r);
    for (int k = 0; k < D; ++k) {
      const std::uint8_t* row = table.rows[Data[i + k * Stride] ^ r[0]];
      // r[p] = r[p + 1] + row[p], forward: each word is read before it is written.
      for (std::ptrdiff_t w = 0; w < words; ++w) {
        std::uint64_t next, add;
        std::memcpy(&next, r + 8 * w + 1, 8);
        std::memcpy(&add, row + 8 * w, 8);
        next ^= add;
        std::memcpy(r + 8 * w, &next, 8);
      }
    }
    for (int p = 0; p < E; ++p) Check[i + p * Stride] = r[p];
  }
}

void TableBlockRemainders(const TBlockDivisor& Divisor, const std::uint8_t* Data, int D, int Stride,
                          std::uint8_t* Check, int Count) {
  if (Divisor.degree < 1 || Divisor.degree > kMaxBlockDegree) ThrowRangeCheck();
#if defined(ECC200_X86_KERNELS)
  // Here only a forced division gets to the table: it is made for the call,
  // which spares every thread of every program the cache's 1.3 MB of
  // thread-local storage.
  const auto table = std::make_unique<TMultiples>();
  MakeMultiples(Divisor, *table);
  DivideByTable(*table, Data, D, Stride, Check, Count);
#else
  static thread_local TMultiples cache[kMaxBlockDegree + 1];
  const int E = Divisor.degree;
  TMultiples& m = cache[E];
  if (m.divisor.degree != E || !std::equal(Divisor.reversed.begin(), Divisor.reversed.begin() + E,
                                           m.divisor.reversed.begin()))
    MakeMultiples(Divisor, m);
  DivideByTable(m, Data, D, Stride, Check, Count);
#endif
}

#if defined(ECC200_X86_KERNELS)
// The long division in vectors: two blocks at a time.
void VectorBlockRemainders(TDivision Division, const TBlockDivisor& Divisor,
                           const std::uint8_t* Data, int D, int Stride, std::uint8_t* Check,
                           int Count) {
  const int E = Divisor.degree;
  const std::uint8_t* reversed = Divisor.reversed.data();
  alignas(64) std::uint8_t remainders[2 * kRemainderStride];
  for (int first = 0; first < Count; first += 2) {
    const int count = Count - first >= 2 ? 2 : 1;
    switch (Division) {
      case TDivision::SSE2:
        sse2::DivideBlocksOfDegree(E, count, reversed, Data + first, D, Stride, remainders);
        break;
      case TDivision::AVX2:
        avx2::DivideBlocksOfDegree(E, count, reversed, Data + first, D, Stride, remainders);
        break;
      default:
        avx512::DivideBlocksOfDegree(E, count, reversed, Data + first, D, Stride, remainders);
        break;
    }
    for (int i = 0; i < count; ++i) {
      for (int p = 0; p < E; ++p)
        Check[first + i + p * Stride] = remainders[i * kRemainderStride + p];
    }
  }
}

// The sum of powers, block by block, from the generator's table.
void SumBlockRemainders(TDivision Division, const std::uint8_t* rows, int E,
                        const std::uint8_t* Data, int D, int Stride, std::uint8_t* Check,
                        int Count) {
  alignas(64) std::uint8_t remainder[kRemainderStride];
  const int rowBytes = PowerRowBytes(E);
  for (int i = 0; i < Count; ++i) {
    if (Division == TDivision::GFNI512) {
      gfni512::Remainder(rows, rowBytes, Data + i, D, Stride, remainder);
    } else {
      gfni256::Remainder(rows, rowBytes, Data + i, D, Stride, remainder);
    }
    for (int p = 0; p < E; ++p) Check[i + p * Stride] = remainder[p];
  }
}
#endif

}  // namespace

unsigned DetectKernels() {
  unsigned supported = 0;
  for (TKernel k : kAllKernels) {
    if (Missing(MainDivision(k)) == 0) supported |= 1u << static_cast<unsigned>(k);
  }
  return supported;
}

const char* KernelName(TKernel Kernel) {
  switch (Kernel) {
    case TKernel::Plain:
      return "Plain";
    case TKernel::SSE2:
      return "SSE2";
    case TKernel::AVX2:
      return "AVX2";
    case TKernel::AVX512:
      return "AVX512";
    case TKernel::GFNI:
      return "GFNI";
  }
  return "?";
}

void BlockRemainders(TKernel Kernel, const TBlockDivisor& Divisor, const std::uint8_t* Data, int D,
                     int Stride, std::uint8_t* Check, int Count) {
  const internal::ForcedDivision* forced = gForced.load(std::memory_order_acquire);
  TDivision division = forced ? forced->Division() : ChosenDivision(Kernel, Divisor.degree);
  switch (division) {
    case TDivision::Plain:
      PlainBlockRemainders(Divisor, Data, D, Stride, Check, Count);
      break;
    case TDivision::Table:
      TableBlockRemainders(Divisor, Data, D, Stride, Check, Count);
      break;
    default:
#if defined(ECC200_X86_KERNELS)
      if (division == TDivision::GFNI512 || division == TDivision::GFNI256) {
        if (const std::uint8_t* rows = GeneratorPowers(Divisor, D)) {
          SumBlockRemainders(division, rows, Divisor.degree, Data, D, Stride, Check, Count);
          break;
        }
        // Not a generator, or a block longer than its table: the long
        // division of the same vector set.
        const TKernel other = division == TDivision::GFNI512 ? TKernel::AVX512 : TKernel::AVX2;
        division = forced ? MainDivision(other) : ChosenDivision(other, Divisor.degree);
      }
      VectorBlockRemainders(division, Divisor, Data, D, Stride, Check, Count);
#endif
      break;
  }
  if (forced) forced->Note(division, Divisor.degree);
}

// ---------------------------------------------------------------------------
// The divisions by name, and forcing one.

namespace internal {

static_assert(kMaxBlockDegree < 128, "ForcedDivision keeps the degrees in two words");

const char* DivisionName(TDivision Division) {
  switch (Division) {
    case TDivision::Plain:
      return "plain";
    case TDivision::Table:
      return "table";
    case TDivision::SSE2:
      return "sse2";
    case TDivision::AVX2:
      return "avx2";
    case TDivision::AVX512:
      return "avx512";
    case TDivision::GFNI512:
      return "gfni512";
    case TDivision::GFNI256:
      return "gfni256";
  }
  return "?";
}

std::string MissingFeatures(TDivision Division) {
  const unsigned missing = Missing(Division);
  std::string names;
  for (unsigned f = 0; f < std::size(kFeatureNames); ++f) {
    if (!((missing >> f) & 1u)) continue;
    if (!names.empty()) names += ", ";
    names += kFeatureNames[f];
  }
  return names;
}

ForcedDivision::ForcedDivision(TDivision Division)
    : division_(Division), outer_(gForced.load(std::memory_order_relaxed)) {
  if (Missing(Division) != 0) {
    throw EncoderError(ErrorCode::KernelUnsupported, std::string("kernel not supported here: ") +
                                                         DivisionName(Division) + " needs " +
                                                         MissingFeatures(Division));
  }
  gForced.store(this, std::memory_order_release);
}

ForcedDivision::~ForcedDivision() { gForced.store(outer_, std::memory_order_release); }

std::bitset<kMaxBlockDegree + 1> ForcedDivision::Degrees() const {
  std::bitset<kMaxBlockDegree + 1> degrees;
  for (int E = 0; E <= kMaxBlockDegree; ++E) {
    if ((degrees_[E / 64].load(std::memory_order_relaxed) >> (E % 64)) & 1u) degrees.set(E);
  }
  return degrees;
}

}  // namespace internal

}  // namespace ecc200
