// SPDX-License-Identifier: Apache-2.0
// The choice of a symbol: the sizes that a shape allows, in order of
// preference, and the first of them that holds the data. EncodeASCII, the
// value interface's ASCII path and the planner all choose so.
#pragma once

#include <cstddef>
#include <span>

#include "Encode.h"
#include "SymbolTable.h"

namespace ecc200::internal {

// The sizes a shape allows, DMRE rectangles too with dmre, in order of
// preference: the smallest area first; on a tie a square, then a rectangle
// of ISO/IEC 16022, then a DMRE one, then the smaller capacity. Each list
// is made once.
std::span<const TSymbolInfo* const> ShapeCandidates(Shape shape, bool dmre);

// The first of candidates whose data capacity is at least n codewords, or
// null.
const TSymbolInfo* FirstHolding(std::span<const TSymbolInfo* const> candidates, std::size_t n);

// The candidate with the most data codewords (the first of them on a tie);
// candidates is not empty.
const TSymbolInfo& LargestCandidate(std::span<const TSymbolInfo* const> candidates);

}  // namespace ecc200::internal
