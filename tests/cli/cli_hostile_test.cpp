// SPDX-License-Identifier: Apache-2.0
// Hostile input for the ecc200 program: 10 MB on every road in, a file it
// may not read, and batches that are long, empty, full of refusals, 50 MB
// long or cut short by a file that cannot be written. Each ends in its clear error or
// its sensible result, in bounded memory, with no partial or temporary file
// left behind. (Bad arguments and paths that fit one line of the failure
// table are there, in cli_failure_test.cpp.)
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ToolRunner.h"

namespace ecc200::test {
namespace {

constexpr std::size_t kTenMB = 10 << 20;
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
  EXPECT_EQ(WithoutFigures(run.err), "ecc200: " + kTooLong + "\n");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"big"});
  // Reading all 10 MB would take at least 10 MB more than one byte does.
  ExpectPeakWithin(small, run, static_cast<long>(kTenMB * 3 / 4 / 1024));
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
      c.refused.emplace_back(no, kTooLong);
    } else if (no % 100 == 50) {
      c.lines.push_back(Repeat("C", 2400));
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
      {"one 10 MB line without a line feed", {Repeat("D", kTenMB)}, false, false, {{1, kTooLong}}},
      LongLines("10 MB with long lines, from a file", false),
      LongLines("10 MB with long lines, on standard input", true),
  };
  // clang-format on
}

// What a batch prints on standard error: each refused line, then the counts.
std::string BatchReport(const std::vector<std::pair<std::size_t, std::string>>& refused,
                        std::size_t written, const std::string& outdir) {
  std::string report;
  for (const auto& [no, message] : refused)
    report += "ecc200: line " + std::to_string(no) + ": " + message + "\n";
  report += "ecc200: " + std::to_string(written) + (written == 1 ? " symbol" : " symbols") +
            " written to " + outdir + ", " + std::to_string(refused.size()) +
            (refused.size() == 1 ? " line" : " lines") + " refused\n";
  return report;
}

// The line of text that holds position at.
std::string LineAt(const std::string& text, std::size_t at) {
  const std::size_t feed = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
  const std::size_t begin = feed == std::string::npos ? 0 : feed + 1;
  return text.substr(begin, text.find('\n', begin) - begin);
}

// The first line where two long texts differ, for a short failure message.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
  const std::size_t at =
      std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first -
      actual.begin();
  return "got \"" + LineAt(actual, at) + "\"\nnot \"" + LineAt(expected, at) + "\"";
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

  EXPECT_EQ(run.status, c.refused.empty() ? 0 : 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(WithoutFigures(run.err),
            BatchReport(c.refused, c.lines.size() - c.refused.size(), out));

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
  EXPECT_EQ(ListDirectory(dir.path() / "out"), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileBatch, testing::ValuesIn(BatchCases()),
                         [](const auto& info) { return TestName(info.param.name); });

// ---------------------------------------------------------------------------
// Batches far larger than memory should hold: read a window of lines at a
// time, each refused line still named with its number in the whole input,
// each written line's file named so too, in memory bounded whatever the
// input's length.

constexpr std::size_t kFiftyMB = 50 << 20;

struct TStreamInput {
  std::string text;
  std::vector<std::pair<std::size_t, std::string>> written;  // line number, its text
  std::vector<std::pair<std::size_t, std::string>> refused;  // line number, message
};

struct TStreamCase {
  std::string name;
  std::vector<std::string> args;        // besides --batch - --outdir DIR --format matrix
  std::uint8_t sizeChoice;              // the symbol size those args force, or 0
  std::function<TStreamInput()> input;  // built when the case runs: it is large
};

void PrintTo(const TStreamCase& c, std::ostream* os) { *os << c.name; }

// 50 MB of lines one letter too long for the largest symbol, each
// thousandth line and the last (without a line feed) short enough.
TStreamInput TooLongLinesWithAFewGood() {
  TStreamInput in;
  const std::string tooLong = Repeat("C", 2400);
  std::size_t no = 1;
  for (; in.text.size() + tooLong.size() + 1 < kFiftyMB; ++no) {
    if (no % 1000 == 1) {
      in.written.emplace_back(no, "good " + std::to_string(no));
      in.text += in.written.back().second + "\n";
    } else {
      in.text += tooLong + "\n";
      in.refused.emplace_back(no, kTooLong);
    }
  }
  in.written.emplace_back(no, "the last line");
  in.text += in.written.back().second;
  return in;
}

// 70,000 lines that the smallest symbol refuses, but for the 6-digit line
// numbers (3 codewords) around lines 16,384 and 65,536 and at the ends.
TStreamInput ShortLinesPastTheFirstWindows() {
  TStreamInput in;
  for (std::size_t no = 1; no <= 70000; ++no) {
    const bool good =
        (no >= 16383 && no <= 16386) || (no >= 65534 && no <= 65539) || no == 1 || no == 70000;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06zu", no);
    in.text += (good ? std::string(digits) : "ABCD") + "\n";
    if (good) {
      in.written.emplace_back(no, digits);
    } else {
      in.refused.emplace_back(no, kTooLong);
    }
  }
  return in;
}

std::vector<TStreamCase> StreamCases() {
  // clang-format off
  return {
      {"50 MB of lines too long, a few good", {}, 0, TooLongLinesWithAFewGood},
      {"70000 short lines, good ones around 16384 and 65536", {"--size", "1"}, 1, ShortLinesPastTheFirstWindows},
      {"one 50 MB line", {}, 0, [] {
         return TStreamInput{Repeat("D", kFiftyMB), {}, {{1, kTooLong}}}; }},
      {"one 50 MB line, then a good one, CR LF", {}, 0, [] {
         return TStreamInput{Repeat("D", kFiftyMB) + "\r\nafter\r\n", {{2, "after"}}, {{1, kTooLong}}}; }},
      {"one 50 MB line of Chinese to GBK, then a good one", {"--gbk"}, 0, [] {
         return TStreamInput{Repeat("中", kFiftyMB) + "\nA\n", {{2, "A"}}, {{1, kTooLong}}}; }},
  };
  // clang-format on
}

class StreamedBatch : public testing::TestWithParam<TStreamCase> {};

TEST_P(StreamedBatch, NumbersEveryLineInBoundedMemory) {
  const TStreamCase& c = GetParam();
  const TStreamInput in = c.input();
  const TTempDir dir;
  const std::string out = dir / "out";
  std::vector<std::string> args = {"--batch", "-", "--outdir", out, "--format", "matrix"};
  args.insert(args.end(), c.args.begin(), c.args.end());

  std::string smallBatch;
  for (int no = 1; no <= 128; ++no) smallBatch += std::to_string(no) + "\n";
  const TRun small = RunToolMeasured({"--batch", "-", "--outdir", dir / "small"}, smallBatch);
  const TRun run = RunToolMeasured(args, in.text);

  EXPECT_EQ(run.status, in.refused.empty() ? 0 : 1);
  EXPECT_EQ(run.out, "");
  const std::string report = BatchReport(in.refused, in.written.size(), out);
  const std::string err = WithoutFigures(run.err);
  EXPECT_TRUE(err == report) << FirstDifference(err, report);
  std::vector<std::string> expected;
  for (const auto& [no, text] : in.written) {
    expected.push_back(LineFile(no));
    EXPECT_EQ(ReadFile(dir.path() / "out" / expected.back()),
              MatrixLines(EncodeWithLibrary(text, c.sizeChoice)))
        << expected.back();
  }
  EXPECT_EQ(ListDirectory(out), expected);
  // Holding the input would take its whole size; a window takes a few MB
  // more than a small batch on both cores.
  ASSERT_EQ(small.status, 0) << small.err;
  ExpectPeakWithin(small, run, 20L * 1024);
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamedBatch, testing::ValuesIn(StreamCases()),
                         [](const auto& info) { return TestName(info.param.name); });

// On a terminal a long batch shows its progress, and clears the bar before
// it names the refused lines: each line of the screen then holds a message.

// What a terminal shows of output whose carriage returns were dropped: of
// each line, what follows its last erase-line.
std::string ShownOnTerminal(const std::string& output) {
  const std::string erase = "\x1b[K";
  std::string shown;
  for (std::size_t begin = 0; begin < output.size();) {
    const std::size_t end = std::min(output.find('\n', begin), output.size());
    const std::size_t erased = output.rfind(erase, end);
    const std::size_t from =
        erased != std::string::npos && erased >= begin ? erased + erase.size() : begin;
    shown += output.substr(from, end - from) + (end < output.size() ? "\n" : "");
    begin = end + 1;
  }
  return shown;
}

TEST(BatchOnATerminal, ClearsTheProgressBarBeforeNamingRefusals) {
  const TTempDir dir;
  std::string text;
  std::vector<std::pair<std::size_t, std::string>> refused;
  for (std::size_t no = 1; no <= 3000; ++no) {
    if (no % 1000 == 0) {
      text += Repeat("C", 2400) + "\n";
      refused.emplace_back(no, kTooLong);
    } else {
      text += "item " + std::to_string(no) + "\n";
    }
  }
  WriteFile(dir.path() / "lines", text);
  const std::string out = dir / "out";
  const TRun run =
      RunToolOnTerminal({"--batch", dir / "lines", "--outdir", out, "--format", "matrix"});

  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find(" lines\x1b[K"), std::string::npos) << "a bar drawn and cleared";
  EXPECT_EQ(WithoutFigures(ShownOnTerminal(run.out)),
            BatchReport(refused, 3000 - refused.size(), out));
}

// A file that cannot be written stops the batch: the error, the counts so
// far, status 3, and in the outdir only whole files, no temporary one.

struct TStoppedCase {
  std::string name;
  std::string outdir;    // "@DIR" the case's directory
  std::string inTheWay;  // a directory made in the outdir first, or ""
  std::string message;
  std::string linesLeft;  // the report's last line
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
                                ", 0 lines refused\necc200: " + c.linesLeft + " not written\n"))
      << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 3) << run.err;
  if (!c.inTheWay.empty()) {
    EXPECT_EQ(ListDirectory(outdir), (std::vector<std::string>{"000001.txt", c.inTheWay}));
    EXPECT_EQ(ReadFile(outdir + "/000001.txt"), MatrixLines(EncodeWithLibrary("first")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoppedBatch,
    testing::Values(TStoppedCase{"a directory in the way of line 2", "@DIR/out", "000002.txt",
                                 "cannot write '@DIR/out/000002.txt': Is a directory",
                                 "line 1 done (written, or refused as named); lines 2-3"},
                    TStoppedCase{"outdir read-only", "/proc", "", "cannot write '/proc/000001.txt'",
                                 "no line done; lines 1-3"}),
    [](const auto& info) { return TestName(info.param.name); });

}  // namespace
}  // namespace ecc200::test

namespace ecc200::test {
namespace {

// What a stopped batch's last line says: which lines were done (written or
// refused) and which not written, each line of the input in one of the two.
struct TStopReport {
  std::vector<bool> done;        // by line number, from 1
  std::vector<bool> notWritten;  // "N to the end" up to lineCount
};

// "1-69, 129-137" or "3353 to the end" marked in lines.
void MarkRanges(std::string text, std::vector<bool>& lines) {
  text += ", ";
  for (std::size_t at = 0, comma; (comma = text.find(", ", at)) != std::string::npos;
       at = comma + 2) {
    const std::string range = text.substr(at, comma - at);
    const std::size_t first = std::stoul(range);
    std::size_t last = first;
    if (range.ends_with(" to the end")) {
      last = lines.size() - 1;
    } else if (const auto dash = range.find('-'); dash != std::string::npos) {
      last = std::stoul(range.substr(dash + 1));
    }
    for (std::size_t no = first; no <= last && no < lines.size(); ++no) lines[no] = true;
  }
}

std::optional<TStopReport> ParseStopReport(const std::string& err, std::size_t lineCount) {
  const std::size_t begin = err.rfind('\n', err.size() - 2) + 1;
  const std::string last = err.substr(begin, err.size() - 1 - begin);
  const std::string doneEnd = " done (written, or refused as named); ";
  TStopReport report{std::vector<bool>(lineCount + 1), std::vector<bool>(lineCount + 1)};
  std::string rest;
  if (last.starts_with("ecc200: no line done; ")) {
    rest = last.substr(22);
  } else {
    const std::size_t end = last.find(doneEnd);
    if (!last.starts_with("ecc200: line") || end == std::string::npos) return std::nullopt;
    MarkRanges(last.substr(last.find(' ', 9) + 1, end - last.find(' ', 9) - 1), report.done);
    rest = last.substr(end + doneEnd.size());
  }
  if (!rest.starts_with("line") || !rest.ends_with(" not written")) return std::nullopt;
  MarkRanges(rest.substr(rest.find(' ') + 1, rest.size() - 12 - rest.find(' ') - 1),
             report.notWritten);
  return report;
}

// Checks that each line is either done or not written, and that the files
// in outdir are exactly those of the lines done and not refused.
void ExpectFilesAsReported(const TRun& run, std::size_t lineCount, const std::string& outdir,
                           const std::vector<std::size_t>& refused,
                           const std::vector<std::string>& others = {}) {
  const auto report = ParseStopReport(run.err, lineCount);
  ASSERT_TRUE(report.has_value()) << run.err;
  std::vector<std::string> expected = others;
  for (std::size_t no = 1; no <= lineCount; ++no) {
    ASSERT_NE(report->done[no], report->notWritten[no]) << "line " << no << "\n" << run.err;
    if (report->done[no] && std::find(refused.begin(), refused.end(), no) == refused.end()) {
      char name[32];
      std::snprintf(name, sizeof name, "%06zu.png", no);
      expected.push_back(name);
    }
  }
  std::sort(expected.begin(), expected.end());
  const std::vector<std::string> files =
      std::filesystem::exists(outdir) ? ListDirectory(outdir) : std::vector<std::string>{};
  EXPECT_TRUE(files == expected) << files.size() << " files, " << expected.size()
                                 << " reported written\n"
                                 << run.err;
}

// The case: each worker takes 64 lines at a time, and a directory
// in the way of line 70 stops one of them while the other is in its chunk.
TEST(StoppedBatch, TheReportAccountsForEveryLine) {
  const TTempDir dir;
  std::string lines;
  for (int no = 1; no <= 5000; ++no)
    lines += (no == 30 ? Repeat("C", 2400) : std::to_string(no)) + "\n";
  WriteFile(dir.path() / "lines", lines);
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string out = dir / ("out" + std::to_string(attempt));
    std::filesystem::create_directories(out + "/000070.png");
    const TRun run = RunTool({"--batch", dir / "lines", "--outdir", out});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(WithoutFigures(run.err).starts_with(
        "ecc200: line 30: " + kTooLong + "\necc200: cannot write '" + out +
        "/000070.png': Is a directory; batch stopped\n"))
        << run.err;
    ExpectFilesAsReported(run, 5000, out, {30}, {"000070.png"});
  }
}

// A batch runs as many workers as the cores it may use: limited to one core
// (as taskset or a cpuset would), it starts no worker beside its own
// thread, however many cores the machine has. The threads are counted in
// /proc while it runs.
TEST(BatchWorkers, AsManyAsTheCoresItMayUse) {
  cpu_set_t mine;
  ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
  int first = 0;
  while (!CPU_ISSET(first, &mine)) ++first;
  const TTempDir dir;
  std::string lines;
  for (int no = 1; no <= 20000; ++no) lines.append(std::to_string(no)).append("\n");
  WriteFile(dir.path() / "lines", lines);
  const std::string input = dir / "lines", out = dir / "out";
  const pid_t pid = fork();
  if (pid == 0) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    sched_setaffinity(0, sizeof one, &one);
    execl(ECC200_TOOL, ECC200_TOOL, "--batch", input.c_str(), "--outdir", out.c_str(), "--format",
          "matrix", static_cast<char*>(nullptr));
    _exit(127);
  }
  int most = 0, status = 0;
  const std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
  while (waitpid(pid, &status, WNOHANG) == 0) {
    const std::string text = ReadFile(statusFile);
    const std::size_t at = text.find("Threads:");
    if (at != std::string::npos) most = std::max(most, std::atoi(text.c_str() + at + 8));
    usleep(200);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_GT(most, 0);
  // Its own thread, and the one that waits for signals.
  EXPECT_LE(most, 2) << most << " threads on one core";
}

// A batch whose outdir holds its input, under the name of a line's file or
// linked there under another, stops at that line and leaves the input whole.
TEST(StoppedBatch, NeverReplacesItsOwnInput) {
  const std::string lines = "one\ntwo\nthree\n";
  for (const bool linked : {false, true}) {
    const TTempDir dir;
    const std::string out = dir / "out", input = out + "/000002.png";
    std::filesystem::create_directories(out);
    WriteFile(linked ? dir.path() / "lines" : std::filesystem::path(input), lines);
    if (linked) std::filesystem::create_hard_link(dir / "lines", input);
    const TRun run = RunTool({"--batch", linked ? dir / "lines" : input, "--outdir", out});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(run.err.starts_with("ecc200: cannot write '" + input +
                                    "': it is the batch's input; batch stopped\n"))
        << run.err;
    EXPECT_EQ(ReadFile(input), lines);
    ExpectFilesAsReported(run, 3, out, {}, {"000002.png"});
  }
}

// SIGINT, SIGTERM and SIGHUP at random moments of a long batch (its first
// 200 ms, some thousand lines): exit
// 128 + N, no temporary file left, and every file reported written there,
// whole.
TEST(InterruptedBatch, LeavesWholeFilesAndSaysHowFarItGot) {
  const TTempDir dir;
  std::string lines;
  constexpr std::size_t kLines = 200000;
  for (std::size_t no = 1; no <= kLines; ++no) lines += "item " + std::to_string(no) + "\n";
  WriteFile(dir.path() / "lines", lines);
  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int run = 0;
  for (const auto& [signal, name] :
       {std::pair{SIGINT, "SIGINT"}, std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGHUP, "SIGHUP"}}) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::string out = dir / ("out" + std::to_string(run++));
      const int delayMs = static_cast<int>(random() % 200);
      SCOPED_TRACE(std::string(name) + " after " + std::to_string(delayMs) + " ms");
      // Counted from the moment the outdir is there: the tool has its
      // signals in hand, and the batch its first lines.
      const TRun r =
          RunToolAndSignal({"--batch", dir / "lines", "--outdir", out}, "", delayMs, signal, out);
      EXPECT_EQ(r.status, 128 + signal) << r.err;
      EXPECT_NE(r.err.find(std::string("ecc200: interrupted by ") + name + "; batch stopped\n"),
                std::string::npos)
          << r.err;
      ExpectFilesAsReported(r, kLines, out, {});
      const std::vector<std::string> files = ListDirectory(out);
      // Whole: from the signature to the end chunk (the last is read back).
      for (const std::string& file : files) {
        const std::string png = ReadFile(out + "/" + file);
        ASSERT_TRUE(png.starts_with("\x89PNG\r\n\x1a\n") &&
                    png.ends_with(std::string("IEND\xae\x42\x60\x82", 8)))
            << file;
      }
      if (!files.empty()) {
        const std::string& lastFile = files.back();
        EXPECT_EQ(ReadWithDmtx(out + "/" + lastFile),
                  "item " + std::to_string(std::stoul(lastFile)));
      }
    }
  }
}

// A signal while the tool waits for input on a pipe: it stops at once (the
// batch was still filling its first window of lines).
TEST(InterruptedBatch, WhileWaitingForInput) {
  const TTempDir dir;
  const std::string out = dir / "out";
  const TRun batch = RunToolAndSignal({"--batch", "-", "--outdir", out}, "a\nb\nc\n", 300, SIGTERM);
  EXPECT_EQ(batch.status, 128 + SIGTERM);
  EXPECT_EQ(batch.err,
            "ecc200: interrupted by SIGTERM; batch stopped\n"
            "ecc200: 0 symbols written to " +
                out +
                ", 0 lines refused\n"
                "ecc200: no line done; lines 1 to the end not written\n");
  EXPECT_FALSE(std::filesystem::exists(out));

  const TRun single = RunToolAndSignal({"-o", dir / "one.png"}, "part of the inp", 300, SIGHUP);
  EXPECT_EQ(single.status, 128 + SIGHUP);
  EXPECT_EQ(single.err, "ecc200: interrupted by SIGHUP\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "one.png"));
}

}  // namespace
}  // namespace ecc200::test

namespace ecc200::test {
namespace {

// ---------------------------------------------------------------------------
// --split over an earlier split: a failure anywhere leaves every old file
// byte for byte as it was, and no file of the new sequence.

// Data that --size 5 spreads over 16 symbols (from 1) or 7 (to 100).
std::string SplitData(int from, int to) {
  std::string data;
  for (int k = from; k <= to; ++k) data += std::to_string(k);
  return data;
}

TEST(Split, AFailureLeavesTheEarlierFilesAsTheyWere) {
  struct TCase {
    int earlierTo;  // the earlier run split 1..earlierTo: 16 or 7 symbols
    int inTheWay;   // the file a directory stands in place of
  };
  for (const TCase c : {TCase{180, 9}, TCase{100, 16}}) {
    const TTempDir dir;
    const std::string name = dir / "sp.png";
    ASSERT_EQ(RunTool({"--split", "--size", "5", "-o", name, SplitData(1, c.earlierTo)}).status, 0);
    const std::string blocked = dir / ("sp-" + std::to_string(c.inTheWay) + ".png");
    std::filesystem::remove(blocked);
    std::filesystem::create_directory(blocked);
    // Each name, with the bytes of a file.
    const auto contents = [&] {
      std::vector<std::pair<std::string, std::string>> files;
      for (const std::string& file : dir.List()) {
        const bool regular = std::filesystem::is_regular_file(dir.path() / file);
        files.emplace_back(file, regular ? ReadFile(dir.path() / file) : "(directory)");
      }
      return files;
    };
    const auto before = contents();

    const TRun run = RunTool({"--split", "--size", "5", "-o", name, SplitData(2, 181)});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "ecc200: cannot write '" + blocked + "': Is a directory\n");
    EXPECT_TRUE(contents() == before)
        << "the files changed after a failed split of " << c.earlierTo;
  }
}

// ---------------------------------------------------------------------------
// Overwriting: the replaced file's mode stays; a link that another user
// planted in a sticky, world-writable directory is not followed.

mode_t Mode(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(Overwrite, KeepsTheModeOfTheFileReplaced) {
  const TTempDir dir;
  for (const mode_t mode : {0600, 0640, 0755}) {
    WriteFile(dir.path() / "one.png", "old");
    WriteFile(dir.path() / "sp-2.png", "old");
    ASSERT_EQ(chmod((dir / "one.png").c_str(), mode), 0);
    ASSERT_EQ(chmod((dir / "sp-2.png").c_str(), mode), 0);
    ASSERT_EQ(RunTool({"-o", dir / "one.png", "x"}).status, 0);
    ASSERT_EQ(RunTool({"--split", "--size", "5", "-o", dir / "sp.png", SplitData(1, 100)}).status,
              0);
    EXPECT_EQ(ReadWithDmtx(dir.path() / "one.png"), "x");
    EXPECT_EQ(Mode(dir / "one.png"), mode);
    EXPECT_EQ(Mode(dir / "sp-2.png"), mode);
  }
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(Mode(dir / "sp-1.png"), 0666 & ~mask);  // a new file: the usual mode
}

TEST(Overwrite, FollowsALinkInAStickyDirectoryOnlyAsTheKernelWould) {
  if (geteuid() != 0) GTEST_SKIP() << "planting another user's link takes root";
  constexpr uid_t kOther = 65534;
  struct TCase {
    std::string name;
    uid_t linkOwner, dirOwner;
    bool followed;
  };
  for (const TCase& c :
       {TCase{"another user's link", kOther, 0, false}, TCase{"the caller's link", 0, kOther, true},
        TCase{"the directory owner's link", kOther, kOther, true}}) {
    SCOPED_TRACE(c.name);
    const TTempDir dir;
    const std::string sticky = dir / "sticky", secret = dir / "secret";
    std::filesystem::create_directory(sticky);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    ASSERT_EQ(chown(sticky.c_str(), c.dirOwner, c.dirOwner), 0);
    WriteFile(secret, "secret bytes");
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    ASSERT_EQ(symlink(secret.c_str(), (sticky + "/out.png").c_str()), 0);
    ASSERT_EQ(lchown((sticky + "/out.png").c_str(), c.linkOwner, c.linkOwner), 0);

    const TRun run = RunTool({"-o", sticky + "/out.png", "x"});
    EXPECT_TRUE(std::filesystem::is_symlink(sticky + "/out.png"));
    EXPECT_EQ(Mode(secret), 0600);
    if (c.followed) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(ReadWithDmtx(secret), "x");
    } else {
      EXPECT_EQ(run.status, 3);
      EXPECT_EQ(run.err, "ecc200: cannot write '" + sticky +
                             "/out.png': will not follow the link '" + sticky +
                             "/out.png', another user's in a sticky, world-writable directory\n");
      EXPECT_EQ(ReadFile(secret), "secret bytes");
    }
    EXPECT_EQ(ListDirectory(sticky), std::vector<std::string>{"out.png"});
  }
}

}  // namespace
}  // namespace ecc200::test

namespace ecc200::test {
namespace {

// ---------------------------------------------------------------------------
// Explain pictures: a PNG past 50 megapixels is refused before anything is
// drawn (in the memory of a small run, where drawing it would take over a
// gigabyte); a drawing library that fails is an error of its own.

TEST(ExplainPicture, TooLargeIsRefusedBeforeDrawing) {
  const TTempDir dir;
  const TRun small = RunToolMeasured({"--explain", "-o", dir / "small.svg", "x"});
  const TRun run = RunToolMeasured({"--explain", "--module", "50", "--quiet", "50", "--size",
                                    "144x144", "-o", dir / "big.png", "x"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "ecc200: --explain: the PNG would be up to 24520 x 12200 pixels, above the limit of 50 "
            "megapixels (32767 a side); --module 20 fits, or write SVG (-o NAME.svg)\n");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"small.svg"});
  ASSERT_EQ(small.status, 0) << small.err;
  ExpectPeakWithin(small, run, 20L * 1024);
}

TEST(ExplainPicture, ADrawingLibraryThatFailsHasItsOwnStatus) {
  const TTempDir dir;
  WriteFile(dir.path() / "libcairo.so.2", "not a library");
  const char* given = std::getenv("LD_LIBRARY_PATH");
  const std::string saved = given ? given : "";
  setenv("LD_LIBRARY_PATH", dir.path().c_str(), 1);
  const TRun run = RunTool({"--explain", "-o", dir / "e.png", "x"});
  if (given) {
    setenv("LD_LIBRARY_PATH", saved.c_str(), 1);
  } else {
    unsetenv("LD_LIBRARY_PATH");
  }
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.err,
            "ecc200: the explanation as PNG needs cairo (libcairo.so.2), which could not be "
            "loaded; draw it as SVG instead (-o NAME.svg)\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "e.png"));
}

}  // namespace
}  // namespace ecc200::test
