// SPDX-License-Identifier: Apache-2.0
// The plain division: PolyMod on each block's message.
#include <cstddef>

#include "Kernels.h"

namespace ecc200::internal {

// Computes check bytes for Count interleaved blocks by refilling one message polynomial per block,
// reducing it modulo a shared monic divisor and storing the remainder highest power first.
void PlainBlockRemainders(const TBlockDivisor& Divisor, const std::uint8_t* Data, int D, int Stride,
                          std::uint8_t* Check, int Count) {
  const int E = Divisor.degree;
  TPloy divisor(static_cast<std::size_t>(E) + 1);
  for (int k = 0; k < E; ++k) divisor[k] = Divisor.reversed[static_cast<std::size_t>(E - 1 - k)];
  divisor[E] = 1;
  TPloy message(static_cast<std::size_t>(D + E));
  TPloy remainder;
  for (int i = 0; i < Count; ++i) {
    for (int k = 0; k < E; ++k) message[k] = 0;
    // Index is the power, so the first byte ranks highest: D=3, E=2 puts k=0 in message[4].
    for (int k = 0; k < D; ++k) message[D + E - 1 - k] = Data[i + k * Stride];
    PolyMod(message, divisor, remainder);
    // Reads E entries, so remainder must keep its zero leading coefficients.
    for (int p = 0; p < E; ++p) Check[i + p * Stride] = remainder[E - 1 - p];
  }
}

}  // namespace ecc200::internal
