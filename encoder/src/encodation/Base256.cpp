// SPDX-License-Identifier: Apache-2.0
// Base256 encodation (ISO/IEC 16022, 5.2.9): any bytes behind a length
// field, every codeword after the latch randomised by position.
#include "Encodation.h"

namespace ecc200::internal {

std::uint8_t Randomize255(unsigned value, std::size_t position) {
  const unsigned pseudo = static_cast<unsigned>((149 * position) % 255) + 1;
  return static_cast<std::uint8_t>((value + pseudo) & 0xFF);
}

void AppendBase256(std::vector<std::uint8_t>& out, const std::uint8_t* bytes, std::size_t n,
                   bool toEnd) {
  out.push_back(kLatchBase256);
  auto put = [&](unsigned value) { out.push_back(Randomize255(value, out.size() + 1)); };
  // Length field: 0 for "to the end of the symbol", the length itself up to
  // 249, else two codewords: 249 + length / 250, then length mod 250.
  if (toEnd) {
    put(0);
  } else if (n <= 249) {
    put(static_cast<unsigned>(n));
  } else {
    put(static_cast<unsigned>(249 + n / 250));
    put(static_cast<unsigned>(n % 250));
  }
  for (std::size_t i = 0; i < n; ++i) put(bytes[i]);
}

}  // namespace ecc200::internal
