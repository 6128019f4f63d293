// SPDX-License-Identifier: Apache-2.0
// The tool's values: the parsers of the option values that are the tool's
// own idioms, each throwing ToolError(kExitUsage) with the message the tool
// prints, and the output formats. The library's options (SetOption) read
// and check their values themselves.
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

// The library's size name ("16x48") of --size TEXT: symbol number 1 to 30
// as that symbol's ROWSxCOLS, anything else as it is, for the library to
// read.
std::string SizeName(const std::string& text);

// The format of an output file from its extension, or nothing.
std::optional<TFormat> FormatOfPath(const std::string& path);

// The extension batch files get in this format, with its dot.
const char* FormatExtension(TFormat format);

// --seg N,TEXT: an ECI of up to six digits and the text after the comma.
std::pair<int, std::string> ParseSegment(const std::string& text);

}  // namespace ecc200::cli
