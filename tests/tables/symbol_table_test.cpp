// SPDX-License-Identifier: Apache-2.0
// The table's internal rules are static_asserts next to it; these cases hold
// it against the capacities of the standard, listed here independently.
#include <gtest/gtest.h>

#include "ECC200.h"

namespace ecc200 {
namespace {

TEST(SymbolTable, SizesAndCapacitiesInSearchOrder) {
  struct Row {
    int rows, cols, dataCW, eccCW;
  };
  const Row expected[kSymbolCount] = {
      {10, 10, 3, 5},       {12, 12, 5, 7},        {14, 14, 8, 10},       {16, 16, 12, 12},
      {18, 18, 18, 14},     {20, 20, 22, 18},      {22, 22, 30, 20},      {24, 24, 36, 24},
      {26, 26, 44, 28},     {32, 32, 62, 36},      {36, 36, 86, 42},      {40, 40, 114, 48},
      {44, 44, 144, 56},    {48, 48, 174, 68},     {52, 52, 204, 84},     {64, 64, 280, 112},
      {72, 72, 368, 144},   {80, 80, 456, 192},    {88, 88, 576, 224},    {96, 96, 696, 272},
      {104, 104, 816, 336}, {120, 120, 1050, 408}, {132, 132, 1304, 496}, {144, 144, 1558, 620},
      {8, 18, 5, 7},        {8, 32, 10, 11},       {12, 26, 16, 14},      {12, 36, 22, 18},
      {16, 36, 32, 24},     {16, 48, 49, 28},
  };
  for (int n = 1; n <= kSymbolCount; ++n) {
    const TSymbolInfo& s = SymbolTable[n];
    const Row& e = expected[n - 1];
    EXPECT_EQ(s.id, n);
    EXPECT_EQ(s.rows, e.rows) << n;
    EXPECT_EQ(s.cols, e.cols) << n;
    EXPECT_EQ(s.dataCW, e.dataCW) << n;
    EXPECT_EQ(s.eccCW, e.eccCW) << n;
  }
}

TEST(SymbolTable, LookupOutsideOneToThirtyFails) {
  EXPECT_THROW(SymbolTable[0], RangeCheckError);
  EXPECT_THROW(SymbolTable[31], RangeCheckError);
}

}  // namespace
}  // namespace ecc200
