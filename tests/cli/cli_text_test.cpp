// SPDX-License-Identifier: Apache-2.0
// Text as people type it: UTF-8 converted to the character set of an ECI
// (ISO/IEC 8859-1 without one when it holds the text), segments of several
// character sets, escape sequences and batch files named after their lines;
// read back by zxing-cpp's ZXingReader with the ECI it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ToolRunner.h"

namespace ecc200::test {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

struct TReadBack {
  std::string name;
  std::vector<std::string> args;
  std::string text;  // as ZXingReader prints it
  std::string
      eci;  // the ECI marker in its BytesECI line ("5C 30 30 30 30 32 30" for 20), or "" for none
};

// "\000020" as ZXingReader's hex: 5C and six digits.
std::string EciMarker(const std::string& digits) {
  std::string hex = "5C";
  for (char d : digits) hex += " 3" + std::string(1, d);
  return hex;
}

TEST(TextReadBack, ZXingReadsTheExactTextWithTheEci) {
  const TReadBack cases[] = {
      {"latin1_without_eci", {"M\xC3\xBCller"}, "M\xC3\xBCller", ""},
      {"latin1_eci_3", {"--eci", "3", "M\xC3\xBCller"}, "M\xC3\xBCller", EciMarker("000003")},
      {"shift_jis_eci_20",
       {"--eci", "20", "\xE6\x97\xA5\xE6\x9C\xAC"},
       "\xE6\x97\xA5\xE6\x9C\xAC",
       EciMarker("000020")},
      {"greek_eci_9",
       {"--eci", "9", "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1"},
       "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1",
       EciMarker("000009")},
      {"beyond_latin1_gets_utf8",
       {"\xE6\x97\xA5\xE6\x9C\xAC \xE2\x82\xAC"},
       "\xE6\x97\xA5\xE6\x9C\xAC \xE2\x82\xAC",
       EciMarker("000026")},
      {"latin1_then_shift_jis",
       {"M\xC3\xBCller", "--seg", "20,\xE6\x97\xA5\xE6\x9C\xAC"},
       "M\xC3\xBCller\xE6\x97\xA5\xE6\x9C\xAC",
       EciMarker("000020")},
      {"segments_only",
       {"--seg", "9,\xCE\xB1", "--seg", "26,\xE2\x82\xAC"},
       "\xCE\xB1\xE2\x82\xAC",
       EciMarker("000026")},
  };
  const TTempDir dir;
  for (const TReadBack& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", dir / "out.png"});
    const TRun run = RunTool(args);
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    const std::string report = ZXingReport(dir.path() / "out.png");
    EXPECT_TRUE(Contains(report, "Text:       \"" + c.text + "\"")) << c.name << "\n" << report;
    if (c.eci.empty()) {
      EXPECT_TRUE(Contains(report, "HasECI:     false")) << c.name << "\n" << report;
    } else {
      EXPECT_TRUE(Contains(report, c.eci)) << c.name << "\n" << report;
    }
  }
}

// zxing-cpp 1.4 reports ECI 32 but shows GB 18030's bytes as Latin-1: the
// bytes it reads are compared, converted back by iconv.
TEST(TextReadBack, ChineseUnderGb18030) {
  const TTempDir dir;
  const TRun run = RunTool({"--eci", "32", "-o", dir / "out.png", "\xE4\xB8\xAD\xE6\x96\x87"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string report = ZXingReport(dir.path() / "out.png");
  EXPECT_TRUE(Contains(report, "Bytes:      D6 D0 CE C4\n")) << report;
  EXPECT_TRUE(Contains(report, EciMarker("000032") + " D6 D0 CE C4")) << report;
  const TRun back =
      test::Run("/usr/bin/iconv", {"-f", "GB18030", "-t", "UTF-8"}, "\xD6\xD0\xCE\xC4");
  EXPECT_EQ(back.out, "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST(TextReadBack, EscapedIso15434MessageBecomesTheMacro) {
  const TTempDir dir;
  const std::string escaped = "[)>\\R06\\G17V123\\G1PABC\\R\\E";
  const TRun codewords = RunTool({"--esc", "--format", "codewords", escaped});
  ASSERT_EQ(codewords.status, 0) << codewords.err;
  EXPECT_TRUE(codewords.out.starts_with("   1 237 data  macro 06\n")) << codewords.out;
  ASSERT_EQ(RunTool({"--esc", "-o", dir / "out.png", escaped}).status, 0);
  const std::string report = ZXingReport(dir.path() / "out.png");
  EXPECT_TRUE(Contains(report, "Content:    ISO15434")) << report;
  EXPECT_EQ(ReadWithZXing(dir.path() / "out.png"),
            "[)>\x1e"
            "06\x1d"
            "17V123\x1d"
            "1PABC\x1e\x04");
}

TEST(TextSegments, CodewordsAndExplanationShowTheEci) {
  const TRun listing =
      RunTool({"--format", "codewords", "M\xC3\xBCller", "--seg", "20,\xE6\x97\xA5"});
  ASSERT_EQ(listing.status, 0) << listing.err;
  // After "Müller" (M, upper shift, ü, l, l, e, r): 241 and 20 + 1.
  EXPECT_TRUE(Contains(listing.out, "   8 241 data  ECI 20\n   9  21 data  ECI 20\n"))
      << listing.out;
  const TTempDir dir;
  const TRun svg = RunTool({"--explain", "-o", dir / "e.svg", "A", "--seg", "9,\xCE\xB1"});
  ASSERT_EQ(svg.status, 0) << svg.err;
  EXPECT_TRUE(Contains(ReadFile(dir.path() / "e.svg"), "ECI 9")) << "no ECI in the picture";
  // Segments are one symbol's: --split and GS1 refuse them.
  EXPECT_EQ(RunTool({"--split", "-o", dir / "s.png", "A", "--seg", "9,B"}).status, 2);
  EXPECT_EQ(RunTool({"--gs1", "-o", dir / "g.png", "(10)A", "--seg", "9,B"}).status, 2);
}

TEST(Escapes, EverySequenceGivesItsByte) {
  const TTempDir dir;
  const TRun run =
      RunTool({"--esc", "--binary", "-o", dir / "out.png",
               "\\0\\E\\a\\b\\t\\n\\v\\f\\r\\e\\G\\R\\\\\\x41\\d066\\o103\\u00e9\\U01F600"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadWithDmtx(dir.path() / "out.png"),
            std::string(
                "\0\x04\x07\x08\x09\x0a\x0b\x0c\x0d\x1b\x1d\x1e\\ABC\xC3\xA9\xF0\x9F\x98\x80", 22));
  // In text, \xHH is the character U+00HH: Latin-1 without an ECI.
  ASSERT_EQ(RunTool({"--esc", "-o", dir / "out.png", "M\\xFCller"}).status, 0);
  EXPECT_EQ(ReadWithDmtx(dir.path() / "out.png"), "M\xFCller");
  // In a file, bytes: \xFC is that byte, not a character.
  WriteFile(dir.path() / "in", "A\\xFC");
  ASSERT_EQ(RunTool({"--esc", "--file", dir / "in", "-o", dir / "out.png"}).status, 0);
  EXPECT_EQ(ReadWithDmtx(dir.path() / "out.png"), "A\xFC");
}

TEST(TextInfo, SaysWhichEciAndWhy) {
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"M\xC3\xBCller"}, "ECI:             none: ISO/IEC 8859-1, the default, holds the text\n"},
      {{"\xE2\x82\xAC"},
       "ECI:             26, UTF-8: the text has characters outside ISO/IEC 8859-1\n"},
      {{"--eci", "20", "\xE6\x97\xA5"}, "ECI:             20, Shift JIS, as given\n"},
      {{"--binary", "--eci", "20", "\xE6\x97\xA5"},
       "ECI:             20, Shift JIS, as given (the bytes are not converted)\n"},
      {{"A", "--seg", "20,\xE6\x97\xA5"},
       "segment 2:       ECI 20, Shift JIS, as given (from byte 2)\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--info"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const TRun run = RunTool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, c.line)) << run.out;
  }
  EXPECT_FALSE(Contains(RunTool({"--info", "ABC"}).out, "ECI")) << "plain ASCII has no ECI line";
}

TEST(TextRefused, ClearMessagesAndNothingWritten) {
  std::vector<std::string> elevenSegments;
  for (int k = 0; k < 11; ++k) elevenSegments.insert(elevenSegments.end(), {"--seg", "3,a"});
  const struct {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string message;
  } cases[] = {
      {"outside the eci's set",
       {"--eci", "3", "ab\xE6\x97\xA5"},
       "",
       1,
       "character 3 (U+65E5 '\xE6\x97\xA5', byte 3 of the text) is not in ISO/IEC 8859-1 (ECI 3)"},
      {"outside a segment's set",
       {"A", "--seg", "9,\xE6\x97\xA5"},
       "",
       1,
       "segment 2: character 1"},
      {"invalid utf-8",
       {},
       "ab\xFF",
       1,
       "byte 3 of the input is not valid UTF-8 (give --binary to encode bytes as they are)"},
      {"escape at the end", {"--esc", "abc\\"}, "", 2, "a lone '\\' at the end of the text"},
      {"hex escape cut short", {"--esc", "ab\\x4"}, "", 2, "bad escape '\\x4' at byte 3"},
      {"unknown escape", {"--esc", "a\\q"}, "", 2, "bad escape '\\q' at byte 2: unknown escape"},
      {"unknown escape, a NUL byte after it",
       {"--esc"},
       std::string("\\q\0abc", 6),
       2,
       "bad escape '\\q\\x00abc' at byte 1: unknown escape\n"},
      {"escape above 255", {"--esc", "\\d300"}, "", 2, "above 255"},
      {"eleven segments", elevenSegments, "", 2, "--seg: 11 segments, at most 10"},
      {"segment without eci", {"--seg", "abc"}, "", 2, "expected N,TEXT"},
      {"eci without character set",
       {"--eci", "171", "abc"},
       "",
       1,
       "ECI 171 names no character set"},
  };
  const TTempDir dir;
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"-o", dir / "out.png"});
    const TRun run = RunTool(args, c.input);
    EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
    EXPECT_TRUE(Contains(run.err, c.message)) << c.name << ": " << run.err;
    EXPECT_TRUE(dir.List().empty()) << c.name;
  }
}

// Characters that would show a name otherwise than it is become '_' too;
// the letters of other scripts stay.
TEST(BatchNames, NoNameShowsOtherwiseThanItIs) {
  const struct {
    std::string line, name;
  } cases[] = {
      {"\xE2\x80\xAEgnp.exe", "_gnp.exe.png"},  // U+202E, right-to-left override
      {"a\xE2\x80\xA8"
       "b",
       "a_b.png"},                                  // U+2028, line separator
      {"\xEF\xBB\xBFlist", "_list.png"},            // a byte order mark
      {"c1\xC2\x85", "c1_.png"},                    // U+0085, next line (C1)
      {"zero\xE2\x80\x8Bwidth", "zero_width.png"},  // U+200B
      {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC.png"},
  };
  std::string lines;
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    lines += c.line + "\n";
    expected.push_back(c.name);
  }
  std::sort(expected.begin(), expected.end());
  const TTempDir dir;
  const TRun run = RunTool({"--batch", "-", "--outdir", dir / "out", "--name", "data"}, lines);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ListDirectory(dir.path() / "out"), expected);
}

// A name given in an earlier window of lines (16,384 a window) is still
// known as given, three windows on, after the names of the first two were
// merged.
TEST(BatchNames, RepeatedAcrossWindows) {
  std::string lines = "dup\n";
  for (int no = 2; no <= 16390; ++no) lines.append("n").append(std::to_string(no)).append("\n");
  lines += "dup\ndup\nn2\n";
  for (int no = 1; no <= 16390; ++no) lines.append("m").append(std::to_string(no)).append("\n");
  lines += "dup\nn3\nm5\n";
  const TTempDir dir;
  const TRun run = RunTool(
      {"--batch", "-", "--outdir", dir / "out", "--name", "data", "--format", "matrix"}, lines);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> files = ListDirectory(dir.path() / "out");
  EXPECT_EQ(files.size(), 32786u);
  for (const char* name : {"dup.txt", "dup-2.txt", "dup-3.txt", "dup-4.txt", "n2.txt", "n2-2.txt",
                           "n3-2.txt", "m5-2.txt"}) {
    EXPECT_TRUE(std::binary_search(files.begin(), files.end(), name)) << name;
  }
}

TEST(BatchNames, FilesNamedAfterTheirLines) {
  const TTempDir dir;
  const std::string lines =
      "ABC\na/b\nABC\n\n..hidden\nM\xC3\xBCller\n" + std::string(300, 'x') + "\nA\\tB\n";
  const TRun run = RunTool(
      {"--batch", "-", "--outdir", dir / "out", "--name", "data", "--esc", "--format", "matrix"},
      lines);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ListDirectory(dir.path() / "out"),
            (std::vector<std::string>{"ABC-2.txt", "ABC.txt", "A_tB.txt", "M\xC3\xBCller.txt",
                                      "_.hidden.txt", "_.txt", "a_b.txt",
                                      std::string(120, 'x') + ".txt"}));
  // Escapes in batch lines: \t is a tab, and Müller is Latin-1.
  EXPECT_EQ(ReadFile(dir.path() / "out" / "A_tB.txt"), MatrixLines(EncodeWithLibrary("A\tB")));
  EXPECT_EQ(ReadFile(dir.path() / "out" / "M\xC3\xBCller.txt"),
            MatrixLines(EncodeWithLibrary("M\xFCller")));
}

}  // namespace
}  // namespace ecc200::test
