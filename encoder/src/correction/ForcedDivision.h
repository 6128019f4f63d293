// SPDX-License-Identifier: Apache-2.0
// The pieces of code that divide the blocks of BlockRemainders, and a way
// for tests to make every call take one of them. Inside the library only:
// callers choose a kernel (ReedSolomon.h) and the library the code.
#pragma once

#include <atomic>
#include <bitset>
#include <cstdint>
#include <string>

#include "ReedSolomon.h"

namespace ecc200::internal {

// One for each piece of code:
//   Plain             PolyMod on each block's message (TKernel::Plain on x86)
//   Table             the shift register with a table of the divisor's 256
//                     multiples (TKernel::Plain on every other processor)
//   SSE2, AVX2,       the long division in vectors of 16, 32 and 64 bytes:
//   AVX512            the kernels of those names, but every divisor of
//                     degree 16 or less goes SSE2
//   GFNI512, GFNI256  the sum of powers in vectors of up to 64 and up to 32
//                     bytes: TKernel::GFNI with and without AVX-512, for
//                     generators with blocks their tables cover; other
//                     divisors go AVX512 and AVX2 (SSE2 to degree 16)
enum class TDivision : std::uint8_t { Plain, Table, SSE2, AVX2, AVX512, GFNI512, GFNI256 };

inline constexpr TDivision kAllDivisions[] = {
    TDivision::Plain,  TDivision::Table,   TDivision::SSE2,   TDivision::AVX2,
    TDivision::AVX512, TDivision::GFNI512, TDivision::GFNI256};

// "plain", "table", "sse2", "avx2", "avx512", "gfni512", "gfni256".
const char* DivisionName(TDivision Division);

// The processor features Division needs that this processor lacks (or this
// build has no code for), comma-separated: "GFNI", "AVX512F, AVX512BW";
// empty where it runs.
std::string MissingFeatures(TDivision Division);

// While one exists, every BlockRemainders call divides its way, whatever
// the kernel named and the divisor's degree: tests run each division on
// every degree so. Without one, the call costs a load and a test of a null
// pointer. Guards nest, the innermost decides; not for use while other
// threads encode.
class ForcedDivision {
 public:
  // Throws EncoderError(KernelUnsupported) where Division cannot run here.
  explicit ForcedDivision(TDivision Division);
  ~ForcedDivision();
  ForcedDivision(const ForcedDivision&) = delete;
  ForcedDivision& operator=(const ForcedDivision&) = delete;

  TDivision Division() const { return division_; }

  // The divisor degrees this division has divided at while innermost, bit E
  // for degree E. A GFNI division counts only where it had a table, not
  // where it went the other way.
  std::bitset<kMaxBlockDegree + 1> Degrees() const;

  // For BlockRemainders: a block group of this degree divided by Ran, which
  // counts where it is this division.
  void Note(TDivision Ran, int Degree) const {
    if (Ran != division_ || Degree < 0 || Degree > kMaxBlockDegree) return;
    degrees_[Degree / 64].fetch_or(std::uint64_t{1} << (Degree % 64), std::memory_order_relaxed);
  }

 private:
  TDivision division_;
  const ForcedDivision* outer_;
  mutable std::atomic<std::uint64_t> degrees_[2] = {};
};

}  // namespace ecc200::internal
