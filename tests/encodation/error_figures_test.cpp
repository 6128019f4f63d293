// SPDX-License-Identifier: Apache-2.0
// EncoderError's figures from Encode: what the data need against the
// largest symbol allowed, the size asked for, the module asked for; the
// message stays the encoder's own, the figures go to detail() in English.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Encode.h"

namespace ecc200 {
namespace {

template <class Call>
EncoderError FailureOfCall(Call call) {
  try {
    call();
  } catch (const EncoderError& e) {
    return e;
  }
  ADD_FAILURE() << "encoded";
  return EncoderError(ErrorCode::InvalidOption, "");
}

EncoderError FailureOf(const std::string& text, const EncodeOptions& options) {
  const std::vector<std::uint8_t> data(text.begin(), text.end());
  return FailureOfCall([&] { (void)Encode(data, options); });
}

std::string Repeated(std::string_view piece, std::size_t n) {
  std::string s;
  for (std::size_t k = 0; k < n; ++k) s += piece;
  return s;
}

TEST(ErrorFigures, CapacityNamesTheNeedAndTheLargestSymbol) {
  // 2,400 lower-case letters in Text: 1,600 codewords, a latch and an unlatch.
  const EncoderError e = FailureOf(std::string(2400, 'x'), {});
  EXPECT_EQ(e.code(), ErrorCode::Capacity);
  EXPECT_STREQ(e.what(), kCapacityMessage);
  EXPECT_EQ(e.figures().needed, 1602);
  EXPECT_FALSE(e.figures().neededAtLeast);
  EXPECT_EQ(e.figures().capacity, 1558);
  EXPECT_EQ(e.figures().symbolRows, 144);
  EXPECT_EQ(e.detail(),
            "the data need 1,602 data codewords; the largest square symbol, 144x144, holds 1,558");
  // 2,334 letters (1,556 codewords and the latch) fit.
  EXPECT_NO_THROW((void)Encode(std::vector<std::uint8_t>(2334, 'x'), {}));
}

// Data far too long to plan are refused at once, with a lower bound from
// their whole length: never the capacity plus one.
TEST(ErrorFigures, CapacityOfDataFarTooLongIsALowerBoundFromTheirLength) {
  EncodeOptions gs1;
  gs1.gs1 = true;
  EncodeOptions forced;
  forced.rows = forced.cols = 10;
  const struct {
    std::string data;
    EncodeOptions options;
    int needed;  // at least
    std::string detail;
  } cases[] = {
      {std::string(20000, 'A'), EncodeOptions(), 9996,
       "the data need at least 9,996 data codewords; the largest square symbol, 144x144, holds "
       "1,558"},
      {std::string(100000, 'A'), EncodeOptions(), 49996,
       "the data need at least 49,996 data codewords"},
      {std::string(10000, '7'), EncodeOptions(), 4996,
       "the data need at least 4,996 data codewords"},
      {std::string(1000, '7'), forced, 496,
       "the data need at least 496 data codewords; the 10x10 symbol asked for holds 3"},
      {[] {
         std::string s;
         while (s.size() < 8000) s += "(90)1234";
         return s;
       }(),
       gs1, 2000, "the data need at least 2,000 data codewords"},
  };
  for (const auto& c : cases) {
    const EncoderError e = FailureOf(c.data, c.options);
    EXPECT_EQ(e.code(), ErrorCode::Capacity);
    EXPECT_TRUE(e.figures().neededAtLeast);
    EXPECT_EQ(e.figures().needed, c.needed) << c.detail;
    EXPECT_EQ(e.detail().rfind(c.detail, 0), 0u) << e.detail();
  }
}

// Text far too long is refused by its characters, before it is converted:
// EncodeText gives what CheckDataSize gives for that count (which the front
// ends ask first), whatever bytes UTF-8 takes for them.
TEST(ErrorFigures, TextFarTooLongIsABoundFromItsCharacters) {
  EncodeOptions forced;
  forced.rows = forced.cols = 10;
  const struct {
    std::string text;
    std::size_t characters;
    EncodeOptions options;
    int needed;  // at least
  } cases[] = {
      {std::string(100000, 'A'), 100000, {}, 49996},
      {std::string(100, 'A'), 100, forced, 46},
      {Repeated("\xc3\xa9", 50000), 50000, {}, 24996},         // two bytes each
      {Repeated("\xe6\x97\xa5", 30000), 30000, {}, 14996},     // three
      {Repeated("\xf0\x9f\x98\x80", 20000), 20000, {}, 9996},  // four
  };
  for (const auto& c : cases) {
    const EncoderError text = FailureOfCall([&] { (void)EncodeText(c.text, c.options); });
    const EncoderError size = FailureOfCall([&] { CheckDataSize(c.characters, c.options); });
    EXPECT_EQ(text.code(), ErrorCode::Capacity);
    EXPECT_TRUE(text.figures().neededAtLeast);
    EXPECT_EQ(text.figures().needed, c.needed) << c.characters;
    EXPECT_EQ(size.figures().needed, c.needed) << c.characters;
    EXPECT_EQ(text.detail(), size.detail());
  }
}

TEST(ErrorFigures, CapacityAgainstARectangleAndAForcedSize) {
  EncodeOptions rect;
  rect.shape = Shape::Rectangle;
  const EncoderError r = FailureOf(std::string(100, 'A'), rect);
  EXPECT_EQ(r.figures().capacity, 49);
  EXPECT_EQ(r.figures().symbolRows, 16);
  EXPECT_EQ(r.figures().symbolCols, 48);
  EXPECT_NE(r.detail().find("the largest rectangular symbol, 16x48, holds 49"), std::string::npos);

  EncodeOptions forced;
  forced.rows = forced.cols = 10;
  forced.scheme = Scheme::Ascii;
  const EncoderError f = FailureOf("ABCD", forced);
  EXPECT_EQ(f.figures().needed, 4);
  EXPECT_EQ(f.detail(), "the data need 4 data codewords; the 10x10 symbol asked for holds 3");
}

TEST(ErrorFigures, SizeAndModule) {
  EncodeOptions nine;
  nine.rows = nine.cols = 9;
  const EncoderError s = FailureOf("A", nine);
  EXPECT_EQ(s.code(), ErrorCode::SizeChoice);
  EXPECT_STREQ(s.what(), "没有 9x9 的符号尺寸！");
  EXPECT_EQ(s.figures().askedRows, 9);
  EXPECT_EQ(s.figures().askedCols, 9);

  const Symbol symbol = Encode(std::vector<std::uint8_t>{'A'}, {});
  try {
    (void)symbol.dark(100, 0);
    ADD_FAILURE() << "no error";
  } catch (const RangeCheckError& e) {
    EXPECT_EQ(e.code(), ErrorCode::RangeCheck);
    EXPECT_EQ(e.figures().row, 100);
    EXPECT_EQ(e.figures().symbolRows, 10);
    EXPECT_EQ(e.detail(),
              "module (100, 0) is outside the 10x10 symbol: rows 0 to 9, columns 0 to 9");
  }
}

}  // namespace
}  // namespace ecc200
