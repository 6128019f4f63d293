#include "Encoding.h"

#include <algorithm>
#include <cstdio>

#include "ToolError.h"

namespace ecc200::cli {
namespace {

// The encoder's message, with a hint in English for the capacity failure.
[[noreturn]] void ThrowDataError(const EncoderError& e) {
  std::string message = e.what();
  if (e.code() == ErrorCode::Capacity) message += " (the data do not fit the symbol)";
  throw ToolError(kExitData, message);
}

Symbol EncodeOrThrow(std::string_view bytes, const EncodeOptions& options) {
  try {
    return Encode(bytes, options);
  } catch (const EncoderError& e) {
    ThrowDataError(e);
  }
}

const char* SchemeTitle(Scheme scheme) {
  switch (scheme) {
    case Scheme::Ascii: return "ASCII";
    case Scheme::C40: return "C40";
    case Scheme::Text: return "Text";
    case Scheme::X12: return "X12";
    case Scheme::Edifact: return "EDIFACT";
    case Scheme::Base256: return "Base256";
    case Scheme::Auto: break;
  }
  return "auto";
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

std::string BlockGroup(int count, int data, int check) {
  return std::to_string(count) + " of " + std::to_string(data) + " data + " +
         std::to_string(check) + " check codewords";
}

}  // namespace

EncodeOptions EncoderOptions(Scheme scheme, std::uint8_t sizeChoice, bool rect) {
  EncodeOptions options;
  options.scheme = scheme;
  options.shape = rect ? Shape::Rectangle : Shape::Square;
  if (sizeChoice != 0) {
    options.rows = SymbolTable[sizeChoice].rows;
    options.cols = SymbolTable[sizeChoice].cols;
  }
  return options;
}

TSymbol EncodeSymbol(std::string_view bytes, const EncodeOptions& options) {
  const Symbol encoded = EncodeOrThrow(bytes, options);
  TSymbol symbol;
  symbol.matrix.assign(encoded.modules().data(), encoded.modules().size());
  symbol.cols = encoded.cols();
  symbol.rows = encoded.rows();
  return symbol;
}

std::string DescribeSymbol(std::string_view bytes, const EncodeOptions& options) {
  const Symbol symbol = EncodeOrThrow(bytes, options);
  const TSymbolInfo& s = symbol.info();
  std::string blocks = BlockGroup(s.blocks, s.dataPerBlock, s.eccPerBlock);
  if (s.blocks2 > 0) blocks += ", " + BlockGroup(s.blocks2, s.dataPerBlock2, s.eccPerBlock2);

  char text[512];
  std::snprintf(text, sizeof text,
                "symbol:          %d (%s)\n"
                "size:            %d x %d modules (rows x columns)\n"
                "data codewords:  %d, of which the input uses %zu\n"
                "check codewords: %d\n"
                "blocks:          %s\n",
                s.id, s.id <= kLastSquare ? "square" : "rectangle", s.rows, s.cols, s.dataCW,
                symbol.dataUsed(), s.eccCW, blocks.c_str());
  return text + ("plan:            " + DescribePlan(symbol.plan()) + "\n");
}

}  // namespace ecc200::cli
