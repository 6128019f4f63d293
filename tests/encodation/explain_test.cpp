// SPDX-License-Identifier: Apache-2.0
// Explain: a note for every codeword that agrees with the codewords and the
// plan, and a role for every module, for every size.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CodewordDecoder.h"
#include "ECC200.h"

namespace ecc200 {
namespace {

using Kind = CodewordNote::Kind;
using Role = CodewordNote::Role;

// The notes of a symbol must account for it: data notes for the data
// codewords, pads after them, check notes by block, and every input byte
// written by some value.
void ExpectConsistent(const ExplainedSymbol& e, std::size_t inputSize) {
  const Symbol& s = e.symbol;
  const TSymbolInfo& info = s.info();
  ASSERT_EQ(e.notes.size(), s.codewords().size());
  ASSERT_EQ(e.modules.size(), s.modules().size());
  std::vector<bool> covered(inputSize, false);
  std::map<int, int> perBlock;
  for (std::size_t k = 0; k < e.notes.size(); ++k) {
    const CodewordNote& n = e.notes[k];
    if (k < s.dataUsed()) {
      EXPECT_EQ(n.role, Role::Data) << k;
    } else if (k < static_cast<std::size_t>(info.dataCW)) {
      EXPECT_EQ(n.kind, Kind::Pad) << k;
    } else {
      EXPECT_EQ(n.kind, Kind::Check) << k;
      ++perBlock[n.block];
    }
    if (n.kind == Kind::Value) {
      ASSERT_LE(n.end, inputSize);
      for (std::size_t b = n.begin; b < n.end; ++b) covered[b] = true;
    }
  }
  for (std::size_t b = 0; b < inputSize; ++b) EXPECT_TRUE(covered[b]) << "byte " << b;
  // The pads are those of ISO/IEC 16022, as the decoder reads them.
  const test::DecodedCodewords decoded = test::DecodeDataCodewords(s.dataCodewords());
  EXPECT_TRUE(decoded.ok && decoded.dataEnd == s.dataUsed()) << decoded.error;
  ASSERT_EQ(perBlock.size(), static_cast<std::size_t>(info.blocks + info.blocks2));
  for (const auto& [block, count] : perBlock) {
    EXPECT_EQ(count, block <= info.blocks ? info.eccPerBlock : info.eccPerBlock2) << block;
  }
}

TEST(Explain, IsTheSameSymbolAsEncode) {
  const std::string text = "Hello, WORLD 12345 \xe9t\xe9";
  for (Scheme scheme : {Scheme::Auto, Scheme::Ascii, Scheme::C40, Scheme::Text, Scheme::X12,
                        Scheme::Edifact, Scheme::Base256}) {
    EncodeOptions o;
    o.scheme = scheme;
    const ExplainedSymbol e = Explain(text, o);
    const Symbol plain = Encode(text, o);
    EXPECT_TRUE(std::ranges::equal(e.symbol.modules(), plain.modules())) << SchemeName(scheme);
    ExpectConsistent(e, text.size());
  }
}

TEST(Explain, NotesSayWhatEachCodewordIs) {
  // ASCII 'H' 'e', then a digit pair, then C40 for the capitals.
  const std::string text = "He12ABCDEFGHIJKL";
  const ExplainedSymbol e = Explain(text);
  const std::vector<CodewordNote>& n = e.notes;
  ASSERT_GE(n.size(), 8u);
  EXPECT_EQ(n[0], (CodewordNote{Role::Data, Kind::Value, Scheme::Ascii, 0, 1, 0, 0, 1}));
  EXPECT_EQ(n[2], (CodewordNote{Role::Data, Kind::Value, Scheme::Ascii, 2, 4, 0, 2, 4}));  // "12"
  EXPECT_EQ(n[3].kind, Kind::Latch);
  EXPECT_EQ(n[3].scheme, Scheme::C40);
  EXPECT_EQ(n[4], (CodewordNote{Role::Data, Kind::Value, Scheme::C40, 4, 7, 0, 4, 7}));  // "ABC"
  EXPECT_EQ(n[5], n[4]);
}

TEST(Explain, MeaningsInWords) {
  const std::string text = "He12ABCDEFGHIJKL";
  const ExplainedSymbol e = Explain(text);
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(text.data()),
                                           text.size());
  EXPECT_EQ(Meaning(e, 0, data), "ASCII 'H'");
  EXPECT_EQ(Meaning(e, 2, data), "digits 12");
  EXPECT_EQ(Meaning(e, 3, data), "latch to C40");
  EXPECT_EQ(Meaning(e, 4, data), "C40 'ABC'");
  EXPECT_EQ(Meaning(e, e.symbol.codewords().size() - 1, data),
            "check, block " + std::to_string(e.notes.back().block));
  EXPECT_STREQ(RoleName(e.notes.back().role), "check");

  EncodeOptions o;
  o.eci = 26;
  o.scheme = Scheme::Ascii;
  const std::string shifted = "\xe9\r";
  const ExplainedSymbol u = Explain(shifted, o);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(shifted.data()),
                                            shifted.size());
  EXPECT_EQ(Meaning(u, 0, bytes), "ECI 26");
  EXPECT_EQ(Meaning(u, 2, bytes), "upper shift for '\\xE9'");
  EXPECT_EQ(Meaning(u, 4, bytes), "ASCII '\\r'");
}

// Pads are named as what they are: the first 129, the later ones
// randomised, with the value written.
TEST(Explain, PadsSayWhetherTheyAreRandomised) {
  EncodeOptions o;
  o.rows = o.cols = 12;
  const std::string text = "A";
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(text.data()),
                                           text.size());
  const ExplainedSymbol iso = Explain(text, o);
  EXPECT_EQ(Meaning(iso, 1, data), "pad");
  EXPECT_EQ(Meaning(iso, 2, data), "pad, randomised 70");
  EXPECT_EQ(Meaning(iso, 4, data), "pad, randomised 115");
  o.pads = Pads::Plain;
  const ExplainedSymbol plain = Explain(text, o);
  EXPECT_EQ(Meaning(plain, 2, data), "pad");
}

// In GS1 data a codeword says what it carries, FNC1s by name, and never the
// brackets of the element string, which are not encoded.
TEST(Explain, Gs1MeaningsNameFnc1NotBrackets) {
  struct Case {
    Scheme scheme;
    std::string elementString;
    std::vector<std::string> expected;  // meanings that must be among the codewords'
  };
  const Case cases[] = {
      {Scheme::Auto, "(01)09521234543213(10)AB", {"FNC1, GS1 data", "digits 01", "digits 09"}},
      // FNC1 takes two C40 values (Shift 2, 27), the third is the '2' of (240).
      {Scheme::C40,
       "(01)09521234543213(21)ABC(240)DEF",
       {"C40 '010'", "C40 FNC1 '2'", "C40 '40D'"}},
      {Scheme::Ascii,
       "[01]09521234543213[10]A1[21]7",
       {"digits 10", "FNC1, field separator", "digits 21"}},
  };
  for (const Case& c : cases) {
    EncodeOptions o;
    o.gs1 = true;
    o.scheme = c.scheme;
    const ExplainedSymbol e = Explain(c.elementString, o);
    const std::span<const std::uint8_t> data(
        reinterpret_cast<const std::uint8_t*>(c.elementString.data()), c.elementString.size());
    std::vector<std::string> meanings;
    for (std::size_t k = 0; k < e.symbol.dataUsed(); ++k) {
      meanings.push_back(Meaning(e, k, data));
      EXPECT_EQ(meanings.back().find_first_of("()[]"), std::string::npos)
          << c.elementString << " codeword " << k << ": " << meanings.back();
    }
    for (const std::string& m : c.expected) {
      EXPECT_NE(std::ranges::find(meanings, m), meanings.end()) << c.elementString << ": " << m;
    }
  }
}

TEST(Explain, HeaderCodewordsAndUpperShiftsAreNamed) {
  EncodeOptions o;
  o.eci = 899;  // two codewords after 241
  o.append = {1, 2, 3, 4};
  o.scheme = Scheme::Ascii;
  const ExplainedSymbol e = Explain("\xe9", o);
  const std::vector<Kind> expected = {Kind::StructuredAppend,
                                      Kind::StructuredAppend,
                                      Kind::StructuredAppend,
                                      Kind::StructuredAppend,
                                      Kind::Eci,
                                      Kind::Eci,
                                      Kind::Eci,
                                      Kind::UpperShift,
                                      Kind::Value};
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(e.notes[k].kind, expected[k]) << k;

  EncodeOptions g;
  g.gs1 = true;
  const ExplainedSymbol gs1 = Explain("(01)09521234543213(10)A(21)B", g);
  EXPECT_EQ(gs1.notes[0].kind, Kind::Fnc1);
  int separators = 0;
  for (const CodewordNote& n : gs1.notes) separators += n.kind == Kind::Fnc1 ? 1 : 0;
  EXPECT_EQ(separators, 2);  // FNC1 first, and after (10)
}

TEST(Explain, Base256LatchLengthAndBytes) {
  EncodeOptions o;
  o.scheme = Scheme::Base256;
  const ExplainedSymbol e = Explain(std::string("\x80\x81\x82", 3), o);
  EXPECT_EQ(e.notes[0].kind, Kind::Latch);
  EXPECT_EQ(e.notes[1].kind, Kind::Length);
  EXPECT_EQ(e.notes[2], (CodewordNote{Role::Data, Kind::Value, Scheme::Base256, 0, 1, 0, 0, 1}));
  EXPECT_EQ(e.notes[4], (CodewordNote{Role::Data, Kind::Value, Scheme::Base256, 2, 3, 0, 2, 3}));
}

TEST(Explain, CheckBlocksOf144InEitherOrder) {
  EncodeOptions o;
  o.rows = o.cols = 144;
  const ExplainedSymbol iso = Explain("ABC", o);
  o.order144 = Order144::Compat;
  const ExplainedSymbol compat = Explain("ABC", o);
  ExpectConsistent(compat, 3);
  // Each round of ten: blocks 1 to 10 in ISO/IEC 16022's order, blocks 9
  // and 10 (those of 155 data codewords) first in the compatible one.
  const std::size_t first = 1558;
  for (std::size_t k = 0; k < 10; ++k) {
    EXPECT_EQ(iso.notes[first + 10 + k].block, static_cast<int>(k + 1));
    EXPECT_EQ(compat.notes[first + 10 + k].block, static_cast<int>((k + 8) % 10 + 1));
  }
}

TEST(Explain, EverySizeAccountsForEveryCodewordAndModule) {
  std::vector<const TSymbolInfo*> sizes;
  for (const TSymbolInfo& s : SymbolTable) sizes.push_back(&s);
  for (const TSymbolInfo& s : DmreTable) sizes.push_back(&s);
  for (const TSymbolInfo* s : sizes) {
    EncodeOptions o;
    o.rows = s->rows;
    o.cols = s->cols;
    // A letter, then digit pairs up to one codeword short of full.
    std::string text(2 * static_cast<std::size_t>(s->dataCW - 2) + 1, '7');
    text[0] = 'A';
    const ExplainedSymbol e = Explain(text, o);
    SCOPED_TRACE(std::to_string(s->rows) + "x" + std::to_string(s->cols));
    ExpectConsistent(e, text.size());
    // Each codeword owns eight modules, bits 1 to 8 once each.
    std::vector<int> bits(e.notes.size() + 1, 0);
    for (const ModuleRole& m : e.modules) {
      if (m.kind == ModuleRole::Codeword) bits[m.codeword] |= 1 << m.bit;
    }
    for (std::size_t k = 1; k < bits.size(); ++k) EXPECT_EQ(bits[k], 0x1FE) << k;
  }
}

}  // namespace
}  // namespace ecc200
