// SPDX-License-Identifier: Apache-2.0
// Encode, the value interface: every scheme's end-of-data corners, the plan,
// the options and failures, and symbols filled to the last codeword read
// back by the independent codeword decoder and by libdmtx and zxing-cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "CodewordDecoder.h"
#include "ECC200.h"
#include "SymbolReader.h"

namespace ecc200 {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }

EncodeOptions Options(Scheme scheme, int rows = 0, int cols = 0, Shape shape = Shape::Square) {
  EncodeOptions o;
  o.scheme = scheme;
  o.shape = shape;
  o.rows = rows;
  o.cols = cols;
  return o;
}

EncodeOptions PlainPads(EncodeOptions o) {
  o.pads = Pads::Plain;
  return o;
}

// The data codewords must decode to the input, with the padding where the
// symbol says the data end.
void ExpectDecodes(const Symbol& symbol, const Bytes& input) {
  const test::DecodedCodewords d = test::DecodeDataCodewords(symbol.dataCodewords());
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.bytes, input);
  EXPECT_EQ(d.dataEnd, symbol.dataUsed());
}

std::string Binary(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(random() & 0xFF);
  return s;
}

// ---------------------------------------------------------------------------
// The end-of-data rules, codeword by codeword (ISO/IEC 16022, 5.2).

struct Corner {
  std::string name;
  Scheme scheme;
  std::string input;
  int rows, cols;
  Bytes expected;  // the data codewords, pads included
};

void PrintTo(const Corner& c, std::ostream* os) { *os << c.name; }

std::vector<Corner> Corners() {
  return {
      // ISO/IEC 16022's worked example of padding (5.2.3): the first pad is
      // 129, the ones after it randomised for their positions 3, 4 and 5.
      {"Pads after the first, randomised", Scheme::Ascii, "A", 12, 12, {66, 129, 70, 220, 115}},
      // "AIM" is 14, 22, 26: 1600 * 14 + 40 * 22 + 26 + 1 = 23307 = 91, 11.
      {"C40 fills the symbol: no unlatch", Scheme::C40, "AIM", 10, 10, {230, 91, 11}},
      {"Text, the same values in lower case", Scheme::Text, "aim", 10, 10, {239, 91, 11}},
      {"C40, two values left at the end: Shift 1 pads the last pair",
       Scheme::C40,
       "AIMAB",
       12,
       12,
       {230, 91, 11, 89, 217}},
      // A value left over goes to ASCII: at the start, where it spares the
      // unlatch (I M A = 36255 = 141, 159).
      {"C40, one value too many: ASCII where it costs least",
       Scheme::C40,
       "AIMA",
       12,
       12,
       {66, 230, 141, 159, 129}},
      {"one codeword left after the pairs: a digit pair in ASCII, no unlatch",
       Scheme::Auto,
       "AIMAIMAIM12",
       14,
       14,
       {230, 91, 11, 91, 11, 91, 11, 142}},
      {"one codeword left and no data: a pad, no unlatch",
       Scheme::C40,
       "AIMAIMAIM",
       14,
       14,
       {230, 91, 11, 91, 11, 91, 11, 129}},
      {"C40 with room after it: unlatch and pads",
       Scheme::C40,
       "AIM",
       12,
       12,
       {230, 91, 11, 254, 129}},
      // ABC = 23017 = 89, 233.
      {"X12, a byte it lacks: unlatch and ASCII",
       Scheme::X12,
       "ABC-",
       12,
       12,
       {238, 89, 233, 254, 46}},
      {"X12 with a value left over: ASCII first, then no unlatch",
       Scheme::X12,
       "ABCD",
       12,
       12,
       {66, 238, 96, 82, 129}},
      // A B C D = 1 2 3 4: 000001 000010 000011 000100.
      {"EDIFACT, one codeword left at a group's start: no unlatch",
       Scheme::Edifact,
       "ABCD",
       8,
       18,
       {240, 4, 32, 196, 129}},
      {"EDIFACT unlatch inside a group, zero bits after it",
       Scheme::Edifact,
       "ABa",
       12,
       12,
       {240, 4, 39, 192, 98}},
      {"EDIFACT, unlatch at a group's start with three codewords left or more",
       Scheme::Edifact,
       "ABCD",
       14,
       14,
       {240, 4, 32, 196, 124, 129, 161, 56}},
      // Length 3 at position 2: 3 + 44; the bytes at 3, 4, 5: + 193, 87, 236.
      {"Base256 to the end of the symbol, short: its length",
       Scheme::Base256,
       "\x01\x02\x03",
       12,
       12,
       {231, 47, 194, 89, 239}},
  };
}

class EndOfData : public testing::TestWithParam<Corner> {};

TEST_P(EndOfData, GivesTheStandardsCodewords) {
  const Corner& c = GetParam();
  const Symbol symbol = Encode(Of(c.input), Options(c.scheme, c.rows, c.cols));
  const auto data = symbol.dataCodewords();
  EXPECT_EQ(Bytes(data.begin(), data.end()), c.expected);
  ExpectDecodes(symbol, Of(c.input));
}

INSTANTIATE_TEST_SUITE_P(Cases, EndOfData, testing::ValuesIn(Corners()));

TEST(Base256, LengthFieldOfTwoCodewordsOrZeroToTheEnd) {
  // 300 bytes: 249 + 300 / 250 = 250 and 300 mod 250 = 50, randomised at
  // positions 2 and 3.
  // Bytes above 127, which ASCII would write in two codewords each.
  Bytes bytes300 = Of(Binary(300, 1));
  for (std::uint8_t& b : bytes300) b |= 0x80;
  const Symbol two = Encode(bytes300);
  EXPECT_EQ(two.dataCodewords()[0], 231);
  EXPECT_EQ(two.dataCodewords()[1], 38);
  EXPECT_EQ(two.dataCodewords()[2], 243);
  EXPECT_EQ(two.dataUsed(), 303u);
  ExpectDecodes(two, bytes300);

  // 278 bytes fill 64 x 64 (280 data codewords) only with the field 0.
  const Bytes bytes278 = Of(Binary(278, 2));
  const Symbol toEnd = Encode(bytes278);
  EXPECT_EQ(toEnd.rows(), 64);
  EXPECT_EQ(toEnd.dataCodewords()[1], 44);  // 0 at position 2
  EXPECT_EQ(toEnd.dataUsed(), 280u);
  ExpectDecodes(toEnd, bytes278);
}

// ---------------------------------------------------------------------------
// Options, the plan and failures.

TEST(Encode, AsciiWithPlainPadsIsEncodeAsciisSymbolAndTheWindows) {
  for (const std::string& input :
       {std::string(), std::string("Hello, world"), std::string("1a2"), std::string("\xc2\xeb", 2),
        std::string(90, '7'), Binary(20, 3)}) {
    for (const bool rect : {false, true}) {
      const TByteArray data(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
      TByteArray matrix, codewords;
      std::int32_t cols = 0, rows = 0;
      std::uint8_t symbolNo = 0;
      EncodeASCII(data, 0, rect, codewords, symbolNo);
      EncodeECC200(data, 0, rect, matrix, cols, rows);

      const Symbol symbol =
          Encode(Of(input),
                 PlainPads(Options(Scheme::Ascii, 0, 0, rect ? Shape::Rectangle : Shape::Square)));
      EXPECT_EQ(symbol.info().id, symbolNo);
      EXPECT_TRUE(std::equal(symbol.dataCodewords().begin(), symbol.dataCodewords().end(),
                             codewords.begin(), codewords.end()));
      EXPECT_TRUE(std::equal(symbol.modules().begin(), symbol.modules().end(), matrix.begin(),
                             matrix.end()));
    }
  }
}

TEST(Encode, ChoosesTheSmallestSymbolOfTheShape) {
  const Bytes data = Of("ABCDEFGHI");  // 7 codewords in C40
  EXPECT_EQ(Encode(data).rows(), 14);
  const Symbol rect = Encode(data, Options(Scheme::Auto, 0, 0, Shape::Rectangle));
  EXPECT_EQ(rect.rows(), 8);
  EXPECT_EQ(rect.cols(), 32);
  // Any: the smallest area, 14 x 14 (196) before 8 x 32 (256), but 12 x 26
  // (312) before 18 x 18 (324) for 15 codewords.
  EXPECT_EQ(Encode(data, Options(Scheme::Auto, 0, 0, Shape::Any)).cols(), 14);
  const Symbol any = Encode(Of("a!b@c#d$e%f^g&h"), Options(Scheme::Auto, 0, 0, Shape::Any));
  EXPECT_EQ(any.rows(), 12);
  EXPECT_EQ(any.cols(), 26);
  // 12 x 12 and 8 x 18 have the same area; the square comes first.
  EXPECT_EQ(Encode(Of("A"), Options(Scheme::Auto, 0, 0, Shape::Any)).rows(), 10);
}

TEST(Encode, PlanNamesTheSchemeOfEveryByteAndItsCodewords) {
  const Bytes data = Of("ABCDEFGHIJKL\x80\x81\x82\x83\x84\x85\x86\x87");
  const Symbol symbol = Encode(data);
  ExpectDecodes(symbol, data);
  const std::vector<Segment> expected = {{Scheme::C40, 0, 12, 0, 10},
                                         {Scheme::Base256, 12, 20, 10, 20}};
  EXPECT_EQ(symbol.plan(), expected);
  EXPECT_EQ(symbol.dataUsed(), 20u);
}

// The planner searches Text, X12 and Base256 only for data that have a
// character where they can win: each still wins there.
TEST(Encode, AutoTakesTextX12AndBase256WhereTheyWin) {
  struct Case {
    std::string data;
    Scheme expected;
  };
  for (const Case& c :
       {Case{"lower case words, 2 of them", Scheme::Text},
        Case{"ISA*00*AB>CD*EF>GH*IJ\r", Scheme::X12}, Case{"A*B*C*D*E*F*G*H*", Scheme::X12},
        Case{"ID \x81\x92\xA3\xB4\xC5\xD6\xE7\xF8", Scheme::Base256}}) {
    const Symbol symbol = Encode(Of(c.data));
    ExpectDecodes(symbol, Of(c.data));
    EXPECT_TRUE(std::any_of(symbol.plan().begin(), symbol.plan().end(), [&](const Segment& g) {
      return g.scheme == c.expected;
    })) << c.data;
  }
}

TEST(Encode, ModulesKnowTheirGeometry) {
  const Symbol symbol = Encode(Of("A1"), Options(Scheme::Auto, 8, 18));
  EXPECT_EQ(symbol.rows(), 8);
  EXPECT_EQ(symbol.cols(), 18);
  EXPECT_EQ(symbol.modules().size(), 8u * 18u);
  EXPECT_EQ(symbol.codewords().size(), 12u);
  EXPECT_EQ(symbol.checkCodewords().size(), 7u);
  for (int c = 0; c < 18; ++c) EXPECT_TRUE(symbol.dark(7, c));  // finder pattern
  EXPECT_TRUE(symbol.dark(0, 0));
  EXPECT_FALSE(symbol.dark(0, 1));  // clock track
  EXPECT_THROW((void)symbol.dark(8, 0), RangeCheckError);
  EXPECT_THROW((void)symbol.dark(0, -1), RangeCheckError);
}

TEST(Encode, FailuresCarryTheirCode) {
  const auto codeOf = [](const Bytes& data, const EncodeOptions& options) {
    try {
      (void)Encode(data, options);
    } catch (const EncoderError& e) {
      return std::optional<ErrorCode>(e.code());
    }
    return std::optional<ErrorCode>();
  };
  EXPECT_EQ(codeOf(Of("A"), Options(Scheme::Auto, 9, 9)), ErrorCode::SizeChoice);
  EXPECT_EQ(codeOf(Of("ABCD"), Options(Scheme::Ascii, 10, 10)), ErrorCode::Capacity);
  EXPECT_EQ(codeOf(Of(std::string(2400, 'A')), {}), ErrorCode::Capacity);
  EXPECT_EQ(codeOf(Of(Binary(1557, 4)), {}), ErrorCode::Capacity);  // 1559 in Base256
  EXPECT_EQ(codeOf(Of(std::string(60000, '1')), {}), ErrorCode::Capacity);
  EXPECT_EQ(codeOf(Of(std::string(80, 'A')), Options(Scheme::X12, 0, 0, Shape::Rectangle)),
            ErrorCode::Capacity);
  EXPECT_EQ(codeOf(Of(Binary(1556, 4)), {}), std::nullopt);  // 1558 exactly, length 0
}

TEST(Encode, AutoNeverTakesMoreCodewordsThanAnyForcedScheme) {
  std::mt19937 random(20261215);
  const std::string alphabet = "ABCXYZ0189 *>\r+:'abcz.-/\x80\xe9";
  for (int round = 0; round < 300; ++round) {
    std::string s;
    const std::size_t n = random() % 40;
    for (std::size_t i = 0; i < n; ++i) s += alphabet[random() % alphabet.size()];
    const Bytes data = Of(s);
    const Symbol best = Encode(data);
    ExpectDecodes(best, data);
    for (Scheme scheme : {Scheme::Ascii, Scheme::C40, Scheme::Text, Scheme::X12, Scheme::Edifact,
                          Scheme::Base256}) {
      const Symbol forced = Encode(data, Options(scheme));
      ExpectDecodes(forced, data);
      EXPECT_LE(best.info().dataCW, forced.info().dataCW) << SchemeName(scheme) << " " << s;
      if (best.info().id == forced.info().id) {
        EXPECT_LE(best.dataUsed(), forced.dataUsed()) << SchemeName(scheme) << " " << s;
      }
    }
  }
}

TEST(Encode, ChosenSymbolSearchedAloneGivesTheSamePlan) {
  // The automatic choice searches the largest symbol first and then smaller
  // ones from where their capacity starts to matter; a forced size searches
  // from scratch. Both must find as few codewords, long Base256 runs (past
  // 249 bytes) and scheme changes near the end included.
  std::mt19937 random(4711);
  const std::string pieces[] = {"ABCDEFGHIJ",       "0123456789", "lower case ",
                                "\x80\x9f\xff\xe9", "*>\r X12",   "+:'EDI"};
  for (int round = 0; round < 400; ++round) {
    std::string s;
    const std::size_t runs = 1 + random() % 12;
    for (std::size_t r = 0; r < runs; ++r) {
      const std::string& piece = pieces[random() % std::size(pieces)];
      std::size_t n = random() % 40;
      if (random() % 8 == 0) n = 250 + random() % 200;  // a long run
      for (std::size_t k = 0; k < n; ++k) {
        s += piece[random() % 4 == 0 ? random() % piece.size() : k % piece.size()];
      }
    }
    const Bytes data = Of(s);
    const Symbol chosen = Encode(data);
    const Symbol alone = Encode(data, Options(Scheme::Auto, chosen.rows(), chosen.cols()));
    EXPECT_EQ(chosen.dataUsed(), alone.dataUsed()) << "round " << round;
    ExpectDecodes(chosen, data);
  }
}

// ---------------------------------------------------------------------------
// Every size filled to its last data codeword in each scheme, read back by
// the independent decoder and by both real decoders (zxing-cpp reads no
// 144 x 144 of ours: it expects another interleaving there).

struct Fill {
  Scheme scheme;
  std::string text;  // repeated and cut to fill the symbol
};

std::string Repeated(const std::string& piece, std::size_t n) {
  std::string s;
  while (s.size() < n) s += piece;
  s.resize(n);
  return s;
}

// The longest prefix of `source` that fits symbol `info`, and its symbol.
Symbol LongestFit(const std::string& source, Scheme scheme, const TSymbolInfo& info,
                  std::string& fitted) {
  std::size_t low = 0, high = source.size();
  while (low < high) {
    const std::size_t mid = (low + high + 1) / 2;
    try {
      (void)Encode(Of(source.substr(0, mid)), Options(scheme, info.rows, info.cols));
      low = mid;
    } catch (const EncoderError&) {
      high = mid - 1;
    }
  }
  fitted = source.substr(0, low);
  return Encode(Of(fitted), Options(scheme, info.rows, info.cols));
}

class FilledSymbols : public testing::TestWithParam<Fill> {};

TEST_P(FilledSymbols, ReadBackBySeveralDecoders) {
  const Fill& f = GetParam();
  const std::string source = Repeated(f.text, 3200);
  for (const TSymbolInfo& info : SymbolTable) {
    std::string fitted;
    const Symbol symbol = LongestFit(source, f.scheme, info, fitted);
    SCOPED_TRACE(std::to_string(info.rows) + "x" + std::to_string(info.cols) + ", " +
                 std::to_string(fitted.size()) + " bytes");
    ASSERT_EQ(symbol.info().id, info.id);
    ExpectDecodes(symbol, Of(fitted));
    EXPECT_EQ(test::ReadSymbol(symbol, test::Reader::Dmtx), Of(fitted));
    if (info.rows != 144) {
      EXPECT_EQ(test::ReadSymbol(symbol, test::Reader::ZXing), Of(fitted));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, FilledSymbols,
    testing::Values(Fill{Scheme::Auto, "Part 12-345/B, lot 0042; "},
                    Fill{Scheme::Auto, "HTTPS://EXAMPLE.COM/ID?Q=1 "}, Fill{Scheme::Ascii, "A1b2"},
                    Fill{Scheme::C40, "CODE 128-X "}, Fill{Scheme::Text, "lower case text. "},
                    Fill{Scheme::X12, "ISA*00*AB>C\r"},
                    Fill{Scheme::Edifact, "UNH+1+ORDERS:D:96A'"},
                    Fill{Scheme::Base256, Binary(97, 5)}),
    [](const auto& info) {
      return std::string(SchemeName(info.param.scheme)) + std::to_string(info.index);
    });

// Every value's name parses back to it; a name that is no value's, or is
// not lower case, parses to nothing.
template <typename E, std::size_t N>
void ExpectNamesRoundTrip(const E (&values)[N], const char* (*name)(E),
                          std::optional<E> (*parse)(std::string_view),
                          const std::vector<std::string>& names) {
  std::vector<std::string> given;
  for (const E v : values) {
    given.push_back(name(v));
    EXPECT_EQ(parse(name(v)), v) << name(v);
  }
  EXPECT_EQ(given, names);
  for (const char* bad : {"", "?", "ISO", "Auto", "c40 ", "squares"})
    EXPECT_FALSE(parse(bad)) << bad;
}

TEST(Names, EachValueByItsNameAndBack) {
  ExpectNamesRoundTrip(kAllSchemes, SchemeName, ParseScheme,
                       {"auto", "ascii", "c40", "text", "x12", "edifact", "base256"});
  ExpectNamesRoundTrip(kAllShapes, ShapeName, ParseShape, {"square", "rectangle", "any"});
  ExpectNamesRoundTrip(kAllOrders144, Order144Name, ParseOrder144, {"iso", "compat"});
  ExpectNamesRoundTrip(kAllPads, PadsName, ParsePads, {"iso", "plain"});
}

}  // namespace
}  // namespace ecc200
