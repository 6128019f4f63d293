// SPDX-License-Identifier: Apache-2.0
#include "Candidates.h"

#include <array>
#include <vector>

#include "Attributes.h"

namespace ecc200::internal {

namespace {

ECC200_COLD std::vector<const TSymbolInfo*> MakeCandidates(Shape shape, bool dmre) {
  std::vector<const TSymbolInfo*> list;
  for (const TSymbolInfo& s : SymbolTable) {
    const bool square = s.id <= kLastSquare;
    if (shape == Shape::Any || square == (shape == Shape::Square)) list.push_back(&s);
  }
  if (dmre && shape != Shape::Square) {
    for (const TSymbolInfo& s : DmreTable) list.push_back(&s);
  }
  // Of two sizes of one area, the one with fewer data codewords gives the
  // larger share to check codewords; more readers take a rectangle of
  // ISO/IEC 16022 than a DMRE one.
  const auto rank = [](const TSymbolInfo* s) {
    return std::array{s->rows * s->cols,
                      s->id <= kLastSquare    ? 0
                      : s->id <= kSymbolCount ? 1
                                              : 2,
                      s->dataCW};
  };
  // Insertion, which keeps the tables' order on a tie: a few dozen symbols,
  // sorted once, and far less code than std::stable_sort.
  for (std::size_t i = 1; i < list.size(); ++i) {
    const TSymbolInfo* s = list[i];
    std::size_t j = i;
    for (; j > 0 && rank(s) < rank(list[j - 1]); --j) list[j] = list[j - 1];
    list[j] = s;
  }
  return list;
}

}  // namespace

std::span<const TSymbolInfo* const> ShapeCandidates(Shape shape, bool dmre) {
  static const auto lists = [] {
    std::array<std::vector<const TSymbolInfo*>, 6> all;
    for (int k = 0; k < 6; ++k) all[k] = MakeCandidates(static_cast<Shape>(k % 3), k / 3 != 0);
    return all;
  }();
  return lists[static_cast<std::size_t>(shape) + (dmre ? std::size_t{3} : 0)];
}

const TSymbolInfo* FirstHolding(std::span<const TSymbolInfo* const> candidates, std::size_t n) {
  for (const TSymbolInfo* s : candidates) {
    if (static_cast<std::size_t>(s->dataCW) >= n) return s;
  }
  return nullptr;
}

const TSymbolInfo& LargestCandidate(std::span<const TSymbolInfo* const> candidates) {
  const TSymbolInfo* largest = candidates.front();
  for (const TSymbolInfo* s : candidates) {
    if (s->dataCW > largest->dataCW) largest = s;
  }
  return *largest;
}

}  // namespace ecc200::internal
