// SPDX-License-Identifier: Apache-2.0
// What the text functions (Charset.cpp) share with the encode path.
#pragma once

#include <algorithm>
#include <string_view>

namespace ecc200::internal {

// Text that TextToBytes gives back as it stands, without an ECI: ASCII, which
// is valid UTF-8 and ISO/IEC 8859-1 byte for byte, with no ECI asked for.
inline bool IsOwnBytes(std::string_view utf8, int eci) {
  return eci < 0 && std::all_of(utf8.begin(), utf8.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace ecc200::internal
