// SPDX-License-Identifier: Apache-2.0
// The symbol of some bytes, through the encoder's one entry point, and
// drawn through the library's renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "ECC200.h"

namespace ecc200::cli {

// A library failure as the tool reports it: bad options, a size that does
// not exist among them, are the arguments' fault (exit 2, as the README has
// it, in a batch too: the options are read before any line), everything
// else the data's (exit 1), the capacity failure with a hint in English.
// The one place that maps the library's codes to exit statuses.
[[noreturn]] void Rethrow(const EncoderError& e);

struct TSymbol {
  TByteArray matrix;  // rows x cols modules, row by row, 1 dark
  std::int32_t cols = 0;
  std::int32_t rows = 0;
  // The library's symbol, with its data for the human-readable text.
  std::shared_ptr<const Symbol> encoded;
};

// The symbol of bytes. An encoder failure becomes ToolError(kExitData) with
// the encoder's message.
TSymbol EncodeSymbol(std::string_view bytes, const EncodeOptions& options);

// The library's own symbol of bytes (for a sheet of labels), failing as
// EncodeSymbol does.
Symbol EncodeLibrarySymbol(std::string_view bytes, const EncodeOptions& options);

// The symbols of a structured-append sequence that holds bytes (one symbol
// when they fit one).
std::vector<TSymbol> EncodeSymbols(std::string_view bytes, const EncodeOptions& options);

// What --info prints: the symbol that bytes get, its codewords and blocks,
// how many of its data codewords the bytes use, and the plan. eciInfo, when
// given, says which ECIs the text got and why, in place of the ECI line.
// With an X-dimension or a resolution in style, the X-dimension reached and
// the size drawn in style.format.
std::string DescribeSymbol(std::string_view bytes, const EncodeOptions& options,
                           const std::string& eciInfo = {}, const TStyle& style = {});

// The same for every symbol of the sequence that --split makes.
std::string DescribeSymbols(std::string_view bytes, const EncodeOptions& options,
                            const std::string& eciInfo = {}, const TStyle& style = {});

// The symbol drawn in a format (not Codewords) by the library: bad drawing
// options become ToolError(kExitUsage), a failing drawing library
// ToolError(kExitFile). Text gets the style's colours on a terminal.
std::string Render(TFormat format, const TSymbol& symbol, const TStyle& style, bool terminal);

}  // namespace ecc200::cli
