// SPDX-License-Identifier: Apache-2.0
// Codewords that stand before the data, outside every encodation scheme:
// ECI (ISO/IEC 16022, 5.4.1).
#include "Encodation.h"

namespace ecc200::internal {

void AppendEci(std::vector<std::uint8_t>& out, int eci) {
  out.push_back(kEci);
  switch (EciLength(eci)) {
    case 2:
      out.push_back(static_cast<std::uint8_t>(eci + 1));
      break;
    case 3: {
      const int v = eci - (kEciOneCodeword + 1);
      out.push_back(static_cast<std::uint8_t>(v / 254 + 128));
      out.push_back(static_cast<std::uint8_t>(v % 254 + 1));
      break;
    }
    default: {
      const int v = eci - (kEciTwoCodewords + 1);
      out.push_back(static_cast<std::uint8_t>(v / 64516 + 192));
      out.push_back(static_cast<std::uint8_t>((v / 254) % 254 + 1));
      out.push_back(static_cast<std::uint8_t>(v % 254 + 1));
      break;
    }
  }
}

}  // namespace ecc200::internal
