// SPDX-License-Identifier: Apache-2.0
// The encodation schemes of ISO/IEC 16022, 5.2, as the planner and the
// emitter use them: which bytes a scheme holds, the values it writes for a
// byte, and how values become codewords. One source file a scheme.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "Explain.h"

namespace ecc200::internal {

// One character of the input: a byte, FNC1 (kFnc1), which GS1 data carry
// between their fields, or an ECI that changes inside the data (kEciChar
// + k for the k-th such ECI), which only ASCII writes.
using Char = std::uint16_t;
inline constexpr Char kFnc1 = 256;
inline constexpr Char kEciChar = 257;
inline constexpr std::size_t kMaxEciChanges = 65535 - kEciChar;

// The largest ECI numbers that one and two codewords after 241 write
// (5.4.1); three write the rest, to 999999.
inline constexpr int kEciOneCodeword = 126;
inline constexpr int kEciTwoCodewords = 16382;

// The number of codewords of an ECI: 241 and one to three for its number.
constexpr int EciLength(int eci) {
  return eci <= kEciOneCodeword ? 2 : eci <= kEciTwoCodewords ? 3 : 4;
}

// Codewords that only the ASCII scheme reads (5.2.3 and Table 2).
inline constexpr std::uint8_t kPad = 129;
inline constexpr unsigned kDigitPairBase = 130;
inline constexpr std::uint8_t kLatchC40 = 230;
inline constexpr std::uint8_t kLatchBase256 = 231;
inline constexpr std::uint8_t kFnc1Codeword = 232;
inline constexpr std::uint8_t kStructuredAppend = 233;
inline constexpr std::uint8_t kReaderProgramming = 234;
inline constexpr std::uint8_t kUpperShift = 235;
inline constexpr std::uint8_t kMacro05 = 236;
inline constexpr std::uint8_t kMacro06 = 237;
inline constexpr std::uint8_t kEci = 241;
inline constexpr std::uint8_t kLatchX12 = 238;
inline constexpr std::uint8_t kLatchText = 239;
inline constexpr std::uint8_t kLatchEdifact = 240;
// Ends C40, Text and X12 at the start of a codeword pair.
inline constexpr std::uint8_t kUnlatch = 254;

// The pad at data codeword position `position` (from 1) that follows the
// first pad: 129 randomised by the 253-state algorithm (5.2.3, Annex B.1),
// 129 + ((149 * position) mod 253) + 1, less 254 above 254. Never 129, so a
// reader tells the first pad from the randomised ones.
constexpr std::uint8_t RandomisedPad(std::size_t position) {
  const unsigned pad = kPad + static_cast<unsigned>((149 * position) % 253) + 1;
  return static_cast<std::uint8_t>(pad > 254 ? pad - 254 : pad);
}

constexpr bool IsDigit(Char b) { return b >= '0' && b <= '9'; }

// ---------------------------------------------------------------------------
// ASCII (Ascii.cpp).

// Greedy ASCII codewords of chars[0, n): a digit pair wherever one starts,
// the byte + 1 below 128, the upper shift and the byte - 127 above, 232 for
// FNC1. For ASCII alone this is also the fewest codewords.
// store(codeword), or store(codeword, begin, end) with the characters
// [begin, end) the codeword writes (for the upper shift: its byte's).
template <class Element, class Store>
void EncodeAsciiRun(const Element* chars, std::size_t n, Store&& store) {
  const auto put = [&store](unsigned codeword, std::size_t begin, std::size_t end) {
    if constexpr (std::is_invocable_v<Store, unsigned, std::size_t, std::size_t>) {
      store(codeword, begin, end);
    } else {
      store(codeword);
    }
  };
  for (std::size_t i = 0; i < n;) {
    const Char b = chars[i];
    if (i + 1 < n && IsDigit(b) && IsDigit(chars[i + 1])) {
      put(kDigitPairBase + 10u * (b - '0') + (chars[i + 1] - '0'), i, i + 2);
      i += 2;
    } else if (b == kFnc1) {
      put(kFnc1Codeword, i, i + 1);
      i += 1;
    } else if (b < 128) {
      put(b + 1u, i, i + 1);
      i += 1;
    } else {
      put(kUpperShift, i, i + 1);
      put(b - 127u, i, i + 1);
      i += 1;
    }
  }
}

// The ASCII codewords of chars[from, to), appended to out: EncodeAsciiRun's
// between the ECIs among them (kEciChar + k, ECI ecis[k], 241 and its
// number). With notes, the note of every codeword too (positions in chars).
void AppendAscii(std::span<const Char> chars, std::size_t from, std::size_t to,
                 std::span<const int> ecis, std::vector<std::uint8_t>& out,
                 std::vector<CodewordNote>* notes);

// ---------------------------------------------------------------------------
// C40 and Text (C40.cpp, Text.cpp): values 0 to 39, three to a codeword pair.

// The values of one byte: up to four (upper shift, shift, value).
struct Values {
  std::uint8_t v[4];
  std::uint8_t n;
};

Values C40Values(Char b);
Values TextValues(Char b);
// Either set, by `text`; both share everything but the letters.
Values C40OrTextValues(Char b, bool text);

// The codeword pair of three values (5.2.5.2): 1600 v1 + 40 v2 + v3 + 1.
inline void AppendTriplet(std::vector<std::uint8_t>& out, unsigned v1, unsigned v2, unsigned v3) {
  const unsigned value = 1600 * v1 + 40 * v2 + v3 + 1;
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Shift 1, the value that pads the last pair of C40 or Text when two values
// remain at the end of the symbol (5.2.5.2 b).
inline constexpr std::uint8_t kShift1 = 0;

// ---------------------------------------------------------------------------
// X12 (X12.cpp): one value per byte, CR * > space digits capitals.

// The X12 value of b, or -1 when X12 cannot hold it.
int X12Value(Char b);

// ---------------------------------------------------------------------------
// EDIFACT (Edifact.cpp): six-bit values, four to three codewords.

// The EDIFACT value of b (bytes 32 to 94), or -1.
int EdifactValue(Char b);
// The value that returns to ASCII.
inline constexpr std::uint8_t kEdifactUnlatch = 31;

// Packs six-bit values into codewords, most significant bit first.
class EdifactPacker {
 public:
  void Put(std::vector<std::uint8_t>& out, unsigned value);
  // Zero bits up to the next codeword boundary.
  void Flush(std::vector<std::uint8_t>& out);
  int pending() const { return count_ % 4; }

 private:
  unsigned bits_ = 0;
  int nbits_ = 0;
  int count_ = 0;
};

// ---------------------------------------------------------------------------
// Base256 (Base256.cpp).

// The 255-state randomisation of a Base256 codeword at 1-based position
// `position` in the data codewords (Annex B).
std::uint8_t Randomize255(unsigned value, std::size_t position);

// Appends the latch, the length field and the bytes, randomised. With
// toEnd, the length field is 0: the bytes run to the end of the symbol.
void AppendBase256(std::vector<std::uint8_t>& out, const std::uint8_t* bytes, std::size_t n,
                   bool toEnd);

// ---------------------------------------------------------------------------
// Codewords outside the schemes (Header.cpp): ECI, structured append.

// 241 and the ECI number in one to three codewords (5.4.1), 0 to 999999.
void AppendEci(std::vector<std::uint8_t>& out, int eci);

}  // namespace ecc200::internal
