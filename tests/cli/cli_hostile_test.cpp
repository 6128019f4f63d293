// Hostile input for the ecc200 program: 10 MB on every road in, a file it
// may not read, and batches that are long, empty, full of refusals or cut
// short by a file that cannot be written. Each ends in its clear error or
// its sensible result, in bounded memory, with no partial or temporary file
// left behind. (Bad arguments and paths that fit one line of the failure
// table are there, in cli_failure_test.cpp.)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ToolRunner.h"

namespace ecc200::test {
namespace {

constexpr std::size_t kTenMB = 10 << 20;
const std::string kFarTooLong =
    "Range check error (the data are far longer than the largest symbol holds)";
const std::string kTooLong = "数据超出二维码容量！ (the data do not fit the symbol)";

std::string Substitute(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at; (at = text.find(from)) != std::string::npos;)
    text.replace(at, from.size(), to);
  return text;
}

// n bytes of a piece repeated (the last copy cut where n ends).
std::string Repeat(const std::string& piece, std::size_t n) {
  std::string bytes;
  bytes.reserve(n + piece.size());
  while (bytes.size() < n) bytes += piece;
  bytes.resize(n);
  return bytes;
}

// ---------------------------------------------------------------------------
// 10 MB of input: refused at once, read no further than the encoder can use.

struct THugeCase {
  std::string name;
  std::vector<std::string> args;  // "@DIR" the case's directory, "@BIG" the 10 MB file
  bool onStandardInput;           // the 10 MB come on standard input too
  std::string piece;              // repeated to 10 MB
};

void PrintTo(const THugeCase& c, std::ostream* os) { *os << c.name; }

std::vector<THugeCase> HugeCases() {
  // clang-format off
  return {
      {"letters on standard input", {"-o", "@DIR/out.png"}, true, "A"},
      {"letters in a file", {"--file", "@BIG", "-o", "@DIR/out.png"}, false, "A"},
      {"digits in a file", {"--file", "@BIG", "-o", "@DIR/out.png"}, false, "0123456789"},
      {"bytes of every value in a file", {"--file", "@BIG", "--format", "svg", "-o", "@DIR/out"}, false,
       std::string("\x00\x01\x7f\x80\xff", 5)},
      {"info on a file", {"--info", "--file", "@BIG"}, false, "A"},
      // The read stops inside a character; the cut is no UTF-8 error.
      {"Chinese to GBK on standard input", {"--gbk", "-o", "@DIR/out.png"}, true, "中"},
      {"Chinese to GBK in a file", {"--gbk", "--file", "@BIG", "-o", "@DIR/out.png"}, false, "中"},
  };
  // clang-format on
}

class HugeInput : public testing::TestWithParam<THugeCase> {};

TEST_P(HugeInput, RefusedAtOnceInBoundedMemoryWritingNothing) {
  const THugeCase& c = GetParam();
  const TTempDir dir;
  const std::string big = Repeat(c.piece, kTenMB);
  WriteFile(dir.path() / "big", big);
  std::vector<std::string> args;
  for (const std::string& a : c.args)
    args.push_back(Substitute(Substitute(a, "@BIG", dir / "big"), "@DIR", dir.path().string()));

  const TRun small = RunToolMeasured({"--format", "matrix", "x"});
  const TRun run = RunToolMeasured(args, c.onStandardInput ? big : std::string());

  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "ecc200: " + kFarTooLong + "\n");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"big"});
  // Reading all 10 MB would take at least 10 MB more than one byte does.
  ASSERT_GT(small.peakKb, 0);
  EXPECT_LT(run.peakKb - small.peakKb, static_cast<long>(kTenMB * 3 / 4 / 1024))
      << run.peakKb << " kB at the peak, " << small.peakKb << " kB for one byte";
}

INSTANTIATE_TEST_SUITE_P(Cases, HugeInput, testing::ValuesIn(HugeCases()),
                         [](const auto& info) { return TestName(info.param.name); });

// ---------------------------------------------------------------------------
// A file without read permission (root reads it anyway: nothing to test then;
// the failure table has a file that no one can read).

TEST(UnreadableFile, WithoutPermissionIsAFileError) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
  const TTempDir dir;
  WriteFile(dir.path() / "secret", "x");
  ASSERT_EQ(chmod((dir / "secret").c_str(), 0), 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--file", dir / "secret", "-o", dir / "out.png"},
        std::vector<std::string>{"--batch", dir / "secret", "--outdir", dir / "out"}}) {
    const TRun run = RunTool(args);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "ecc200: cannot read '" + (dir / "secret") + "': Permission denied\n");
  }
  EXPECT_EQ(dir.List(), std::vector<std::string>{"secret"});
}

// ---------------------------------------------------------------------------
// Batches: each line that fits written, each refused line named, the counts,
// and the outdir holding exactly the files of the written lines.

struct TBatchCase {
  std::string name;
  std::vector<std::string> lines;
  bool finalLineFeed;
  bool onStandardInput;
  std::vector<std::pair<std::size_t, std::string>> refused;  // line number, message
};

void PrintTo(const TBatchCase& c, std::ostream* os) { *os << c.name; }

// 1000 lines in 10 MB: every hundredth line is 1 MB long, every line
// fifty after it one letter too long for the largest symbol.
TBatchCase LongLines(const std::string& name, bool onStandardInput) {
  TBatchCase c{name, {}, true, onStandardInput, {}};
  for (std::size_t no = 1; no <= 1000; ++no) {
    if (no % 100 == 0) {
      c.lines.push_back(Repeat("B", kTenMB / 10));
      c.refused.emplace_back(no, kFarTooLong);
    } else if (no % 100 == 50) {
      c.lines.push_back(Repeat("C", 1559));
      c.refused.emplace_back(no, kTooLong);
    } else {
      c.lines.push_back("line " + std::to_string(no));
    }
  }
  return c;
}

std::vector<TBatchCase> BatchCases() {
  // clang-format off
  return {
      {"empty file", {}, false, false, {}},
      {"empty standard input", {}, false, true, {}},
      {"one empty line", {""}, true, false, {}},
      {"one 10 MB line without a line feed", {Repeat("D", kTenMB)}, false, false, {{1, kFarTooLong}}},
      LongLines("10 MB with long lines, from a file", false),
      LongLines("10 MB with long lines, on standard input", true),
  };
  // clang-format on
}

std::string LineFile(std::size_t lineNo) {
  char name[32];
  std::snprintf(name, sizeof name, "%06zu.txt", lineNo);
  return name;
}

class HostileBatch : public testing::TestWithParam<TBatchCase> {};

TEST_P(HostileBatch, WritesTheLinesThatFitAndNamesTheOthers) {
  const TBatchCase& c = GetParam();
  const TTempDir dir;
  std::string text;
  for (std::size_t i = 0; i < c.lines.size(); ++i)
    text += c.lines[i] + (i + 1 < c.lines.size() || c.finalLineFeed ? "\n" : "");
  WriteFile(dir.path() / "lines", text);
  const std::string out = dir / "out";
  const TRun run = RunTool(
      {"--batch", c.onStandardInput ? "-" : dir / "lines", "--outdir", out, "--format", "matrix"},
      c.onStandardInput ? text : "");

  std::string report;
  for (const auto& [no, message] : c.refused)
    report += "ecc200: line " + std::to_string(no) + ": " + message + "\n";
  const std::size_t written = c.lines.size() - c.refused.size();
  report += "ecc200: " + std::to_string(written) + (written == 1 ? " symbol" : " symbols") +
            " written to " + out + ", " + std::to_string(c.refused.size()) +
            (c.refused.size() == 1 ? " line" : " lines") + " refused\n";
  EXPECT_EQ(run.status, c.refused.empty() ? 0 : 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, report);

  std::vector<std::string> expected;
  for (std::size_t no = 1, r = 0; no <= c.lines.size(); ++no) {
    if (r < c.refused.size() && c.refused[r].first == no) {
      ++r;
      continue;
    }
    expected.push_back(LineFile(no));
    ASSERT_EQ(ReadFile(dir.path() / "out" / expected.back()),
              MatrixLines(EncodeWithLibrary(c.lines[no - 1])))
        << expected.back();
  }
  std::vector<std::string> listed;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "out"))
    listed.push_back(entry.path().filename().string());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileBatch, testing::ValuesIn(BatchCases()),
                         [](const auto& info) { return TestName(info.param.name); });

// A file that cannot be written stops the batch: the error, the counts so
// far, status 3, and in the outdir only whole files, no temporary one.

struct TStoppedCase {
  std::string name;
  std::string outdir;    // "@DIR" the case's directory
  std::string inTheWay;  // a directory made in the outdir first, or ""
  std::string message;
};

void PrintTo(const TStoppedCase& c, std::ostream* os) { *os << c.name; }

class StoppedBatch : public testing::TestWithParam<TStoppedCase> {};

TEST_P(StoppedBatch, StopsAtTheFileThatCannotBeWritten) {
  const TStoppedCase& c = GetParam();
  const TTempDir dir;
  const std::string outdir = Substitute(c.outdir, "@DIR", dir.path().string());
  if (!c.inTheWay.empty()) std::filesystem::create_directories(outdir + "/" + c.inTheWay);
  const TRun run =
      RunTool({"--batch", "-", "--outdir", outdir, "--format", "matrix"}, "first\nsecond\nthird\n");

  EXPECT_EQ(run.status, 3);
  const std::string written = c.inTheWay.empty() ? "0 symbols" : "1 symbol";
  EXPECT_TRUE(run.err.starts_with("ecc200: " + Substitute(c.message, "@DIR", dir.path().string())))
      << run.err;
  EXPECT_TRUE(run.err.ends_with("; batch stopped\necc200: " + written + " written to " + outdir +
                                ", 0 lines refused\n"))
      << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
  if (!c.inTheWay.empty()) {
    std::vector<std::string> listed;
    for (const auto& entry : std::filesystem::directory_iterator(outdir))
      listed.push_back(entry.path().filename().string());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"000001.txt", c.inTheWay}));
    EXPECT_EQ(ReadFile(outdir + "/000001.txt"), MatrixLines(EncodeWithLibrary("first")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoppedBatch,
    testing::Values(TStoppedCase{"a directory in the way of line 2", "@DIR/out", "000002.txt",
                                 "cannot write '@DIR/out/000002.txt': Is a directory"},
                    TStoppedCase{"outdir read-only", "/proc", "",
                                 "cannot write '/proc/000001.txt'"}),
    [](const auto& info) { return TestName(info.param.name); });

}  // namespace
}  // namespace ecc200::test
