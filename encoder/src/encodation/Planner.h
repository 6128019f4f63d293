// SPDX-License-Identifier: Apache-2.0
// The encodation planner: the mix of schemes that puts the data into the
// smallest symbol, with the fewest codewords there.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ECC200.h"
#include "Encodation.h"
#include "Explain.h"

namespace ecc200::internal {

struct PlannedCodewords {
  const TSymbolInfo* symbol = nullptr;
  std::vector<std::uint8_t> codewords;  // the data codewords the data took, no pads
  std::vector<Segment> plan;
  // What each codeword stands for, when asked for (positions in the
  // planner's characters).
  std::optional<std::vector<CodewordNote>> notes;
};

// Plans data for the first symbol of `candidates` (in order of preference)
// that the data fit, after the `header` codewords (written in ASCII mode),
// and writes its codewords. Scheme::Auto may use every
// scheme; any other scheme is used wherever it can hold the byte, with ASCII
// for the rest (and where the scheme's end-of-data rules need it).
// Throws EncoderError(ErrorCode::Capacity) when no candidate holds the data.
// With headerNotes (the header codewords' notes), the result has notes.
// ecis: the numbers of the ECI characters in data (kEciChar + k).
// Scheme::Auto leaves out of the search the schemes that cannot win for the
// data (see PlannerSearch.cpp); everyScheme keeps them, for tests to compare.
PlannedCodewords PlanCodewords(std::span<const Char> data, std::span<const std::uint8_t> header,
                               Scheme scheme, std::span<const TSymbolInfo* const> candidates,
                               const std::vector<CodewordNote>* headerNotes = nullptr,
                               std::span<const int> ecis = {}, bool everyScheme = false);

}  // namespace ecc200::internal
