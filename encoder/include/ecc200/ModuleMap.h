// SPDX-License-Identifier: Apache-2.0
// What each module of a symbol is: part of a finder pattern or a clock
// track, the corner fill, or one bit of one codeword. The map comes from the
// placement itself (ISO/IEC 16022, 5.8 and Annex F), so it names every
// module as the encoder writes it, and reads the codewords back out of any
// symbol of that size.
#pragma once

#include <cstdint>
#include <vector>

#include "Export.h"
#include "SymbolTable.h"

namespace ecc200 {

struct ModuleRole {
  enum Kind : std::uint8_t {
    Finder,      // the solid left and bottom edges of a data region
    Clock,       // the alternating top and right edges of a data region
    CornerFill,  // the fixed 2 x 2 block at the bottom right of the mapping
                 // matrix where no codeword reaches: dark, light over light,
                 // dark
    Codeword,    // bit `bit` of codeword `codeword`
  };
  Kind kind = Finder;
  std::uint16_t codeword = 0;  // 1 to dataCW + eccCW, in stream order; 0 otherwise
  std::uint8_t bit = 0;        // 1 (most significant) to 8; 0 otherwise

  friend bool operator==(const ModuleRole&, const ModuleRole&) = default;
};

// The role of every module of symbol s, rows x cols, row by row from the top
// as the symbol's modules.
ECC200_API std::vector<ModuleRole> MapModules(const TSymbolInfo& s);

}  // namespace ecc200
