#include "Encoding.h"

#include <algorithm>
#include <cstdio>

#include "ToolError.h"

namespace ecc200::cli {
namespace {

constexpr std::uint8_t kPadCodeword = 129;  // ASCII encodation never gives 129 for data

TByteArray Bytes(std::string_view bytes) {
  return TByteArray(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The encoder's message, with a hint in English for its two failures.
[[noreturn]] void ThrowDataError(const EncoderError& e, std::size_t length) {
  std::string message = e.what();
  if (message == kCapacityMessage) {
    message += " (the data do not fit the symbol)";
  } else if (dynamic_cast<const RangeCheckError*>(&e) != nullptr &&
             length > static_cast<std::size_t>(SymbolTable[kLastSquare].dataCW)) {
    message += " (the data are far longer than the largest symbol holds)";
  }
  throw ToolError(kExitData, message);
}

std::string BlockGroup(int count, int data, int check) {
  return std::to_string(count) + " of " + std::to_string(data) + " data + " +
         std::to_string(check) + " check codewords";
}

}  // namespace

TSymbol EncodeSymbol(std::string_view bytes, std::uint8_t sizeChoice, bool rect) {
  TSymbol symbol;
  try {
    EncodeECC200(Bytes(bytes), sizeChoice, rect, symbol.matrix, symbol.cols, symbol.rows);
  } catch (const EncoderError& e) {
    ThrowDataError(e, bytes.size());
  }
  return symbol;
}

std::string DescribeSymbol(std::string_view bytes, std::uint8_t sizeChoice, bool rect) {
  TByteArray codewords;
  std::uint8_t symbolNo = 0;
  try {
    EncodeASCII(Bytes(bytes), sizeChoice, rect, codewords, symbolNo);
  } catch (const EncoderError& e) {
    ThrowDataError(e, bytes.size());
  }
  const TSymbolInfo& s = SymbolTable[symbolNo];
  const auto used = std::find(codewords.begin(), codewords.end(), kPadCodeword) - codewords.begin();
  std::string blocks = BlockGroup(s.blocks, s.dataPerBlock, s.eccPerBlock);
  if (s.blocks2 > 0) blocks += ", " + BlockGroup(s.blocks2, s.dataPerBlock2, s.eccPerBlock2);

  char text[512];
  std::snprintf(text, sizeof text,
                "symbol:          %d (%s)\n"
                "size:            %d x %d modules (rows x columns)\n"
                "data codewords:  %d, of which the input uses %td\n"
                "check codewords: %d\n"
                "blocks:          %s\n",
                s.id, s.id <= kLastSquare ? "square" : "rectangle", s.rows, s.cols, s.dataCW, used,
                s.eccCW, blocks.c_str());
  return text;
}

}  // namespace ecc200::cli
