// SPDX-License-Identifier: Apache-2.0
// The planner's search: the cheapest path to each state at each position,
// for one capacity at a time (PlannerSearch.cpp), and the plan that the last
// search found written out as codewords (PlannerEmit.cpp).
#pragma once

#include <cstdint>
#include <span>

#include "Planner.h"
#include "PlannerStates.h"

namespace ecc200::internal::planner {

class Search {
 public:
  Search(std::span<const Char> data, Scheme scheme, std::span<const std::uint8_t> header,
         std::span<const CodewordNote> headerNotes, std::span<const int> ecis, bool everyScheme);

  // The best plan for a symbol of `cap` data codewords; its key is
  // kInfinity when nothing fits.
  // With resume, the search before was for a larger capacity, and what it
  // found before the capacity matters is kept.
  Result Run(int cap, bool resume = false);

  // The codewords of the plan that the last Run found, with the segments.
  void Emit(const Result& result, int cap, PlannedCodewords& planned) const;

 private:
  static Workspace& TheWorkspace() {
    thread_local Workspace workspace;
    return workspace;
  }

  // What b is to the search, the forced scheme's penalty included.
  CharInfo Describe(Char b) const;

  std::span<const Char> data_;
  Scheme scheme_;
  std::span<const std::uint8_t> header_;  // codewords before the data (ECI, structured append, ...)
  std::span<const CodewordNote> headerNotes_;
  std::span<const int> ecis_;
  Workspace& w_;
  bool allowC40_, allowText_, allowX12_, allowEdifact_, allowBase256_;
};

}  // namespace ecc200::internal::planner
