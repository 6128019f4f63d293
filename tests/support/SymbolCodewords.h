// SPDX-License-Identifier: Apache-2.0
// The codeword stream read back out of the modules of any symbol, ours or a
// peer's, through the module map of its size.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ECC200.h"

namespace ecc200::test {

// The dataCW + eccCW codewords of symbol s in stream order, from its rows x
// cols modules (row by row, nonzero for dark). Throws RangeCheckError when
// modules is not rows x cols long.
std::vector<std::uint8_t> ExtractCodewords(std::span<const std::uint8_t> modules,
                                           const TSymbolInfo& s);

}  // namespace ecc200::test
