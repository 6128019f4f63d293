// SPDX-License-Identifier: Apache-2.0
// Encoder for Data Matrix symbols of the ECC200 kind (ISO/IEC 16022).
//
// EncodeECC200 runs four stages, each a function of its own:
//   EncodeASCII        bytes -> data codewords, and the symbol's number
//   AddErrorCorrection data codewords -> codeword stream with check codewords
//   PlaceModules       codeword stream -> mapping matrix
//   BuildSymbol        mapping matrix -> symbol with finder and clock patterns
// Each stage creates its result, never changes its input, and reports
// failures as EncoderError (see ByteArray.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ByteArray.h"
#include "Export.h"
#include "ReedSolomon.h"
#include "SymbolTable.h"

namespace ecc200 {

// Input bytes, codeword arrays and module matrices. A module matrix holds one
// byte per module, row after row from the top: module (r, c) of a matrix of
// width w is byte r * w + c, 1 for dark and 0 for light.
using TByteArray = ByteArray;

// Largest number of codewords EncodeASCII holds while it encodes; a store
// beyond it raises RangeCheckError before any symbol is chosen.
inline constexpr std::size_t kWorkingBufferSize = 5001;

// Stage 1: ASCII encodation (ISO/IEC 16022, 5.2.3) and symbol choice.
// SizeChoice 0 picks the smallest square (or, with Rectangular, the smallest
// rectangle) that holds the codewords; 1 to 30 forces that symbol. Codewords
// gets exactly dataCW codewords, padded with 129. Throws
// EncoderError(kCapacityMessage) when the data do not fit.
ECC200_API void EncodeASCII(const TByteArray& Data, std::uint8_t SizeChoice, bool Rectangular,
                            TByteArray& Codewords, std::uint8_t& SymbolNo);

// Stage 2: Reed-Solomon check codewords of every block, interleaved
// (ISO/IEC 16022, 5.7). Stream gets dataCW + eccCW codewords. Kernel says
// how the blocks are divided (see ReedSolomon.h); every kernel gives the same
// stream, and the overload without it takes FastestKernel().
ECC200_API void AddErrorCorrection(const TByteArray& Data, std::uint8_t SymbolNo,
                                   TByteArray& Stream, TKernel Kernel);
ECC200_API void AddErrorCorrection(const TByteArray& Data, std::uint8_t SymbolNo,
                                   TByteArray& Stream);

// Stage 3: codeword placement into the mapping matrix (ISO/IEC 16022, 5.8
// and Annex F), mapRows x mapCols modules. With TKernel::Plain every module
// goes through the wrap-around rules one by one, from a bit table, with a
// mark array; with any other kernel a shape that cannot wrap is written in
// one go and the marks ride in the matrix itself. Both give the same matrix;
// the overload without a kernel takes FastestKernel().
ECC200_API void PlaceModules(const TByteArray& Stream, std::uint8_t SymbolNo, TByteArray& Mapping,
                             TKernel Kernel);
ECC200_API void PlaceModules(const TByteArray& Stream, std::uint8_t SymbolNo, TByteArray& Mapping);

// Stage 4: data regions with their finder patterns and clock tracks
// (ISO/IEC 16022, 5.1), rows x cols modules.
ECC200_API void BuildSymbol(const TByteArray& Mapping, std::uint8_t SymbolNo, TByteArray& Symbol);

// Encodes Data into an ECC200 symbol. On success Matrix holds RowCount x
// ColCount modules row by row (ColCount is the row stride). On failure the
// three results keep what they held. SizeChoice above 30 is refused before
// any stage runs.
ECC200_API void EncodeECC200(const TByteArray& Data, std::uint8_t SizeChoice, bool Rectangular,
                             TByteArray& Matrix, std::int32_t& ColCount, std::int32_t& RowCount);

// The same with the stages' kernel chosen by the caller (tests compare them);
// Kernel must be supported (KernelSupported).
ECC200_API void EncodeECC200(const TByteArray& Data, std::uint8_t SizeChoice, bool Rectangular,
                             TByteArray& Matrix, std::int32_t& ColCount, std::int32_t& RowCount,
                             TKernel Kernel);

}  // namespace ecc200

// The value interface: every encodation scheme, the plan and the symbol as
// one object.
#include "Encode.h"
#include "Explain.h"
#include "ModuleMap.h"
