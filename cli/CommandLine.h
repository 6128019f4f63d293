// SPDX-License-Identifier: Apache-2.0
// The tool's arguments: what to encode, which symbol, how to draw it, where.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ECC200.h"
#include "Render.h"
#include "Sheet.h"
#include "Values.h"

namespace ecc200::cli {

// How a symbol is drawn: the library's options (Render.h), whose format
// the tool sets from TFormat when it draws.
using TStyle = RenderOptions;

// --to-element-string, --to-digital-link: a conversion printed instead of
// a symbol.
enum class TConvert { None, ToElementString, ToDigitalLink };

struct TOptions {
  std::optional<std::string> text;  // the text argument; none or "-" reads standard input
  std::optional<std::string> file;  // --file
  bool gbk = false;
  bool binary = false;  // the text argument or standard input are bytes, not UTF-8 text
  bool esc = false;     // escape sequences in the text (and in batch lines)
  // --seg ECI,TEXT: text segments after the main data, each in its ECI.
  std::vector<std::pair<int, std::string>> segments;
  bool mainData = true;       // false: the segments alone
  bool nameFromData = false;  // --name data: batch files named after their lines
  // Scheme, shape, size and the application features, as Encode takes them.
  EncodeOptions encode;
  bool split = false;             // spread over a structured-append sequence
  std::string output = "-";       // "-" is standard output
  std::optional<TFormat> format;  // --format, or the extension of --output
  TStyle style;
  bool info = false;
  bool explain = false;              // a picture that explains every codeword
  std::optional<std::string> batch;  // --batch FILE, "-" for standard input
  std::string outdir;
  TConvert convert = TConvert::None;
  std::string domain = "https://id.gs1.org";  // --domain, of --to-digital-link
  // --sheet and its layout: the symbols as labels on the pages of one PDF
  // (-o), a batch's lines one after another.
  std::optional<SheetOptions> sheet;
};

// Parses the arguments. Prints the help or the version and returns nothing
// for --help and --version; throws ToolError(kExitUsage) for bad arguments.
// A library message that starts with one of its options' names with the
// tool's flag for it instead: "label 30x15mm: ..." is "--label 30x15mm: ...".
std::string ToolMessage(std::string message);

std::optional<TOptions> ParseCommandLine(int argc, const char* const* argv);

}  // namespace ecc200::cli
