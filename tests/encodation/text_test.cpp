// SPDX-License-Identifier: Apache-2.0
// Text through the character sets of the ECIs: UTF-8 converted by
// TextToBytes, encoded by EncodeText and EncodeSegments, and the codewords
// read back by the codeword decoder of the tests (ECIs mid-stream too).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodewordDecoder.h"
#include "Encode.h"
#include "Explain.h"

namespace ecc200 {
namespace {

using Reason = TextBytes::Reason;

struct Conversion {
  const char* name;
  int eci;
  std::string text;
  std::string bytes;
  int written;  // the ECI written
  Reason reason;
};

TEST(TextToBytes, ConvertsToTheEcisCharacterSet) {
  const Conversion cases[] = {
      {"ascii_default", -1, "Hello", "Hello", -1, Reason::Latin1},
      {"latin1_default", -1, "M\xC3\xBCller", "M\xFCller", -1, Reason::Latin1},
      {"beyond_latin1_is_utf8", -1, "\xE2\x82\xAC 5", "\xE2\x82\xAC 5", 26, Reason::NotLatin1},
      {"latin1_given", 3, "M\xC3\xBCller", "M\xFCller", 3, Reason::Given},
      {"greek_8859_7", 9, "\xCE\xB1\xCE\xB2\xCE\xB3", "\xE1\xE2\xE3", 9, Reason::Given},
      {"shift_jis", 20, "\xE6\x97\xA5\xE6\x9C\xAC", "\x93\xFA\x96\x7B", 20, Reason::Given},
      // JIS X 0201's yen sign and overline, where ASCII has \ and ~.
      {"shift_jis_yen_overline", 20, "\xC2\xA5\xE2\x80\xBE", "\x5C\x7E", 20, Reason::Given},
      {"iso646_invariant", 170, "PART 12-A/B", "PART 12-A/B", 170, Reason::Given},
      {"cp1251", 22, "\xD0\x96", "\xC6", 22, Reason::Given},
      {"utf16be", 25, "A\xE2\x82\xAC", std::string("\0A\x20\xAC", 4), 25, Reason::Given},
      {"gb18030", 32, "\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4", 32, Reason::Given},
      // The tables the ECIs name where glibc's differ: JIS X 0208's wave dash
      // and cent sign; Big5's bullet, tilde operator, fullwidth solidus and
      // cent sign (BIG5.TXT, not code page 950); GB 2312's katakana middle
      // dot and horizontal bar; KS X 1001's euro sign and postal mark.
      {"shift_jis_jis_x_0208", 20, "\xE3\x80\x9C\xC2\xA2", "\x81\x60\x81\x91", 20, Reason::Given},
      {"big5_unicode_table", 28, "\xE2\x80\xA2\xE2\x88\xBC\xEF\xBC\x8F\xC2\xA2",
       "\xA1\x45\xA1\xE3\xA2\x41\xA2\x46", 28, Reason::Given},
      {"gb2312_dot_bar", 29, "\xE3\x83\xBB\xE2\x80\x95", "\xA1\xA4\xA1\xAA", 29, Reason::Given},
      {"euc_kr_1998_2002", 30, "\xE2\x82\xAC\xE3\x89\xBE", "\xA2\xE6\xA2\xE8", 30, Reason::Given},
      // GB 18030: the euro sign at 0xA2E3; 0xFE51 for U+E816 and four bytes
      // for U+20087, where glibc writes U+20087 as 0xFE51.
      {"gb18030_euro", 32, "\xE2\x82\xAC", "\xA2\xE3", 32, Reason::Given},
      {"gb18030_fe51", 32, "\xEE\xA0\x96\xF0\xA0\x82\x87", "\xFE\x51\x95\x32\x90\x31", 32,
       Reason::Given},
      // GB 18030 has all of Unicode, tag characters included.
      {"gb18030_tag", 32, "\xF3\xA0\x81\x81", "\xD3\x36\x9C\x33", 32, Reason::Given},
      {"utf32le", 35, "A", std::string("A\0\0\0", 4), 35, Reason::Given},
      {"binary_as_is", 899, "\xC3\xA9", "\xC3\xA9", 899, Reason::Given},
  };
  for (const Conversion& c : cases) {
    const TextBytes t = TextToBytes(c.text, c.eci);
    EXPECT_EQ(t.bytes, c.bytes) << c.name;
    EXPECT_EQ(t.eci, c.written) << c.name;
    EXPECT_EQ(t.reason, c.reason) << c.name;
  }
}

TEST(TextToBytes, RefusalsNameTheFault) {
  const struct {
    std::string text;
    int eci;
    std::string message;
  } cases[] = {
      {"ab\xC3(", -1, "byte 3 of the text is not valid UTF-8"},
      {"ab\xC3", 26, "byte 3 of the text is not valid UTF-8"},         // cut short
      {"a\xC0\x80", -1, "byte 2 of the text is not valid UTF-8"},      // overlong NUL
      {"a\xED\xA0\x80", -1, "byte 2 of the text is not valid UTF-8"},  // a surrogate
      {"M\xC3\xBCller\xE6\x97\xA5", 3,
       "character 7 (U+65E5 '\xE6\x97\xA5', byte 8 of the text) is not in ISO/IEC 8859-1 (ECI 3)"},
      {"\xE2\x82\xAC", 27, "character 1 (U+20AC"},
      {"x", 14, "ECI 14 names no character set"},
      // Bytes that Shift JIS and ISO/IEC 646's invariant set give to other
      // characters.
      {"C:\\dir", 20, "character 3 (U+005C '\\', byte 3 of the text) is not in Shift JIS (ECI 20)"},
      {"a~b", 20, "character 2 (U+007E '~'"},
      {"A#1", 170, "character 2 (U+0023 '#', byte 2 of the text) is not in ISO/IEC 646 Invariant"},
      {"\xC3\xA9", 170, "character 1 (U+00E9"},
      {"x", 1000, "ECI 1000 names no character set"},
      // What the named tables lack though glibc's converts it: code page
      // 932's fullwidth cent sign; code page 950's euro sign, hyphenation
      // point and user-defined area (U+F6B1 at 0xC6A1) and ETEN's ideographs
      // (U+7881 at 0xF9D6); code page 936's euro sign (0x80); the C1
      // controls and the won sign (glibc: the fullwidth won sign) in EUC-KR.
      {"\xEF\xBF\xA0", 20,
       "character 1 (U+FFE0 '\xEF\xBF\xA0', byte 1 of the text) is not in Shift JIS"},
      {"a\xE2\x82\xAC", 28,
       "character 2 (U+20AC '\xE2\x82\xAC', byte 2 of the text) is not in Big5 (ECI 28)"},
      {"\xE2\x80\xA7", 28, "character 1 (U+2027"},
      {"\xEF\x9A\xB1", 28, "character 1 (U+F6B1"},
      {"\xE7\xA2\x81", 28, "character 1 (U+7881"},
      {"\xE4\xB8\xAD\xE2\x82\xAC", 31,
       "character 2 (U+20AC '\xE2\x82\xAC', byte 4 of the text) is not in GBK (ECI 31)"},
      {"\xC2\x85", 30, "character 1 (U+0085"},
      {"\xE2\x82\xA9", 30, "character 1 (U+20A9"},
      // Tag characters, which glibc's iconv would drop without a word: the
      // first character the set lacks is named, whichever rule finds it.
      {"a\xF3\xA0\x81\x81", 3, "character 2 (U+E0041 '\xF3\xA0\x81\x81', byte 2 of the text)"},
      {"\xF3\xA0\x80\x81"
       "a",
       28, "character 1 (U+E0001"},
      {"a\xF3\xA0\x81\xBF~", 20, "character 2 (U+E007F"},
      {"a~\xF3\xA0\x81\xBF", 20, "character 2 (U+007E"},
  };
  for (const auto& c : cases) {
    try {
      (void)TextToBytes(c.text, c.eci);
      ADD_FAILURE() << c.message << ": accepted";
    } catch (const EncoderError& e) {
      EXPECT_EQ(e.code(), ErrorCode::Charset) << c.message;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

test::DecodedCodewords Decoded(const Symbol& symbol) {
  return test::DecodeDataCodewords(symbol.dataCodewords());
}

std::string Bytes(const test::DecodedCodewords& d) { return {d.bytes.begin(), d.bytes.end()}; }

TEST(EncodeText, WritesTheEciItChoseOrWasGiven) {
  const Symbol latin = EncodeText("M\xC3\xBCller");
  EXPECT_EQ(latin.features().eci, -1);
  EXPECT_FALSE(latin.features().eciChosen);
  EXPECT_EQ(Bytes(Decoded(latin)), "M\xFCller");
  EXPECT_TRUE(Decoded(latin).ecis.empty());

  const Symbol utf8 = EncodeText("\xE2\x82\xAC 5");
  EXPECT_EQ(utf8.features().eci, 26);
  EXPECT_TRUE(utf8.features().eciChosen);
  const test::DecodedCodewords d = Decoded(utf8);
  EXPECT_EQ(Bytes(d), "\xE2\x82\xAC 5");
  EXPECT_EQ(d.ecis, (std::vector<std::pair<std::size_t, int>>{{0, 26}}));

  EncodeOptions sjis;
  sjis.eci = 20;
  const Symbol japanese = EncodeText("\xE6\x97\xA5\xE6\x9C\xAC", sjis);
  EXPECT_EQ(japanese.features().eci, 20);
  EXPECT_FALSE(japanese.features().eciChosen);
  EXPECT_EQ(Bytes(Decoded(japanese)), "\x93\xFA\x96\x7B");

  EncodeOptions changes;
  changes.eciChanges = {{1, 20}};
  EXPECT_THROW((void)EncodeText("ab", changes), EncoderError);

  // The byte interface is untouched: no conversion, no ECI.
  EXPECT_EQ(Bytes(Decoded(Encode(std::string_view("M\xC3\xBCller")))), "M\xC3\xBCller");
}

TEST(EncodeSegments, EachSegmentOpensWithItsEci) {
  const TextSegment segments[] = {
      {-1, "ABCDEFGH"}, {20, "\xE6\x97\xA5\xE6\x9C\xAC"}, {-1, "abc"}, {200, "X"}};
  // ECI 200 has no character set: refused, naming the segment.
  try {
    (void)EncodeSegments(segments);
    ADD_FAILURE() << "ECI 200 accepted";
  } catch (const EncoderError& e) {
    EXPECT_EQ(e.code(), ErrorCode::Charset);
    EXPECT_EQ(std::string(e.what()).rfind("segment 4: ECI 200", 0), 0u) << e.what();
  }
  const Symbol symbol = EncodeSegments(std::span(segments, 3));
  const test::DecodedCodewords d = Decoded(symbol);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(Bytes(d),
            "ABCDEFGH\x93\xFA\x96\x7B"
            "abc");
  // No ECI before Latin-1 at the start; ECI 3 again after Shift JIS.
  EXPECT_EQ(d.ecis, (std::vector<std::pair<std::size_t, int>>{{8, 20}, {12, 3}}));
  EXPECT_EQ(symbol.features().eci, -1);

  // The ECI codewords explained, with their numbers.
  const SegmentedBytes input = SegmentsToBytes(std::span(segments, 3));
  const ExplainedSymbol explained = Explain(input.bytes, input.options);
  std::vector<std::string> ecis;
  for (std::size_t k = 0; k < explained.notes.size(); ++k) {
    if (explained.notes[k].kind == CodewordNote::Kind::Eci) {
      ecis.push_back(Meaning(explained, k,
                             std::span(reinterpret_cast<const std::uint8_t*>(input.bytes.data()),
                                       input.bytes.size())));
    }
  }
  EXPECT_EQ(ecis, (std::vector<std::string>{"ECI 20", "ECI 20", "ECI 3", "ECI 3"}));
}

TEST(EncodeSegments, RefusesWhatCannotBeSegments) {
  const TextSegment empty[] = {{3, "a"}, {3, ""}};
  EXPECT_THROW((void)EncodeSegments(empty), EncoderError);
  EXPECT_THROW((void)EncodeSegments(std::span<const TextSegment>()), EncoderError);
  EncodeOptions gs1;
  gs1.gs1 = true;
  const TextSegment two[] = {{3, "(01)09521234543213"}, {20, "(10)A"}};
  EXPECT_THROW((void)EncodeSegments(two, gs1), EncoderError);
}

}  // namespace
}  // namespace ecc200
