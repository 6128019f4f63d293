// SPDX-License-Identifier: Apache-2.0
// What the stages share inside the library: argument checks, the arrays a
// stage builds its result in, and the stages in the form that takes a table
// entry instead of a symbol number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "ECC200.h"

namespace ecc200::internal {

inline void CheckSizeChoice(std::uint8_t SizeChoice) {
  if (SizeChoice > kSymbolCount) throw EncoderError(ErrorCode::SizeChoice, kSizeChoiceMessage);
}

// A kernel this processor cannot run is the caller's mistake, not the data's.
inline void CheckKernel(TKernel Kernel) {
  if (!KernelSupported(Kernel)) {
    throw EncoderError(ErrorCode::KernelUnsupported,
                       std::string("kernel not supported here: ") + KernelName(Kernel));
  }
}

// The array a stage builds its result in, `length` bytes: the caller's
// variable itself, unless the stage still reads that variable as its input;
// then `spare`, which Deliver moves across when the result is complete. A
// stage asks for it only when nothing can fail any more, so that a failing
// stage leaves the caller's variable as it was. Building in place spares a
// copy of the whole array (and, for a large one, an allocation). The bytes
// are 0, or unspecified for a stage that writes every one of them.
enum class TFill { Zeros, Overwritten };

inline TByteArray& ResultArray(TByteArray& Result, const TByteArray& Input, TByteArray& spare,
                               std::size_t length, TFill fill) {
  TByteArray& array = &Result == &Input ? spare : Result;
  if (fill == TFill::Zeros) {
    array.assign(length, 0);
  } else {
    array.assign_for_overwrite(length);
  }
  return array;
}

inline void Deliver(TByteArray& built, TByteArray& Result) {
  if (&built != &Result) Result = std::move(built);
}

// Check codewords of every block of symbol s, interleaved after its data
// codewords (ISO/IEC 16022, 5.7): Stream gets dataCW + eccCW codewords.
// Order144::Compat writes the check codewords of 144 x 144 in the order most
// encoders in use write and ZXing-based readers expect (the second block
// group's first in every round); it changes no other size.
void ComputeCheckCodewords(const TSymbolInfo& s, const TByteArray& Data, TByteArray& Stream,
                           TKernel Kernel, Order144 order = Order144::Iso);

// The codeword stream placed into the mapping matrix of symbol s.
void PlaceCodewords(const TSymbolInfo& s, const TByteArray& Stream, TByteArray& Mapping,
                    TKernel Kernel);

// PlaceCodewords by the plan with a byte store a module, as processors that
// are not little-endian place; for tests on those that are.
void PlaceCodewordsBytewise(const TSymbolInfo& s, const TByteArray& Stream, TByteArray& Mapping);

// The mapping matrix of symbol s cut into data regions, with their finder
// patterns and clock tracks.
void AssembleSymbol(const TSymbolInfo& s, const TByteArray& Mapping, TByteArray& Symbol);

}  // namespace ecc200::internal
