// The symbol table's own rules, checked once, at compile time.
#include "ECC200.h"

namespace ecc200 {
namespace {


constexpr bool SymbolTableIsConsistent() {
  int expectedId = 1;
  for (const TSymbolInfo& s : SymbolTable) {
    if (s.id != expectedId++) return false;
    if (s.mapRows != s.regionRows * s.regionsVert) return false;
    if (s.mapCols != s.regionCols * s.regionsHoriz) return false;
    // Every data region has a one-module border on each side.
    if (s.rows != s.mapRows + 2 * s.regionsVert) return false;
    if (s.cols != s.mapCols + 2 * s.regionsHoriz) return false;
    if (s.dataCW != s.blocks * s.dataPerBlock + s.blocks2 * s.dataPerBlock2) return false;
    if (s.eccCW != s.blocks * s.eccPerBlock + s.blocks2 * s.eccPerBlock2) return false;
    if (s.blocks < 1) return false;
    // One generator serves every block of a symbol.
    if (s.blocks2 != 0 && s.eccPerBlock2 != s.eccPerBlock) return false;
    // The mapping matrix holds the codewords' bits; four sizes have four
    // modules more, which the corner fill of the placement takes.
    const int spare = s.mapRows * s.mapCols - 8 * (s.dataCW + s.eccCW);
    const bool fourSpare = s.id == 2 || s.id == 4 || s.id == 6 || s.id == 8;
    if (spare != (fourSpare ? 4 : 0)) return false;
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
static_assert(SymbolTableIsConsistent(), "SymbolTable breaks its own rules");

}  // namespace
}  // namespace ecc200
