// The symbol of some bytes, through the encoder's one entry point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ECC200.h"

namespace ecc200::cli {

struct TSymbol {
  TByteArray matrix;  // rows x cols modules, row by row, 1 dark
  std::int32_t cols = 0;
  std::int32_t rows = 0;
};

// The symbol of bytes. An encoder failure becomes ToolError(kExitData) with
// the encoder's message.
TSymbol EncodeSymbol(std::string_view bytes, const EncodeOptions& options);

// The symbols of a structured-append sequence that holds bytes (one symbol
// when they fit one).
std::vector<TSymbol> EncodeSymbols(std::string_view bytes, const EncodeOptions& options);

// What --info prints: the symbol that bytes get, its codewords and blocks,
// how many of its data codewords the bytes use, and the plan. eciInfo, when
// given, says which ECIs the text got and why, in place of the ECI line.
std::string DescribeSymbol(std::string_view bytes, const EncodeOptions& options,
                           const std::string& eciInfo = {});

// The same for every symbol of the sequence that --split makes.
std::string DescribeSymbols(std::string_view bytes, const EncodeOptions& options,
                            const std::string& eciInfo = {});

}  // namespace ecc200::cli
