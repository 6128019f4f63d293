// SPDX-License-Identifier: Apache-2.0
// The planner leaves out of its search, for data where they cannot win,
// Base256 (no byte above 127), X12 (no CR, '*' or '>') and Text (no
// lower-case letter). Its plans must be those of the search with every
// scheme: the same symbol, codewords and segments, on random data over
// alphabets at those borders, for the whole list of sizes and for single
// sizes, where the end of the symbol's rules come into play.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ECC200.h"
#include "encodation/Planner.h"

namespace ecc200::internal {
namespace {

struct Outcome {
  bool fits = false;
  PlannedCodewords planned;
};

Outcome Plan(const std::vector<Char>& data, std::span<const TSymbolInfo* const> candidates,
             bool everyScheme) {
  Outcome out;
  try {
    out.planned = PlanCodewords(data, {}, Scheme::Auto, candidates, nullptr, {}, everyScheme);
    out.fits = true;
  } catch (const EncoderError& e) {
    EXPECT_EQ(e.code(), ErrorCode::Capacity);
  }
  return out;
}

TEST(PlannerSchemes, LeavingOutSchemesThatCannotWinChangesNoPlan) {
  const std::vector<std::string> alphabets = {
      "A ",         "AB 1",       "A  1.",      " A0",       "ABC 123 ,.", "A\xC1 \xA0",
      "Z 9\r",      "A*B>C 1",    "  AA00",     "A\xC1\xB1", "ab A",       "a\xE1 1",
      "0123456789", "!\"#$%&'()", "\x80\xFF A", "Hello, W 2"};
  std::vector<const TSymbolInfo*> all;
  for (const TSymbolInfo& s : SymbolTable) all.push_back(&s);
  std::mt19937 random(20261216);
  int compared = 0;
  for (int t = 0; t < 20000; ++t) {
    const std::string& alphabet = alphabets[random() % alphabets.size()];
    std::vector<Char> data(1 + random() % 48);
    for (Char& c : data) c = static_cast<std::uint8_t>(alphabet[random() % alphabet.size()]);
    const TSymbolInfo* one = all[random() % all.size()];
    for (const std::span<const TSymbolInfo* const> candidates :
         {std::span<const TSymbolInfo* const>(all), std::span<const TSymbolInfo* const>(&one, 1)}) {
      const Outcome pruned = Plan(data, candidates, false);
      const Outcome full = Plan(data, candidates, true);
      ASSERT_EQ(pruned.fits, full.fits) << t;
      if (!full.fits) continue;
      ASSERT_EQ(pruned.planned.symbol, full.planned.symbol) << t;
      ASSERT_EQ(pruned.planned.codewords, full.planned.codewords) << t;
      ASSERT_EQ(pruned.planned.plan, full.planned.plan) << t;
      ++compared;
    }
  }
  EXPECT_GT(compared, 20000);  // most fit: the comparison is not empty
}

}  // namespace
}  // namespace ecc200::internal
