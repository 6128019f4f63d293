// SPDX-License-Identifier: Apache-2.0
// The renderer's formats read back by real decoders, and measured.
//
// Each case draws a symbol in memory (Render), turns the file into pixels
// as its users would (PNG and PBM as they are, PDF by pdftoppm, EPS by
// Ghostscript, SVG by rsvg-convert) and gives them to dmtxread and
// ZXingReader, which must return the text. Beside that: every module centre
// of the raster is the colour of its module, turned as asked (a decoder reads
// a symbol turned any way, so the direction of the turn is checked by the
// finder pattern's place); and the physical size is read from the file (PNG
// IHDR and pHYs, the PDF MediaBox, the EPS bounding boxes, the SVG width and
// height in mm) against Measure and the X-dimension asked.
//
// What the readers take, as found here (libdmtx 0.7.7, zxing-cpp 1.4):
// - reversed symbols (light on dark): dmtxread reads them as they are;
//   ZXingReader 1.4 has no option for them and finds nothing, so it gets the
//   raster inverted;
// - dots: neither finds a symbol of separate dots (nor zint's --dotty ones),
//   so the raster is closed first, as readers for direct part marking do:
//   every dark pixel spread over the gap between two dots;
// - 144 x 144 in the ISO order is left to dmtxread, DMRE to ZXingReader.
#include "Render.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ECC200.h"
#include "ToolRunner.h"

namespace ecc200::test {
namespace {

struct TGray {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // 0 black, 255 white
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A PNG as grey pixels over white.
std::optional<TGray> DecodePNG(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  image.format = PNG_FORMAT_GRAY;
  TGray gray{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  gray.pixels.resize(PNG_IMAGE_SIZE(image));
  const png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, gray.pixels.data(), 0, nullptr)) return std::nullopt;
  return gray;
}

// Binary PGM (P5) and PBM (P4), as pdftoppm, Ghostscript (with a comment
// line) and the renderer write them.
std::optional<TGray> DecodePNM(const std::string& bytes) {
  std::size_t at = 2;
  const auto number = [&]() {
    while (at < bytes.size() &&
           (std::isspace(static_cast<unsigned char>(bytes[at])) || bytes[at] == '#')) {
      if (bytes[at] == '#') at = bytes.find('\n', at);
      ++at;
    }
    int value = 0;
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])))
      value = value * 10 + (bytes[at++] - '0');
    return value;
  };
  const bool bitmap = bytes.rfind("P4", 0) == 0;
  if (!bitmap && bytes.rfind("P5", 0) != 0) return std::nullopt;
  const int width = number(), height = number();
  if (!bitmap) number();  // the largest value, 255
  const std::size_t start = at + 1;
  TGray gray{width, height, {}};
  const std::size_t stride = bitmap ? (static_cast<std::size_t>(width) + 7) / 8 : width;
  if (width <= 0 || height <= 0 || bytes.size() < start + stride * height) return std::nullopt;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto byte = static_cast<std::uint8_t>(bytes[start + y * stride + (bitmap ? x / 8 : x)]);
      gray.pixels.push_back(bitmap ? ((byte >> (7 - x % 8)) & 1 ? 0 : 255) : byte);
    }
  }
  return gray;
}

std::string PGM(const TGray& g) {
  std::string out = "P5\n" + std::to_string(g.width) + " " + std::to_string(g.height) + "\n255\n";
  out.append(g.pixels.begin(), g.pixels.end());
  return out;
}

TGray Inverted(TGray g) {
  for (std::uint8_t& p : g.pixels) p = static_cast<std::uint8_t>(255 - p);
  return g;
}

// Black wherever a black pixel lies within `radius` (a square), after a
// threshold at half grey.
TGray Closed(const TGray& g, int radius) {
  TGray out = g;
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      bool dark = false;
      for (int dy = -radius; dy <= radius && !dark; ++dy) {
        for (int dx = -radius; dx <= radius && !dark; ++dx) {
          const int u = x + dx, v = y + dy;
          dark = u >= 0 && v >= 0 && u < g.width && v < g.height && g.At(u, v) < 128;
        }
      }
      out.pixels[static_cast<std::size_t>(y) * g.width + x] = dark ? 0 : 255;
    }
  }
  return out;
}

struct TCase {
  std::string name;
  std::string text;
  EncodeOptions encode;
  RenderOptions render;
  bool dmtx = true;   // libdmtx reads it (not DMRE)
  bool zxing = true;  // ZXingReader reads it (not 144 x 144 in the ISO order)
};

RenderOptions Options(Format format, double xdim, int dpi, int rotate = 0, double dots = 0,
                      bool reverse = false, int quiet = 2) {
  RenderOptions o;
  o.format = format;
  o.xdim = xdim;
  o.dpi = dpi;
  o.rotate = rotate;
  o.dots = dots;
  o.reverse = reverse;
  o.quiet = quiet;
  return o;
}

EncodeOptions Sized(int rows, int cols) {
  EncodeOptions e;
  e.rows = rows;
  e.cols = cols;
  return e;
}

std::string Letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('A' + (i * 7) % 26);
  return s;
}

std::vector<TCase> Cases() {
  const std::string hello = "Hello, world";
  const std::string url = "https://example.com/item?id=1234567890&lot=ABC";
  return {
      // PNG: pixels a module, or an X-dimension at a printer's resolution.
      {"png 8px", hello, {}, Options(Format::PNG, 0, 0)},
      {"png 0.4mm 300dpi rotated 90", url, {}, Options(Format::PNG, 0.4, 300, 90)},
      {"png 0.25mm 600dpi 16x48 rotated 270", "16x48", Sized(16, 48),
       Options(Format::PNG, 0.25, 600, 270)},
      {"png reversed", hello, {}, Options(Format::PNG, 0.5, 300, 0, 0, true)},
      {"png dots", url, {}, Options(Format::PNG, 0.5, 300, 0, 0.8)},
      {"png 144x144 2 dots a module", Letters(1000), Sized(144, 144),
       Options(Format::PNG, 0.17, 300, 180, 0, false, 1), true, false},
      {"png DMRE 8x64", "DMRE 12345", Sized(8, 64), Options(Format::PNG, 0.3, 600, 90), false,
       true},
      {"pbm reversed rotated 180", hello, {}, Options(Format::PBM, 0.5, 300, 180, 0, true)},
      // PDF, through pdftoppm.
      {"pdf 0.5mm", hello, {}, Options(Format::PDF, 0.5, 0)},
      {"pdf 0.4mm 300dpi rotated 270 16x36", "PDF 16x36", Sized(16, 36),
       Options(Format::PDF, 0.4, 300, 270)},
      {"pdf dots reversed", url, {}, Options(Format::PDF, 0.6, 0, 90, 0.75, true)},
      {"pdf 144x144", Letters(1000), Sized(144, 144), Options(Format::PDF, 0.3, 0), true, false},
      // EPS, through Ghostscript.
      {"eps 0.5mm", hello, {}, Options(Format::EPS, 0.5, 0)},
      {"eps dots rotated 90", url, {}, Options(Format::EPS, 0.6, 0, 90, 0.9)},
      {"eps reversed rotated 180 rectangle", "EPS rect", Sized(12, 26),
       Options(Format::EPS, 0.5, 600, 180, 0, true)},
      // SVG, through rsvg-convert.
      {"svg px", hello, {}, Options(Format::SVG, 0, 0)},
      {"svg 0.33mm rotated 270", url, {}, Options(Format::SVG, 0.33, 0, 270)},
      {"svg dots reversed", hello, {}, Options(Format::SVG, 0.5, 0, 0, 0.8, true)},
  };
}

void PrintTo(const TCase& c, std::ostream* os) { *os << c.name; }

// The drawing's physical size, read from the file itself.
void CheckSize(const TCase& c, const std::string& file, const RenderSize& size) {
  const RenderOptions& o = c.render;
  // The X-dimension reached: whole dots at the resolution, within half a dot
  // of what was asked.
  if (size.dots > 0 && size.dpi > 0) {
    EXPECT_NEAR(size.xdim, size.dots * 25.4 / size.dpi, 1e-9);
    if (o.xdim > 0) {
      EXPECT_LE(std::abs(size.xdim - o.xdim), 0.5 * 25.4 / size.dpi + 1e-9);
    }
  } else if (o.xdim > 0) {
    EXPECT_DOUBLE_EQ(size.xdim, o.xdim);  // a vector format drawn exactly
  }
  const double widthPt = size.widthMm * 72 / 25.4, heightPt = size.heightMm * 72 / 25.4;
  std::smatch m;
  switch (o.format) {
    case Format::PNG: {
      const auto be = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at])) << 24 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at + 1])) << 16 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at + 2])) << 8 |
               static_cast<std::uint8_t>(file[at + 3]);
      };
      EXPECT_EQ(be(16), static_cast<std::uint32_t>(size.width * size.dots));
      EXPECT_EQ(be(20), static_cast<std::uint32_t>(size.height * size.dots));
      const std::size_t phys = file.find("pHYs");
      if (size.dpi > 0) {
        ASSERT_NE(phys, std::string::npos);
        const auto perMetre = static_cast<std::uint32_t>(std::lround(size.dpi / 0.0254));
        EXPECT_EQ(be(phys + 4), perMetre);
        EXPECT_EQ(be(phys + 8), perMetre);
        EXPECT_EQ(file[phys + 12], 1) << "unit: the metre";
      } else {
        EXPECT_EQ(phys, std::string::npos);
      }
      break;
    }
    case Format::PDF:
      ASSERT_TRUE(
          std::regex_search(file, m, std::regex(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])")));
      EXPECT_NEAR(std::stod(m[1]), widthPt, 1e-3);
      EXPECT_NEAR(std::stod(m[2]), heightPt, 1e-3);
      break;
    case Format::EPS:
      ASSERT_TRUE(
          std::regex_search(file, m, std::regex(R"(%%HiResBoundingBox: 0 0 ([0-9.]+) ([0-9.]+))")));
      EXPECT_NEAR(std::stod(m[1]), widthPt, 1e-3);
      EXPECT_NEAR(std::stod(m[2]), heightPt, 1e-3);
      ASSERT_TRUE(std::regex_search(file, m, std::regex(R"(%%BoundingBox: 0 0 (\d+) (\d+))")));
      EXPECT_EQ(std::stoi(m[1]), static_cast<int>(std::ceil(widthPt)));
      EXPECT_EQ(std::stoi(m[2]), static_cast<int>(std::ceil(heightPt)));
      break;
    case Format::SVG:
      ASSERT_TRUE(std::regex_search(
          file, m, std::regex(R"lit(width="([0-9.]+)(mm)?" height="([0-9.]+)(mm)?")lit")));
      if (o.xdim > 0 || o.dpi > 0) {
        EXPECT_EQ(m[2], "mm");
        EXPECT_NEAR(std::stod(m[1]), size.widthMm, 1e-4);
        EXPECT_NEAR(std::stod(m[3]), size.heightMm, 1e-4);
      } else {
        EXPECT_EQ(std::stoi(m[1]), size.width * o.module);
      }
      break;
    case Format::PBM:
      EXPECT_EQ(file.rfind("P4\n" + std::to_string(size.width * size.dots) + " " +
                               std::to_string(size.height * size.dots) + "\n",
                           0),
                0u);
      break;
    default:
      break;
  }
}

// The file as pixels, as the rasteriser of its format makes them, at
// `pixels` pixels a module or so.
TGray Rasterise(const TCase& c, const std::string& file, const RenderSize& size,
                const TTempDir& dir) {
  const double dpi = size.dots > 0 && c.render.format == Format::PNG ? 0 : 7 * 25.4 / size.xdim;
  const std::string r = std::to_string(static_cast<int>(std::lround(dpi)));
  std::optional<TGray> gray;
  switch (c.render.format) {
    case Format::PNG:
      gray = DecodePNG(file);
      break;
    case Format::PBM:
      gray = DecodePNM(file);
      break;
    case Format::PDF: {
      WriteFile(dir.path() / "in.pdf", file);
      const TRun run =
          Run(PDFTOPPM, {"-r", r, "-gray", "-singlefile", dir / "in.pdf", dir / "page"});
      EXPECT_EQ(run.status, 0) << run.err;
      gray = DecodePNM(ReadFile(dir.path() / "page.pgm"));
      break;
    }
    case Format::EPS: {
      WriteFile(dir.path() / "in.eps", file);
      const TRun run =
          Run(GHOSTSCRIPT, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pgmraw",
                            "-r" + r, "-o", dir / "page.pgm", dir / "in.eps"});
      EXPECT_EQ(run.status, 0) << run.err << run.out;
      gray = DecodePNM(ReadFile(dir.path() / "page.pgm"));
      break;
    }
    case Format::SVG: {
      WriteFile(dir.path() / "in.svg", file);
      const TRun run = Run(
          RSVG_CONVERT, {"-d", r, "-p", r, "-b", "white", "-o", dir / "page.png", dir / "in.svg"});
      EXPECT_EQ(run.status, 0) << run.err;
      gray = DecodePNG(ReadFile(dir.path() / "page.png"));
      break;
    }
    default:
      break;
  }
  if (!gray) ADD_FAILURE() << "no pixels";
  return gray.value_or(TGray{});
}

// Every module centre has its module's colour, and the solid edges of the
// finder pattern lie where the turn puts them: left and bottom at 0 degrees,
// top and left at 90 (clockwise), top and right at 180, right and bottom at 270.
void CheckModules(const TCase& c, const Symbol& symbol, const TGray& gray, const RenderSize& size) {
  const int rows = symbol.rows(), cols = symbol.cols(), q = c.render.quiet;
  const bool across = c.render.rotate == 90 || c.render.rotate == 270;
  const int w = across ? rows : cols, h = across ? cols : rows;
  const double sx = static_cast<double>(gray.width) / size.width;
  const double sy = static_cast<double>(gray.height) / size.height;
  ASSERT_NEAR(sx, sy, 0.05);
  const auto dark = [&](int x, int y) {  // x, y inside the symbol as drawn
    const bool ink =
        gray.At(static_cast<int>((x + q + 0.5) * sx), static_cast<int>((y + q + 0.5) * sy)) < 128;
    return ink != c.render.reverse;
  };
  int wrong = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int r = y, col = x;  // the symbol's module drawn at (x, y)
      if (c.render.rotate == 90) {
        r = rows - 1 - x;
        col = y;
      } else if (c.render.rotate == 180) {
        r = rows - 1 - y;
        col = cols - 1 - x;
      } else if (c.render.rotate == 270) {
        r = x;
        col = cols - 1 - y;
      }
      wrong += dark(x, y) != symbol.dark(r, col);
    }
  }
  EXPECT_EQ(wrong, 0) << "modules of another colour than the symbol's";
  const bool top = c.render.rotate == 90 || c.render.rotate == 180;
  const bool left = c.render.rotate == 0 || c.render.rotate == 90;
  bool solid = true;
  for (int x = 0; x < w; ++x) solid = solid && dark(x, top ? 0 : h - 1);
  for (int y = 0; y < h; ++y) solid = solid && dark(left ? 0 : w - 1, y);
  EXPECT_TRUE(solid) << "the finder's solid edges are not where a turn of " << c.render.rotate
                     << " degrees puts them";
}

class Rendered : public testing::TestWithParam<TCase> {};

TEST_P(Rendered, ReadsBackAtItsSize) {
  const TCase& c = GetParam();
  const Symbol symbol = Encode(c.text, c.encode);
  const RenderSize size = Measure(symbol.rows(), symbol.cols(), c.render);
  const std::string file = Render(symbol, c.render);
  CheckSize(c, file, size);

  const TTempDir dir;
  const TGray gray = Rasterise(c, file, size, dir);
  ASSERT_GT(gray.width, 0);
  CheckModules(c, symbol, gray, size);

  // Dark on light for ZXingReader, the dots closed up (the pixels a module,
  // and so the gap, from the raster); dmtxread gets that as drawn, reversed
  // when the symbol is.
  TGray normal = c.render.reverse ? Inverted(gray) : gray;
  if (c.render.dots > 0) {
    const double module = static_cast<double>(gray.width) / size.width;
    normal =
        Closed(normal, std::max(1, static_cast<int>(std::lround((1 - c.render.dots) * module))));
  }
  WriteFile(dir.path() / "as-drawn.pgm", PGM(c.render.reverse ? Inverted(normal) : normal));
  WriteFile(dir.path() / "inverted.pgm", PGM(normal));
  if (c.dmtx) {
    EXPECT_EQ(ReadWithDmtx(dir.path() / "as-drawn.pgm"), c.text) << "dmtxread";
  }
  if (c.zxing) {
    EXPECT_EQ(ReadWithZXing(dir.path() / "inverted.pgm"), c.text) << "ZXingReader";
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, Rendered, testing::ValuesIn(Cases()),
                         [](const auto& info) { return TestName(info.param.name); });

TEST(Rendered, FormatsByTheirNames) {
  for (int k = 0; k <= static_cast<int>(Format::Matrix); ++k) {
    const auto format = static_cast<Format>(k);
    EXPECT_EQ(ParseFormat(FormatName(format)), format) << FormatName(format);
  }
  EXPECT_FALSE(ParseFormat("gif"));
  EXPECT_FALSE(ParseFormat("PNG"));
}

// The text formats are as large as Measure says: the matrix without a quiet
// zone, the half blocks with it, two module rows a line; turned, a
// rectangle swaps its sides.
TEST(Rendered, TextFormatsAreTheSizeMeasured) {
  EncodeOptions rectangle;
  rectangle.shape = Shape::Rectangle;
  const Symbol symbol = Encode("Hello", rectangle);
  for (const Format format : {Format::Matrix, Format::Text}) {
    for (const int rotate : {0, 90}) {
      RenderOptions o;
      o.format = format;
      o.rotate = rotate;
      const RenderSize size = Measure(symbol.rows(), symbol.cols(), o);
      const int quiet = format == Format::Matrix ? 0 : o.quiet;
      const int across = rotate == 0 ? symbol.cols() : symbol.rows();
      const int down = rotate == 0 ? symbol.rows() : symbol.cols();
      EXPECT_EQ(size.width, across + 2 * quiet) << FormatName(format) << " " << rotate;
      EXPECT_EQ(size.height, down + 2 * quiet) << FormatName(format) << " " << rotate;
      std::vector<std::size_t> widths;  // of each line, in characters
      std::istringstream lines(Render(symbol, o));
      for (std::string line; std::getline(lines, line);) {
        widths.push_back(static_cast<std::size_t>(
            std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; })));
      }
      const int lineRows = format == Format::Matrix ? 1 : 2;
      EXPECT_EQ(widths, std::vector<std::size_t>(
                            static_cast<std::size_t>((size.height + lineRows - 1) / lineRows),
                            static_cast<std::size_t>(size.width)))
          << FormatName(format) << " " << rotate;
    }
  }
}

// A 144 x 144 symbol as a small PDF, and every format's bad option named.
TEST(Rendered, APdfOf144x144IsSmall) {
  const Symbol symbol = Encode(Letters(1500), Sized(144, 144));
  EXPECT_LT(Render(symbol, Options(Format::PDF, 0.3, 0)).size(), 60u * 1024);
  EXPECT_LT(Render(symbol, Options(Format::PDF, 0.3, 0, 0, 0.8)).size(), 60u * 1024);
  EXPECT_LT(Render(symbol, Options(Format::EPS, 0.3, 0)).size(), 120u * 1024);
}

TEST(Rendered, BadOptionsAreNamed) {
  const Symbol symbol = Encode("A");
  const struct {
    RenderOptions options;
    std::string message;
  } cases[] = {
      {Options(Format::PNG, 0, 0, 45), "rotate 45"},
      {Options(Format::PNG, 0.04, 300), "below one dot"},
      {Options(Format::PNG, 0, -1), "dpi -1"},
      {Options(Format::PNG, 101, 0), "xdim 101"},
      {Options(Format::PNG, 0, 0, 0, 1.5), "dots 1.5"},
      {Options(Format::PNG, 0, 0, 0, 0, false, 101), "quiet 101"},
      // Lengths the vector formats would write as 0.
      {Options(Format::SVG, 1e-9, 0), "xdim 1e-09 mm: the X-dimension runs from 0.001 to 100 mm"},
      {Options(Format::PDF, 0.0009, 0), "xdim 0.0009 mm"},
      {Options(Format::SVG, 0, 0, 0, 1e-5),
       "dots 1e-05: the diameter of a dot is a fraction of "
       "the module, from 0.001 to 1"},
  };
  for (const auto& c : cases) {
    try {
      Render(symbol, c.options);
      ADD_FAILURE() << c.message << ": no error";
    } catch (const EncoderError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidOption);
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  RenderOptions eps = Options(Format::EPS, 0.5, 0);
  eps.fg = ParseColour("#00000080");
  EXPECT_THROW(Render(symbol, eps), EncoderError);
  EXPECT_EQ(ParseColour("#12345678"), (Colour{0x12, 0x34, 0x56, 0x78}));
  EXPECT_EQ(ParseColour("Transparent").a, 0);
  EXPECT_THROW(ParseColour("#1234"), EncoderError);
}

// Colours with alpha: PNG keeps them in tRNS, the transparent background
// stays undrawn in the vector formats.
TEST(Rendered, TransparentBackground) {
  const Symbol symbol = Encode("A");
  RenderOptions o;
  o.bg = ParseColour("transparent");
  o.fg = ParseColour("#10203080");
  const std::string png = Render(symbol, o);
  const std::size_t trns = png.find("tRNS");
  ASSERT_NE(trns, std::string::npos);
  EXPECT_EQ(png.substr(trns + 4, 2), std::string("\x00\x80", 2));
  o.format = Format::SVG;
  const std::string svg = Render(symbol, o);
  EXPECT_EQ(svg.find("<rect"), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#102030\" fill-opacity=\"0.502\""), std::string::npos) << svg;
  o.format = Format::PDF;
  EXPECT_NE(Render(symbol, o).find("/ca 0.502"), std::string::npos);
}

// A transparent colour's red, green and blue show where a program drops
// the alpha channel, as the decoders do: white beside a dark colour, black
// beside a light one, whichever way it is given.
TEST(Rendered, TransparentReadsWhereAlphaIsDropped) {
  const Symbol symbol = Encode("Transparent");
  struct TCase {
    Colour fg, bg;
    bool reverse;
    std::string palette;  // light entry, then dark
  };
  const std::string white("\xff\xff\xff", 3), black("\0\0\0", 3);
  const std::vector<TCase> cases = {
      {ParseColour("#000000"), ParseColour("transparent"), false, white + black},
      {ParseColour("#000000"), Colour{0, 0, 0, 0}, false, white + black},
      {ParseColour("#ffffff"), Colour{0, 0, 0, 0}, true, white + black},
      {ParseColour("#ffffff"), ParseColour("transparent"), false, black + white},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TCase& c = cases[i];
    RenderOptions o;
    o.fg = c.fg;
    o.bg = c.bg;
    o.reverse = c.reverse;
    const std::string png = Render(symbol, o);
    const std::size_t plte = png.find("PLTE");
    ASSERT_NE(plte, std::string::npos);
    EXPECT_EQ(png.substr(plte + 4, 6), c.palette) << "case " << i;
    if (c.palette.starts_with(white)) {
      const TTempDir dir;
      WriteFile(dir.path() / "a.png", png);
      EXPECT_EQ(ReadWithDmtx(dir.path() / "a.png"), "Transparent");
      EXPECT_EQ(ReadWithZXing(dir.path() / "a.png"), "Transparent");
    }
  }
  EXPECT_THROW(ParseColour("none"), EncoderError);
}

// The explain picture's size, measured without drawing, is the PNG's: for
// small and large symbols (the legend's letters grow with the symbol), a
// long plan, quiet zones and modules below the minimum of 12 pixels.
TEST(Rendered, ExplainPictureIsTheSizeMeasured) {
  EncodeOptions rectangle;
  rectangle.shape = Shape::Rectangle;
  const struct {
    std::string data;
    EncodeOptions options;
    int module, quiet;
  } cases[] = {
      {"A", {}, 12, 1},
      {"Hello, world 12345 ABCDEF", rectangle, 5, 0},
      {"12345678ABCDEFGHabcdefgh!!00ZZ\x80", {}, 13, 4},
      {Letters(300), Sized(52, 52), 12, 2},
  };
  for (const auto& c : cases) {
    const ExplainedSymbol e = Explain(c.data, c.options);
    RenderOptions o;
    o.module = c.module;
    o.quiet = c.quiet;
    const PictureSize size = MeasureExplained(e, o);
    const std::optional<TGray> png = DecodePNG(RenderExplained(
        e, std::span(reinterpret_cast<const std::uint8_t*>(c.data.data()), c.data.size()), o));
    ASSERT_TRUE(png.has_value()) << c.data;
    EXPECT_EQ(png->width, size.width) << c.data;
    EXPECT_EQ(png->height, size.height) << c.data;
  }
}

}  // namespace
}  // namespace ecc200::test
