// The tool's arguments: what to encode, which symbol, how to draw it, where.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ECC200.h"
#include "Render.h"

namespace ecc200::cli {

enum class TFormat { PNG, SVG, PBM, Text, Matrix, Codewords, PDF, EPS };

// How a symbol is drawn: the library's options (Render.h), whose format
// the tool sets from TFormat when it draws.
using TStyle = RenderOptions;

// The library's format of a tool format that draws (all but Codewords).
Format LibraryFormat(TFormat format);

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
};

// Parses the arguments. Prints the help or the version and returns nothing
// for --help and --version; throws ToolError(kExitUsage) for bad arguments.
std::optional<TOptions> ParseCommandLine(int argc, const char* const* argv);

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

}  // namespace ecc200::cli
