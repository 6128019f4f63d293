// SPDX-License-Identifier: Apache-2.0
// The longest data that options can hold, so that the front ends refuse
// longer data before they copy or convert them.
#pragma once

#include <cstddef>
#include <string_view>

#include "Encode.h"

namespace ecc200::internal {

// The most bytes that data can have and still fit the symbols the options
// allow: one symbol, or a sequence of sixteen. Encode and EncodeSequence
// refuse longer data at once.
std::size_t LongestData(const EncodeOptions& options, bool sequence);

// The characters of UTF-8 text, counted where it stands: the bytes that
// start one (that are not 10xxxxxx). Every character set writes a
// character in a byte or more, so text of more characters than LongestData
// cannot fit, whatever its ECI; the front ends pass this count to
// CheckDataSize for text.
inline std::size_t Utf8Characters(std::string_view utf8) {
  std::size_t n = 0;
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// The capacity failure of data of `bytes` bytes, longer than LongestData,
// with figures computed from that length.
[[noreturn]] void ThrowTooLong(std::size_t bytes, const EncodeOptions& options, bool sequence);

}  // namespace ecc200::internal
