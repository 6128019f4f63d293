// SPDX-License-Identifier: Apache-2.0
// What the ecc200 program writes: images that libdmtx reads back, pixels,
// SVG paths and text that match the library's matrix module for module.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ToolRunner.h"

namespace ecc200::test {
namespace {

std::string Letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('A' + i % 26);
  return s;
}

// ---------------------------------------------------------------------------
// PNG and PBM files: read by libdmtx, and every pixel where it belongs.

struct TImageCase {
  std::string name;
  std::string extension;
  int module;
  int quiet;
  std::string text;
  std::vector<std::string> sizeArgs = {};  // --size / --rect
  std::uint8_t sizeChoice = 0;
  bool rect = false;
};

std::vector<TImageCase> ImageCases() {
  std::string bytes;  // every byte value but 0, which an argument cannot carry
  for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
  return {
      {"png 2px quiet 1", ".png", 2, 1, "Hello, world"},
      {"png 8px quiet 2", ".png", 8, 2, "Hello, world"},
      {"png 3px quiet 4 all bytes", ".png", 3, 4, bytes, {"--binary"}},
      {"png 5px rectangle", ".png", 5, 2, "A1", {"--rect"}, 0, true},
      {"png 2px 144x144", ".png", 2, 1, Letters(1500), {"--size", "144x144"}, 24},
      {"pbm 2px quiet 1", ".pbm", 2, 1, "0123456789012345"},
      {"pbm 4px quiet 3 16x48", ".pbm", 4, 3, "ABC", {"--size", "16x48"}, 30},
      {"pbm 7px quiet 2", ".pbm", 7, 2, "https://example.com/item?id=1234567890"},
  };
}

void PrintTo(const TImageCase& c, std::ostream* os) { *os << c.name; }

class ImageFile : public testing::TestWithParam<TImageCase> {};

TEST_P(ImageFile, DecodesAndMatchesTheMatrix) {
  const TImageCase& c = GetParam();
  const TTempDir dir;
  const std::string file = dir / ("symbol" + c.extension);
  std::vector<std::string> args = {
      "--module", std::to_string(c.module), "--quiet", std::to_string(c.quiet), "-o", file};
  args.insert(args.end(), c.sizeArgs.begin(), c.sizeArgs.end());
  args.push_back(c.text);
  const TRun run = RunTool(args);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"symbol" + c.extension});

  EXPECT_EQ(ReadWithDmtx(file), c.text);
  const auto image = c.extension == ".png" ? ReadPNG(file) : ReadPBM(file);
  ASSERT_TRUE(image.has_value());
  const TRgbImage expected = ExpectedImage(EncodeWithLibrary(c.text, c.sizeChoice, c.rect),
                                           c.module, c.quiet, {0, 0, 0}, {255, 255, 255});
  EXPECT_EQ(image->width, expected.width);
  EXPECT_EQ(image->height, expected.height);
  EXPECT_TRUE(image->pixels == expected.pixels);
}

INSTANTIATE_TEST_SUITE_P(Formats, ImageFile, testing::ValuesIn(ImageCases()),
                         [](const auto& info) { return TestName(info.param.name); });

TEST(ImageFile, PngTakesTheColoursAndReplacesAnOlderFile) {
  const TTempDir dir;
  const std::string file = dir / "symbol.png";
  WriteFile(file, "an older file");
  const TRun run =
      RunTool({"--fg", "#1A2b3c", "--bg", "#f0e0d0", "--module", "3", "-o", file, "colours"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto image = ReadPNG(file);
  ASSERT_TRUE(image.has_value());
  const TRgbImage expected =
      ExpectedImage(EncodeWithLibrary("colours"), 3, 2, {0x1a, 0x2b, 0x3c}, {0xf0, 0xe0, 0xd0});
  EXPECT_TRUE(image->pixels == expected.pixels);
  EXPECT_EQ(dir.List(), std::vector<std::string>{"symbol.png"});
}

TEST(ImageFile, ALinkStaysALinkAndAFifoIsWrittenInPlace) {
  const TTempDir dir;
  WriteFile(dir.path() / "target.png", "an older file");
  std::filesystem::create_symlink("target.png", dir.path() / "link.png");
  ASSERT_EQ(RunTool({"-o", dir / "link.png", "through a link"}).status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.png"));
  EXPECT_EQ(ReadWithDmtx(dir.path() / "target.png"), "through a link");

  const std::string fifo = dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Open for reading first, without waiting: the symbol fits the pipe's buffer.
  const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  const TRun run = RunTool({"--format", "matrix", "-o", fifo, "through a FIFO"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::string received;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    received.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  EXPECT_EQ(received, MatrixLines(EncodeWithLibrary("through a FIFO")));
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"fifo", "link.png", "target.png"}));
}

// ---------------------------------------------------------------------------
// matrix: the library's matrix, whatever the input's road.

struct TMatrixCase {
  std::string name;
  std::vector<std::string> args;  // before --format matrix
  std::string stdinBytes;
  std::string encoded;  // the bytes the library gets
  std::uint8_t sizeChoice = 0;
  bool rect = false;
  Scheme scheme = Scheme::Auto;
};

std::vector<TMatrixCase> MatrixCases() {
  const std::string binary("line\0with NUL\xff\n", 15);
  return {
      {"argument", {"Hello, world"}, "", "Hello, world"},
      {"standard input, no argument", {"--binary"}, binary, binary},
      {"standard input, dash", {"--binary", "-"}, binary, binary},
      {"Latin-1 text, no ECI", {"M\xC3\xBCller"}, "", "M\xFCller"},
      {"empty standard input", {}, "", ""},
      {"empty argument", {""}, "", ""},
      {"empty file", {"--file", "@FILE"}, "", ""},
      {"file", {"--file", "@FILE"}, "", binary},
      {"size number", {"--size", "5", "A1"}, "", "A1", 5},
      {"size rows x cols", {"--size", "8x18", "A1"}, "", "A1", 25},
      {"size largest", {"--size", "144X144", "A1"}, "", "A1", 24},
      {"rectangle search", {"--rect", "Hello, world"}, "", "Hello, world", 0, true},
      {"GBK", {"--gbk", "中文二维码"}, "", "\xd6\xd0\xce\xc4\xb6\xfe\xce\xac\xc2\xeb"},
      {"GBK from standard input", {"--gbk"}, "汉字 ABC\n", "\xba\xba\xd7\xd6 ABC\n"},
      // ascii with plain pads is the window's symbol, EncodeECC200's; the
      // others Encode's.
      {"ascii, the window's",
       {"--encodation", "ascii", "--pads", "plain", "--gbk", "中文 A1"},
       "",
       "\xd6\xd0\xce\xc4 A1",
       0,
       false,
       Scheme::Ascii},
      {"ascii, forced size",
       {"--encodation", "ascii", "--pads", "plain", "--size", "6", "A1"},
       "",
       "A1",
       6,
       false,
       Scheme::Ascii},
      {"c40, rectangle",
       {"--encodation", "c40", "--rect", "ABC-123"},
       "",
       "ABC-123",
       0,
       true,
       Scheme::C40},
      {"text", {"--encodation", "text", "lower case"}, "", "lower case", 0, false, Scheme::Text},
      {"x12",
       {"--encodation", "X12", "ISA*00*ABC>DEF*\r"},
       "",
       "ISA*00*ABC>DEF*\r",
       0,
       false,
       Scheme::X12},
      {"edifact",
       {"--encodation", "edifact", "UNH+1+ORDERS:D:96A:UN'"},
       "",
       "UNH+1+ORDERS:D:96A:UN'",
       0,
       false,
       Scheme::Edifact},
      {"base256",
       {"--encodation", "base256", "--file", "@FILE"},
       "",
       binary,
       0,
       false,
       Scheme::Base256},
  };
}

void PrintTo(const TMatrixCase& c, std::ostream* os) { *os << c.name; }

class MatrixOutput : public testing::TestWithParam<TMatrixCase> {};

TEST_P(MatrixOutput, EqualsTheLibrarysMatrix) {
  const TMatrixCase& c = GetParam();
  const TTempDir dir;
  WriteFile(dir.path() / "input.bin", c.encoded);
  std::vector<std::string> args = {"--format", "matrix"};
  for (const std::string& a : c.args) args.push_back(a == "@FILE" ? dir / "input.bin" : a);
  const TRun run = RunTool(args, c.stdinBytes);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, MatrixLines(EncodeWithLibrary(c.encoded, c.sizeChoice, c.rect, c.scheme)));
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Inputs, MatrixOutput, testing::ValuesIn(MatrixCases()),
                         [](const auto& info) { return TestName(info.param.name); });

// ---------------------------------------------------------------------------
// SVG: well-formed, crisp, in module units, one path of dark runs per row.

std::string Attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

std::vector<xmlNode*> Elements(xmlNode* parent) {
  std::vector<xmlNode*> elements;
  for (xmlNode* n = parent->children; n != nullptr; n = n->next) {
    if (n->type == XML_ELEMENT_NODE) elements.push_back(n);
  }
  return elements;
}

// The modules a path covers, when it is made of runs "Mx yhNv1h-Nz" all on
// one row; nothing otherwise.
std::optional<std::set<std::pair<int, int>>> RunsOfOneRow(const std::string& d) {
  std::set<std::pair<int, int>> modules;
  int row = -1;
  for (std::size_t at = 0; at < d.size();) {
    int x = 0, y = 0, n = 0, back = 0, used = 0;
    if (std::sscanf(d.c_str() + at, "M%d %dh%dv1h-%dz%n", &x, &y, &n, &back, &used) != 4 ||
        used == 0 || n != back || n <= 0 || (row >= 0 && y != row)) {
      return std::nullopt;
    }
    row = y;
    for (int i = 0; i < n; ++i) modules.insert({y, x + i});
    at += static_cast<std::size_t>(used);
  }
  return modules;
}

TEST(SvgOutput, IsWellFormedAndItsPathsCoverTheDarkModules) {
  const struct {
    std::vector<std::string> args;
    std::string text;
    std::uint8_t sizeChoice;
    int module, quiet;
  } cases[] = {
      {{"--module", "4", "--quiet", "3"}, "Hello, world", 0, 4, 3},
      {{"--size", "16x48", "--quiet", "0"}, "rectangle", 30, 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TTempDir dir;
    std::vector<std::string> args = c.args;
    args.insert(args.end(),
                {"--fg", "#102030", "--bg", "#fafafa", "-o", dir / "symbol.svg", c.text});
    const TRun run = RunTool(args);
    ASSERT_EQ(run.status, 0) << run.err;

    const std::string svg = ReadFile(dir.path() / "symbol.svg");
    xmlDoc* doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "symbol.svg", nullptr,
                                XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr) << "not well-formed";
    xmlNode* root = xmlDocGetRootElement(doc);
    const TLibrarySymbol symbol = EncodeWithLibrary(c.text, c.sizeChoice);
    const int w = symbol.cols + 2 * c.quiet;
    const int h = symbol.rows + 2 * c.quiet;
    EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "svg");
    EXPECT_EQ(Attribute(root, "viewBox"), "0 0 " + std::to_string(w) + " " + std::to_string(h));
    EXPECT_EQ(Attribute(root, "width"), std::to_string(w * c.module));
    EXPECT_EQ(Attribute(root, "height"), std::to_string(h * c.module));
    EXPECT_EQ(Attribute(root, "shape-rendering"), "crispEdges");

    const std::vector<xmlNode*> top = Elements(root);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(Attribute(top[0], "fill"), "#fafafa");
    EXPECT_EQ(Attribute(top[0], "width"), std::to_string(w));
    EXPECT_EQ(Attribute(top[1], "fill"), "#102030");

    std::set<std::pair<int, int>> drawn;
    std::set<int> rows;
    for (xmlNode* path : Elements(top[1])) {
      const auto modules = RunsOfOneRow(Attribute(path, "d"));
      ASSERT_TRUE(modules.has_value()) << Attribute(path, "d");
      EXPECT_TRUE(rows.insert(modules->begin()->first).second) << "two paths for one row";
      drawn.insert(modules->begin(), modules->end());
    }
    std::set<std::pair<int, int>> dark;
    for (int r = 0; r < symbol.rows; ++r) {
      for (int col = 0; col < symbol.cols; ++col) {
        if (symbol.Dark(r, col)) dark.insert({r + c.quiet, col + c.quiet});
      }
    }
    EXPECT_EQ(drawn, dark);
    xmlFreeDoc(doc);
  }
}

// ---------------------------------------------------------------------------
// text: half blocks, two module rows a line.

// The modules that half-block lines show, as '0'/'1' lines.
std::string ModulesOfHalfBlocks(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string top, bottom;
    const std::string line = text.substr(start, end - start);
    for (std::size_t i = 0; i < line.size();) {
      const bool space = line[i] == ' ';
      const std::string glyph = line.substr(i, space ? 1 : 3);
      top += glyph == "\u2588" || glyph == "\u2580" ? '1' : '0';
      bottom += glyph == "\u2588" || glyph == "\u2584" ? '1' : '0';
      i += glyph.size();
    }
    rows.push_back(top);
    rows.push_back(bottom);
  }
  std::string lines;
  for (const std::string& r : rows) lines += r + "\n";
  return lines;
}

// The symbol with its quiet zone as '0'/'1' lines, padded to an even height.
std::string FramedLines(const TLibrarySymbol& symbol, int quiet) {
  const int height = symbol.rows + 2 * quiet;
  std::string lines;
  for (int y = 0; y < height + height % 2; ++y) {
    for (int x = 0; x < symbol.cols + 2 * quiet; ++x)
      lines += symbol.Dark(y - quiet, x - quiet) ? '1' : '0';
    lines += '\n';
  }
  return lines;
}

TEST(TextOutput, HalfBlocksShowTheSymbolWithItsQuietZone) {
  const TTempDir dir;
  const TRun run = RunTool({"--quiet", "1", "-o", dir / "symbol.txt", "Hello, world"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = ReadFile(dir.path() / "symbol.txt");
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << "no terminal colours in a file";
  EXPECT_EQ(ModulesOfHalfBlocks(text), FramedLines(EncodeWithLibrary("Hello, world"), 1));
}

TEST(TextOutput, IsTheDefaultOnATerminalAndSetsItsColours) {
  const TRun run = RunToolOnTerminal({"Hello, world"});
  ASSERT_EQ(run.status, 0) << run.out;
  std::string text = run.out;
  for (const std::string escape : {"\x1b[30;107m", "\x1b[0m"}) {
    std::size_t count = 0;
    for (std::size_t at; (at = text.find(escape)) != std::string::npos; ++count)
      text.erase(at, escape.size());
    EXPECT_EQ(count, 10u) << "each of the 10 lines starts and ends its colours";
  }
  EXPECT_EQ(ModulesOfHalfBlocks(text), FramedLines(EncodeWithLibrary("Hello, world"), 2));
}

TEST(TextOutput, ABinaryImageIsNotSentToATerminal) {
  const TRun run = RunToolOnTerminal({"--format", "png", "Hello, world"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("terminal"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("PNG"), std::string::npos);
}

// ---------------------------------------------------------------------------
// --info, --help, --version.

TEST(Info, DescribesTheChosenSymbol) {
  const struct {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{"Hello, world"},
       "symbol:          4 (square)\n"
       "size:            16 x 16 modules (rows x columns)\n"
       "data codewords:  12, of which the input uses 11\n"
       "check codewords: 12\n"
       "blocks:          1 of 12 data + 12 check codewords\n"
       "plan:            ASCII byte 1, Text bytes 2-12\n"},
      {{"--encodation", "ascii", "Hello, world"},
       "symbol:          4 (square)\n"
       "size:            16 x 16 modules (rows x columns)\n"
       "data codewords:  12, of which the input uses 12\n"
       "check codewords: 12\n"
       "blocks:          1 of 12 data + 12 check codewords\n"
       "plan:            ASCII bytes 1-12\n"},
      // Forced C40 keeps even the digits: latch, 17 values in 6 pairs (the
      // last padded with Shift 1), unlatch.
      {{"--encodation", "C40", "PART 12345678 LOT"},
       "symbol:          5 (square)\n"
       "size:            18 x 18 modules (rows x columns)\n"
       "data codewords:  18, of which the input uses 14\n"
       "check codewords: 14\n"
       "blocks:          1 of 18 data + 14 check codewords\n"
       "plan:            C40 bytes 1-17\n"},
      {{"--rect", "A1"},
       "symbol:          25 (rectangle)\n"
       "size:            8 x 18 modules (rows x columns)\n"
       "data codewords:  5, of which the input uses 2\n"
       "check codewords: 7\n"
       "blocks:          1 of 5 data + 7 check codewords\n"
       "plan:            ASCII bytes 1-2\n"},
      // 14 codewords: 12 x 26 (312 modules) is smaller than the square 18 x
      // 18 (324); 2 codewords go in 10 x 10 (100), not 8 x 18 (144).
      {{"--shape", "any", "--encodation", "ascii", "ABCDEFGHIJKLMN"},
       "symbol:          27 (rectangle)\n"
       "size:            12 x 26 modules (rows x columns)\n"
       "data codewords:  16, of which the input uses 14\n"
       "check codewords: 14\n"
       "blocks:          1 of 16 data + 14 check codewords\n"
       "plan:            ASCII bytes 1-14\n"},
      {{"--shape", "ANY", "A1"},
       "symbol:          1 (square)\n"
       "size:            10 x 10 modules (rows x columns)\n"
       "data codewords:  3, of which the input uses 2\n"
       "check codewords: 5\n"
       "blocks:          1 of 3 data + 5 check codewords\n"
       "plan:            ASCII bytes 1-2\n"},
      {{"--size", "144x144", "--gbk", "é"},  // GBK A8A6: upper shift and a byte, twice
       "symbol:          24 (square)\n"
       "size:            144 x 144 modules (rows x columns)\n"
       "data codewords:  1558, of which the input uses 4\n"
       "check codewords: 620\n"
       "blocks:          8 of 156 data + 62 check codewords, 2 of 155 data + 62 check codewords\n"
       "plan:            ASCII bytes 1-2\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--info"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const TRun run = RunTool(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.expected);
  }
}

TEST(HelpAndVersion, AreWrittenToStandardOutput) {
  const TRun help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: ecc200"), std::string::npos);
  EXPECT_NE(help.out.find("--batch FILE"), std::string::npos);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);
  const TRun version = RunTool({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("ecc200 ") + ECC200_VERSION + "\n");
}

}  // namespace
}  // namespace ecc200::test
