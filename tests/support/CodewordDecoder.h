// A codeword-level ECC200 decoder for the tests: reads a symbol's data
// codewords back into bytes by the encodation schemes of ISO/IEC 16022
// (ASCII, C40, Text, X12, EDIFACT, Base256), written from the standard and
// independently of the encoder, so that it can judge the encoder's choice of
// schemes. It is strict: anything a conforming reader could not decode, and
// anything past the padding that is not a pad, makes the stream invalid. FNC1,
// Structured Append, Reader Programming, the macros and ECI are not decoded
// yet: they fail as unsupported. Depends on the standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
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
};

// Decodes exactly a symbol's data codewords (pads included, no check
// codewords).
DecodedCodewords DecodeDataCodewords(std::span<const std::uint8_t> dataCodewords);

}  // namespace ecc200::test
