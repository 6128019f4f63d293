// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ECC200.h"
#include "Stages.h"

namespace ecc200 {
namespace {

int MapRows(int no) { return SymbolTable[no].mapRows; }
int MapCols(int no) { return SymbolTable[no].mapCols; }
std::size_t StreamLength(int no) { return SymbolTable[no].dataCW + SymbolTable[no].eccCW; }

// The mapping matrix of a stream of zeros but codeword k (from 1) = value.
TByteArray PlaceOne(int no, int k, std::uint8_t value) {
  TByteArray stream(StreamLength(no));
  stream[k - 1] = value;
  TByteArray mapping;
  PlaceModules(stream, static_cast<std::uint8_t>(no), mapping);
  return mapping;
}

// Positions of codeword k's bit b, written k.b, in the 10 x 10 symbol.
TEST(PlaceModules, TenByTenLayout) {
  const char* layout[8] = {
      "2.1 2.2 3.6 3.7 3.8 4.3 4.4 4.5", "2.3 2.4 2.5 5.1 5.2 4.6 4.7 4.8",
      "2.6 2.7 2.8 5.3 5.4 5.5 1.1 1.2", "1.5 6.1 6.2 5.6 5.7 5.8 1.3 1.4",
      "1.8 6.3 6.4 6.5 8.1 8.2 1.6 1.7", "7.2 6.6 6.7 6.8 8.3 8.4 8.5 7.1",
      "7.4 7.5 3.1 3.2 8.6 8.7 8.8 7.3", "7.7 7.8 3.3 3.4 3.5 4.1 4.2 7.6",
  };
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      const char* cell = layout[row] + std::ptrdiff_t{4} * col;  // k.b
      const int k = cell[0] - '0';
      const int b = cell[2] - '0';
      const TByteArray mapping = PlaceOne(1, k, static_cast<std::uint8_t>(0x80 >> (b - 1)));
      for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(mapping[i], i == row * 8 + col ? 1 : 0)
            << "bit " << k << "." << b << " expected at (" << row << ", " << col << ")";
      }
    }
  }
}

TEST(PlaceModules, TenByTenWorkedMatrix) {
  TByteArray mapping;
  PlaceModules({142, 164, 186, 114, 25, 5, 88, 102}, 1, mapping);
  const std::string expected =
      "10010110"
      "10000010"
      "10001110"
      "10000100"
      "00000111"
      "11011000"
      "11101100"
      "00111010";
  std::string got;
  for (auto m : mapping) got += static_cast<char>('0' + m);
  EXPECT_EQ(got, expected);
}

// Every codeword's eight modules land inside the matrix on positions no other
// codeword takes, and together they cover it, the corner fill aside.
TEST(PlaceModules, EveryCodewordOnItsOwnEightModules) {
  for (int no = 1; no <= kSymbolCount; ++no) {
    const std::size_t size = static_cast<std::size_t>(MapRows(no)) * MapCols(no);
    TByteArray zeros;
    PlaceModules(TByteArray(StreamLength(no)), static_cast<std::uint8_t>(no), zeros);
    std::vector<int> owner(size, 0);
    for (std::size_t k = 1; k <= StreamLength(no); ++k) {
      const TByteArray mapping = PlaceOne(no, static_cast<int>(k), 0xFF);
      int count = 0;
      for (std::size_t i = 0; i < size; ++i) {
        if (mapping[i] == zeros[i]) continue;
        ++count;
        ASSERT_EQ(owner[i], 0) << "symbol " << no << ": codewords " << owner[i] << " and " << k;
        owner[i] = static_cast<int>(k);
      }
      ASSERT_EQ(count, 8) << "symbol " << no << " codeword " << k;
    }
    std::size_t unowned = 0;
    for (int o : owner) unowned += o == 0;
    EXPECT_EQ(unowned, size - 8 * StreamLength(no)) << no;
  }
}

TEST(PlaceModules, CornerShapes) {
  // Which codeword takes which corner shape, told by where its first and
  // last modules land.
  enum Corner { kCorner1 = 1, kCorner2, kCorner3, kCorner4 };
  struct Case {
    int symbolNo;
    Corner corner;
    int k;
  };
  const Case cases[] = {
      {3, kCorner1, 8},    {7, kCorner1, 23},   {10, kCorner1, 46},   {12, kCorner1, 77},
      {14, kCorner1, 116}, {22, kCorner1, 716}, {24, kCorner1, 1073}, {4, kCorner2, 8},
      {8, kCorner2, 23},   {26, kCorner3, 1},   {30, kCorner3, 8},    {25, kCorner4, 7},
      {29, kCorner4, 22},
  };
  for (const Case& c : cases) {
    const int nrow = MapRows(c.symbolNo);
    const int ncol = MapCols(c.symbolNo);
    std::pair<int, int> first, last;
    switch (c.corner) {
      case kCorner1:
        first = {nrow - 1, 0};
        last = {3, ncol - 1};
        break;
      case kCorner2:
        first = {nrow - 3, 0};
        last = {1, ncol - 1};
        break;
      case kCorner3:
        first = {nrow - 3, 0};
        last = {3, ncol - 1};
        break;
      case kCorner4:
        first = {nrow - 1, 0};
        last = {1, ncol - 1};
        break;
    }
    const TByteArray msb = PlaceOne(c.symbolNo, c.k, 0x80);
    const TByteArray lsb = PlaceOne(c.symbolNo, c.k, 0x01);
    EXPECT_EQ(msb[first.first * ncol + first.second], 1) << "symbol " << c.symbolNo;
    EXPECT_EQ(lsb[last.first * ncol + last.second], 1) << "symbol " << c.symbolNo;
  }
}

TEST(PlaceModules, EightByThirtyTwoStartsWithACorner) {
  // Codeword 1 takes corner shape 3; its module 2 fills (4, 0), so codeword 2
  // has its reference position (module 8) at (2, 2).
  const TByteArray first = PlaceOne(26, 1, 0x40);
  EXPECT_EQ(first[4 * 28 + 0], 1);
  const TByteArray second = PlaceOne(26, 2, 0x01);
  EXPECT_EQ(second[2 * 28 + 2], 1);
}

TEST(PlaceModules, CornerFill) {
  for (int no = 1; no <= kSymbolCount; ++no) {
    const int nrow = MapRows(no);
    const int ncol = MapCols(no);
    TByteArray mapping;
    PlaceModules(TByteArray(StreamLength(no)), static_cast<std::uint8_t>(no), mapping);
    const bool filled = no == 2 || no == 4 || no == 6 || no == 8;
    EXPECT_EQ(mapping[(nrow - 2) * ncol + ncol - 2], filled) << no;
    EXPECT_EQ(mapping[(nrow - 2) * ncol + ncol - 1], 0) << no;
    EXPECT_EQ(mapping[(nrow - 1) * ncol + ncol - 2], 0) << no;
    EXPECT_EQ(mapping[(nrow - 1) * ncol + ncol - 1], filled) << no;
  }
}

TEST(PlaceModules, StreamLength) {
  TByteArray exact;
  PlaceModules({142, 164, 186, 114, 25, 5, 88, 102}, 1, exact);
  TByteArray longer;
  PlaceModules({142, 164, 186, 114, 25, 5, 88, 102, 255, 255}, 1, longer);
  EXPECT_EQ(longer, exact);
  TByteArray shorter;
  EXPECT_THROW(PlaceModules({142, 164, 186, 114, 25, 5, 88}, 1, shorter), RangeCheckError);
}

// The placement by plan as processors that are not little-endian run it, a
// byte store a module, gives the walk's matrix for every size of both
// tables.
TEST(PlaceModules, ByteStoresOfEverySize) {
  std::mt19937 random(16022);
  std::vector<const TSymbolInfo*> sizes;
  for (int no = 1; no <= kSymbolCount; ++no) sizes.push_back(&SymbolTable[no]);
  for (const TSymbolInfo& s : DmreTable) sizes.push_back(&s);
  for (const TSymbolInfo* s : sizes) {
    TByteArray stream(static_cast<std::size_t>(s->dataCW + s->eccCW));
    for (auto& b : stream) b = static_cast<std::uint8_t>(random());
    TByteArray expected;
    internal::PlaceCodewords(*s, stream, expected, TKernel::Plain);
    TByteArray mapping;
    internal::PlaceCodewordsBytewise(*s, stream, mapping);
    EXPECT_EQ(mapping, expected) << "symbol " << s->id;
  }
}

}  // namespace
}  // namespace ecc200
