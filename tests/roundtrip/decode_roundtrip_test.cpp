// SPDX-License-Identifier: Apache-2.0
// Symbols read back by real decoders: the decoded bytes must equal the input.
// zxing-cpp 1.4 expects another block interleaving for 144 x 144 and is not
// asked about that size.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ECC200.h"
#include "SymbolReader.h"

namespace ecc200 {
namespace {

struct RoundTrip {
  std::string name;
  std::string input;
  std::uint8_t sizeChoice = 0;
  bool rectangular = false;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

std::string Letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
  return s;
}

std::string AllBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

std::vector<RoundTrip> Cases() {
  std::vector<RoundTrip> cases = {
      {"empty", ""},
      {"text", "Hello, world"},
      {"digits", "0123456789012345678901234567890123456789"},
      {"odd digit runs", "1a23b456c7890"},
      {"bytes above 127", "\x80\xa0\xe9\xff caf\xe9"},
      {"GBK Chinese", "\xd6\xd0\xce\xc4\xb6\xfe\xce\xac\xc2\xeb"},  // 中文二维码
      {"CR LF line break", "AB\r\nCD"},
      {"every byte value", AllBytes()},
      {"largest square, 1558 codewords", Letters(1558)},
      {"largest square, digit pairs", std::string(3116, '9')},
      {"rectangle, smallest", "A1", 0, true},
      {"rectangle, largest", Letters(49), 0, true},
  };
  // Every forced size, once nearly empty and once filled to the last data
  // codeword (no pad).
  for (int no = 1; no <= kSymbolCount; ++no) {
    const auto n = static_cast<std::uint8_t>(no);
    cases.push_back({"size " + std::to_string(no) + " padded", "A", n});
    cases.push_back({"size " + std::to_string(no) + " full", Letters(SymbolTable[no].dataCW), n});
  }
  return cases;
}

class DecodeRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(DecodeRoundTrip, DecodersReadTheInputBack) {
  const RoundTrip& c = GetParam();
  const TByteArray data(reinterpret_cast<const std::uint8_t*>(c.input.data()), c.input.size());
  TByteArray matrix;
  std::int32_t cols = 0;
  std::int32_t rows = 0;
  EncodeECC200(data, c.sizeChoice, c.rectangular, matrix, cols, rows);

  const std::vector<std::uint8_t> expected(data.begin(), data.end());
  const test::GrayImage image = test::RenderMatrix(matrix, cols, rows, 3, 2);
  EXPECT_EQ(test::DecodeWithDmtx(image), expected) << "libdmtx, " << rows << " x " << cols;
  if (rows != 144) {
    EXPECT_EQ(test::DecodeWithZXing(image), expected) << "zxing-cpp, " << rows << " x " << cols;
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, DecodeRoundTrip, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<RoundTrip>& info) {
                           std::string name;
                           for (char ch : info.param.name) {
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           }
                           return name;
                         });

// Short texts of printable ASCII, the same on every run.
std::vector<std::string> RandomTexts(int count, int minLength, int maxLength, std::uint32_t seed) {
  std::vector<std::string> texts;
  for (int k = 0; k < count; ++k) {
    seed = seed * 1664525u + 1013904223u;
    const int length = minLength + static_cast<int>(seed >> 8) % (maxLength - minLength + 1);
    std::string text;
    for (int i = 0; i < length; ++i) {
      seed = seed * 1664525u + 1013904223u;
      text += static_cast<char>(' ' + (seed >> 16) % 95);
    }
    texts.push_back(text);
  }
  return texts;
}

// libdmtx reads the small rectangle 8 x 32 at every small scale, for every
// input of the round trips above that it holds. With plain 129 pads after
// the first it misses more of them: on 240 short random texts at 4 to 6 px
// a module, 16 plain against 7 randomised (zint's symbols, the same matrices
// as ours, miss the same 7).
TEST(PadsAndReaders, LibdmtxReads8x32AtFourToSixPixelsAModule) {
  EncodeOptions o;
  o.rows = 8;
  o.cols = 32;
  int read = 0;
  for (const RoundTrip& c : Cases()) {
    std::optional<Symbol> symbol;
    try {
      symbol = Encode(c.input, o);
    } catch (const EncoderError&) {
      continue;  // more than 8 x 32 holds
    }
    TByteArray matrix;
    matrix.assign(symbol->modules().data(), symbol->modules().size());
    for (const int scale : {4, 5, 6}) {
      EXPECT_EQ(test::DecodeWithDmtx(test::RenderMatrix(matrix, 32, 8, scale, 2)),
                std::vector<std::uint8_t>(c.input.begin(), c.input.end()))
          << c.name << " at " << scale << " px a module";
      ++read;
    }
  }
  EXPECT_GE(read, 30);
}

// A 144 x 144 symbol in the order libdmtx does not expect, filled with
// plain pads, holds ten nearly equal blocks that libdmtx "corrects" into
// wrong text. With randomised pads it must read such a symbol right or not
// at all.
TEST(PadsAndReaders, LibdmtxNeverMisreadsTheCompatible144Order) {
  EncodeOptions o;
  o.rows = o.cols = 144;
  o.order144 = Order144::Compat;
  for (const std::string& text : RandomTexts(4, 8, 20, 144)) {
    const Symbol symbol = Encode(text, o);
    TByteArray matrix;
    matrix.assign(symbol.modules().data(), symbol.modules().size());
    const auto read = test::DecodeWithDmtx(test::RenderMatrix(matrix, 144, 144, 2, 1));
    if (read) {
      EXPECT_EQ(*read, std::vector<std::uint8_t>(text.begin(), text.end())) << "'" << text << "'";
    }
  }
}

}  // namespace
}  // namespace ecc200
