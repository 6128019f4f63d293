// SPDX-License-Identifier: Apache-2.0
// The table division: a shift register with the divisor's 256 multiples.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "GaloisField.h"
#include "Kernels.h"
#include "Stages.h"

namespace ecc200::internal {

namespace {

// Where there are no vector kernels (WebAssembly, other processors), Plain
// runs the division as a shift register instead of PolyMod: each step
// shifts the remainder by one coefficient and adds the divisor times the
// feedback byte, read from a table of the divisor's 256 multiples. The
// table is built by linearity (the multiples of 1, 2, 4, ... 128 from
// FieldProduct, every other one the sum of two already made) and kept for
// the next call with a divisor of the same degree. Rows are zero past E, so
// whole 8-byte words can be added.
constexpr int kTableRow = (kMaxBlockDegree + 7) / 8 * 8;
struct TMultiples {
  TBlockDivisor divisor;  // degree 0: not made yet
  std::uint8_t rows[256][kTableRow];
};

void MakeMultiples(const TBlockDivisor& Divisor, TMultiples& m) {
  const int E = Divisor.degree;
  const int width = (E + 7) / 8 * 8;
  std::memset(m.rows[0], 0, static_cast<std::size_t>(width));
  for (int b = 0; b < 8; ++b) {
    std::uint8_t* row = m.rows[1 << b];
    std::memset(row, 0, static_cast<std::size_t>(width));
    for (int p = 0; p < E; ++p)
      row[p] = internal::FieldProduct(Divisor.reversed[static_cast<std::size_t>(p)],
                                      static_cast<std::uint8_t>(1u << b));
  }
  for (int f = 3; f < 256; ++f) {
    const int low = f & -f;
    if (low == f) continue;
    for (int p = 0; p < width; ++p) m.rows[f][p] = m.rows[f ^ low][p] ^ m.rows[low][p];
  }
  m.divisor = Divisor;
}

void DivideByTable(const TMultiples& table, const std::uint8_t* Data, int D, int Stride,
                   std::uint8_t* Check, int Count) {
  const int E = table.divisor.degree;
  const int words = (E + 7) / 8;
  alignas(8) std::uint8_t r[kTableRow + 8];
  for (int i = 0; i < Count; ++i) {
    std::memset(r, 0, sizeof r);
    for (int k = 0; k < D; ++k) {
      const std::uint8_t* row = table.rows[Data[i + k * Stride] ^ r[0]];
      // r[p] = r[p + 1] + row[p], forward: each word is read before it is written.
      for (std::ptrdiff_t w = 0; w < words; ++w) {
        std::uint64_t next, add;
        std::memcpy(&next, r + 8 * w + 1, 8);
        std::memcpy(&add, row + 8 * w, 8);
        next ^= add;
        std::memcpy(r + 8 * w, &next, 8);
      }
    }
    for (int p = 0; p < E; ++p) Check[i + p * Stride] = r[p];
  }
}

}  // namespace

void TableBlockRemainders(const TBlockDivisor& Divisor, const std::uint8_t* Data, int D, int Stride,
                          std::uint8_t* Check, int Count) {
  if (Divisor.degree < 1 || Divisor.degree > kMaxBlockDegree) ThrowRangeCheck();
#if defined(ECC200_X86_KERNELS)
  // Here only a forced division gets to the table: it is made for the call,
  // which spares every thread of every program the cache's 1.3 MB of
  // thread-local storage.
  const auto table = std::make_unique<TMultiples>();
  MakeMultiples(Divisor, *table);
  DivideByTable(*table, Data, D, Stride, Check, Count);
#else
  static thread_local TMultiples cache[kMaxBlockDegree + 1];
  const int E = Divisor.degree;
  TMultiples& m = cache[E];
  if (m.divisor.degree != E || !std::equal(Divisor.reversed.begin(), Divisor.reversed.begin() + E,
                                           m.divisor.reversed.begin()))
    MakeMultiples(Divisor, m);
  DivideByTable(m, Data, D, Stride, Check, Count);
#endif
}

}  // namespace ecc200::internal
