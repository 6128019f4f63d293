// SPDX-License-Identifier: Apache-2.0
// The symbol tables' own rules, checked once, at compile time.
#include <array>
#include <initializer_list>

#include "ECC200.h"

namespace ecc200 {
namespace {

// The rules every size of a table keeps. The mapping matrix holds the
// codewords' bits, and in a few sizes four modules more, which the corner
// fill of the placement takes: those are the ids in fourSpare.
template <class Table>
constexpr bool TableIsConsistent(const Table& table, std::initializer_list<int> fourSpare) {
  int expectedId = Table::kFirstId;
  for (const TSymbolInfo& s : table) {
    if (s.id != expectedId++) return false;
    if (s.mapRows != s.regionRows * s.regionsVert) return false;
    if (s.mapCols != s.regionCols * s.regionsHoriz) return false;
    // Every data region has a one-module border on each side.
    if (s.rows != s.mapRows + 2 * s.regionsVert) return false;
    if (s.cols != s.mapCols + 2 * s.regionsHoriz) return false;
    // Rectangles keep the shorter side in rows.
    if (s.rows > s.cols) return false;
    if (s.dataCW != s.blocks * s.dataPerBlock + s.blocks2 * s.dataPerBlock2) return false;
    if (s.eccCW != s.blocks * s.eccPerBlock + s.blocks2 * s.eccPerBlock2) return false;
    if (s.blocks < 1) return false;
    // One generator serves every block of a symbol.
    if (s.blocks2 != 0 && s.eccPerBlock2 != s.eccPerBlock) return false;
    bool spareFour = false;
    for (int id : fourSpare) spareFour = spareFour || id == s.id;
    const int spare = s.mapRows * s.mapCols - 8 * (s.dataCW + s.eccCW);
    if (spare != (spareFour ? 4 : 0)) return false;
    // Block positions in BuildSymbol rely on even region sizes.
    if (s.regionRows % 2 != 0 || s.regionCols % 2 != 0) return false;
    // EncodeASCII pads the codewords in its working buffer.
    if (static_cast<std::size_t>(s.dataCW) > kWorkingBufferSize) return false;
    // BuildSymbol copies region rows in 8-byte pieces and top edges from a
    // pattern 144 modules wide.
    if (s.cols > 144) return false;
    if (s.regionCols < 8 || s.regionCols > 24) return false;
  }
  return true;
}
static_assert(TableIsConsistent(SymbolTable, {2, 4, 6, 8}), "SymbolTable breaks its own rules");
// Every DMRE mapping matrix is filled by its codewords alone.
static_assert(TableIsConsistent(DmreTable, {}), "DmreTable breaks its own rules");

// A size is found by rows x cols (FindSymbol): no two sizes share them.
constexpr bool SizesAreDistinct() {
  std::array<const TSymbolInfo*, kSymbolCount + kDmreCount> all{};
  std::size_t n = 0;
  for (const TSymbolInfo& s : SymbolTable) all[n++] = &s;
  for (const TSymbolInfo& s : DmreTable) all[n++] = &s;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (all[i]->rows == all[j]->rows && all[i]->cols == all[j]->cols) return false;
    }
  }
  return true;
}
static_assert(SizesAreDistinct(), "two symbol sizes with the same rows and columns");

}  // namespace
}  // namespace ecc200
