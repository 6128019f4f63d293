// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "ECC200.h"

namespace ecc200 {
namespace {

// The mapping matrix of 12 34 56 and its finished 10 x 10 symbol.
const char* kWorkedMapping =
    "10010110"
    "10000010"
    "10001110"
    "10000100"
    "00000111"
    "11011000"
    "11101100"
    "00111010";
const char* kWorkedSymbol =
    "1010101010"
    "1100101101"
    "1100000100"
    "1100011101"
    "1100001000"
    "1000001111"
    "1110110000"
    "1111011001"
    "1001110100"
    "1111111111";

TByteArray FromBits(const std::string& bits) {
  TByteArray array(bits.size());
  for (std::size_t i = 0; i < bits.size(); ++i) array[i] = bits[i] == '1';
  return array;
}

TEST(BuildSymbol, TenByTenWorkedExample) {
  TByteArray symbol;
  BuildSymbol(FromBits(kWorkedMapping), 1, symbol);
  EXPECT_EQ(symbol, FromBits(kWorkedSymbol));
}

// In every block of every size: left and bottom edges solid, the top edge
// dark from its left end on every other module, the right edge dark from its
// bottom end on every other module; inside, the mapping matrix's region.
TEST(BuildSymbol, EveryRegionFramedByItsPatterns) {
  std::mt19937 random(144);
  for (int no = 1; no <= kSymbolCount; ++no) {
    const TSymbolInfo& s = SymbolTable[no];
    TByteArray mapping(static_cast<std::size_t>(s.mapRows * s.mapCols));
    for (auto& m : mapping) m = random() & 1;
    TByteArray symbol;
    BuildSymbol(mapping, static_cast<std::uint8_t>(no), symbol);
    ASSERT_EQ(symbol.size(), static_cast<std::size_t>(s.rows * s.cols));
    const int bh = s.regionRows + 2;
    const int bw = s.regionCols + 2;
    for (int y = 0; y < s.rows; ++y) {
      for (int x = 0; x < s.cols; ++x) {
        const int r = y % bh;
        const int c = x % bw;
        int expected;
        if (c == 0 || r == bh - 1) {
          expected = 1;
        } else if (r == 0) {
          expected = c % 2 == 0;
        } else if (c == bw - 1) {
          expected = (bh - 1 - r) % 2 == 0;
        } else {
          const int my = (y / bh) * s.regionRows + r - 1;
          const int mx = (x / bw) * s.regionCols + c - 1;
          expected = mapping[my * s.mapCols + mx];
        }
        ASSERT_EQ(symbol[y * s.cols + x], expected)
            << "symbol " << no << " module (" << y << ", " << x << ")";
      }
    }
  }
}

TEST(BuildSymbol, ShortMappingFails) {
  TByteArray symbol;
  EXPECT_THROW(BuildSymbol(TByteArray(63), 1, symbol), RangeCheckError);
}

}  // namespace
}  // namespace ecc200
