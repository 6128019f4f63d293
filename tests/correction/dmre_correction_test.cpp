// SPDX-License-Identifier: Apache-2.0
// Check codewords of the DMRE sizes: the generators of the degrees only DMRE
// has (15, 22, 27, 32, 34, 38, 41, 46, 50) are built at compile time, so
// every block is checked against its defining roots, and every SIMD kernel
// against the plain division.
#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ECC200.h"
#include "Stages.h"
#include "SupportedKernel.h"

namespace ecc200 {

inline void PrintTo(TKernel kernel, std::ostream* os) { *os << KernelName(kernel); }

namespace {

TByteArray RandomBytes(std::mt19937& random, std::size_t n) {
  TByteArray bytes(n);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

// The single block, data then check codewords from the highest power down,
// vanishes at 2^1 ... 2^E.
TEST(DmreCheckCodewords, EveryBlockVanishesAtTheGeneratorRoots) {
  std::mt19937 random(21471);
  for (const TSymbolInfo& s : DmreTable) {
    const TByteArray data = RandomBytes(random, static_cast<std::size_t>(s.dataCW));
    TByteArray stream;
    internal::ComputeCheckCodewords(s, data, stream, FastestKernel());
    ASSERT_EQ(stream.size(), static_cast<std::size_t>(s.dataCW + s.eccCW)) << s.id;
    for (int k = 0; k < s.dataCW; ++k) ASSERT_EQ(stream[k], data[k]) << s.id;
    std::uint8_t root = 1;
    for (int i = 1; i <= s.eccCW; ++i) {
      root = GFMul(root, 2);
      std::uint8_t value = 0;  // Horner's rule
      for (std::uint8_t c : stream) value = GFAdd(GFMul(value, root), c);
      ASSERT_EQ(value, 0) << "symbol " << s.id << " root 2^" << i;
    }
  }
}

class DmreKernels : public test::KernelRuns {};

// Random data, and the extremes whose leading coefficients are all zero or
// never zero. A forced division takes every degree of the sizes, GFNI's with
// its tables.
TEST_P(DmreKernels, CheckCodewordsEqualThePlainDivision) {
  std::mt19937 random(21471);
  std::bitset<kMaxBlockDegree + 1> degrees;
  for (const TSymbolInfo& s : DmreTable) {
    degrees.set(static_cast<std::size_t>(s.eccPerBlock));
    for (int trial = 0; trial < 12; ++trial) {
      TByteArray data = RandomBytes(random, static_cast<std::size_t>(s.dataCW));
      if (trial == 0) data = TByteArray(static_cast<std::size_t>(s.dataCW));
      if (trial == 1)
        for (auto& b : data) b = 0xFF;
      TByteArray expected;
      AsReference([&] { internal::ComputeCheckCodewords(s, data, expected, TKernel::Plain); });
      TByteArray stream;
      internal::ComputeCheckCodewords(s, data, stream, Kernel());
      ASSERT_EQ(stream, expected) << "symbol " << s.id << " trial " << trial;
    }
  }
  ExpectDividedAt(degrees);
}

INSTANTIATE_TEST_SUITE_P(Kernels, DmreKernels, ::testing::ValuesIn(test::AllKernelRuns()),
                         test::KernelRunName);

}  // namespace
}  // namespace ecc200
