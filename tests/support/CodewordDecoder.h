// SPDX-License-Identifier: Apache-2.0
// A codeword-level ECC200 decoder for the tests: reads a symbol's data
// codewords back into bytes by the encodation schemes of ISO/IEC 16022
// (ASCII, C40, Text, X12, EDIFACT, Base256), written from the standard and
// independently of the encoder, so that it can judge the encoder's choice of
// schemes. It is strict: anything a conforming reader could not decode, and
// anything past the padding that is not a pad, makes the stream invalid. It
// reads FNC1 (GS1 in the first position, a GS byte 29 elsewhere), Structured
// Append, Reader Programming, the 05/06 macros (their header and trailer
// restored into the bytes, as readers do) and ECI. Depends on the standard
// library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ecc200::test {

struct DecodedCodewords {
  bool ok = false;
  std::string error;                // why the stream is invalid, when !ok
  std::vector<std::uint8_t> bytes;  // the decoded data
  // Codewords before the first pad (where padding begins), or size() when
  // the data run to the last codeword. Set only when ok.
  std::size_t dataEnd = 0;
  // Scheme of each data codeword, parallel to the input up to dataEnd, for
  // diagnostics: 'A' ASCII, 'C' C40, 'T' Text, 'X' X12, 'E' EDIFACT,
  // 'B' Base256. A latch, an upper shift and any codeword read in ASCII
  // after an implicit unlatch count as ASCII; the unlatch 254 belongs to the
  // scheme it leaves, and so does an EDIFACT codeword holding the unlatch
  // value; Base256's length field counts as Base256. When !ok it covers the
  // codewords read before the fault.
  std::string schemes;

  // FNC1 in the first data position (the fifth after structured append):
  // the data are GS1 element strings.
  bool gs1 = false;
  bool readerProgramming = false;
  int macro = 0;  // 5 or 6
  // ECI numbers and the byte position in `bytes` from which each applies.
  std::vector<std::pair<std::size_t, int>> ecis;
  // Structured append: symbol index of count, file id; count 0 when none.
  struct {
    int index = 0;
    int count = 0;
    int fileId1 = 0;
    int fileId2 = 0;
  } append;
};

// Which pads may follow the first (which is 129 either way): ISO/IEC
// 16022's, each randomised for its position (5.2.3), or plain 129s.
enum class PadRule { Iso, Plain };

// Decodes exactly a symbol's data codewords (pads included, no check
// codewords); every pad after the first must follow `pads`.
DecodedCodewords DecodeDataCodewords(std::span<const std::uint8_t> dataCodewords,
                                     PadRule pads = PadRule::Iso);

}  // namespace ecc200::test
