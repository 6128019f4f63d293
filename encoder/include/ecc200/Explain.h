// SPDX-License-Identifier: Apache-2.0
// A symbol explained: what every codeword stands for and what every module
// is, for pictures that teach the symbol and for finding which damage costs
// which data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Encode.h"
#include "Export.h"
#include "ModuleMap.h"

namespace ecc200 {

// What one codeword stands for.
struct CodewordNote {
  enum class Role : std::uint8_t { Data, Pad, Check };
  enum class Kind : std::uint8_t {
    Value,             // input bytes [begin, end), written in `scheme`
    Latch,             // from ASCII to `scheme`
    Unlatch,           // from `scheme` back to ASCII
    UpperShift,        // ASCII: the next codeword's byte is above 127
    Fnc1,              // FNC1: GS1 data (first) or a field separator
    Length,            // Base256's length field
    Eci,               // ECI and its number
    StructuredAppend,  // the sequence header
    ReaderProgramming,
    Macro,  // 05 or 06 macro
    Pad,
    Check,  // check codeword of block `block`
  };
  Role role = Role::Data;
  Kind kind = Kind::Value;
  Scheme scheme = Scheme::Ascii;
  // The input bytes the codeword carries (part of): [begin, end).
  std::size_t begin = 0;
  std::size_t end = 0;
  int block = 0;  // check codewords: their Reed-Solomon block, from 1; ECI: its number
  // The characters it carries (part of), as ExplainedSymbol::characters
  // [charBegin, charEnd): the bytes and FNC1s encoded, without the GS1
  // brackets or a macro's header and trailer.
  std::size_t charBegin = 0;
  std::size_t charEnd = 0;

  friend bool operator==(const CodewordNote&, const CodewordNote&) = default;
};

struct ExplainedSymbol {
  Symbol symbol{};
  // One note a codeword, in stream order (symbol.codewords()).
  std::vector<CodewordNote> notes{};
  // One role a module, row by row (symbol.modules()).
  std::vector<ModuleRole> modules{};
  // The characters the data codewords encode: bytes 0 to 255,
  // kFnc1Character for FNC1 (between GS1 fields), and above it the ECI
  // changes inside the data, in order.
  std::vector<std::uint16_t> characters{};
};

inline constexpr std::uint16_t kFnc1Character = 256;

// "data", "pad" or "check".
ECC200_API const char* RoleName(CodewordNote::Role role);

// What codeword k (from 0) of an explained symbol stands for, in words:
// "digits 12", "ASCII 'H'", "latch to C40", "C40 'ABC'", "C40 FNC1 '21'",
// "pad", "pad, randomised 70", "check, block 2". `data` are the bytes that
// were explained.
ECC200_API std::string Meaning(const ExplainedSymbol& explained, std::size_t k,
                               std::span<const std::uint8_t> data);

// What the module at (row, col) of an explained symbol is, in words, as a
// tooltip shows it: "data 3: 142, digits 12\nbit 5 of 8 (most significant
// first)" for bit 5 of codeword 3 (counted from 1), a data codeword of value
// 142; "finder pattern", "clock track" or "corner fill" outside the
// codewords; empty outside the symbol. `data` are the bytes that were
// explained.
ECC200_API std::string ModuleHint(const ExplainedSymbol& explained, int row, int col,
                                  std::span<const std::uint8_t> data);

// Encodes data as Encode does, the same symbol, and explains it.
ECC200_API ExplainedSymbol Explain(std::span<const std::uint8_t> data,
                                   const EncodeOptions& options = {});
ECC200_API ExplainedSymbol Explain(std::string_view text, const EncodeOptions& options = {});

// The symbols of EncodeSequence(data, options), explained; each note's bytes
// [begin, end) are positions in the whole of data.
ECC200_API std::vector<ExplainedSymbol> ExplainSequence(std::span<const std::uint8_t> data,
                                                        const EncodeOptions& options = {});

}  // namespace ecc200
