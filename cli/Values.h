// The tool's values: the parsers of the option values it reads itself, each
// throwing ToolError(kExitUsage) with the message the tool prints, and the
// output formats.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "ECC200.h"
#include "Render.h"

namespace ecc200::cli {

enum class TFormat { PNG, SVG, PBM, Text, Matrix, Codewords, PDF, EPS };

// The library's format of a tool format that draws (all but Codewords).
Format LibraryFormat(TFormat format);

// A number written in decimal digits only (no sign, no 0x or 0b prefix, no
// exponent; leading zeros allowed, 08 is 8) from first to last, or nothing.
std::optional<long> ParseDecimal(const std::string& text, long first, long last);

// The symbol that --size names: a number 1 to 30, or ROWSxCOLS of one of the
// 30 ECC200 sizes ("8x18", "144x144") or of the DMRE rectangles ("8x48").
const TSymbolInfo& ParseSize(const std::string& text);

// --append I/N: symbol I of N.
std::pair<int, int> ParseAppend(const std::string& text);

// --file-id A,B: two numbers 1 to 254.
std::pair<int, int> ParseFileId(const std::string& text);

// A colour written #rrggbb or #rrggbbaa, or "transparent".
Colour ParseColour(const std::string& option, const std::string& text);

// An X-dimension in millimetres from "0.5mm", "0.02in", "20mil" or "0.5"
// (millimetres).
double ParseLength(const std::string& option, const std::string& text);

// The format of an output file from its extension, or nothing.
std::optional<TFormat> FormatOfPath(const std::string& path);

// The extension batch files get in this format, with its dot.
const char* FormatExtension(TFormat format);

// --seg N,TEXT: an ECI of up to six digits and the text after the comma.
std::pair<int, std::string> ParseSegment(const std::string& text);

// --dots FRACTION: a number above 0 (the library checks the upper limit).
double ParseDots(const std::string& text);

}  // namespace ecc200::cli
