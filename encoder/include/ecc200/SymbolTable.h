// SPDX-License-Identifier: Apache-2.0
// The ECC200 symbol sizes (ISO/IEC 16022, Table 7) and the rectangular
// extension DMRE (ISO/IEC 21471): one record a size and two constant tables
// of them, indexed by symbol number, 1 to 30 and 31 to 48.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ByteArray.h"

namespace ecc200 {

// One ECC200 symbol size (ISO/IEC 16022, Table 7, or ISO/IEC 21471).
struct TSymbolInfo {
  std::int32_t id;             // symbol number, 1 to 30, or 31 to 48 for DMRE
  std::int32_t rows;           // symbol height in modules, patterns included
  std::int32_t cols;           // symbol width in modules
  std::int32_t regionRows;     // height of one data region
  std::int32_t regionCols;     // width of one data region
  std::int32_t regionsVert;    // data regions from top to bottom
  std::int32_t regionsHoriz;   // data regions from left to right
  std::int32_t mapRows;        // height of the mapping matrix
  std::int32_t mapCols;        // width of the mapping matrix
  std::int32_t dataCW;         // data codewords
  std::int32_t eccCW;          // error-correction codewords, all blocks
  std::int32_t dataPerBlock;   // first block group: data codewords per block
  std::int32_t eccPerBlock;    // first block group: check codewords per block
  std::int32_t blocks;         // first block group: number of blocks
  std::int32_t dataPerBlock2;  // second block group (144 x 144 only)
  std::int32_t eccPerBlock2;
  std::int32_t blocks2;  // 0 when there is no second group
};

inline constexpr int kSymbolCount = 30;
inline constexpr int kLastSquare = 24;  // 1 to 24 square, 25 to 30 rectangular

// Count sizes with symbol numbers FirstId to FirstId + Count - 1, looked up
// by number; a number outside raises RangeCheckError.
template <std::size_t Count, int FirstId>
struct TSizeTable {
  std::array<TSymbolInfo, Count> entries;

  static constexpr int kFirstId = FirstId;
  static constexpr int kLastId = FirstId + static_cast<int>(Count) - 1;

  constexpr const TSymbolInfo& operator[](std::size_t SymbolNo) const {
    if (SymbolNo < static_cast<std::size_t>(kFirstId) ||
        SymbolNo > static_cast<std::size_t>(kLastId)) {
      ThrowRangeCheck();
    }
    return entries[SymbolNo - static_cast<std::size_t>(kFirstId)];
  }
  constexpr auto begin() const { return entries.begin(); }
  constexpr auto end() const { return entries.end(); }
  constexpr std::size_t size() const { return Count; }
};

// The 30 symbol sizes, indexed by symbol number from 1. Rectangles keep the
// shorter side in rows: symbol 25 is 8 modules high and 18 wide.
using TSymbolTable = TSizeTable<kSymbolCount, 1>;

// clang-format off
inline constexpr TSymbolTable SymbolTable{{{
  // id rows cols rRows rCols rVert rHoriz mapR mapC dataCW eccCW dPB ePB blk dPB2 ePB2 blk2
  { 1,  10,  10,  8,  8, 1, 1,   8,   8,    3,   5,   3,  5, 1,   0,  0, 0},
  { 2,  12,  12, 10, 10, 1, 1,  10,  10,    5,   7,   5,  7, 1,   0,  0, 0},
  { 3,  14,  14, 12, 12, 1, 1,  12,  12,    8,  10,   8, 10, 1,   0,  0, 0},
  { 4,  16,  16, 14, 14, 1, 1,  14,  14,   12,  12,  12, 12, 1,   0,  0, 0},
  { 5,  18,  18, 16, 16, 1, 1,  16,  16,   18,  14,  18, 14, 1,   0,  0, 0},
  { 6,  20,  20, 18, 18, 1, 1,  18,  18,   22,  18,  22, 18, 1,   0,  0, 0},
  { 7,  22,  22, 20, 20, 1, 1,  20,  20,   30,  20,  30, 20, 1,   0,  0, 0},
  { 8,  24,  24, 22, 22, 1, 1,  22,  22,   36,  24,  36, 24, 1,   0,  0, 0},
  { 9,  26,  26, 24, 24, 1, 1,  24,  24,   44,  28,  44, 28, 1,   0,  0, 0},
  {10,  32,  32, 14, 14, 2, 2,  28,  28,   62,  36,  62, 36, 1,   0,  0, 0},
  {11,  36,  36, 16, 16, 2, 2,  32,  32,   86,  42,  86, 42, 1,   0,  0, 0},
  {12,  40,  40, 18, 18, 2, 2,  36,  36,  114,  48, 114, 48, 1,   0,  0, 0},
  {13,  44,  44, 20, 20, 2, 2,  40,  40,  144,  56, 144, 56, 1,   0,  0, 0},
  {14,  48,  48, 22, 22, 2, 2,  44,  44,  174,  68, 174, 68, 1,   0,  0, 0},
  {15,  52,  52, 24, 24, 2, 2,  48,  48,  204,  84, 102, 42, 2,   0,  0, 0},
  {16,  64,  64, 14, 14, 4, 4,  56,  56,  280, 112, 140, 56, 2,   0,  0, 0},
  {17,  72,  72, 16, 16, 4, 4,  64,  64,  368, 144,  92, 36, 4,   0,  0, 0},
  {18,  80,  80, 18, 18, 4, 4,  72,  72,  456, 192, 114, 48, 4,   0,  0, 0},
  {19,  88,  88, 20, 20, 4, 4,  80,  80,  576, 224, 144, 56, 4,   0,  0, 0},
  {20,  96,  96, 22, 22, 4, 4,  88,  88,  696, 272, 174, 68, 4,   0,  0, 0},
  {21, 104, 104, 24, 24, 4, 4,  96,  96,  816, 336, 136, 56, 6,   0,  0, 0},
  {22, 120, 120, 18, 18, 6, 6, 108, 108, 1050, 408, 175, 68, 6,   0,  0, 0},
  {23, 132, 132, 20, 20, 6, 6, 120, 120, 1304, 496, 163, 62, 8,   0,  0, 0},
  {24, 144, 144, 22, 22, 6, 6, 132, 132, 1558, 620, 156, 62, 8, 155, 62, 2},
  {25,   8,  18,  6, 16, 1, 1,   6,  16,    5,   7,   5,  7, 1,   0,  0, 0},
  {26,   8,  32,  6, 14, 1, 2,   6,  28,   10,  11,  10, 11, 1,   0,  0, 0},
  {27,  12,  26, 10, 24, 1, 1,  10,  24,   16,  14,  16, 14, 1,   0,  0, 0},
  {28,  12,  36, 10, 16, 1, 2,  10,  32,   22,  18,  22, 18, 1,   0,  0, 0},
  {29,  16,  36, 14, 16, 1, 2,  14,  32,   32,  24,  32, 24, 1,   0,  0, 0},
  {30,  16,  48, 14, 22, 1, 2,  14,  44,   49,  28,  49, 28, 1,   0,  0, 0},
}}};
// clang-format on

inline constexpr int kDmreCount = 18;
inline constexpr int kFirstDmre = 31;  // 31 to 48, after the 30 sizes above
using TDmreTable = TSizeTable<kDmreCount, kFirstDmre>;

// The rectangles of ISO/IEC 21471 (DMRE), 8 x 48 to 26 x 64, indexed by
// symbol number from 31 in the standard's order: by height, then width. Each
// has one Reed-Solomon block, and its codewords fill the mapping matrix.
// clang-format off
inline constexpr TDmreTable DmreTable{{{
  // id rows cols rRows rCols rVert rHoriz mapR mapC dataCW eccCW dPB ePB blk dPB2 ePB2 blk2
  {31,   8,  48,  6, 22, 1, 2,   6,  44,   18,  15,  18, 15, 1,   0,  0, 0},
  {32,   8,  64,  6, 14, 1, 4,   6,  56,   24,  18,  24, 18, 1,   0,  0, 0},
  {33,   8,  80,  6, 18, 1, 4,   6,  72,   32,  22,  32, 22, 1,   0,  0, 0},
  {34,   8,  96,  6, 22, 1, 4,   6,  88,   38,  28,  38, 28, 1,   0,  0, 0},
  {35,   8, 120,  6, 18, 1, 6,   6, 108,   49,  32,  49, 32, 1,   0,  0, 0},
  {36,   8, 144,  6, 22, 1, 6,   6, 132,   63,  36,  63, 36, 1,   0,  0, 0},
  {37,  12,  64, 10, 14, 1, 4,  10,  56,   43,  27,  43, 27, 1,   0,  0, 0},
  {38,  12,  88, 10, 20, 1, 4,  10,  80,   64,  36,  64, 36, 1,   0,  0, 0},
  {39,  16,  64, 14, 14, 1, 4,  14,  56,   62,  36,  62, 36, 1,   0,  0, 0},
  {40,  20,  36, 18, 16, 1, 2,  18,  32,   44,  28,  44, 28, 1,   0,  0, 0},
  {41,  20,  44, 18, 20, 1, 2,  18,  40,   56,  34,  56, 34, 1,   0,  0, 0},
  {42,  20,  64, 18, 14, 1, 4,  18,  56,   84,  42,  84, 42, 1,   0,  0, 0},
  {43,  22,  48, 20, 22, 1, 2,  20,  44,   72,  38,  72, 38, 1,   0,  0, 0},
  {44,  24,  48, 22, 22, 1, 2,  22,  44,   80,  41,  80, 41, 1,   0,  0, 0},
  {45,  24,  64, 22, 14, 1, 4,  22,  56,  108,  46, 108, 46, 1,   0,  0, 0},
  {46,  26,  40, 24, 18, 1, 2,  24,  36,   70,  38,  70, 38, 1,   0,  0, 0},
  {47,  26,  48, 24, 22, 1, 2,  24,  44,   90,  42,  90, 42, 1,   0,  0, 0},
  {48,  26,  64, 24, 14, 1, 4,  24,  56,  118,  50, 118, 50, 1,   0,  0, 0},
}}};
// clang-format on

}  // namespace ecc200
