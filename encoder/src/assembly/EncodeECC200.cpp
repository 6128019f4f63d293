// SPDX-License-Identifier: Apache-2.0
// The mandated entry point: the four stages, ASCII encodation first.
#include "Stages.h"

namespace ecc200 {

using namespace internal;

void EncodeECC200(const TByteArray& Data, std::uint8_t SizeChoice, bool Rectangular,
                  TByteArray& Matrix, std::int32_t& ColCount, std::int32_t& RowCount,
                  TKernel Kernel) {
  CheckSizeChoice(SizeChoice);
  CheckKernel(Kernel);

  TByteArray codewords;
  std::uint8_t symbolNo = 0;
  EncodeASCII(Data, SizeChoice, Rectangular, codewords, symbolNo);

  TByteArray stream;
  AddErrorCorrection(codewords, symbolNo, stream, Kernel);

  TByteArray mapping;
  PlaceModules(stream, symbolNo, mapping, Kernel);

  // The last stage builds the matrix straight into the caller's variable:
  // it makes all its checks before it touches its result, and the data are
  // no longer read.
  BuildSymbol(mapping, symbolNo, Matrix);
  ColCount = SymbolTable[symbolNo].cols;
  RowCount = SymbolTable[symbolNo].rows;
}

void EncodeECC200(const TByteArray& Data, std::uint8_t SizeChoice, bool Rectangular,
                  TByteArray& Matrix, std::int32_t& ColCount, std::int32_t& RowCount) {
  EncodeECC200(Data, SizeChoice, Rectangular, Matrix, ColCount, RowCount, FastestKernel());
}

}  // namespace ecc200
