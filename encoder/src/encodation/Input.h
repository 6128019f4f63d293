// SPDX-License-Identifier: Apache-2.0
// What the planner encodes: the data as characters (bytes, and FNC1 between
// GS1 fields), the codewords that stand before them, and where each
// character came from in the caller's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ECC200.h"
#include "Encodation.h"
#include "Explain.h"

namespace ecc200::internal {

struct PreparedInput {
  std::vector<Char> chars;
  // Structured append, reader programming, FNC1 first (GS1), a macro, ECI:
  // written in ASCII before the data.
  std::vector<std::uint8_t> header;
  // origin[i]: the caller's byte where chars[i] starts; origin[size] is the
  // end of the caller's data.
  std::vector<std::size_t> origin;
  SymbolFeatures features;
  // What each header codeword stands for.
  std::vector<CodewordNote> headerNotes;
  // The numbers of the ECIs inside the data: chars kEciChar + k.
  std::vector<int> ecis;
};

// The limits of the options' numbers.
inline constexpr int kMaxEci = 999999;
inline constexpr int kMaxAppendCount = 16;
inline constexpr int kMaxFileId = 254;

// Refuses an option out of its range, each on its own (SetOption checks
// this way, whatever the other options), with
// EncoderError(ErrorCode::InvalidOption) naming the option and the value.
void CheckOptionRanges(const EncodeOptions& options);

// Refuses options out of range or in contradiction, with
// EncoderError(ErrorCode::InvalidOption): those of one symbol, where a file
// id needs structured append.
void CheckOptions(const EncodeOptions& options);

// The same for the options of a sequence that EncodeSequence splits and
// numbers itself: a file id without append is the sequence's.
void CheckSequenceOptions(const EncodeOptions& options);

// Checks the options (EncoderError with ErrorCode::InvalidOption) and turns
// data into the planner's input: a GS1 element string parsed and checked, a
// 05/06 macro's header and trailer taken off, the header codewords laid out.
// Without withNotes the header's notes are left empty.
PreparedInput PrepareInput(std::span<const std::uint8_t> data, const EncodeOptions& options,
                           bool withNotes = true);

// The file id of a structured-append sequence derived from its data: two
// numbers 1 to 254.
std::pair<int, int> DerivedFileId(std::span<const std::uint8_t> data);

}  // namespace ecc200::internal
