// SPDX-License-Identifier: Apache-2.0
// Pictures and listings that explain a symbol: where every codeword lies,
// which scheme wrote it for which input bytes, the pads and the check
// codewords of each block.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "ECC200.h"

namespace ecc200::cli {

// The explained symbol of bytes with options; encoder failures become
// ToolErrors as for any symbol.
ExplainedSymbol ExplainSymbol(std::string_view bytes, const EncodeOptions& options);
// The same for every symbol of the sequence that --split makes.
std::vector<ExplainedSymbol> ExplainSymbols(std::string_view bytes, const EncodeOptions& options);

// The library's picture (RenderExplained, Render.h) as SVG: every codeword
// a <g data-codeword="k" data-role="data|pad|check"> with a <title> ("data
// 3: 142, digits 12"), its eight modules as 1 x 1 <rect>s coloured by role,
// its outline and its number; a legend and the plan beside the symbol.
std::string ExplainSVG(const ExplainedSymbol& e, std::string_view bytes, const TStyle& style);

// The same picture as PNG (drawn with cairo, loaded when first needed).
// Throws ToolError(kExitDraw) when cairo cannot be loaded or fails.
std::string ExplainPNG(const ExplainedSymbol& e, std::string_view bytes, const TStyle& style);

// One line a codeword: number, value, role, meaning.
std::string CodewordListing(const ExplainedSymbol& e, std::string_view bytes);

}  // namespace ecc200::cli
