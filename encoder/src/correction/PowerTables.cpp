// SPDX-License-Identifier: Apache-2.0
// The tables of the GFNI division: the bit matrices of the products, and
// the remainders of the powers of x for each generator polynomial.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>

#include "GaloisField.h"
#include "Kernels.h"
#include "SymbolTable.h"

namespace ecc200::internal {

namespace {

// The bit matrix of "times c" as GF2P8AFFINEQB reads it: bit i of the
// product is the parity of x AND byte 7 - i, so bit j of byte 7 - i is bit i
// of c times x^j.
constexpr std::uint64_t ProductMatrix(std::uint8_t c) {
  std::uint64_t m = 0;
  for (int j = 0; j < 8; ++j) {
    const std::uint8_t column = FieldProduct(c, static_cast<std::uint8_t>(1u << j));
    for (int i = 0; i < 8; ++i) {
      if ((column >> i) & 1u) m |= std::uint64_t{1} << (8 * (7 - i) + j);
    }
  }
  return m;
}

}  // namespace

constexpr TProductMatrices kProductMatrices = [] {
  TProductMatrices matrices{};
  for (unsigned c = 0; c < 256; ++c) matrices.of[c] = ProductMatrix(static_cast<std::uint8_t>(c));
  return matrices;
}();

namespace {

// ---------------------------------------------------------------------------
// The tables of the GFNI kernel: for the generator of each degree E that a
// symbol size uses, the remainders of x^E, x^(E+1), ... as many as the
// longest block of that degree has data codewords. A row is 16, 32, 64 or
// 128 bytes, the widest vector that fits E, zeros after the E coefficients.

// Rows needed for degree E (0 where no size uses it).
constexpr std::array<int, kMaxBlockDegree + 1> kPowerRows = [] {
  std::array<int, kMaxBlockDegree + 1> rows{};
  auto note = [&rows](int E, int D) {
    if (E > 0) rows[static_cast<std::size_t>(E)] = std::max(rows[static_cast<std::size_t>(E)], D);
  };
  for (const TSymbolInfo& s : SymbolTable) {
    note(s.eccPerBlock, s.dataPerBlock);
    note(s.eccPerBlock2, s.dataPerBlock2);
  }
  for (const TSymbolInfo& s : DmreTable) note(s.eccPerBlock, s.dataPerBlock);
  return rows;
}();

// Where each degree's table starts in the storage; the last entry is the
// whole size.
constexpr std::array<std::size_t, kMaxBlockDegree + 2> kPowerOffsets = [] {
  std::array<std::size_t, kMaxBlockDegree + 2> offsets{};
  for (int E = 0; E <= kMaxBlockDegree; ++E) {
    offsets[static_cast<std::size_t>(E) + 1] =
        offsets[static_cast<std::size_t>(E)] +
        static_cast<std::size_t>(kPowerRows[static_cast<std::size_t>(E)] * PowerRowBytes(E));
  }
  return offsets;
}();

struct TPowerTables {
  alignas(64) std::uint8_t rows[kPowerOffsets.back()];
  std::atomic<bool> ready[kMaxBlockDegree + 1];
  std::mutex building;
};
TPowerTables gPowers;

// Row 0 is x^E, which the generator leaves as its lower coefficients; row
// j + 1 is x times row j: every lane moves down one, and what leaves lane 0
// comes back as that much of the generator.
void BuildPowers(const TBlockDivisor& g) {
  const int E = g.degree;
  const int width = PowerRowBytes(E);
  std::uint8_t* row = gPowers.rows + kPowerOffsets[static_cast<std::size_t>(E)];
  std::memcpy(row, g.reversed.data(), static_cast<std::size_t>(width));
  for (int j = 1; j < kPowerRows[static_cast<std::size_t>(E)]; ++j, row += width) {
    std::uint8_t* next = row + width;
    const std::uint8_t lead = row[0];
    for (int p = 0; p < width; ++p) {
      const std::uint8_t moved = p + 1 < E ? row[p + 1] : 0;
      next[p] = p < E ? static_cast<std::uint8_t>(
                            moved ^ FieldProduct(lead, g.reversed[static_cast<std::size_t>(p)]))
                      : 0;
    }
  }
}

}  // namespace

const std::uint8_t* GeneratorPowers(const TBlockDivisor& Divisor, int D) {
  const int E = Divisor.degree;
  if (E < 1 || E > kMaxBlockDegree || D > kPowerRows[static_cast<std::size_t>(E)]) return nullptr;
  const TBlockDivisor* generator = GeneratorOfDegree(E);
  if (generator == nullptr || std::memcmp(Divisor.reversed.data(), generator->reversed.data(),
                                          TBlockDivisor::kBytes) != 0) {
    return nullptr;
  }
  if (!gPowers.ready[E].load(std::memory_order_acquire)) {
    const std::lock_guard<std::mutex> lock(gPowers.building);
    if (!gPowers.ready[E].load(std::memory_order_relaxed)) {
      BuildPowers(*generator);
      gPowers.ready[E].store(true, std::memory_order_release);
    }
  }
  return gPowers.rows + kPowerOffsets[static_cast<std::size_t>(E)];
}

}  // namespace ecc200::internal
