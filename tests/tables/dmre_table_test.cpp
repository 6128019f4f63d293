// SPDX-License-Identifier: Apache-2.0
// The DMRE table (ISO/IEC 21471) against its sizes, listed here
// independently; its internal rules are static_asserts next to it.
#include <gtest/gtest.h>

#include "ECC200.h"

namespace ecc200 {
namespace {

TEST(DmreTable, SizesRegionsAndCapacities) {
  struct Row {
    int rows, cols, regions, regionRows, regionCols, dataCW, eccCW;
  };
  const Row expected[kDmreCount] = {
      {8, 48, 2, 6, 22, 18, 15},   {8, 64, 4, 6, 14, 24, 18},   {8, 80, 4, 6, 18, 32, 22},
      {8, 96, 4, 6, 22, 38, 28},   {8, 120, 6, 6, 18, 49, 32},  {8, 144, 6, 6, 22, 63, 36},
      {12, 64, 4, 10, 14, 43, 27}, {12, 88, 4, 10, 20, 64, 36}, {16, 64, 4, 14, 14, 62, 36},
      {20, 36, 2, 18, 16, 44, 28}, {20, 44, 2, 18, 20, 56, 34}, {20, 64, 4, 18, 14, 84, 42},
      {22, 48, 2, 20, 22, 72, 38}, {24, 48, 2, 22, 22, 80, 41}, {24, 64, 4, 22, 14, 108, 46},
      {26, 40, 2, 24, 18, 70, 38}, {26, 48, 2, 24, 22, 90, 42}, {26, 64, 4, 24, 14, 118, 50},
  };
  for (int i = 0; i < kDmreCount; ++i) {
    const TSymbolInfo& s = DmreTable[kFirstDmre + i];
    const Row& e = expected[i];
    EXPECT_EQ(s.id, kFirstDmre + i);
    EXPECT_EQ(s.rows, e.rows) << s.id;
    EXPECT_EQ(s.cols, e.cols) << s.id;
    EXPECT_EQ(s.regionsVert, 1) << s.id;
    EXPECT_EQ(s.regionsHoriz, e.regions) << s.id;
    EXPECT_EQ(s.regionRows, e.regionRows) << s.id;
    EXPECT_EQ(s.regionCols, e.regionCols) << s.id;
    EXPECT_EQ(s.dataCW, e.dataCW) << s.id;
    EXPECT_EQ(s.eccCW, e.eccCW) << s.id;
    EXPECT_EQ(s.blocks, 1) << s.id;
    EXPECT_EQ(s.blocks2, 0) << s.id;
  }
}

TEST(DmreTable, LookupOutsideThirtyOneToFortyEightFails) {
  EXPECT_THROW(DmreTable[30], RangeCheckError);
  EXPECT_THROW(DmreTable[49], RangeCheckError);
  EXPECT_THROW(SymbolTable[kFirstDmre], RangeCheckError);
}

// FindSymbol names every size of both tables by its rows and columns, and
// nothing else; a rectangle is never found turned on its side.
TEST(FindSymbol, EverySizeOfBothTables) {
  for (const TSymbolInfo& s : SymbolTable) {
    ASSERT_NE(FindSymbol(s.rows, s.cols), nullptr) << s.id;
    EXPECT_EQ(FindSymbol(s.rows, s.cols)->id, s.id);
  }
  for (const TSymbolInfo& s : DmreTable) {
    ASSERT_NE(FindSymbol(s.rows, s.cols), nullptr) << s.id;
    EXPECT_EQ(FindSymbol(s.rows, s.cols)->id, s.id);
    EXPECT_EQ(FindSymbol(s.cols, s.rows), nullptr) << s.id;
  }
  EXPECT_EQ(FindSymbol(8, 50), nullptr);
  EXPECT_EQ(FindSymbol(0, 0), nullptr);
}

}  // namespace
}  // namespace ecc200
