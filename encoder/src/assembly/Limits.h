// The longest data that options can hold, so that the front ends refuse
// longer data before they copy or convert them.
#pragma once

#include <cstddef>

#include "Encode.h"

namespace ecc200::internal {

// The most bytes that data can have and still fit the symbols the options
// allow: one symbol, or a sequence of sixteen. Encode and EncodeSequence
// refuse longer data at once.
std::size_t LongestData(const EncodeOptions& options, bool sequence);

// UTF-8 takes up to three bytes for a character that a character set
// writes in one (U+20AC, the euro sign, is one byte in ISO/IEC 8859-15):
// text longer than this many times LongestData cannot fit, whatever its ECI.
inline constexpr std::size_t kUtf8BytesPerByte = 3;

// The capacity failure of data of `bytes` bytes, longer than LongestData,
// with figures computed from that length.
[[noreturn]] void ThrowTooLong(std::size_t bytes, const EncodeOptions& options, bool sequence);

}  // namespace ecc200::internal
