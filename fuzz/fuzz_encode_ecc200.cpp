// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: EncodeECC200 on any bytes, with any size choice and
// either flag.
//
// Input: byte 0 is the size choice (0 to 255), bit 0 of byte 1 the
// rectangular flag, the rest the data. Every input has exactly one right
// outcome (EncodingOracle.h): the failure with its message, the three
// results left as they were; or the symbol the table gives, its matrix
// rows x cols modules of 0 and 1 with every region's finder pattern and
// clock track. The data are never changed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ECC200.h"
#include "EncodingOracle.h"

namespace {

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "EncodeECC200: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace ecc200;
  const std::uint8_t sizeChoice = size > 0 ? bytes[0] : 0;
  const bool rectangular = size > 1 && (bytes[1] & 1) != 0;
  const std::size_t header = std::min<std::size_t>(size, 2);
  const TByteArray data(bytes + header, size - header);
  const test::Outcome expected = test::ExpectedOutcome(data, sizeChoice, rectangular);
  const std::string due = expected.symbolNo != 0 ? "symbol " + std::to_string(expected.symbolNo)
                                                 : "\"" + expected.message + "\"";

  const TByteArray untouched{7, 7, 7};
  TByteArray matrix = untouched;
  std::int32_t cols = -7;
  std::int32_t rows = -9;
  bool failed = false;
  try {
    EncodeECC200(data, sizeChoice, rectangular, matrix, cols, rows);
  } catch (const EncoderError& e) {
    failed = true;
    if (e.what() != expected.message)
      Finding(std::string("failed with \"") + e.what() + "\" where " + due + " was due");
    if (matrix != untouched || cols != -7 || rows != -9) Finding("a result set on failure");
  }
  if (!failed) {
    if (expected.symbolNo == 0) Finding("succeeded where " + due + " was due");
    const TSymbolInfo& s = SymbolTable[expected.symbolNo];
    if (cols != s.cols || rows != s.rows) {
      Finding(std::to_string(rows) + " x " + std::to_string(cols) + " where " + due + " was due");
    }
    const std::string fault = test::PatternFault(matrix, s);
    if (!fault.empty()) Finding(fault);
  }
  if (data.size() != size - header || !std::equal(data.begin(), data.end(), bytes + header)) {
    Finding("data changed");
  }
  return 0;
}
