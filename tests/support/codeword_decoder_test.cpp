// SPDX-License-Identifier: Apache-2.0
// The codeword decoder against streams worked out by hand from the rules of
// ISO/IEC 16022 (each C40, Text and X12 pair from V = 1600 v1 + 40 v2 + v3 + 1,
// each EDIFACT group from its 6-bit values, each Base256 codeword and pad from
// its randomising), and against the data codewords that libdmtx's dmtxwrite
// lists for a few strings.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "CodewordDecoder.h"

namespace ecc200::test {
namespace {

using namespace std::string_literals;
using Codewords = std::vector<std::uint8_t>;

std::string AsString(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

struct ValidStream {
  const char* name;
  Codewords codewords;
  std::string bytes;
  std::size_t dataEnd;
  std::string schemes;
};

void PrintTo(const ValidStream& c, std::ostream* os) { *os << c.name; }

class ValidStreams : public ::testing::TestWithParam<ValidStream> {};

TEST_P(ValidStreams, DecodeToTheirBytes) {
  const ValidStream& c = GetParam();
  const DecodedCodewords decoded = DecodeDataCodewords(c.codewords);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(AsString(decoded.bytes), c.bytes);
  EXPECT_EQ(decoded.dataEnd, c.dataEnd);
  EXPECT_EQ(decoded.schemes, c.schemes);
}

std::string CaseName(const ::testing::TestParamInfo<ValidStream>& info) { return info.param.name; }

const ValidStream kAscii[] = {
    {"Empty", {}, "", 0, ""},
    {"Bytes", {66, 67, 68}, "ABC", 3, "AAA"},
    {"FirstAndLastByte", {1, 128}, "\0\x7f"s, 2, "AA"},
    {"DigitPairs", {142, 130, 229}, "120099", 3, "AAA"},
    {"UpperShift",
     {235, 1, 235, 128, 66},
     "\x80\xff"
     "A"s,
     5,
     "AAAAA"},
    // Pads after the first: 253-state randomised for positions 3 and 4.
    {"RandomisedPads", {66, 129, 70, 220}, "A", 1, "A"},
    {"OnlyPads", {129, 175}, "", 0, ""},
};
INSTANTIATE_TEST_SUITE_P(Ascii, ValidStreams, ::testing::ValuesIn(kAscii), CaseName);

// FNC1, structured append, reader programming, macros and ECI (ISO/IEC
// 16022, 5.4 to 5.6): the bytes as readers give them, and the flags.
struct Feature {
  const char* name;
  Codewords codewords;
  std::string bytes;
  bool gs1 = false;
  int appendIndex = 0, appendCount = 0, fileId1 = 0, fileId2 = 0;
  bool readerProgramming = false;
  int macro = 0;
  std::vector<std::pair<std::size_t, int>> ecis = {};
};

void PrintTo(const Feature& c, std::ostream* os) { *os << c.name; }

class Features : public ::testing::TestWithParam<Feature> {};

TEST_P(Features, DecodeWithTheirFlags) {
  const Feature& c = GetParam();
  const DecodedCodewords d = DecodeDataCodewords(c.codewords);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(AsString(d.bytes), c.bytes);
  EXPECT_EQ(d.gs1, c.gs1);
  EXPECT_EQ(d.append.index, c.appendIndex);
  EXPECT_EQ(d.append.count, c.appendCount);
  EXPECT_EQ(d.append.fileId1, c.fileId1);
  EXPECT_EQ(d.append.fileId2, c.fileId2);
  EXPECT_EQ(d.readerProgramming, c.readerProgramming);
  EXPECT_EQ(d.macro, c.macro);
  EXPECT_EQ(d.ecis, c.ecis);
}

const Feature kFeatures[] = {
    // (01) 09 52 12 34 54 32 13, (10) A B, FNC1, (17)...
    {"Gs1",
     {232, 131, 139, 182, 142, 164, 184, 162, 143, 140, 66, 67, 232, 147},
     "0109521234543213"
     "10AB\x1d"
     "17",
     true},
    {"Fnc1InC40IsASeparator",
     {230, 10, 135},
     "\x1d"
     "A"},  // Shift 2, 27 (FNC1), A; never GS1
    {"StructuredAppend", {233, 0x1D, 7, 254, 66}, "A", false, 2, 4, 7, 254},
    {"StructuredAppendThenGs1", {233, 0x0E, 1, 2, 232, 131}, "01", true, 1, 3, 1, 2},
    {"ReaderProgramming", {234, 66}, "A", false, 0, 0, 0, 0, true},
    {"Macro05",
     {236, 66, 129},
     "[)>\x1e"
     "05\x1d"
     "A\x1e\x04",
     false,
     0,
     0,
     0,
     0,
     false,
     5},
    {"Macro06",
     {237},
     "[)>\x1e"
     "06\x1d\x1e\x04",
     false,
     0,
     0,
     0,
     0,
     false,
     6},
    // 0 to 126 in one codeword, to 16382 in two, to 999999 in three.
    {"EciOne", {241, 27, 66}, "A", false, 0, 0, 0, 0, false, 0, {{0, 26}}},
    {"EciTwo", {66, 241, 128, 1}, "A", false, 0, 0, 0, 0, false, 0, {{1, 127}}},
    {"EciTwoLast", {241, 191, 254}, "", false, 0, 0, 0, 0, false, 0, {{0, 16382}}},
    {"EciThree", {241, 192, 1, 1}, "", false, 0, 0, 0, 0, false, 0, {{0, 16383}}},
    {"EciThreeLast", {241, 207, 63, 129}, "", false, 0, 0, 0, 0, false, 0, {{0, 999999}}},
};
INSTANTIATE_TEST_SUITE_P(Ascii, Features, ::testing::ValuesIn(kFeatures),
                         [](const auto& info) { return std::string(info.param.name); });

const ValidStream kC40AndText[] = {
    // The standard's example: "AIM" is the values 14, 22, 26.
    {"C40Aim", {230, 91, 11}, "AIM", 3, "ACC"},
    {"C40UnlatchThenAscii", {230, 91, 11, 254, 66, 129}, "AIMA", 5, "ACCCA"},
    // One codeword left at a pair boundary is ASCII, here a digit pair.
    {"C40ImplicitAsciiDigits", {230, 89, 233, 89, 233, 89, 233, 142}, "ABCABCABC12", 8, "ACCCCCCA"},
    // The values 14, 15, then Shift 1 as the pad of the last pair.
    {"C40ShiftOnePad", {230, 89, 217}, "AB", 3, "ACC"},
    // 0, 0, 0: a Shift 1 on the value 0 (NUL), then the pad.
    {"C40SmallestPair", {230, 0, 1}, "\0"s, 3, "ACC"},
    {"C40LargestPair", {230, 250, 0}, "ZZZ", 3, "ACC"},
    // 14 14 0 | 0 14 0: the Shift 1 ending the first pair shifts the value
    // 0 of the next; only the last one is a pad.
    {"C40ShiftOneAcrossPairs", {230, 89, 177, 2, 49}, "AA\0A"s, 5, "ACCCC"},
    // Shift 2 at each end of its three ranges, Shift 1 at 0 and 31, Shift 3
    // at 0 and 31, space, '0', '9', 'Z'.
    {"C40ShiftSets",
     {230, 6, 66, 87, 184, 9, 138, 137, 195, 0, 1, 194, 17, 17, 92, 27, 48},
     "!/:@[_\0\x1f`\x7f"
     " 09Z"s,
     17,
     "ACCCCCCCCCCCCCCCC"},
    // Upper shift (Shift 2, 30) on a basic value, on Shift 3, Shift 2 and
    // Shift 1 values: 'A', '`', '!' and 5, each plus 128.
    {"C40UpperShift",
     {230, 10, 255, 10, 243, 0, 71, 6, 66, 187, 134},
     "\xc1\xe0\xa1\x85"s,
     11,
     "ACCCCCCCCCC"},
    // Text: Shift 3 gives '`', the capitals and 123-127; the basic set the
    // lower case.
    {"TextShiftThree",
     {239, 12, 131, 6, 171, 16, 187, 196, 24},
     "`AZ{\x7f"
     "az"s,
     9,
     "ATTTTTTTT"},
    // Each scheme in turn, then a Base256 byte 'Z' of length 1 at positions
    // 18 and 19, ASCII 'z', and the pads.
    {"EverySchemeInTurn",
     {66, 230, 91,  11, 254, 239, 91,  11,  254, 238, 91,
      11, 254, 240, 5,  240, 231, 134, 117, 123, 129, 118},
     "AAIMaimAIMAZz",
     20,
     "AACCCATTTAXXXAEEABBA"},
};
INSTANTIATE_TEST_SUITE_P(C40AndText, ValidStreams, ::testing::ValuesIn(kC40AndText), CaseName);

const ValidStream kX12[] = {
    // 1 2 3 | 0 4 13 | 14 39 3, then "12" in the one codeword left.
    {"AllValueKindsThenImplicitAscii",
     {238, 6, 148, 0, 174, 93, 156, 142},
     "*> \r09AZ 12",
     8,
     "AXXXXXXA"},
    {"UnlatchThenPad", {238, 89, 233, 254, 129}, "ABC", 4, "AXXX"},
};
INSTANTIATE_TEST_SUITE_P(X12, ValidStreams, ::testing::ValuesIn(kX12), CaseName);

const ValidStream kEdifact[] = {
    {"WholeGroupToTheEnd", {240, 4, 32, 196}, "ABCD", 4, "AEEE"},
    // Two codewords or fewer left at a group boundary are ASCII.
    {"TwoLeftAfterTheLatch", {240, 66, 67}, "AB", 3, "AAA"},
    {"OneLeftAfterAGroup", {240, 4, 32, 196, 70}, "ABCDE", 5, "AEEEA"},
    // The unlatch as the first value (011111 00) and as the second
    // (000001 011111 0000); ASCII goes on at the next codeword.
    {"UnlatchFirstInGroup", {240, 124, 66, 67}, "AB", 4, "AEAA"},
    {"UnlatchSecondInGroup", {240, 5, 240, 67}, "AB", 4, "AEEA"},
};
INSTANTIATE_TEST_SUITE_P(Edifact, ValidStreams, ::testing::ValuesIn(kEdifact), CaseName);

const ValidStream kBase256[] = {
    // Length 0 runs to the end: 'H' and 'i' after it, at positions 3 and 4.
    {"LengthZeroToTheEnd", {231, 44, 9, 192}, "Hi", 4, "ABBB"},
    {"LengthZeroEmpty", {231, 44}, "", 2, "AB"},
    {"OneByteLengthThenAscii", {231, 46, 9, 192, 66}, "HiA", 5, "ABBBA"},
    // The randomising follows the position: length 1 at 3, 0xE9 at 4.
    {"AfterAnAsciiCodeword", {66, 231, 194, 64}, "A\xe9"s, 4, "AABB"},
};
INSTANTIATE_TEST_SUITE_P(Base256, ValidStreams, ::testing::ValuesIn(kBase256), CaseName);

// The data codewords ("d:" lines; the "e:" lines are the check codewords)
// of `printf STRING | dmtxwrite -e SCHEME -c` from libdmtx's dmtx-utils
// 0.7.6, each filling its symbol.
const ValidStream kDmtxwrite[] = {
    {"AsciiAbc", {66, 67, 68}, "ABC", 3, "AAA"},
    {"AsciiUpperShift", {98, 235, 106}, "a\xe9"s, 3, "AAA"},
    {"C40Abc", {230, 89, 233}, "ABC", 3, "ACC"},
    {"C40AimAim", {230, 91, 11, 91, 11}, "AIMAIM", 5, "ACCCC"},
    {"C40OddEnd", {230, 89, 233, 109, 17}, "ABCDE", 5, "ACCCC"},
    {"C40ShiftAcrossPairs", {230, 88, 75, 12, 169}, "A1b!", 5, "ACCCC"},
    {"C40ExplicitUnlatch", {230, 89, 233, 254, 69}, "ABCD", 5, "ACCCA"},
    {"C40UnlatchBeforeTwo", {230, 89, 233, 89, 233, 254, 66, 67}, "ABCABCAB", 8, "ACCCCCAA"},
    {"C40UpperShiftShiftThree",
     {230, 89, 218, 187, 218, 254, 68, 129},
     "AB\xe9"
     "C"s,
     7,
     "ACCCCCA"},
    // The unlatch as the last codeword, which libdmtx and zxing-cpp both
    // read back as "ABCABCABC".
    {"C40UnlatchLast", {230, 89, 233, 89, 233, 89, 233, 254}, "ABCABCABC", 8, "ACCCCCCC"},
    {"C40DigitsAfterUnlatch", {230, 89, 233, 89, 233, 254, 142, 129}, "ABCABC12", 7, "ACCCCCA"},
    {"C40OneDigitImplicitAscii", {230, 89, 233, 89, 233, 89, 233, 50}, "ABCABCABC1", 8, "ACCCCCCA"},
    {"TextHelloWorld",
     {239, 134, 42, 160, 164, 229, 128, 254, 109, 101, 129, 147},
     "hello world",
     10,
     "ATTTTTTTAA"},
    {"TextShiftThree", {239, 12, 184}, "Ab", 3, "ATT"},
    {"TextPunctuation",
     {239, 13, 211, 160, 69, 7, 252, 16, 53, 197, 186, 34},
     "Hello, World!",
     12,
     "ATTTTTTTTTTA"},  // "!" in the one codeword left
    {"TextUpperShift",
     {239, 89, 218, 191, 1},
     "ab\xe9"
     "c"s,
     5,
     "ATTTT"},
    {"TextImplicitAsciiDigits",
     {239, 89, 233, 89, 233, 89, 233, 142},
     "abcabcabc12",
     8,
     "ATTTTTTA"},
    {"X12AllSpecials", {238, 89, 217, 6, 148, 254, 58, 91}, "AB\r*> 9Z", 8, "AXXXXXAA"},
    {"X12UnlatchThenPad", {238, 89, 233, 89, 233, 254, 142, 129}, "ABCABC12", 7, "AXXXXXA"},
    {"X12ImplicitAscii", {238, 89, 233, 89, 233, 89, 233, 50}, "ABCABCABC1", 8, "AXXXXXXA"},
    {"EdifactUnlatchFourth", {240, 4, 32, 196, 20, 97, 223, 129}, "ABCDEFG", 7, "AEEEEEE"},
    {"EdifactUnlatchThird", {240, 4, 32, 196, 20, 103, 192, 129}, "ABCDEF", 7, "AEEEEEE"},
    {"EdifactValueEdges", {240, 1, 232, 63, 187, 167, 192, 129}, "@^ ?.:", 7, "AEEEEEE"},
    {"EdifactOneLeft", {240, 4, 32, 196, 70}, "ABCDE", 5, "AEEEA"},
    {"EdifactTwoLeft", {240, 66, 67}, "AB", 3, "AAA"},
    {"Base256Hello", {231, 49, 9, 188, 88, 238, 135, 129}, "Hello", 7, "ABBBBBB"},
    {"Base256Full", {231, 50, 9, 188, 88, 238, 135, 206}, "Hello!", 8, "ABBBBBBB"},
    {"Base256ThenPads",
     {231, 57, 2, 153, 47, 198, 93, 243, 138, 32, 183, 78, 228, 123, 17, 129, 133, 28},
     "ABCDEFGHIJKLM",
     15,
     "ABBBBBBBBBBBBBB"},
};
INSTANTIATE_TEST_SUITE_P(Dmtxwrite, ValidStreams, ::testing::ValuesIn(kDmtxwrite), CaseName);

// A two-codeword Base256 length: 300 bytes 'x' in the 368 data codewords
// of a 72x72 symbol, built by the randomising rules and checked at both
// ends against dmtxwrite's listing for the same data.
TEST(CodewordDecoder, Base256TwoCodewordLength) {
  const auto randomise255 = [](int byte, std::size_t p) {
    return static_cast<std::uint8_t>((byte + static_cast<int>((149 * p) % 255) + 1) % 256);
  };
  const auto pad253 = [](std::size_t p) {
    const int pad = 129 + static_cast<int>((149 * p) % 253) + 1;
    return static_cast<std::uint8_t>(pad > 254 ? pad - 254 : pad);
  };
  Codewords cw{231, randomise255(250, 2), randomise255(50, 3)};  // (250 - 249) * 250 + 50
  while (cw.size() < 303) cw.push_back(randomise255('x', cw.size() + 1));
  cw.push_back(129);
  while (cw.size() < 368) cw.push_back(pad253(cw.size() + 1));
  ASSERT_EQ((Codewords{cw.begin(), cw.begin() + 6}), (Codewords{231, 38, 243, 207, 100, 250}));
  ASSERT_EQ((Codewords{cw.end() - 3, cw.end()}), (Codewords{15, 165, 60}));

  const DecodedCodewords decoded = DecodeDataCodewords(cw);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(AsString(decoded.bytes), std::string(300, 'x'));
  EXPECT_EQ(decoded.dataEnd, 303u);
  EXPECT_EQ(decoded.schemes, "A" + std::string(302, 'B'));
}

struct InvalidStream {
  const char* name;
  Codewords codewords;
  std::string error;  // a part of the message, with the position it names
};

void PrintTo(const InvalidStream& c, std::ostream* os) { *os << c.name; }

class InvalidStreams : public ::testing::TestWithParam<InvalidStream> {};

TEST_P(InvalidStreams, AreRejected) {
  const InvalidStream& c = GetParam();
  const DecodedCodewords decoded = DecodeDataCodewords(c.codewords);
  EXPECT_FALSE(decoded.ok);
  EXPECT_NE(decoded.error.find(c.error), std::string::npos) << decoded.error;
}

std::string InvalidName(const ::testing::TestParamInfo<InvalidStream>& info) {
  return info.param.name;
}

const InvalidStream kInvalidAscii[] = {
    {"Zero", {66, 0}, "invalid codeword 0 at 1"},
    {"Codeword242", {242}, "invalid codeword 242 at 0"},
    {"UnlatchInAscii", {66, 254}, "invalid codeword 254 at 1"},
    {"Codeword255", {255}, "invalid codeword 255 at 0"},
    {"StructuredAppendNotFirst", {66, 233, 0x11, 1, 1}, "structured append at 1 is not the first"},
    {"StructuredAppendCut", {233, 0x0F}, "structured append at 0 is cut short"},
    {"StructuredAppendOfOne", {233, 0x00, 1, 1}, "names symbol 1 of 17"},
    {"StructuredAppendIndexPastCount", {233, 0x2F, 1, 1}, "names symbol 3 of 2"},
    {"StructuredAppendFileIdZero", {233, 0x0F, 0, 1}, "file id outside 1 to 254"},
    {"ReaderProgrammingNotFirst", {66, 234}, "reader programming at 1 is not the first"},
    {"ReaderProgrammingAndAppend",
     {234, 233, 0x0F, 1, 1},
     "structured append at 1 is not the first"},
    {"MacroInTheMiddle", {66, 236}, "macro at 1 is not at the start"},
    {"EciCut", {66, 241}, "ECI at 1 is cut short"},
    {"EciTwoCodewordsCut", {241, 128}, "ECI at 0 is cut short"},
    {"EciOutOfRange", {241, 208, 1, 1}, "ECI at 0 starts with 208"},
    {"UpperShiftOnDigits", {235, 130}, "upper shift at 0 is followed by codeword 130 at 1"},
    {"UpperShiftOnPad", {235, 129}, "upper shift at 0 is followed by codeword 129 at 1"},
    {"UpperShiftOnLatch", {235, 230, 91, 11}, "upper shift at 0 is followed by codeword 230 at 1"},
    {"UpperShiftLast", {66, 235}, "upper shift at 1 ends the data"},
    {"DataAfterPad", {66, 129, 66}, "codeword 66 at 2 follows the pad at 1"},
    // The pad at position 3 is 70: neither 71 nor a second plain 129.
    {"WrongRandomisedPad",
     {66, 129, 71},
     "codeword 71 at 2 follows the pad at 1 but is not the pad 70"},
    {"PlainPadWhereRandomisedIsDue", {66, 129, 129}, "codeword 129 at 2 follows the pad at 1"},
    {"ImplicitAsciiZero", {230, 91, 11, 0}, "invalid codeword 0 at 3"},
};
INSTANTIATE_TEST_SUITE_P(Ascii, InvalidStreams, ::testing::ValuesIn(kInvalidAscii), InvalidName);

// Plain pads, as the ASCII stage of the window writes them: 129 every one,
// and then a randomised pad is out of place.
TEST(CodewordDecoder, PlainPadsWhenAskedFor) {
  const DecodedCodewords plain = DecodeDataCodewords(Codewords{66, 129, 129, 129}, PadRule::Plain);
  ASSERT_TRUE(plain.ok) << plain.error;
  EXPECT_EQ(AsString(plain.bytes), "A");
  EXPECT_EQ(plain.dataEnd, 1u);
  const DecodedCodewords mixed = DecodeDataCodewords(Codewords{66, 129, 70, 220}, PadRule::Plain);
  EXPECT_FALSE(mixed.ok);
  EXPECT_NE(mixed.error.find("codeword 70 at 2"), std::string::npos) << mixed.error;
}

const InvalidStream kInvalidPairs[] = {
    {"C40PairOver63999", {230, 250, 1}, "pair 250, 1 at 1"},
    {"C40PairBelowZero", {230, 0, 0}, "pair 0, 0 at 1"},
    {"X12PairOver63999", {238, 89, 233, 250, 1}, "pair 250, 1 at 3"},
    {"C40ShiftTwo28", {230, 10, 175}, "invalid C40 value 28 in shift set 2"},  // 1 28 14
    {"C40ShiftTwo29", {230, 10, 215}, "invalid C40 value 29 in shift set 2"},  // 1 29 14
    {"C40ShiftTwo31", {230, 11, 39}, "invalid C40 value 31 in shift set 2"},   // 1 31 14
    {"C40ShiftOne32", {230, 5, 15}, "invalid C40 value 32 in shift set 1"},    // 0 32 14
    {"C40ShiftThree32", {230, 17, 143}, "invalid C40 value 32 in shift set 3"},
    {"TextShiftThree32", {239, 17, 143}, "invalid Text value 32 in shift set 3"},
    {"TextShiftTwo28", {239, 10, 175}, "invalid Text value 28 in shift set 2"},
    // 14 15 16 | 14 14 1: Shift 2 with nothing after it.
    {"ShiftTwoAtTheEnd", {230, 89, 233, 89, 178}, "shift 2 in the pair at 3 acts on nothing"},
    {"ShiftThreeAtUnlatch", {230, 89, 179, 254, 66}, "shift 3 in the pair at 1 acts on nothing"},
    {"ShiftTwoBeforeImplicitAscii", {239, 89, 178, 66}, "shift 2 in the pair at 1"},
    // 14 1 30, and 1 30 0: the Shift 1 pad is no character for the upper shift.
    {"UpperShiftAtTheEnd", {230, 87, 199}, "upper shift in the pair at 1 acts on nothing"},
    {"UpperShiftOnPad", {230, 10, 241, 254}, "upper shift in the pair at 1 acts on nothing"},
    // 1 30 1 | 30 14 14
    {"TwoUpperShifts", {230, 10, 242, 189, 191}, "two upper shifts in the pair at 3"},
};
INSTANTIATE_TEST_SUITE_P(C40TextX12, InvalidStreams, ::testing::ValuesIn(kInvalidPairs),
                         InvalidName);

const InvalidStream kInvalidFields[] = {
    // 011111 01: the bits after the unlatch must be zero.
    {"EdifactUnlatchTrailingBits", {240, 125, 66, 67}, "bits after the EDIFACT unlatch at 1"},
    {"Base256NoLength", {66, 231}, "Base256 field at 1 has no length"},
    {"Base256PastTheEnd", {231, 49, 9}, "Base256 field at 0 of 5 bytes runs past"},
    {"Base256NoSecondLength", {231, 38}, "Base256 field at 0 lacks the second length codeword"},
    {"Base256SecondLengthOver249", {231, 38, 187, 0}, "second length byte 250 over 249"},
};
INSTANTIATE_TEST_SUITE_P(EdifactBase256, InvalidStreams, ::testing::ValuesIn(kInvalidFields),
                         InvalidName);

}  // namespace
}  // namespace ecc200::test
