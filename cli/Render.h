// A symbol drawn in each output format, as the bytes of the output.
#pragma once

#include <string>

#include "CommandLine.h"
#include "Encoding.h"

namespace ecc200::cli {

// 1-bit palette PNG: palette entry 0 the background, 1 the foreground.
std::string RenderPNG(const TSymbol& symbol, const TStyle& style);

// SVG in module units: one path of the dark runs of each row over a
// background rectangle; width and height are module pixels a module.
std::string RenderSVG(const TSymbol& symbol, const TStyle& style);

// Binary PBM (P4): dark modules black, light ones white.
std::string RenderPBM(const TSymbol& symbol, const TStyle& style);

// Unicode half blocks, two module rows a line, dark modules drawn as the
// glyph. With terminalColours each line is set in the style's colours
// (ANSI escapes) so that a light-on-dark terminal shows it the right way round.
std::string RenderText(const TSymbol& symbol, const TStyle& style, bool terminalColours);

// One line of '0' and '1' a row, top row first; no quiet zone.
std::string RenderMatrix(const TSymbol& symbol);

std::string Render(TFormat format, const TSymbol& symbol, const TStyle& style, bool terminal);

}  // namespace ecc200::cli
