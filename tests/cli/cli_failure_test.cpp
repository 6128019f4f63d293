// SPDX-License-Identifier: Apache-2.0
// Bad input: one line on standard error, the documented exit status, and no
// file written or changed. Batches: refused lines named, the rest written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "ToolRunner.h"

namespace ecc200::test {
namespace {

const std::string kCapacity = "数据超出二维码容量！";
const std::string kGoodFile = "good.png";

struct TBadCase {
  std::string name;
  std::vector<std::string> args;  // "@DIR" stands for the case's directory
  int status;
  std::string message;  // part of the error line
  std::string stdinBytes = "";
};

std::vector<TBadCase> BadCases() {
  const std::string out = "@DIR/new.png";
  const std::string good = "@DIR/" + kGoodFile;
  // clang-format off
  return {
      // usage
      {"unknown option", {"--bogus", "-o", out, "x"}, 2, "--bogus"},
      {"unknown option with a bell in it", {"--bo\agus", "-o", out, "x"}, 2, "--bo\\x07gus"},
      {"size above 30", {"--size", "31", "-o", out, "x"}, 2, "--size 31: symbol numbers run from 1 to 30"},
      {"size 0", {"--size", "0", "-o", out, "x"}, 2, "--size 0"},
      {"size 9x9", {"--size", "9x9", "-o", out, "x"}, 2, "--size: \"9x9\" names no symbol of ISO/IEC 16022 or DMRE"},
      {"size 9x9 in a batch", {"--size", "9x9", "--batch", good, "--outdir", "@DIR/out"}, 2, "--size: \"9x9\" names no symbol"},
      {"size cols x rows", {"--size", "18x8", "-o", out, "x"}, 2, "--size: \"18x8\" names no symbol"},
      {"size not a size", {"--size", "big", "-o", out, "x"}, 2, "ROWSxCOLS"},
      {"colour by name", {"--fg", "red", "-o", out, "x"}, 2, "--fg red: expected a colour as #rrggbb"},
      {"colour too short", {"--bg", "#12345", "-o", out, "x"}, 2, "--bg #12345"},
      {"same colours", {"--fg", "#ffffff", "-o", out, "x"}, 2, "same colour"},
      {"module 0", {"--module", "0", "-o", out, "x"}, 2, "--module"},
      {"module too large", {"--module", "1001", "-o", out, "x"}, 2, "--module 1001: pixels a module run from 1 to 1000"},
      {"module not a number", {"--module", "big", "-o", out, "x"}, 2, "--module"},
      {"negative quiet zone", {"--quiet", "-1", "-o", out, "x"}, 2, "--quiet"},
      // numbers are decimal digits only
      {"module in hex", {"--module", "0x10", "-o", out, "x"}, 2, "--module: \"0x10\" is not a number from 1 to 1000"},
      {"module with a sign", {"--module", "+8", "-o", out, "x"}, 2, "--module: \"+8\" is not a number"},
      {"quiet zone as an exponent", {"--quiet", "1e1", "-o", out, "x"}, 2, "--quiet: \"1e1\" is not a number from 0 to 100"},
      {"quiet zone past int", {"--quiet", "4294967297", "-o", out, "x"}, 2, "--quiet: \"4294967297\" is not"},
      {"ECI in hex", {"--eci", "0x1A", "-o", out, "x"}, 2, "--eci: \"0x1A\" is not a number from 0 to 999999"},
      {"DMRE without rect or size", {"--dmre", "-o", out, "x"}, 2, "--dmre needs --rect"},
      {"unknown format", {"--format", "gif", "-o", out, "x"}, 2, "--format"},
      {"unknown extension", {"-o", "@DIR/new.gif", "x"}, 2, "unknown extension"},
      {"size and rect", {"--size", "5", "--rect", "-o", out, "x"}, 2, "excludes"},
      {"unknown shape", {"--shape", "round", "-o", out, "x"}, 2, "--shape: \"round\" is not one of square, rectangle, any"},
      {"rect and another shape", {"--rect", "--shape", "any", "-o", out, "x"}, 2, "--rect and --shape any contradict"},
      {"DMRE with squares", {"--dmre", "--shape", "square", "-o", out, "x"}, 2, "--dmre needs --rect"},
      {"text and file", {"--file", "@DIR/" + kGoodFile, "-o", out, "x"}, 2, "excludes"},
      {"outdir alone", {"--outdir", "@DIR", "-o", out, "x"}, 2, "requires --batch"},
      {"batch without outdir", {"--batch", "@DIR/" + kGoodFile}, 2, "requires --outdir"},
      // data
      // 2400 capitals take 1600 codewords even in C40; 1558 fit 144 x 144.
      {"too long for any square", {"-o", out, std::string(2400, 'A')}, 1, kCapacity + " (the data do not fit the symbol: the data need 1,602 data codewords; the largest square symbol, 144x144, holds 1,558)"},
      {"too long, good file kept", {"-o", good, std::string(2400, 'A')}, 1, kCapacity},
      {"too long in ASCII", {"--encodation", "ascii", "-o", good, std::string(1559, 'A')}, 1, kCapacity},
      {"too long for a rectangle", {"--rect", "-o", out, std::string(80, 'A')}, 1, kCapacity},
      {"too long for a forced size", {"--size", "1", "-o", good, "ABCD"}, 1, "the data need 4 data codewords; the 10x10 symbol asked for holds 3)"},
      {"far too long", {"-o", good}, 1, "the data need at least 3,000 data codewords", std::string(6000, 'A')},
      {"far too long in ASCII", {"--encodation", "ascii", "-o", good}, 1, kCapacity, std::string(6000, 'A')},
      {"unknown encodation", {"--encodation", "base64", "-o", out, "x"}, 2, "--encodation: \"base64\" is not one of auto, ascii, c40, text, x12, edifact, base256"},
      {"character without GBK code", {"--gbk", "-o", good, "A😀"}, 1, "U+1F600 (byte 2 of the input) has no GBK code"},
      {"not UTF-8", {"--gbk", "-o", out}, 1, "byte 3 of the input is not valid UTF-8", "ab\xff"},
      {"info, too long", {"--info", std::string(2400, 'A')}, 1, kCapacity},
      // files
      {"missing input file", {"--file", "@DIR/missing", "-o", out}, 3, "cannot read '@DIR/missing'"},
      {"input file a directory", {"--file", "@DIR", "-o", out}, 3, "cannot read"},
      {"input file that fails to read", {"--file", "/proc/self/mem", "-o", out}, 3,
       "cannot read '/proc/self/mem': Input/output error"},
      {"missing output directory", {"-o", "@DIR/missing/new.png", "x"}, 3, "cannot write '@DIR/missing/new.png'"},
      {"output onto a directory", {"--format", "png", "-o", "@DIR/subdir", "x"}, 3, "cannot write"},
      {"output under a regular file", {"-o", "@DIR/good.png/new.png", "x"}, 3,
       "cannot write '@DIR/good.png/new.png': Not a directory"},
      {"output in a read-only place", {"--format", "png", "-o", "/proc/version", "x"}, 3,
       "cannot write '/proc/version'"},
      {"output device full", {"--format", "png", "-o", "/dev/full", "x"}, 3,
       "cannot write '/dev/full': No space left on device"},
      // names in messages: control characters and bytes that are not UTF-8 escaped
      {"escape sequence in an output path", {"-o", "@DIR/bad\x1b[31mRED/x.png", "x"}, 3,
       "cannot write '@DIR/bad\\x1B[31mRED/x.png': No such file"},
      {"line feed and C1 control in an input path", {"--file", "@DIR/a\nb\xc2\x9b", "-o", out}, 3,
       "cannot read '@DIR/a\\x0Ab\\xC2\\x9B'"},
      {"bytes not UTF-8 in an input path, Chinese kept", {"--file", "@DIR/文\xff\xe6\x96", "-o", out}, 3,
       "cannot read '@DIR/文\\xFF\\xE6\\x96'"},
      {"line feed in an outdir", {"--batch", "@DIR/" + kGoodFile, "--outdir", "@DIR/good.png/o\nd"}, 3,
       "cannot create directory '@DIR/good.png/o\\x0Ad'"},
      {"batch file missing", {"--batch", "@DIR/missing", "--outdir", "@DIR/out"}, 3, "cannot read"},
      {"batch file a directory, no outdir made", {"--batch", "@DIR", "--outdir", "@DIR/out"}, 3,
       "cannot read '@DIR': Is a directory"},
      {"outdir a regular file", {"--batch", "@DIR/" + kGoodFile, "--outdir", "@DIR/" + kGoodFile}, 3,
       "cannot create directory"},
      {"outdir under a file", {"--batch", "@DIR/" + kGoodFile, "--outdir", "@DIR/good.png/out"}, 3,
       "cannot create directory"},
  };
  // clang-format on
}

std::string Substitute(std::string text, const std::string& dir) {
  for (std::size_t at; (at = text.find("@DIR")) != std::string::npos;) text.replace(at, 4, dir);
  return text;
}

void PrintTo(const TBadCase& c, std::ostream* os) { *os << c.name; }

class BadInput : public testing::TestWithParam<TBadCase> {};

TEST_P(BadInput, OneLineAnExitStatusAndNoFileTouched) {
  const TBadCase& c = GetParam();
  const TTempDir dir;
  const std::string goodBytes = "\x89PNG a good file from an earlier run";
  WriteFile(dir.path() / kGoodFile, goodBytes);
  std::filesystem::create_directory(dir.path() / "subdir");
  const std::vector<std::string> before = dir.List();

  std::vector<std::string> args;
  for (const std::string& a : c.args) args.push_back(Substitute(a, dir.path().string()));
  const TRun run = RunTool(args, c.stdinBytes);

  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("ecc200: ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find(Substitute(c.message, dir.path().string())), std::string::npos) << run.err;
  EXPECT_EQ(dir.List(), before);
  EXPECT_EQ(ReadFile(dir.path() / kGoodFile), goodBytes);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "subdir"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, testing::ValuesIn(BadCases()),
                         [](const auto& info) { return TestName(info.param.name); });

TEST(Numbers, LeadingZerosAreDecimal) {
  const TRun padded =
      RunTool({"--format", "svg", "--module", "08", "--quiet", "010", "--eci", "026", "x"});
  const TRun plain =
      RunTool({"--format", "svg", "--module", "8", "--quiet", "10", "--eci", "26", "x"});
  ASSERT_EQ(padded.status, 0) << padded.err;
  EXPECT_EQ(padded.out, plain.out);
}

// ---------------------------------------------------------------------------
// --batch

TEST(Batch, WritesEveryLineThatFitsAndNamesTheOthers) {
  const TTempDir dir;
  const std::string tooLong(2400, 'A');
  const std::string tooLongForWorkingBuffer(6000, 'B');
  WriteFile(dir.path() / "lines.txt", "Hello, world\n" + tooLong + "\n\nA1\r\n" +
                                          tooLongForWorkingBuffer + "\nlast line, no line feed");
  const TRun run = RunTool({"--batch", dir / "lines.txt", "--outdir", dir / "out"});

  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  const std::string out = (dir.path() / "out").string();
  EXPECT_EQ(WithoutFigures(run.err),
            "ecc200: line 2: " + kCapacity + " (the data do not fit the symbol)\n" +
                "ecc200: line 5: " + kCapacity + " (the data do not fit the symbol)\n" +
                "ecc200: 4 symbols written to " + out + ", 2 lines refused\n");
  const std::vector<std::string> files = {"000001.png", "000003.png", "000004.png", "000006.png"};
  EXPECT_EQ(ListDirectory(dir.path() / "out"), files);
  const std::vector<std::string> texts = {"Hello, world", "", "A1", "last line, no line feed"};
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto image = ReadPNG(dir.path() / "out" / files[i]);
    ASSERT_TRUE(image.has_value()) << files[i];
    EXPECT_TRUE(image->pixels ==
                ExpectedImage(EncodeWithLibrary(texts[i]), 8, 2, {0, 0, 0}, {255, 255, 255}).pixels)
        << files[i];
  }
  EXPECT_EQ(ReadWithDmtx(dir.path() / "out" / "000004.png"), "A1");
}

TEST(Batch, ReadsStandardInputAndTakesTheFormatTheEncodationAndGBK) {
  const TTempDir dir;
  const TRun run = RunTool({"--batch", "-", "--outdir", dir / "new/out", "--gbk", "--format",
                            "matrix", "--size", "3", "--encodation", "base256"},
                           "中文\nA😀\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("ecc200: line 2: --gbk: character U+1F600"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("ecc200: 1 symbol written to " + (dir.path() / "new/out").string() +
                         ", 1 line refused\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFile(dir.path() / "new/out/000001.txt"),
            MatrixLines(EncodeWithLibrary("\xd6\xd0\xce\xc4", 3, false, Scheme::Base256)));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "new/out/000002.txt"));
}

TEST(Batch, OutdirWithALineFeedStaysOnTheSummaryLine) {
  const TTempDir dir;
  const TRun run = RunTool({"--batch", "-", "--outdir", dir / "a\nb", "--format", "matrix"}, "x\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "ecc200: 1 symbol written to " + (dir / "a\\x0Ab") + ", 0 lines refused\n");
}

TEST(Batch, ManyLinesOnAllCoresAllWrittenInOrder) {
  const TTempDir dir;
  std::string lines;
  const int count = 2500;
  for (int i = 1; i <= count; ++i) lines += "item " + std::to_string(i) + "\n";
  WriteFile(dir.path() / "lines.txt", lines);
  const TRun run =
      RunTool({"--batch", dir / "lines.txt", "--outdir", dir / "out", "--format", "matrix"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "ecc200: 2500 symbols written to " + (dir.path() / "out").string() +
                         ", 0 lines refused\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "out"), {}), count);
  for (int i : {1, 1234, count}) {
    char name[16];
    std::snprintf(name, sizeof name, "%06d.txt", i);
    EXPECT_EQ(ReadFile(dir.path() / "out" / name),
              MatrixLines(EncodeWithLibrary("item " + std::to_string(i))))
        << name;
  }
}

}  // namespace
}  // namespace ecc200::test
