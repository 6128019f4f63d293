// SPDX-License-Identifier: Apache-2.0
// Test oracles: a module matrix drawn as a grey image and read back by two
// independent decoders, libdmtx and zxing-cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ECC200.h"

namespace ecc200::test {

struct GrayImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row after row, 0 black, 255 white
};

// Draws every module as scale x scale pixels inside a light quiet zone of
// quiet modules on each side.
GrayImage RenderMatrix(const TByteArray& matrix, int cols, int rows, int scale = 4, int quiet = 2);

// The decoded bytes, or nothing when the decoder finds no symbol.
std::optional<std::vector<std::uint8_t>> DecodeWithDmtx(const GrayImage& image);
std::optional<std::vector<std::uint8_t>> DecodeWithZXing(const GrayImage& image);

std::vector<std::uint8_t> Bytes(const TByteArray& array);

// A symbol of the value interface read back, at 4 pixels a module and, where
// the decoder finds nothing there, at 3 and 5 (libdmtx misses the odd symbol
// at one scale and reads it at the next).
enum class Reader { Dmtx, ZXing };
std::optional<std::vector<std::uint8_t>> ReadSymbol(const Symbol& symbol, Reader reader);

}  // namespace ecc200::test
