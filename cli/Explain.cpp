// SPDX-License-Identifier: Apache-2.0
#include "Explain.h"

#include <cstdio>
#include <span>

#include "Encoding.h"
#include "ToolError.h"

namespace ecc200::cli {
namespace {

std::span<const std::uint8_t> AsBytes(std::string_view bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// The picture, drawn by the library (Render.h): a drawing library that
// fails or is missing has an exit status of its own, not a file's.
std::string Picture(const ExplainedSymbol& e, std::string_view bytes, const TStyle& style,
                    Format format) {
  TStyle picture = style;
  picture.format = format;
  try {
    return RenderExplained(e, AsBytes(bytes), picture);
  } catch (const EncoderError& error) {
    if (error.code() == ErrorCode::RenderFailed) {
      throw ToolError(kExitDraw, std::string(error.what()) + " (-o NAME.svg)");
    }
    throw ToolError(kExitUsage, error.what());
  }
}

}  // namespace

namespace {

// Runs explain; encoder failures become ToolErrors as for any symbol.
template <typename F>
auto Explained(F explain) -> decltype(explain()) {
  try {
    return explain();
  } catch (const EncoderError& e) {
    Rethrow(e);
  }
}

}  // namespace

ExplainedSymbol ExplainSymbol(std::string_view bytes, const EncodeOptions& options) {
  return Explained([&] { return Explain(bytes, options); });
}

std::vector<ExplainedSymbol> ExplainSymbols(std::string_view bytes, const EncodeOptions& options) {
  return Explained([&] {
    return ExplainSequence(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), options);
  });
}

std::string ExplainSVG(const ExplainedSymbol& e, std::string_view bytes, const TStyle& style) {
  return Picture(e, bytes, style, Format::SVG);
}

std::string ExplainPNG(const ExplainedSymbol& e, std::string_view bytes, const TStyle& style) {
  return Picture(e, bytes, style, Format::PNG);
}

std::string CodewordListing(const ExplainedSymbol& e, std::string_view bytes) {
  std::string out;
  char line[64];
  for (std::size_t k = 0; k < e.notes.size(); ++k) {
    std::snprintf(line, sizeof line, "%4zu %3u %-5s ", k + 1,
                  static_cast<unsigned>(e.symbol.codewords()[k]), RoleName(e.notes[k].role));
    out += line + Meaning(e, k, AsBytes(bytes)) + "\n";
  }
  return out;
}

}  // namespace ecc200::cli
