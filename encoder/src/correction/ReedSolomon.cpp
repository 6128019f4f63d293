// SPDX-License-Identifier: Apache-2.0
// The block division's dispatch: which division a kernel runs on this
// processor (Kernels.h has them, a file each), and the divisions forced by
// tests (ForcedDivision.h).
#include "ReedSolomon.h"

#include <atomic>
#include <iterator>
#include <string>

#include "ForcedDivision.h"
#include "Kernels.h"

namespace ecc200 {

using internal::TDivision;
using namespace internal;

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
        sse2::Divide(E, count, reversed, Data + first, D, Stride, remainders);
        break;
      case TDivision::AVX2:
        avx2::Divide(E, count, reversed, Data + first, D, Stride, remainders);
        break;
      default:
        avx512::Divide(E, count, reversed, Data + first, D, Stride, remainders);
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
