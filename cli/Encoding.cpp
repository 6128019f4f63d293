// SPDX-License-Identifier: Apache-2.0
#include "Encoding.h"

#include <algorithm>
#include <cstdio>

#include "ToolError.h"

namespace ecc200::cli {
namespace {

std::string BlockGroup(int count, int data, int check) {
  return std::to_string(count) + " of " + std::to_string(data) + " data + " +
         std::to_string(check) + " check codewords";
}

// "C40 bytes 1-24, ASCII 25-26", byte numbers from 1.
std::string DescribePlan(const std::vector<Segment>& plan) {
  std::string text;
  for (const Segment& g : plan) {
    if (!text.empty()) text += ", ";
    text += SchemeTitle(g.scheme);
    if (g.end == g.begin) {
      text += " (no bytes)";
    } else if (g.end == g.begin + 1) {
      text += " byte " + std::to_string(g.end);
    } else {
      text += " bytes " + std::to_string(g.begin + 1) + "-" + std::to_string(g.end);
    }
  }
  return text;
}

}  // namespace

void Rethrow(const EncoderError& e) {
  if (e.code() == ErrorCode::InvalidOption || e.code() == ErrorCode::SizeChoice) {
    throw ToolError(kExitUsage, ToolMessage(e.what()));
  }
  std::string message = e.what();
  if (e.code() == ErrorCode::Capacity) {
    message += " (the data do not fit the symbol";
    if (!e.detail().empty()) message += ": " + e.detail();
    message += ")";
  }
  throw ToolError(kExitData, message);
}

namespace {

Symbol EncodeOrThrow(std::string_view bytes, const EncodeOptions& options) {
  try {
    return Encode(bytes, options);
  } catch (const EncoderError& e) {
    Rethrow(e);
  }
}

std::vector<Symbol> EncodeSequenceOrThrow(std::string_view bytes, const EncodeOptions& options) {
  try {
    return EncodeSequence(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), options);
  } catch (const EncoderError& e) {
    Rethrow(e);
  }
}

TSymbol ToolSymbol(Symbol encoded) {
  TSymbol symbol;
  symbol.matrix.assign(encoded.modules().data(), encoded.modules().size());
  symbol.cols = encoded.cols();
  symbol.rows = encoded.rows();
  symbol.encoded = std::make_shared<const Symbol>(std::move(encoded));
  return symbol;
}

// The fields of an element string, a line each: "  (01) 09521234543213  GTIN".
std::string FieldLines(std::string_view elementString) {
  std::string text;
  for (const Gs1Field& field : ParseGs1(elementString)) {
    text += "  (" + field.ai + ") " + field.data + "  " + field.title + "\n";
  }
  return text;
}

std::string DescribeFeatures(std::string_view bytes, const Symbol& symbol,
                             const std::string& eciInfo) {
  const SymbolFeatures& f = symbol.features();
  std::string text;
  if (f.gs1) text += "GS1:             FNC1 first\n" + FieldLines(bytes);
  if (!eciInfo.empty()) {
    text += eciInfo;
  } else if (f.eci >= 0) {
    text += "ECI:             " + std::to_string(f.eci) + "\n";
  }
  if (f.append.count != 0) {
    text += "append:          symbol " + std::to_string(f.append.index) + " of " +
            std::to_string(f.append.count) + ", file id " + std::to_string(f.append.fileId1) + "," +
            std::to_string(f.append.fileId2) + "\n";
  }
  if (f.readerInit) text += "reader programming\n";
  if (f.macro != 0) {
    text += "macro:           0" + std::to_string(f.macro) + " ([)> RS 0" +
            std::to_string(f.macro) + " GS ... RS EOT)\n";
  }
  return text;
}

// The X-dimension reached, and the size of the drawing with its quiet zone.
std::string DescribeDrawing(const Symbol& symbol, const TStyle& style) {
  if (style.xdim == 0 && style.dpi == 0 && style.profile == Profile::None) return "";
  RenderSize size;
  try {
    size = Measure(symbol.rows(), symbol.cols(), style);
  } catch (const EncoderError& e) {
    throw ToolError(kExitUsage, e.what());
  }
  if (size.xdim == 0) return "";
  char text[320];
  const char* format = FormatName(style.format);
  std::string how;
  if (size.dots > 0) {
    how = std::to_string(size.dots) + (size.dots == 1 ? " dot" : " dots") + " a module at " +
          std::to_string(size.dpi) + " dpi";
    char asked[96] = "";
    if (style.xdim > 0) {
      std::snprintf(asked, sizeof asked, " (asked %.4g mm)", style.xdim);
    } else if (style.profile != Profile::None) {
      const ProfileInfo& p = ProfileInfoOf(style.profile);
      std::snprintf(asked, sizeof asked, " (profile %s, target %.3f mm)", p.name, p.targetXdim);
    }
    how += asked;
  } else {
    how = std::string("exact in ") + format;
  }
  std::snprintf(text, sizeof text,
                "x-dimension:     %.4f mm, %s\n"
                "drawn:           %.2f x %.2f mm (%s, %d x %d modules with the quiet zone)\n",
                size.xdim, how.c_str(), size.widthMm, size.heightMm, format, size.width,
                size.height);
  return text;
}

std::string Describe(std::string_view bytes, const Symbol& symbol, const std::string& eciInfo) {
  const TSymbolInfo& s = symbol.info();
  std::string blocks = BlockGroup(s.blocks, s.dataPerBlock, s.eccPerBlock);
  if (s.blocks2 > 0) blocks += ", " + BlockGroup(s.blocks2, s.dataPerBlock2, s.eccPerBlock2);
  const char* kind = s.id <= kLastSquare ? "square" : s.id <= kSymbolCount ? "rectangle" : "DMRE";
  char text[512];
  std::snprintf(text, sizeof text,
                "symbol:          %d (%s)\n"
                "size:            %d x %d modules (rows x columns)\n"
                "data codewords:  %d, of which the input uses %zu\n"
                "check codewords: %d\n"
                "blocks:          %s\n",
                s.id, kind, s.rows, s.cols, s.dataCW, symbol.dataUsed(), s.eccCW, blocks.c_str());
  return text + ("plan:            " + DescribePlan(symbol.plan()) + "\n") +
         DescribeFeatures(bytes, symbol, eciInfo);
}

}  // namespace

TSymbol EncodeSymbol(std::string_view bytes, const EncodeOptions& options) {
  return ToolSymbol(EncodeOrThrow(bytes, options));
}

Symbol EncodeLibrarySymbol(std::string_view bytes, const EncodeOptions& options) {
  return EncodeOrThrow(bytes, options);
}

std::vector<TSymbol> EncodeSymbols(std::string_view bytes, const EncodeOptions& options) {
  std::vector<TSymbol> symbols;
  for (Symbol& symbol : EncodeSequenceOrThrow(bytes, options)) {
    symbols.push_back(ToolSymbol(std::move(symbol)));
  }
  return symbols;
}

std::string DescribeSymbol(std::string_view bytes, const EncodeOptions& options,
                           const std::string& eciInfo, const TStyle& style) {
  const Symbol symbol = EncodeOrThrow(bytes, options);
  // A Digital Link URI is plain data: its fields are those of its element
  // string (checked already, by the encoding).
  const std::string link = options.digitalLink ? "GS1 Digital Link: plain data, no FNC1\n" +
                                                     FieldLines(DigitalLinkToElementString(bytes))
                                               : std::string();
  return Describe(bytes, symbol, eciInfo) + link + DescribeDrawing(symbol, style);
}

std::string DescribeSymbols(std::string_view bytes, const EncodeOptions& options,
                            const std::string& eciInfo, const TStyle& style) {
  std::string text;
  for (const Symbol& symbol : EncodeSequenceOrThrow(bytes, options)) {
    if (!text.empty()) text += "\n";
    const std::size_t begin = symbol.plan().front().begin, end = symbol.plan().back().end;
    text += Describe(bytes.substr(begin, end - begin), symbol, eciInfo) +
            DescribeDrawing(symbol, style);
  }
  return text;
}

std::string Render(TFormat format, const TSymbol& symbol, const TStyle& style, bool terminal) {
  TStyle drawing = style;
  drawing.format = LibraryFormat(format);
  drawing.ansi = terminal;
  try {
    if (symbol.encoded) return ecc200::Render(*symbol.encoded, drawing);
    return ecc200::Render(std::span(symbol.matrix.data(), symbol.matrix.size()), symbol.rows,
                          symbol.cols, drawing);
  } catch (const EncoderError& e) {
    throw ToolError(e.code() == ErrorCode::RenderFailed ? kExitFile : kExitUsage,
                    ToolMessage(e.what()));
  }
}

}  // namespace ecc200::cli
