// SPDX-License-Identifier: Apache-2.0
// --sheet: a batch's lines as labels in one PDF, read back as a printer
// would get it (pdfinfo for the pages and their size, pdftoppm at 300 dpi,
// then dmtxread finding every symbol of a page); crop marks outside the
// labels; a symbol larger than its label refused; nothing written on a
// signal; a 100,000-line batch in bounded memory.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ToolRunner.h"

namespace ecc200::test {
namespace {

std::string Lines(int first, int last) {
  std::string text;
  char line[32];
  for (int k = first; k <= last; ++k) {
    std::snprintf(line, sizeof line, "LOT-%06d\n", k);
    text += line;
  }
  return text;
}

std::string PdfInfo(const std::string& pdf, const std::string& field) {
  const TRun run = Run(PDFINFO, {pdf});
  const std::smatch m = [&] {
    std::smatch found;
    std::regex_search(run.out, found, std::regex(field + ": *([^\n]*)"));
    return found;
  }();
  return m.empty() ? "" : m[1].str();
}

// Page `page` at `dpi`, grey, as a PGM file; its path.
std::string Rasterise(const TTempDir& dir, const std::string& pdf, int page, int dpi,
                      const std::string& name) {
  const std::string p = std::to_string(page);
  EXPECT_EQ(Run(PDFTOPPM, {"-r", std::to_string(dpi), "-gray", "-f", p, "-l", p, "-singlefile", pdf,
                           dir / name})
                .status,
            0);
  return dir / (name + ".pgm");
}

// Every symbol dmtxread finds on an image, one line each, sorted.
std::vector<std::string> ReadAll(const std::string& image) {
  const TRun run = Run(DMTXREAD, {"-n", "-N200", "-S2", image});
  std::vector<std::string> found;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) found.push_back(line);
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::string> Expected(int first, int last) {
  std::vector<std::string> lines;
  std::istringstream in(Lines(first, last));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// 1,000 lines on Avery L7160, 21 a page: 48 A4 pages, the first holding
// lines 1-21 and the last 988-1000, every one read back.
TEST(Sheet, ABatchNUpOnA4ReadsBackPageByPage) {
  const TTempDir dir;
  WriteFile(dir.path() / "lines", Lines(1, 1000));
  const TRun run = RunTool(
      {"--batch", dir / "lines", "--sheet", "L7160", "--xdim", "0.5mm", "-o", dir / "s.pdf"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "ecc200: 1000 labels on 48 pages written to " + dir / "s.pdf" + ", 0 lines refused\n");
  EXPECT_EQ(PdfInfo(dir / "s.pdf", "Pages"), "48");
  EXPECT_EQ(PdfInfo(dir / "s.pdf", "Page size"), "595.276 x 841.89 pts (A4)");
  EXPECT_EQ(ReadAll(Rasterise(dir, dir / "s.pdf", 1, 300, "first")), Expected(1, 21));
  EXPECT_EQ(ReadAll(Rasterise(dir, dir / "s.pdf", 48, 300, "last")), Expected(988, 1000));
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"first.pgm", "last.pgm", "lines", "s.pdf"}));
}

// A roll: one label a page, the page the label's size (40 x 20 mm is
// 113.386 x 56.6929 pt); one symbol alone with --sheet and no batch.
TEST(Sheet, ARollHasPagesTheLabelsSize) {
  const TTempDir dir;
  WriteFile(dir.path() / "lines", Lines(1, 5));
  ASSERT_EQ(RunTool({"--batch", dir / "lines", "--sheet", "roll", "--label", "40x20mm", "--xdim",
                     "0.5mm", "-o", dir / "roll.pdf"})
                .status,
            0);
  EXPECT_EQ(PdfInfo(dir / "roll.pdf", "Pages"), "5");
  EXPECT_EQ(PdfInfo(dir / "roll.pdf", "Page size"), "113.386 x 56.6929 pts");
  EXPECT_EQ(ReadAll(Rasterise(dir, dir / "roll.pdf", 5, 300, "five")), Expected(5, 5));

  const TRun one = RunTool({"--sheet", "roll", "--label", "1x0.5in", "--xdim", "0.5mm", "-o",
                            dir / "one.pdf", "LOT-000042"});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(PdfInfo(dir / "one.pdf", "Pages"), "1");
  EXPECT_EQ(PdfInfo(dir / "one.pdf", "Page size"), "72 x 36 pts");
  EXPECT_EQ(ReadAll(Rasterise(dir, dir / "one.pdf", 1, 300, "one")), Expected(42, 42));
}

struct TGrey {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

TGrey ReadPgm(const std::string& path) {
  const std::string file = ReadFile(path);
  TGrey g;
  int max = 0, used = 0;
  EXPECT_EQ(std::sscanf(file.c_str(), "P5 %d %d %d%n", &g.width, &g.height, &max, &used), 3);
  g.pixels.assign(file.begin() + used + 1, file.end());
  EXPECT_EQ(g.pixels.size(), static_cast<std::size_t>(g.width) * g.height);
  return g;
}

// Crop marks change nothing inside the labels, and draw only outside
// them, near their corners; without them nothing lies outside the labels.
TEST(Sheet, CropMarksLieOutsideTheLabelsNearTheirCorners) {
  const TTempDir dir;
  WriteFile(dir.path() / "lines", Lines(1, 3));
  const std::vector<std::string> layout = {"--batch", dir / "lines", "--sheet",  "a4",
                                           "--label", "40x20mm",     "--margin", "10mm",
                                           "--gap",   "4mm",         "--xdim",   "0.5mm"};
  std::vector<std::string> marked = layout;
  marked.insert(marked.end(), {"--crop-marks", "-o", dir / "marked.pdf"});
  std::vector<std::string> plain = layout;
  plain.insert(plain.end(), {"-o", dir / "plain.pdf"});
  ASSERT_EQ(RunTool(marked).status, 0);
  ASSERT_EQ(RunTool(plain).status, 0);
  constexpr int kDpi = 150;
  const TGrey with = ReadPgm(Rasterise(dir, dir / "marked.pdf", 1, kDpi, "marked"));
  const TGrey without = ReadPgm(Rasterise(dir, dir / "plain.pdf", 1, kDpi, "plain"));
  ASSERT_EQ(with.width, without.width);
  const auto px = [](double mm) { return mm * kDpi / 25.4; };
  // The three labels: 4 across from (10, 10) mm at a pitch of 44 mm.
  struct Box {
    double x0, y0, x1, y1;  // px
  };
  std::vector<Box> labels(3);
  for (int k = 0; k < 3; ++k) labels[k] = {px(10 + 44 * k), px(10), px(50 + 44 * k), px(30)};
  const auto inside = [&](int x, int y, double grow) {
    return std::any_of(labels.begin(), labels.end(), [&](const Box& b) {
      return x >= b.x0 - grow && x < b.x1 + grow && y >= b.y0 - grow && y < b.y1 + grow;
    });
  };
  const auto nearCorner = [&](int x, int y) {
    return std::any_of(labels.begin(), labels.end(), [&](const Box& b) {
      for (const double cx : {b.x0, b.x1})
        for (const double cy : {b.y0, b.y1})
          if (std::abs(x - cx) <= px(4) && std::abs(y - cy) <= px(4)) return true;
      return false;
    });
  };
  int marks = 0, stray = 0, changedInside = 0, outsideWithout = 0;
  for (int y = 0; y < with.height; ++y) {
    for (int x = 0; x < with.width; ++x) {
      if (inside(x, y, -1)) {
        changedInside += with.At(x, y) != without.At(x, y);
      } else if (!inside(x, y, 1)) {
        outsideWithout += without.At(x, y) < 250;
        if (with.At(x, y) < 200) ++(nearCorner(x, y) ? marks : stray);
      }
    }
  }
  EXPECT_EQ(changedInside, 0);
  EXPECT_EQ(outsideWithout, 0);
  EXPECT_EQ(stray, 0);
  // 3 labels, 8 marks each of 3 mm (18 px), a thin line: a pixel or two across.
  EXPECT_GE(marks, 3 * 8 * 15);
}

TEST(Sheet, ASymbolLargerThanItsLabelIsRefused) {
  const TTempDir dir;
  const TRun one = RunTool({"--sheet", "roll", "--label", "10x5mm", "--xdim", "0.5mm", "-o",
                            dir / "one.pdf", "LOT-000001"});
  EXPECT_EQ(one.status, 2);
  EXPECT_EQ(one.err,
            "ecc200: --label 10 x 5 mm: the symbol (14 x 14) measures 9 x 9 mm with its quiet zone "
            "and does not fit; give a smaller xdim or module, or a larger label\n");
  EXPECT_TRUE(dir.List().empty());

  // In a batch, the line alone: a longer line needs a larger symbol.
  WriteFile(dir.path() / "lines", "A\n" + std::string(40, 'B') + "\nC\n");
  const TRun batch = RunTool({"--batch", dir / "lines", "--sheet", "roll", "--label", "8x8mm",
                              "--xdim", "0.5mm", "-o", dir / "roll.pdf"});
  EXPECT_EQ(batch.status, 1);
  EXPECT_NE(batch.err.find("ecc200: line 2: label 8 x 8 mm: the symbol (22 x 22) measures 13 x "
                           "13 mm"),
            std::string::npos)
      << batch.err;
  EXPECT_NE(
      batch.err.find("2 labels on 2 pages written to " + dir / "roll.pdf" + ", 1 line refused\n"),
      std::string::npos)
      << batch.err;
  EXPECT_EQ(PdfInfo(dir / "roll.pdf", "Pages"), "2");
}

TEST(Sheet, BadLayoutsAreRefusedNamingTheFlag) {
  const TTempDir dir;
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--sheet", "a4", "x"}, "ecc200: --sheet: give the label's size (label WxH) or cols"},
      {{"--sheet", "a5", "x"}, "ecc200: --sheet: \"a5\" is not a4, letter, roll"},
      {{"--sheet", "roll", "--label", "40x20mm", "--crop-marks", "x"},
       "ecc200: --crop-marks: a roll's page is its label"},
      {{"--sheet", "a4", "--label", "300x20mm", "x"}, "ecc200: --label 300 mm: 1 label across"},
      {{"--sheet", "L7160", "--format", "png", "x"}, "ecc200: --sheet writes PDF"},
      {{"--label", "20x10mm", "--xdim", "1mm", "x"},
       "ecc200: --label 20x10mm: the symbol needs 17x17mm with margins of 1.5mm"},
      {{"--batch", dir / "lines", "--sheet", "L7160"},
       "ecc200: --batch with --sheet writes one PDF"},
      {{"--batch", dir / "lines", "--outdir", dir / "o", "--sheet", "L7160", "-o", dir / "s.pdf"},
       "ecc200: --outdir excludes --sheet"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    if (std::find(args.begin(), args.end(), "-o") == args.end() &&
        std::find(args.begin(), args.end(), "--batch") == args.end())
      args.insert(args.begin(), {"-o", dir / "s.pdf"});
    const TRun run = RunTool(args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
  }
  EXPECT_TRUE(dir.List().empty());
}

// A sheet written over its own batch input is refused, the input kept.
TEST(Sheet, WillNotReplaceItsInput) {
  const TTempDir dir;
  WriteFile(dir.path() / "lines.pdf", Lines(1, 3));
  const TRun run =
      RunTool({"--batch", dir / "lines.pdf", "--sheet", "L7160", "-o", dir / "lines.pdf"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "ecc200: cannot write '" + dir / "lines.pdf" + "': it is the batch's input\n");
  EXPECT_EQ(ReadFile(dir.path() / "lines.pdf"), Lines(1, 3));
  EXPECT_EQ(dir.List(), std::vector<std::string>{"lines.pdf"});
}

// A signal while the batch waits for its input: the old file stays as it
// was, and no temporary file is left beside it.
TEST(Sheet, ASignalLeavesTheOldFileAndNoTemporary) {
  const TTempDir dir;
  WriteFile(dir.path() / "s.pdf", "old");
  const TRun run = RunToolAndSignal({"--batch", "-", "--sheet", "L7160", "-o", dir / "s.pdf"},
                                    Lines(1, 30), 300, SIGTERM);
  EXPECT_EQ(run.status, 128 + SIGTERM);
  EXPECT_NE(run.err.find("interrupted by SIGTERM"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("nothing written to " + dir / "s.pdf"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(dir.path() / "s.pdf"), "old");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"s.pdf"});
}

// 100,000 labels, 65 a page (1,539 pages), take about what 10 do: the
// pages go out as they fill. Measured here: 4.4 MB for 10 lines, 5.0 MB for
// 100,000 (a roll of 100,000 pages, 7.1 MB: the offsets of 300,000 objects).
TEST(Sheet, AHundredThousandLabelsInBoundedMemory) {
  const TTempDir dir;
  std::string big;
  for (int k = 1; k <= 100000; ++k) big += "SERIAL-" + std::to_string(10000000 + k) + "\n";
  WriteFile(dir.path() / "big", big);
  WriteFile(dir.path() / "small", Lines(1, 10));
  const std::vector<std::string> sheet = {"--sheet", "L7651", "--xdim", "0.25mm", "-o"};
  std::vector<std::string> small = {"--batch", dir / "small"};
  small.insert(small.end(), sheet.begin(), sheet.end());
  small.push_back(dir / "small.pdf");
  std::vector<std::string> large = {"--batch", dir / "big"};
  large.insert(large.end(), sheet.begin(), sheet.end());
  large.push_back(dir / "big.pdf");
  const TRun base = RunToolMeasured(small);
  const TRun run = RunToolMeasured(large);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(PdfInfo(dir / "big.pdf", "Pages"), "1539");
  // The PDF alone is 8 MB; the labels' data 1.7 MB.
  ExpectPeakWithin(base, run, 4L * 1024);
}

}  // namespace
}  // namespace ecc200::test
