// The symbol of some bytes, through the encoder's one entry point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ECC200.h"

namespace ecc200::cli {

struct TSymbol {
  TByteArray matrix;  // rows x cols modules, row by row, 1 dark
  std::int32_t cols = 0;
  std::int32_t rows = 0;
};

// EncodeECC200 of bytes. An encoder failure becomes ToolError(kExitData)
// with the encoder's message.
TSymbol EncodeSymbol(std::string_view bytes, std::uint8_t sizeChoice, bool rect);

// What --info prints: the symbol that bytes get, its codewords and blocks,
// and how many of its data codewords the bytes use.
std::string DescribeSymbol(std::string_view bytes, std::uint8_t sizeChoice, bool rect);

}  // namespace ecc200::cli
