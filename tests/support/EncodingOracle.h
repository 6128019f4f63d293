// SPDX-License-Identifier: Apache-2.0
// What EncodeECC200 must do with any input, worked out independently of the
// encoder's stages: the outcome (a symbol number, or a failure message) from
// the number of ASCII codewords the data need, and the fixed patterns every
// symbol shows. Header-only, so the fuzz targets use it without the
// decoders that the rest of the test support links.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ECC200.h"

namespace ecc200::test {

// Codewords that ASCII encodation gives: one for a pair of digits (taken
// greedily from the left), two for a byte above 127, one for any other byte.
inline std::size_t ASCIICodewordCount(const TByteArray& data) {
  const auto isDigit = [](std::uint8_t b) { return b >= '0' && b <= '9'; };
  std::size_t n = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i + 1 < data.size() && isDigit(data[i]) && isDigit(data[i + 1])) {
      ++i;
      n += 1;
    } else {
      n += data[i] > 127 ? 2 : 1;
    }
  }
  return n;
}

// The outcome of one encoding: symbolNo 1 to 30 on success, or 0 and the
// failure's message.
struct Outcome {
  std::uint8_t symbolNo = 0;
  std::string message;
};

inline Outcome ExpectedOutcome(const TByteArray& data, std::uint8_t SizeChoice, bool Rectangular) {
  if (SizeChoice > kSymbolCount) return {0, kSizeChoiceMessage};
  const std::size_t n = ASCIICodewordCount(data);
  if (n > kWorkingBufferSize) return {0, kRangeCheckMessage};
  const auto fits = [n](int no) { return n <= static_cast<std::size_t>(SymbolTable[no].dataCW); };
  if (SizeChoice != 0) {
    return fits(SizeChoice) ? Outcome{SizeChoice, ""} : Outcome{0, kCapacityMessage};
  }
  const int first = Rectangular ? kLastSquare + 1 : 1;
  const int last = Rectangular ? kSymbolCount : kLastSquare;
  for (int no = first; no <= last; ++no) {
    if (fits(no)) return {static_cast<std::uint8_t>(no), ""};
  }
  return {0, kCapacityMessage};
}

// Empty when matrix is s.rows x s.cols modules of 0 and 1 and every data
// region's block has its solid left and bottom edges and its alternating top
// and right edges (the top dark from the left, the right dark from the
// bottom); otherwise a description of the first fault.
inline std::string PatternFault(const TByteArray& matrix, const TSymbolInfo& s) {
  if (matrix.size() != static_cast<std::size_t>(s.rows) * static_cast<std::size_t>(s.cols)) {
    return "matrix of " + std::to_string(matrix.size()) + " modules";
  }
  for (std::uint8_t m : matrix) {
    if (m > 1) return "module value " + std::to_string(m);
  }
  const int bh = s.regionRows + 2;
  const int bw = s.regionCols + 2;
  for (int v = 0; v < s.regionsVert; ++v) {
    for (int h = 0; h < s.regionsHoriz; ++h) {
      const auto at = [&](int r, int c) {
        return matrix[(static_cast<std::size_t>(v) * bh + r) * s.cols +
                      static_cast<std::size_t>(h) * bw + c];
      };
      const std::string where = "region (" + std::to_string(v) + ", " + std::to_string(h) + ") ";
      for (int r = 0; r < bh; ++r) {
        if (at(r, 0) != 1) return where + "left edge, row " + std::to_string(r);
        if (at(r, bw - 1) != ((bh - 1 - r) % 2 == 0)) {
          return where + "right edge, row " + std::to_string(r);
        }
      }
      for (int c = 0; c < bw; ++c) {
        if (at(bh - 1, c) != 1) return where + "bottom edge, column " + std::to_string(c);
        if (at(0, c) != (c % 2 == 0)) return where + "top edge, column " + std::to_string(c);
      }
    }
  }
  return "";
}

}  // namespace ecc200::test
