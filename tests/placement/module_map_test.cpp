// SPDX-License-Identifier: Apache-2.0
// The module map against the placement and assembly it comes from, on every
// size of both tables, and the codewords it reads back out of our symbols
// and zint's.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ECC200.h"
#include "Stages.h"
#include "SymbolCodewords.h"
#include "ZintSymbol.h"

namespace ecc200 {
namespace {

std::vector<const TSymbolInfo*> AllSizes() {
  std::vector<const TSymbolInfo*> all;
  for (const TSymbolInfo& s : SymbolTable) all.push_back(&s);
  for (const TSymbolInfo& s : DmreTable) all.push_back(&s);
  return all;
}

std::size_t StreamLength(const TSymbolInfo& s) {
  return static_cast<std::size_t>(s.dataCW) + s.eccCW;
}

// The symbol of a whole codeword stream, check codewords as given.
TByteArray SymbolOf(const TSymbolInfo& s, const TByteArray& stream) {
  TByteArray mapping;
  internal::PlaceCodewords(s, stream, mapping, FastestKernel());
  TByteArray symbol;
  internal::AssembleSymbol(s, mapping, symbol);
  return symbol;
}

TByteArray RandomStream(std::mt19937& random, const TSymbolInfo& s) {
  TByteArray stream(StreamLength(s));
  for (auto& b : stream) b = static_cast<std::uint8_t>(random());
  return stream;
}

// Every codeword has bits 1 to 8 once each; only the four sizes whose
// mapping matrix has four modules to spare have the corner fill, its four
// modules at the bottom right of the last region.
TEST(MapModules, EveryCodewordBitOnceCornerFillWhereModulesSpare) {
  for (const TSymbolInfo* s : AllSizes()) {
    const std::vector<ModuleRole> roles = MapModules(*s);
    ASSERT_EQ(roles.size(), static_cast<std::size_t>(s->rows * s->cols)) << s->id;
    std::vector<int> bits(StreamLength(*s) * 8);
    std::vector<std::size_t> corner;
    for (std::size_t i = 0; i < roles.size(); ++i) {
      const ModuleRole& m = roles[i];
      if (m.kind == ModuleRole::CornerFill) corner.push_back(i);
      if (m.kind != ModuleRole::Codeword) {
        EXPECT_EQ(m.codeword + m.bit, 0) << s->id;
        continue;
      }
      ASSERT_GE(m.codeword, 1) << s->id;
      ASSERT_LE(m.codeword, StreamLength(*s)) << s->id;
      ASSERT_GE(m.bit, 1) << s->id;
      ASSERT_LE(m.bit, 8) << s->id;
      ++bits[(m.codeword - 1u) * 8 + m.bit - 1u];
    }
    for (std::size_t j = 0; j < bits.size(); ++j) {
      ASSERT_EQ(bits[j], 1) << "symbol " << s->id << " codeword " << j / 8 + 1 << " bit "
                            << j % 8 + 1;
    }
    const bool spare = s->id == 2 || s->id == 4 || s->id == 6 || s->id == 8;
    ASSERT_EQ(corner.size(), spare ? 4u : 0u) << s->id;
    if (spare) {
      const std::size_t last = static_cast<std::size_t>((s->rows - 2) * s->cols + s->cols - 2);
      const std::size_t above = last - static_cast<std::size_t>(s->cols);
      EXPECT_EQ(corner, (std::vector<std::size_t>{above - 1, above, last - 1, last})) << s->id;
    }
  }
}

// In symbols of random streams: a codeword module shows its bit; pattern and
// corner-fill modules never change, the finder pattern dark, the corner
// fill dark, light over light, dark.
TEST(MapModules, NamesWhatEveryModuleShows) {
  std::mt19937 random(5080);
  for (const TSymbolInfo* s : AllSizes()) {
    const std::vector<ModuleRole> roles = MapModules(*s);
    TByteArray first;
    for (int trial = 0; trial < 3; ++trial) {
      TByteArray stream = RandomStream(random, *s);
      if (trial == 1)
        for (auto& b : stream) b = 0;
      if (trial == 2)
        for (auto& b : stream) b = 0xFF;
      const TByteArray symbol = SymbolOf(*s, stream);
      if (trial == 0) first = symbol;
      int cornerIndex = 0;
      for (std::size_t i = 0; i < roles.size(); ++i) {
        const ModuleRole& m = roles[i];
        switch (m.kind) {
          case ModuleRole::Codeword:
            ASSERT_EQ(symbol[i], (stream[m.codeword - 1u] >> (8 - m.bit)) & 1)
                << "symbol " << s->id << " module " << i;
            break;
          case ModuleRole::Finder:
            ASSERT_EQ(symbol[i], 1) << "symbol " << s->id << " module " << i;
            break;
          case ModuleRole::Clock:
            ASSERT_EQ(symbol[i], first[i]) << "symbol " << s->id << " module " << i;
            break;
          case ModuleRole::CornerFill:
            ASSERT_EQ(symbol[i], cornerIndex == 0 || cornerIndex == 3) << "symbol " << s->id;
            ++cornerIndex;
            break;
        }
      }
    }
  }
}

// The map from the other side: every codeword of a random stream changed in
// turn, the symbol changes in exactly the modules the map gives it.
TEST(MapModules, ChangingOneCodewordChangesOnlyItsModules) {
  std::mt19937 random(5081);
  for (const TSymbolInfo* s : AllSizes()) {
    const std::vector<ModuleRole> roles = MapModules(*s);
    const TByteArray stream = RandomStream(random, *s);
    const TByteArray base = SymbolOf(*s, stream);
    for (std::size_t k = 1; k <= StreamLength(*s); ++k) {
      TByteArray changed = stream;
      changed[k - 1] ^= 0xFF;
      const TByteArray symbol = SymbolOf(*s, changed);
      for (std::size_t i = 0; i < roles.size(); ++i) {
        const bool mine = roles[i].kind == ModuleRole::Codeword && roles[i].codeword == k;
        ASSERT_EQ(symbol[i] != base[i], mine)
            << "symbol " << s->id << " codeword " << k << " module " << i;
      }
    }
  }
}

// Our symbols of every size, full of data codewords, give back their
// codeword stream.
TEST(ExtractCodewords, ReadsOurSymbols) {
  for (const TSymbolInfo* s : AllSizes()) {
    EncodeOptions options;
    options.rows = s->rows;
    options.cols = s->cols;
    options.scheme = Scheme::Ascii;
    const std::string digits(static_cast<std::size_t>(2 * s->dataCW - 1),
                             static_cast<char>('0' + s->id % 10));
    const Symbol symbol = Encode(digits, options);
    const std::vector<std::uint8_t> codewords(symbol.codewords().begin(), symbol.codewords().end());
    EXPECT_EQ(test::ExtractCodewords(symbol.modules(), *s), codewords) << s->id;
  }
  const TSymbolInfo& small = SymbolTable[1];
  EXPECT_THROW(test::ExtractCodewords(std::vector<std::uint8_t>(99), small), RangeCheckError);
}

// zint's symbols read through our map: whatever data codewords zint chose,
// its check codewords are where the map says, and equal ours for its data
// (one block, several blocks, a corner shape, DMRE with the row wrap).
TEST(ExtractCodewords, ReadsZintSymbols) {
  if (!test::ZintAvailable()) GTEST_SKIP() << "no zint program";
  std::mt19937 random(5082);
  const struct {
    int rows, cols;
  } sizes[] = {{10, 10},   {14, 14}, {8, 32},  {16, 36}, {52, 52},
               {120, 120}, {26, 40}, {26, 48}, {8, 144}};
  for (const auto& size : sizes) {
    const TSymbolInfo& s = *FindSymbol(size.rows, size.cols);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(s.dataCW / 2));
    for (auto& b : data) b = static_cast<std::uint8_t>(random() % 96 + 32);
    const std::string vers =
        (s.id > kSymbolCount ? "--dmre --vers=" : "--vers=") + std::to_string(s.id);
    const auto zint = test::ZintModules(data, vers, s.rows, s.cols);
    ASSERT_TRUE(zint.has_value()) << s.rows << "x" << s.cols;
    const std::vector<std::uint8_t> codewords =
        test::ExtractCodewords({zint->data(), zint->size()}, s);
    TByteArray dataCodewords;
    dataCodewords.assign(codewords.data(), static_cast<std::size_t>(s.dataCW));
    TByteArray stream;
    internal::ComputeCheckCodewords(s, dataCodewords, stream, FastestKernel());
    EXPECT_TRUE(std::equal(codewords.begin(), codewords.end(), stream.begin(), stream.end()))
        << s.rows << "x" << s.cols;
  }
}

}  // namespace
}  // namespace ecc200
