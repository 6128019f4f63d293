// SPDX-License-Identifier: Apache-2.0
// The planner: an exact shortest path over (input position, encoder state),
// in codewords, for one symbol capacity at a time; the states in
// PlannerStates.h, the search in PlannerSearch.cpp, the plan writer in
// PlannerEmit.cpp. Here: the search's runs over the candidate symbols.
#include "Planner.h"

#include <algorithm>
#include <cstddef>

#include "PlannerSearch.h"
#include "tables/Candidates.h"

namespace ecc200::internal {

using planner::Codewords;
using planner::kInfinity;
using planner::kPenalty;
using planner::Result;
using planner::Search;

PlannedCodewords PlanCodewords(std::span<const Char> data, std::span<const std::uint8_t> header,
                               Scheme scheme, std::span<const TSymbolInfo* const> candidates,
                               const std::vector<CodewordNote>* headerNotes,
                               std::span<const int> ecis, bool everyScheme) {
  const auto capacityFailure = [] { return EncoderError(ErrorCode::Capacity, kCapacityMessage); };
  const int largest = LargestCandidate(candidates).dataCW;
  // No scheme writes more than two bytes a codeword.
  if (data.size() + 2 * header.size() > 2 * static_cast<std::size_t>(largest)) {
    ErrorFigures figures;  // none writes more than two characters a codeword
    figures.needed = static_cast<int>((data.size() + 1) / 2 + header.size());
    figures.neededAtLeast = true;
    throw EncoderError(ErrorCode::Capacity, kCapacityMessage, figures, "");
  }

  Search search(data, scheme, header,
                headerNotes != nullptr ? std::span<const CodewordNote>(*headerNotes)
                                       : std::span<const CodewordNote>(),
                ecis, everyScheme);
  const Result widest = search.Run(largest);
  if (widest.key >= kInfinity) {
    // How many the data need, planned without a symbol's limit.
    ErrorFigures figures;
    const Result unbounded = search.Run(kPenalty - 1);
    if (unbounded.key < kInfinity) figures.needed = Codewords(unbounded.key);
    throw EncoderError(ErrorCode::Capacity, kCapacityMessage, figures, "");
  }
  // The capacity rules save at most one codeword, at the very end (an
  // unlatch, or a length codeword): no symbol of fewer codewords than the
  // widest plan less one can hold the data. And in a symbol with three
  // codewords to spare after that plan no such rule comes into play: its
  // search would find the same plan.
  // A forced scheme writes every byte it holds itself, in whatever symbol
  // that takes: a smaller symbol that fits only with more ASCII is passed by.
  const int lower = Codewords(widest.key) - 1;
  const std::int32_t penalty = widest.key - Codewords(widest.key);
  int lastCap = largest;
  Result last = widest;
  for (const TSymbolInfo* s : candidates) {
    if (s->dataCW < lower) continue;
    if (s->dataCW != lastCap && !(lastCap == largest && s->dataCW >= Codewords(widest.key) + 3)) {
      last = search.Run(s->dataCW, /*resume=*/s->dataCW < lastCap);
      lastCap = s->dataCW;
    }
    if (last.key >= kInfinity || last.key - Codewords(last.key) > penalty) continue;
    PlannedCodewords planned;
    planned.symbol = s;
    if (headerNotes != nullptr) planned.notes.emplace();
    search.Emit(last, s->dataCW, planned);
    return planned;
  }
  throw capacityFailure();
}

}  // namespace ecc200::internal
