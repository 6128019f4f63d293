// SPDX-License-Identifier: Apache-2.0
// Symbol assembly: data regions with their finder patterns and clock tracks
// (ISO/IEC 16022, 5.1).
#include <array>
#include <cstring>

#include "Stages.h"

namespace ecc200 {

using namespace internal;

namespace {

// A top edge as wide as the widest symbol: dark on even columns.
constexpr std::array<std::uint8_t, 144> kClockTrack = [] {
  std::array<std::uint8_t, 144> track{};
  for (std::size_t x = 0; x < track.size(); x += 2) track[x] = 1;
  return track;
}();

// Copies one row of a data region, 8 to 24 bytes, in 8-byte pieces that may
// overlap, short enough to stay inline.
inline void CopyRun(std::uint8_t* to, const std::uint8_t* from, int n) {
  std::memcpy(to, from, 8);
  if (n > 16) std::memcpy(to + 8, from + 8, 8);
  std::memcpy(to + n - 8, from + n - 8, 8);
}

}  // namespace

void internal::AssembleSymbol(const TSymbolInfo& s, const TByteArray& Mapping, TByteArray& Symbol) {
  const std::ptrdiff_t blockRows = s.regionRows + 2;
  const int blockCols = s.regionCols + 2;
  const int W = s.cols - 2 * s.regionsHoriz;  // mapping matrix row length
  if (Mapping.size() < static_cast<std::size_t>(s.regionRows) * s.regionsVert * W) {
    ThrowRangeCheck();
  }

  // Row by row. Every block starts at an even row and column and has even
  // sides, so all blocks' borders read alike: the top edge (clock track)
  // dark on even columns, the bottom edge (finder pattern) solid, the left
  // edge solid, the right edge dark on odd rows; and where the edges cross,
  // these rules agree.
  TByteArray spare;
  TByteArray& symbol = ResultArray(Symbol, Mapping, spare,
                                   static_cast<std::size_t>(s.rows) * s.cols, TFill::Overwritten);
  std::uint8_t* out = symbol.data();
  const std::uint8_t* mapping = Mapping.data();
  for (std::ptrdiff_t v = 0; v < s.regionsVert; ++v) {
    std::uint8_t* top = out + v * blockRows * s.cols;
    std::memcpy(top, kClockTrack.data(), static_cast<std::size_t>(s.cols));
    for (std::ptrdiff_t r = 0; r < s.regionRows; ++r) {
      const std::ptrdiff_t y = v * blockRows + 1 + r;
      std::uint8_t* row = out + y * s.cols;
      const std::uint8_t* source = mapping + (v * s.regionRows + r) * W;
      for (std::ptrdiff_t h = 0; h < s.regionsHoriz; ++h) {
        std::uint8_t* block = row + h * blockCols;
        block[0] = 1;
        CopyRun(block + 1, source + h * s.regionCols, s.regionCols);
        block[blockCols - 1] = static_cast<std::uint8_t>(y & 1);
      }
    }
    std::memset(top + (blockRows - 1) * s.cols, 1, static_cast<std::size_t>(s.cols));
  }
  Deliver(symbol, Symbol);
}
void BuildSymbol(const TByteArray& Mapping, std::uint8_t SymbolNo, TByteArray& Symbol) {
  AssembleSymbol(SymbolTable[SymbolNo], Mapping, Symbol);
}

}  // namespace ecc200
