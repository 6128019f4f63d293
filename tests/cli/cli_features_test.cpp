// SPDX-License-Identifier: Apache-2.0
// The application features through the tool, each read back by zxing-cpp's
// ZXingReader as what it is (and by libdmtx where it reads the feature):
// GS1, GS1 Digital Link, ECI, structured append (single symbols and --split), reader
// programming, the 05/06 macros, DMRE and the compat order of 144 x 144.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolRunner.h"

namespace ecc200::test {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Runs the tool into dir/out.png and returns ZXingReader's report of it.
std::string EncodeAndReport(const TTempDir& dir, std::vector<std::string> args) {
  args.push_back("-o");
  args.push_back(dir / "out.png");
  const TRun run = RunTool(args);
  EXPECT_EQ(run.status, 0) << run.err;
  return ZXingReport(dir.path() / "out.png");
}

// ---------------------------------------------------------------------------
// GS1

TEST(Gs1, ReadAsGs1WithGroupSeparatorsBetweenVariableFields) {
  const TTempDir dir;
  for (const std::string input : {"(01)09521234543213(17)251231(10)ABC123(21)XYZ",
                                  "[01]09521234543213[17]251231[10]ABC123[21]XYZ"}) {
    const std::string report = EncodeAndReport(dir, {"--gs1", input});
    EXPECT_TRUE(Contains(report, "Identifier: ]d2")) << report;
    EXPECT_TRUE(Contains(report, "Content:    GS1")) << report;
    // (01) and (17) are of fixed length: no separator; (10) is not.
    EXPECT_EQ(ReadWithZXing(dir.path() / "out.png"),
              "01095212345432131725123110ABC123\x1d"
              "21XYZ");
  }
}

TEST(Gs1, GsSeparatorWritesTheByteInsteadOfFnc1) {
  const TTempDir dir;
  const std::string report =
      EncodeAndReport(dir, {"--gs1", "--gs-separator", "(01)09521234543213(10)ABC(21)XYZ"});
  EXPECT_TRUE(Contains(report, "Identifier: ]d2")) << report;
  EXPECT_EQ(ReadWithZXing(dir.path() / "out.png"),
            "010952123454321310ABC\x1d"
            "21XYZ");
}

TEST(Gs1, InfoListsTheFields) {
  const TRun run = RunTool({"--info", "--gs1", "(01)09521234543213(10)ABC"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "GS1:             FNC1 first\n")) << run.out;
  EXPECT_TRUE(Contains(run.out, "  (01) 09521234543213  GTIN\n")) << run.out;
  EXPECT_TRUE(Contains(run.out, "  (10) ABC  ")) << run.out;
}

TEST(Gs1, RefusedElementStringsNameTheAiAndWriteNothing) {
  const struct {
    std::string input;
    std::string message;
  } cases[] = {
      {"(01)09521234543214", "(01)"},  // check digit
      {"(17)251232", "(17)"},          // no such date
      {"01095212345432", "AI"},        // no AI in brackets
      {"(10)", "(10)"},                // empty field
  };
  const TTempDir dir;
  for (const auto& c : cases) {
    const TRun run = RunTool({"--gs1", "-o", dir / "out.png", c.input});
    EXPECT_EQ(run.status, 1) << c.input;
    EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(dir.List().empty());
  }
}

// ---------------------------------------------------------------------------
// GS1 Digital Link

// The URI is plain data: read back as itself, under ]d1, not as GS1
// element strings (]d2).
TEST(DigitalLink, ReadBackAsTheUriItself) {
  const TTempDir dir;
  const std::string uri =
      "https://id.gs1.org/01/09520123456788/10/AB%2F12/21/S1?17=261231&linkType=all";
  const std::string report = EncodeAndReport(dir, {"--digital-link", uri});
  EXPECT_TRUE(Contains(report, "Identifier: ]d1")) << report;
  EXPECT_EQ(ReadWithZXing(dir.path() / "out.png"), uri);
  EXPECT_EQ(ReadWithDmtx(dir.path() / "out.png"), uri);
}

TEST(DigitalLink, ConvertsEachWayAndRefusesAsGs1Does) {
  const struct {
    std::vector<std::string> args;
    std::string input;  // standard input
    int status;
    std::string out;  // standard output, or a part of the message
  } cases[] = {
      {{"--to-element-string", "https://example.com/p/01/09520123456788/21/A%2FB?17=261231"},
       "",
       0,
       "(01)09520123456788(21)A/B(17)261231\n"},
      // From standard input, its line ending dropped.
      {{"--to-digital-link", "--domain", "https://example.com/p"},
       "(01)09520123456788(17)261231(21)A/B\n",
       0,
       "https://example.com/p/01/09520123456788/21/A%2FB?17=261231\n"},
      {{"--to-element-string", "https://id.gs1.org/01/09520123456789"},
       "",
       1,
       "GS1 AI (01): check digit is 9, expected 8"},
      {{"--to-digital-link", "(01)09520123456788", "--domain", "id.gs1.org"},
       "",
       2,
       "must start with http"},
      {{"--digital-link", "--gs1", "https://id.gs1.org/01/09520123456788"}, "", 2, "--gs1"},
      {{"--domain", "https://example.com", "x"}, "", 2, "--domain"},
  };
  for (const auto& c : cases) {
    const TRun run = RunTool(c.args, c.input);
    EXPECT_EQ(run.status, c.status) << c.args[0] << "\n" << run.err;
    if (c.status == 0) {
      EXPECT_EQ(run.out, c.out);
    } else {
      EXPECT_TRUE(Contains(run.err, c.out)) << run.err;
    }
  }
}

TEST(DigitalLink, InfoListsTheFieldsOfTheElementString) {
  const TRun run =
      RunTool({"--info", "--digital-link", "https://id.gs1.org/01/09520123456788/10/ABC?x=1"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out,
                       "GS1 Digital Link: plain data, no FNC1\n"
                       "  (01) 09520123456788  GTIN\n"
                       "  (10) ABC  BATCH/LOT\n"))
      << run.out;
  EXPECT_FALSE(Contains(run.out, "FNC1 first")) << run.out;
}

TEST(DigitalLink, RefusedUrisWriteNothing) {
  const TTempDir dir;
  const TRun run = RunTool(
      {"--digital-link", "-o", dir / "out.png", "https://id.gs1.org/01/09520123456788/21/1/10/A"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err, "out of order")) << run.err;
  EXPECT_TRUE(dir.List().empty());
}

// ---------------------------------------------------------------------------
// ECI, reader programming, macros

TEST(Eci, MarksTheTextAndKeepsTheBytes) {
  const TTempDir dir;
  const std::string report = EncodeAndReport(dir, {"--eci", "26", "h\xc3\xa9llo 12345"});
  EXPECT_TRUE(Contains(report, "HasECI:     true")) << report;
  EXPECT_TRUE(Contains(report, "Text:       \"h\xc3\xa9llo 12345\"")) << report;
  const TRun info = RunTool({"--info", "--eci", "26", "x"});
  EXPECT_TRUE(Contains(info.out, "ECI:             26, UTF-8, as given\n")) << info.out;
}

TEST(ReaderProgramming, IsReadAsSuch) {
  const TTempDir dir;
  const std::string report = EncodeAndReport(dir, {"--reader-init", "SET 42"});
  EXPECT_TRUE(Contains(report, "Reader Initialisation/Programming")) << report;
  EXPECT_TRUE(Contains(report, "Text:       \"SET 42\"")) << report;
}

TEST(Macro, HeaderAndTrailerBecomeOneCodewordAndComeBack) {
  const TTempDir dir;
  for (const std::string macro : {"05", "06"}) {
    const std::string message = "[)>\x1e" + macro + "\x1dPART 12345\x1e\x04";
    WriteFile(dir.path() / "message", message);
    const TRun info = RunTool({"--info", "--file", dir / "message"});
    EXPECT_TRUE(Contains(info.out, "macro:           " + macro)) << info.out;
    const TRun run = RunTool({"--file", dir / "message", "-o", dir / "out.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWithDmtx(dir.path() / "out.png"), message);
    EXPECT_EQ(ReadWithZXing(dir.path() / "out.png"), message);
  }
}

// Structured append wants the first codeword as a macro does: inside a
// sequence the message keeps its header and trailer as data, and readers
// give it back whole.
TEST(Macro, InsideAStructuredAppendSymbolIsData) {
  const TTempDir dir;
  const std::string message =
      "[)>\x1e"
      "05\x1dPART 12345\x1e\x04";
  WriteFile(dir.path() / "message", message);
  const TRun listing =
      RunTool({"--append", "1/2", "--format", "codewords", "--file", dir / "message"});
  ASSERT_EQ(listing.status, 0) << listing.err;
  EXPECT_EQ(listing.out.substr(0, 10), "   1 233 d") << listing.out;
  EXPECT_FALSE(Contains(listing.out, "macro")) << listing.out;
  const TRun run = RunTool({"--append", "1/2", "--file", dir / "message", "-o", dir / "out.png"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(ZXingReport(dir.path() / "out.png"), "Structured Append: symbol 1 of 2"));
  EXPECT_EQ(ReadWithZXing(dir.path() / "out.png"), message);
}

// ---------------------------------------------------------------------------
// Structured append

TEST(StructuredAppend, EachSymbolNamesItsPlace) {
  const TTempDir dir;
  const std::string report =
      EncodeAndReport(dir, {"--append", "2/3", "--file-id", "1,2", "PART TWO"});
  EXPECT_TRUE(Contains(report, "Structured Append: symbol 2 of 3 (parity/id: '258')")) << report;
  EXPECT_EQ(ReadWithZXing(dir.path() / "out.png"), "PART TWO");
}

TEST(StructuredAppend, SplitWritesEveryPartWithOneFileId) {
  const TTempDir dir;
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + ": lower case text; ";
  WriteFile(dir.path() / "long.txt", text);
  const TRun run =
      RunTool({"--split", "--size", "36x36", "--file", dir / "long.txt", "-o", dir / "part.png"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> files = dir.List();
  ASSERT_GE(files.size(), 4u);  // long.txt and three parts or more
  const std::size_t count = files.size() - 1;
  std::string joined, id;
  for (std::size_t k = 1; k <= count; ++k) {
    const auto path = dir.path() / ("part-" + std::to_string(k) + ".png");
    const std::string report = ZXingReport(path);
    const std::string place =
        "Structured Append: symbol " + std::to_string(k) + " of " + std::to_string(count);
    ASSERT_TRUE(Contains(report, place)) << report;
    const std::string thisId = report.substr(report.find("parity/id:"), 20);
    if (k == 1) id = thisId;
    EXPECT_EQ(thisId, id);
    joined += ReadWithZXing(path).value_or("<unread>");
  }
  EXPECT_EQ(joined, text);
}

// Listings and explain pictures of a split: one a symbol, named as the
// PNGs are, each of its own symbol of the sequence.
TEST(StructuredAppend, SplitListsAndExplainsEverySymbol) {
  const TTempDir dir;
  const std::string text(150, 'x');
  WriteFile(dir.path() / "long.txt", text);
  const std::vector<std::string> split = {"--split", "--size", "20x20", "--file", dir / "long.txt"};
  const auto run = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = split;
    args.insert(args.end(), extra.begin(), extra.end());
    return RunTool(args);
  };
  ASSERT_EQ(run({"-o", dir / "part.png"}).status, 0);
  const TRun listing = run({"--format", "codewords", "-o", dir / "part.txt"});
  ASSERT_EQ(listing.status, 0) << listing.err;
  const TRun explain = run({"--explain", "-o", dir / "part.svg"});
  ASSERT_EQ(explain.status, 0) << explain.err;
  const std::size_t count = dir.List().size() / 3;  // long.txt and three files a symbol
  ASSERT_GE(count, 3u);
  for (std::size_t k = 1; k <= count; ++k) {
    const std::string name = dir / ("part-" + std::to_string(k));
    const std::string place = "symbol " + std::to_string(k) + " of " + std::to_string(count);
    EXPECT_TRUE(Contains(ReadFile(name + ".txt"), "structured append, " + place)) << name;
    EXPECT_TRUE(Contains(ReadFile(name + ".svg"), "structured append, " + place)) << name;
    EXPECT_TRUE(Contains(ZXingReport(name + ".png"), "Structured Append: " + place)) << name;
  }
  const TRun toStandardOutput = run({"--format", "codewords"});
  EXPECT_EQ(toStandardOutput.status, 2);
  EXPECT_TRUE(Contains(toStandardOutput.err, "give -o NAME.txt to write NAME-1.txt"))
      << toStandardOutput.err;
}

TEST(StructuredAppend, SplitOfDataThatFitsWritesOneSymbol) {
  const TTempDir dir;
  const TRun run = RunTool({"--split", "-o", dir / "one.png", "short"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(dir.List(), std::vector<std::string>{"one.png"});
  EXPECT_FALSE(Contains(ZXingReport(dir.path() / "one.png"), "Structured Append"));
}

TEST(StructuredAppend, SplitThatCannotBeWrittenLeavesNoPart) {
  const TTempDir dir;
  // The third part's name is a directory: nothing may be left behind.
  std::filesystem::create_directory(dir.path() / "part-3.png");
  const TRun run =
      RunTool({"--split", "--size", "14x14", "-o", dir / "part.png", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"});
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_EQ(dir.List(), std::vector<std::string>{"part-3.png"});
}

// ---------------------------------------------------------------------------
// Options that contradict each other or are out of range: exit 2.

TEST(FeatureOptions, BadCombinationsAreUsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"--reader-init", "--gs1", "(10)A"},
      {"--reader-init", "--append", "1/2", "x"},
      {"--append", "3/2", "x"},
      {"--append", "1/17", "x"},
      {"--append", "1/1", "x"},
      {"--file-id", "0,5", "--append", "1/2", "x"},
      {"--file-id", "1,2", "x"},
      {"--eci", "1000000", "x"},
      {"--eci", "-1", "x"},
      {"--gs-separator", "x"},
      {"--split", "--append", "1/2", "x"},
      {"--144", "zxing", "x"},
      {"--size", "8x50", "x"},
  };
  const TTempDir dir;
  for (std::vector<std::string> args : cases) {
    args.push_back("-o");
    args.push_back(dir / "out.png");
    const TRun run = RunTool(args);
    EXPECT_EQ(run.status, 2) << args[0] << " " << args[1] << ": " << run.err;
    EXPECT_TRUE(dir.List().empty());
  }
}

// ---------------------------------------------------------------------------
// DMRE and 144 x 144

TEST(Dmre, ForcedByItsSizeAndChosenWithRect) {
  const TTempDir dir;
  const std::string report = EncodeAndReport(dir, {"--size", "8x48", "DMRE 8x48"});
  EXPECT_TRUE(Contains(report, "Text:       \"DMRE 8x48\"")) << report;
  // 84 digits take 42 codewords: 16 x 48 (768 modules) among the ISO
  // rectangles, 20 x 36 (720) when DMRE may be chosen.
  const std::string digits(84, '7');
  const TRun info = RunTool({"--info", "--rect", "--dmre", digits});
  EXPECT_TRUE(Contains(info.out, "size:            20 x 36 modules")) << info.out;
  EXPECT_TRUE(Contains(info.out, "(DMRE)")) << info.out;
  const TRun iso = RunTool({"--info", "--rect", digits});
  EXPECT_TRUE(Contains(iso.out, "size:            16 x 48 modules")) << iso.out;
}

TEST(Order144, CompatIsReadByZXingAndIsoByLibdmtx) {
  const TTempDir dir;
  const std::string text(1200, 'x');
  TRun run = RunTool({"--size", "144x144", "--144", "compat", "-o", dir / "compat.png", text});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadWithZXing(dir.path() / "compat.png"), text);
  run = RunTool({"--size", "144x144", "-o", dir / "iso.png", text});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadWithDmtx(dir.path() / "iso.png"), text);
}

}  // namespace
}  // namespace ecc200::test
