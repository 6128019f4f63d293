// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "ECC200.h"
#include "ReedSolomon.h"

namespace ecc200 {
namespace {

TEST(AddErrorCorrection, TenByTenWorkedExample) {
  TByteArray stream;
  AddErrorCorrection({142, 164, 186}, 1, stream);
  EXPECT_EQ(stream, TByteArray({142, 164, 186, 114, 25, 5, 88, 102}));
}

// Each block, read as its data codewords then its check codewords with the
// first at the highest power, is a multiple of the generator: it vanishes at
// 2^1 ... 2^E. Checks the generators, the block split and the interleaving of
// every size at once.
TEST(AddErrorCorrection, EveryBlockOfEverySizeIsACodeword) {
  std::mt19937 random(16022);
  for (int no = 1; no <= kSymbolCount; ++no) {
    const TSymbolInfo& s = SymbolTable[no];
    TByteArray data(static_cast<std::size_t>(s.dataCW));
    for (auto& b : data) b = static_cast<std::uint8_t>(random());
    TByteArray stream;
    AddErrorCorrection(data, static_cast<std::uint8_t>(no), stream);
    ASSERT_EQ(stream.size(), static_cast<std::size_t>(s.dataCW + s.eccCW)) << no;
    for (int k = 0; k < s.dataCW; ++k) ASSERT_EQ(stream[k], data[k]) << no;

    const int n = s.blocks + s.blocks2;
    const int E = s.eccPerBlock;
    for (int b = 0; b < n; ++b) {
      const int D = b < s.blocks ? s.dataPerBlock : s.dataPerBlock2;
      std::vector<std::uint8_t> block;  // highest power first
      block.reserve(static_cast<std::size_t>(D) + E);
      for (int k = 0; k < D; ++k) block.push_back(data[b + k * n]);
      for (int p = 0; p < E; ++p) block.push_back(stream[s.dataCW + p * n + b]);
      std::uint8_t root = 1;
      for (int i = 1; i <= E; ++i) {
        root = GFMul(root, 2);
        std::uint8_t value = 0;  // Horner's rule
        for (std::uint8_t c : block) value = GFAdd(GFMul(value, root), c);
        ASSERT_EQ(value, 0) << "symbol " << no << " block " << b << " root 2^" << i;
      }
    }
  }
}

TEST(AddErrorCorrection, ChecksDependOnlyOnTheirBlock) {
  // 64 x 64 has two blocks of 140; the same data in each block gives the
  // same check codewords, whatever the other block holds.
  TByteArray data(280);
  for (std::size_t k = 0; k < 140; ++k) {
    data[2 * k] = static_cast<std::uint8_t>(k * 7);
    data[2 * k + 1] = static_cast<std::uint8_t>(k * 7);
  }
  TByteArray stream;
  AddErrorCorrection(data, 16, stream);
  for (int p = 0; p < 56; ++p) EXPECT_EQ(stream[280 + 2 * p], stream[281 + 2 * p]) << p;
}

TEST(AddErrorCorrection, ExtraDataIgnoredMissingDataFails) {
  TByteArray stream;
  AddErrorCorrection({142, 164, 186, 1, 2, 3}, 1, stream);
  EXPECT_EQ(stream, TByteArray({142, 164, 186, 114, 25, 5, 88, 102}));
  EXPECT_THROW(AddErrorCorrection({142, 164}, 1, stream), RangeCheckError);
  EXPECT_THROW(AddErrorCorrection({142, 164, 186}, 0, stream), RangeCheckError);
}

}  // namespace
}  // namespace ecc200
