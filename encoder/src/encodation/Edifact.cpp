// SPDX-License-Identifier: Apache-2.0
// EDIFACT encodation (ISO/IEC 16022, 5.2.8): bytes 32 to 94 as their six low
// bits, four values packed into three codewords.
#include "Encodation.h"

namespace ecc200::internal {

int EdifactValue(Char b) { return b >= 32 && b <= 94 ? (b & 0x3F) : -1; }

void EdifactPacker::Put(std::vector<std::uint8_t>& out, unsigned value) {
  bits_ = (bits_ << 6) | (value & 0x3F);
  nbits_ += 6;
  ++count_;
  while (nbits_ >= 8) {
    nbits_ -= 8;
    out.push_back(static_cast<std::uint8_t>(bits_ >> nbits_));
  }
  bits_ &= (1u << nbits_) - 1;
}

void EdifactPacker::Flush(std::vector<std::uint8_t>& out) {
  if (nbits_ > 0) out.push_back(static_cast<std::uint8_t>(bits_ << (8 - nbits_)));
  bits_ = 0;
  nbits_ = 0;
  count_ = 0;
}

}  // namespace ecc200::internal
