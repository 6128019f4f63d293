// SPDX-License-Identifier: Apache-2.0
// Encode's application features, read back by the independent codeword
// decoder: GS1 with FNC1 in every scheme that holds it, ECI, structured
// append and sequences, reader programming, the 05/06 macros.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "CodewordDecoder.h"
#include "ECC200.h"

namespace ecc200 {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }

test::DecodedCodewords Decode(const Symbol& symbol) {
  test::DecodedCodewords d = test::DecodeDataCodewords(symbol.dataCodewords());
  EXPECT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.dataEnd, symbol.dataUsed());
  return d;
}

std::optional<ErrorCode> CodeOf(const std::string& data, const EncodeOptions& options) {
  try {
    (void)Encode(data, options);
  } catch (const EncoderError& e) {
    return e.code();
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// GS1

TEST(Gs1, FieldsWithFnc1AfterEveryVariableFieldButTheLast) {
  EncodeOptions o;
  o.gs1 = true;
  for (Scheme scheme : {Scheme::Auto, Scheme::Ascii, Scheme::C40, Scheme::Text, Scheme::X12,
                        Scheme::Edifact, Scheme::Base256}) {
    o.scheme = scheme;
    const Symbol symbol = Encode("(01)09521234543213(10)ABCDEFGHIJKL(21)MNOPQRSTU(17)251231", o);
    EXPECT_EQ(symbol.dataCodewords()[0], 232) << SchemeName(scheme);
    const test::DecodedCodewords d = Decode(symbol);
    EXPECT_TRUE(d.gs1);
    EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()),
              "0109521234543213"
              "10ABCDEFGHIJKL\x1d"
              "21MNOPQRSTU\x1d"
              "17251231")
        << SchemeName(scheme);
    EXPECT_TRUE(symbol.features().gs1);
  }
}

TEST(Gs1, Fnc1StaysInsideC40WhenThatIsShorter) {
  // Capitals on both sides of the separator: leaving C40 for the FNC1 costs
  // an unlatch and a latch, Shift 2 and value 27 cost two thirds of a pair.
  EncodeOptions o;
  o.gs1 = true;
  const std::string input = "(01)09521234543213(10)ABCDEFGHIJKLMNOP(21)QRSTUVWXYZABCDEFG";
  const Symbol symbol = Encode(input, o);
  Decode(symbol);
  const std::size_t separator = input.find("(21)");
  const bool spanned =
      std::any_of(symbol.plan().begin(), symbol.plan().end(), [&](const Segment& s) {
        return s.scheme == Scheme::C40 && s.begin < separator && s.end > separator + 4;
      });
  EXPECT_TRUE(spanned) << "a C40 run across the separator";
}

TEST(Gs1, GsSeparatorIsTheByte29) {
  EncodeOptions o;
  o.gs1 = true;
  o.gsSeparator = true;
  const test::DecodedCodewords d = Decode(Encode("(01)09521234543213(10)AB(21)CD", o));
  EXPECT_TRUE(d.gs1);
  EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()),
            "010952123454321310AB\x1d"
            "21CD");
}

TEST(Gs1, RefusalsCarryTheGs1Code) {
  EncodeOptions o;
  o.gs1 = true;
  EXPECT_EQ(CodeOf("(01)09521234543214", o), ErrorCode::Gs1);
  EXPECT_EQ(CodeOf("no brackets", o), ErrorCode::Gs1);
}

// ---------------------------------------------------------------------------
// ECI, reader programming, structured append: the header codewords.

TEST(Eci, EveryRangeOfTheNumber) {
  for (int eci : {0, 3, 26, 126, 127, 899, 16382, 16383, 811799, 999999}) {
    EncodeOptions o;
    o.eci = eci;
    const test::DecodedCodewords d = Decode(Encode("ABC 123", o));
    ASSERT_EQ(d.ecis.size(), 1u);
    EXPECT_EQ(d.ecis[0], std::make_pair(std::size_t{0}, eci));
    EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), "ABC 123");
  }
}

TEST(Header, StructuredAppendFirstThenFnc1) {
  EncodeOptions o;
  o.gs1 = true;
  o.append = {2, 5, 17, 200};
  const Symbol symbol = Encode("(01)09521234543213", o);
  const auto cw = symbol.dataCodewords();
  EXPECT_EQ(Bytes(cw.begin(), cw.begin() + 5), (Bytes{233, 0x1C, 17, 200, 232}));
  const test::DecodedCodewords d = Decode(symbol);
  EXPECT_TRUE(d.gs1);
  EXPECT_EQ(d.append.index, 2);
  EXPECT_EQ(d.append.count, 5);
}

TEST(Header, ReaderProgrammingFirstAndTheFileIdFromTheData) {
  EncodeOptions o;
  o.readerInit = true;
  o.eci = 26;
  const Symbol symbol = Encode("SET", o);
  EXPECT_EQ(symbol.dataCodewords()[0], 234);
  EXPECT_TRUE(Decode(symbol).readerProgramming);

  EncodeOptions a;
  a.append = {1, 2, 0, 0};  // derived ids: the same data, the same id
  const Symbol one = Encode("DATA", a), again = Encode("DATA", a);
  EXPECT_EQ(one.features().append.fileId1, again.features().append.fileId1);
  EXPECT_EQ(one.features().append.fileId2, again.features().append.fileId2);
  EXPECT_GE(one.features().append.fileId1, 1);
  EXPECT_LE(one.features().append.fileId1, 254);
}

TEST(Options, OutOfRangeOrContradictoryAreInvalid) {
  const auto with = [](auto set) {
    EncodeOptions o;
    set(o);
    return o;
  };
  EXPECT_EQ(CodeOf("x", with([](EncodeOptions& o) { o.eci = 1000000; })), ErrorCode::InvalidOption);
  EXPECT_EQ(CodeOf("x", with([](EncodeOptions& o) {
                     o.append = {1, 17, 1, 1};
                   })),
            ErrorCode::InvalidOption);
  EXPECT_EQ(CodeOf("x", with([](EncodeOptions& o) {
                     o.append = {3, 2, 1, 1};
                   })),
            ErrorCode::InvalidOption);
  EXPECT_EQ(CodeOf("x", with([](EncodeOptions& o) {
                     o.append = {1, 2, 255, 1};
                   })),
            ErrorCode::InvalidOption);
  EXPECT_EQ(CodeOf("(10)A", with([](EncodeOptions& o) {
                     o.gs1 = true;
                     o.readerInit = true;
                   })),
            ErrorCode::InvalidOption);
  EXPECT_EQ(CodeOf("x", with([](EncodeOptions& o) {
                     o.readerInit = true;
                     o.append = {1, 2, 1, 1};
                   })),
            ErrorCode::InvalidOption);
  EXPECT_EQ(CodeOf("x", with([](EncodeOptions& o) { o.gsSeparator = true; })),
            ErrorCode::InvalidOption);
}

// ---------------------------------------------------------------------------
// Macros: header and trailer become one codeword, in every scheme.

TEST(Macro, HeaderAndTrailerInOneCodewordWhateverTheScheme) {
  for (const std::string number : {"05", "06"}) {
    const std::string message = "[)>\x1e" + number + "\x1dPART 12345 ABC\x1e\x04";
    for (Scheme scheme : {Scheme::Auto, Scheme::Ascii, Scheme::C40, Scheme::Text, Scheme::X12,
                          Scheme::Edifact, Scheme::Base256}) {
      EncodeOptions o;
      o.scheme = scheme;
      const Symbol symbol = Encode(message, o);
      EXPECT_EQ(symbol.dataCodewords()[0], number == "05" ? 236 : 237) << SchemeName(scheme);
      const test::DecodedCodewords d = Decode(symbol);
      EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), message) << SchemeName(scheme);
      EXPECT_EQ(symbol.plan().back().end, message.size());
    }
  }
  // With reader programming, which takes the first codeword, the header and
  // trailer stay data.
  EncodeOptions init;
  init.readerInit = true;
  const std::string message =
      "[)>\x1e"
      "05\x1d"
      "AB\x1e\x04";
  const Symbol programmed = Encode(message, init);
  const test::DecodedCodewords d = Decode(programmed);
  EXPECT_TRUE(d.readerProgramming);
  EXPECT_EQ(d.macro, 0);
  EXPECT_EQ(std::string(d.bytes.begin(), d.bytes.end()), message);
  // Without the trailer it is plain data.
  EXPECT_NE(Encode("[)>\x1e"
                   "05\x1dPART")
                .dataCodewords()[0],
            236);
}

// ---------------------------------------------------------------------------
// Sequences

TEST(Sequence, FewestSymbolsThatTogetherHoldTheData) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "Item " + std::to_string(i) + ", lower case words; ";
  EncodeOptions o;
  o.rows = o.cols = 32;
  const std::vector<Symbol> symbols = EncodeSequence(Of(text), o);
  ASSERT_GE(symbols.size(), 2u);
  ASSERT_LE(symbols.size(), 16u);
  std::string joined;
  for (std::size_t k = 0; k < symbols.size(); ++k) {
    const test::DecodedCodewords d = Decode(symbols[k]);
    EXPECT_EQ(d.append.index, static_cast<int>(k + 1));
    EXPECT_EQ(d.append.count, static_cast<int>(symbols.size()));
    EXPECT_EQ(d.append.fileId1, symbols[0].features().append.fileId1);
    EXPECT_EQ(d.append.fileId2, symbols[0].features().append.fileId2);
    EXPECT_EQ(symbols[k].rows(), 32);
    joined.append(d.bytes.begin(), d.bytes.end());
  }
  EXPECT_EQ(joined, text);
  // One symbol fewer could not hold the data: the largest part that fits
  // after the first is what the first left over, and so on, greedily.
  EXPECT_EQ(symbols.back().plan().back().end, text.size());

  // Data that fit one symbol give it alone, without a header.
  const std::vector<Symbol> single = EncodeSequence(Of("short"));
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0].features().append.count, 0);

  // Empty data whose header codewords alone overflow the symbol fit no
  // sequence either.
  EncodeOptions tiny;
  tiny.rows = tiny.cols = 10;
  tiny.eci = 999999;
  EXPECT_THROW((void)EncodeSequence(Bytes{}, tiny), EncoderError);

  // More than sixteen symbols' worth is refused.
  o.rows = o.cols = 10;
  EXPECT_THROW((void)EncodeSequence(Of(text), o), EncoderError);
}

}  // namespace
}  // namespace ecc200
