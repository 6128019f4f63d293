// SPDX-License-Identifier: Apache-2.0
// Placement into the DMRE mapping matrices, where the wrap of a column can
// carry a row past the bottom edge (26 x 40, 26 x 48).
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ECC200.h"
#include "Stages.h"
#include "SupportedKernel.h"

namespace ecc200 {

inline void PrintTo(TKernel kernel, std::ostream* os) { *os << KernelName(kernel); }

namespace {

std::size_t StreamLength(const TSymbolInfo& s) {
  return static_cast<std::size_t>(s.dataCW) + s.eccCW;
}

TByteArray Place(const TSymbolInfo& s, const TByteArray& stream, TKernel kernel) {
  TByteArray mapping;
  internal::PlaceCodewords(s, stream, mapping, kernel);
  return mapping;
}

// Each codeword alone set to 0xFF lights exactly its eight modules, on
// positions no other codeword takes; together they cover the whole matrix,
// which in DMRE has no corner fill. Both placements.
TEST(DmrePlacement, EveryCodewordOnItsOwnEightModules) {
  for (TKernel kernel : {TKernel::Plain, FastestKernel()}) {
    for (const TSymbolInfo& s : DmreTable) {
      const std::size_t size = static_cast<std::size_t>(s.mapRows) * s.mapCols;
      ASSERT_EQ(Place(s, TByteArray(StreamLength(s)), kernel), TByteArray(size)) << s.id;
      std::vector<int> owner(size, 0);
      for (std::size_t k = 1; k <= StreamLength(s); ++k) {
        TByteArray stream(StreamLength(s));
        stream[k - 1] = 0xFF;
        const TByteArray mapping = Place(s, stream, kernel);
        int count = 0;
        for (std::size_t i = 0; i < size; ++i) {
          if (mapping[i] == 0) continue;
          ++count;
          ASSERT_EQ(owner[i], 0) << "symbol " << s.id << ": codewords " << owner[i] << " and " << k
                                 << " (" << KernelName(kernel) << ")";
          owner[i] = static_cast<int>(k);
        }
        ASSERT_EQ(count, 8) << "symbol " << s.id << " codeword " << k << " (" << KernelName(kernel)
                            << ")";
      }
    }
  }
}

// A class of its own, so that its tests keep their own suite name.
class DmrePlacementKernels : public test::SupportedKernel {};

// The placement does not depend on the codewords' values, so random streams
// show every position of every size.
TEST_P(DmrePlacementKernels, EqualsThePlainPlacement) {
  std::mt19937 random(21471);
  for (const TSymbolInfo& s : DmreTable) {
    for (int trial = 0; trial < 4; ++trial) {
      TByteArray stream(StreamLength(s));
      for (auto& b : stream) b = static_cast<std::uint8_t>(random());
      ASSERT_EQ(Place(s, stream, GetParam()), Place(s, stream, TKernel::Plain))
          << "symbol " << s.id << " trial " << trial;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, DmrePlacementKernels,
                         ::testing::Values(TKernel::SSE2, TKernel::AVX2, TKernel::AVX512,
                                           TKernel::GFNI),
                         [](const ::testing::TestParamInfo<TKernel>& info) {
                           return std::string(KernelName(info.param));
                         });

}  // namespace
}  // namespace ecc200
