// SPDX-License-Identifier: Apache-2.0
// Every SIMD kernel gives what the plain one gives: PolyMod block by block with
// GFMul for every product, and the placement module by module with its bit
// table and mark array. The block division runs each kernel as the library
// chooses its code, and each piece of that code forced on every call, at
// every degree. What this processor lacks is skipped.
#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ECC200.h"
#include "ReedSolomon.h"
#include "SupportedKernel.h"

namespace ecc200 {

void PrintTo(TKernel kernel, std::ostream* os) { *os << KernelName(kernel); }

namespace {

TByteArray RandomBytes(std::mt19937& random, std::size_t n) {
  TByteArray bytes(n);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

class KernelEquivalence : public test::SupportedKernel {
 protected:
  std::mt19937 random_{16022};

  TByteArray RandomBytes(std::size_t n) { return ecc200::RandomBytes(random_, n); }
};

class BlockDivision : public test::KernelRuns {
 protected:
  std::mt19937 random_{16022};

  TByteArray RandomBytes(std::size_t n) { return ecc200::RandomBytes(random_, n); }
};

// Random data codewords for every symbol size, and the two extremes, whose
// leading coefficients are all zero or never zero. A forced division takes
// every degree of the sizes, GFNI's with its tables.
TEST_P(BlockDivision, CheckCodewordsOfEverySize) {
  std::bitset<kMaxBlockDegree + 1> degrees;
  for (int no = 1; no <= kSymbolCount; ++no) {
    degrees.set(static_cast<std::size_t>(SymbolTable[no].eccPerBlock));
    const std::size_t dataCW = static_cast<std::size_t>(SymbolTable[no].dataCW);
    for (int trial = 0; trial < 22; ++trial) {
      TByteArray data = RandomBytes(dataCW);
      if (trial == 0) data = TByteArray(dataCW);
      if (trial == 1)
        for (auto& b : data) b = 0xFF;
      TByteArray expected;
      AsReference([&] {
        AddErrorCorrection(data, static_cast<std::uint8_t>(no), expected, TKernel::Plain);
      });
      TByteArray stream;
      AddErrorCorrection(data, static_cast<std::uint8_t>(no), stream, Kernel());
      ASSERT_EQ(stream, expected) << "symbol " << no << " trial " << trial;
    }
  }
  ExpectDividedAt(degrees);
}

// BlockRemainders with divisors that are not generators, and generators with
// blocks longer than any symbol's (where GFNI has no table and goes another
// way), every width of the kernels: odd counts, strides wider than the
// count. Then both kinds at every degree from 1 to 68, with short blocks.
TEST_P(BlockDivision, BlockRemaindersOfAnyMonicDivisor) {
  struct Case {
    int degree;
    bool generator;
    int D;
    int count;
    int stride;
  };
  std::vector<Case> cases = {
      {1, false, 9, 1, 1},    {5, true, 3, 1, 1},     {12, true, 12, 1, 1},  {16, false, 40, 3, 4},
      {17, false, 30, 2, 2},  {24, true, 500, 1, 1},  {32, false, 8, 5, 7},  {33, false, 70, 2, 3},
      {62, true, 156, 8, 10}, {62, true, 400, 2, 2},  {64, false, 90, 3, 3}, {65, false, 20, 1, 2},
      {68, true, 175, 6, 6},  {68, false, 175, 6, 6},
  };
  for (int E = 1; E <= kMaxBlockDegree; ++E) {
    const int count = 1 + E % 3;
    for (bool generator : {true, false})
      cases.push_back({E, generator, 1 + E * 13 % 60, count, count + E % 2});
  }
  for (const Case& c : cases) {
    std::uint8_t coefficients[kMaxBlockDegree + 1];
    if (c.generator) {
      TByteArray g(1);
      g[0] = 1;
      std::uint8_t root = 1;
      for (int i = 1; i <= c.degree; ++i) {  // g times (x + 2^i)
        root = GFMul(root, 2);
        TByteArray next(g.size() + 1);
        for (std::size_t k = 0; k < g.size(); ++k) {
          next[k] = GFAdd(next[k], GFMul(g[k], root));
          next[k + 1] = GFAdd(next[k + 1], g[k]);
        }
        g = next;
      }
      for (int k = 0; k <= c.degree; ++k) coefficients[k] = g[k];
    } else {
      for (int k = 0; k < c.degree; ++k) coefficients[k] = static_cast<std::uint8_t>(random_());
      coefficients[c.degree] = 1;
    }
    const TBlockDivisor divisor = MakeBlockDivisor(coefficients, c.degree);
    const TByteArray data = RandomBytes(static_cast<std::size_t>(c.D) * c.stride);
    const std::size_t checkBytes = static_cast<std::size_t>(c.degree) * c.stride;
    TByteArray expected(checkBytes);
    AsReference([&] {
      BlockRemainders(TKernel::Plain, divisor, data.data(), c.D, c.stride, expected.data(),
                      c.count);
    });
    TByteArray check(checkBytes);
    BlockRemainders(Kernel(), divisor, data.data(), c.D, c.stride, check.data(), c.count);
    ASSERT_EQ(check, expected) << "degree " << c.degree << (c.generator ? " generator" : "")
                               << ", D " << c.D << ", count " << c.count;
  }
  // GFNI goes another way without a table.
  if (!ForcedGfni()) ExpectDividedAt(std::bitset<kMaxBlockDegree + 1>().set().reset(0));
}

INSTANTIATE_TEST_SUITE_P(Kernels, BlockDivision, ::testing::ValuesIn(test::AllKernelRuns()),
                         test::KernelRunName);

// The placement does not depend on the codewords' values, so random streams
// show every position of every size.
TEST_P(KernelEquivalence, PlacementOfEverySize) {
  for (int no = 1; no <= kSymbolCount; ++no) {
    const TSymbolInfo& s = SymbolTable[no];
    for (int trial = 0; trial < 4; ++trial) {
      const TByteArray stream = RandomBytes(static_cast<std::size_t>(s.dataCW) + s.eccCW);
      TByteArray expected;
      PlaceModules(stream, static_cast<std::uint8_t>(no), expected, TKernel::Plain);
      TByteArray mapping;
      PlaceModules(stream, static_cast<std::uint8_t>(no), mapping, GetParam());
      ASSERT_EQ(mapping, expected) << "symbol " << no << " trial " << trial;
    }
  }
}

// Whole symbols from random bytes of random length that fit each size:
// digits (pairs), ASCII and bytes above 127 (upper shifts) mixed.
TEST_P(KernelEquivalence, SymbolsFromRandomText) {
  for (int no = 1; no <= kSymbolCount; ++no) {
    const int capacity = SymbolTable[no].dataCW;
    for (int trial = 0; trial < 8; ++trial) {
      const std::size_t length = random_() % (static_cast<unsigned>(capacity) / 2 + 1);
      TByteArray text(length);
      for (auto& b : text) {
        const unsigned kind = random_() % 3;
        b = static_cast<std::uint8_t>(kind == 0 ? '0' + random_() % 10
                                                : random_() % (kind == 1 ? 128 : 256));
      }
      TByteArray expected;
      std::int32_t cols = 0;
      std::int32_t rows = 0;
      EncodeECC200(text, static_cast<std::uint8_t>(no), false, expected, cols, rows,
                   TKernel::Plain);
      TByteArray matrix;
      EncodeECC200(text, static_cast<std::uint8_t>(no), false, matrix, cols, rows, GetParam());
      ASSERT_EQ(matrix, expected) << "symbol " << no << " trial " << trial;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, KernelEquivalence,
                         ::testing::Values(TKernel::SSE2, TKernel::AVX2, TKernel::AVX512,
                                           TKernel::GFNI),
                         [](const ::testing::TestParamInfo<TKernel>& info) {
                           return std::string(KernelName(info.param));
                         });

// A division this processor cannot run is refused before anything runs it,
// and leaves the division to the kernels.
TEST(Kernels, ForcingWhatTheProcessorLacksIsRefused) {
  for (internal::TDivision d : internal::kAllDivisions) {
    if (internal::MissingFeatures(d).empty()) continue;
    try {
      const internal::ForcedDivision forced(d);
      ADD_FAILURE() << internal::DivisionName(d) << " forced";
    } catch (const EncoderError& e) {
      EXPECT_EQ(e.code(), ErrorCode::KernelUnsupported) << internal::DivisionName(d);
    }
    const TBlockDivisor divisor = MakeBlockDivisor(std::array<std::uint8_t, 2>{3, 1}.data(), 1);
    const std::uint8_t data[1] = {1};
    std::uint8_t check = 0;
    BlockRemainders(FastestKernel(), divisor, data, 1, 1, &check, 1);
    EXPECT_EQ(check, 3) << "after " << internal::DivisionName(d);  // x mod (x + 3)
  }
}

TEST(Kernels, FastestIsSupported) {
  EXPECT_TRUE(KernelSupported(TKernel::Plain));
  EXPECT_TRUE(KernelSupported(FastestKernel()));
  std::string supported;
  for (TKernel k : kAllKernels) {
    if (KernelSupported(k)) supported += std::string(" ") + KernelName(k);
  }
  RecordProperty("supported", supported);
  std::printf("kernels on this processor:%s; fastest %s\n", supported.c_str(),
              KernelName(FastestKernel()));
}

}  // namespace
}  // namespace ecc200
