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

// The encoder's options for the tool's: scheme, shape and forced size.
EncodeOptions EncoderOptions(Scheme scheme, std::uint8_t sizeChoice, bool rect);

// The symbol of bytes. An encoder failure becomes ToolError(kExitData) with
// the encoder's message.
TSymbol EncodeSymbol(std::string_view bytes, const EncodeOptions& options);

// What --info prints: the symbol that bytes get, its codewords and blocks,
// how many of its data codewords the bytes use, and the plan.
std::string DescribeSymbol(std::string_view bytes, const EncodeOptions& options);

}  // namespace ecc200::cli
