// SPDX-License-Identifier: Apache-2.0
// The print options: cmyk (PDF and EPS in 100 % K on 0 %, no RGB operator,
// colours refused) and xdim_round (a module to whole dots: nearest, up or
// down), and the tool's --cmyk PDF read back by pdftoppm and dmtxread.
#include <gtest/gtest.h>
#include <zlib.h>

#include <regex>
#include <string>
#include <vector>

#include "ECC200.h"
#include "Render.h"
#include "ToolRunner.h"

namespace ecc200::test {
namespace {

// A PDF with its Flate streams inflated in place; EPS as it is.
std::string Readable(const std::string& file) {
  if (file.rfind("%PDF", 0) != 0) return file;
  std::string out;
  std::size_t at = 0;
  static const std::regex kStream(R"(/FlateDecode >>\nstream\n)");
  std::smatch m;
  std::string rest = file;
  while (std::regex_search(rest, m, kStream)) {
    const std::size_t begin = m.position(0) + m.length(0);
    const std::size_t end = rest.find("\nendstream", begin);
    out += rest.substr(0, begin);
    std::vector<unsigned char> inflated(1 << 20);
    uLongf size = inflated.size();
    EXPECT_EQ(uncompress(inflated.data(), &size,
                         reinterpret_cast<const Bytef*>(rest.data() + begin), end - begin),
              Z_OK);
    out.append(reinterpret_cast<const char*>(inflated.data()), size);
    rest = rest.substr(end);
    ++at;
  }
  EXPECT_GT(at, 0u) << "no Flate stream";
  return out + rest;
}

RenderOptions Options(std::initializer_list<std::pair<const char*, const char*>> given) {
  RenderOptions o;
  for (const auto& [name, value] : given) SetOption(o, name, value);
  return o;
}

TEST(Cmyk, PdfAndEpsInKOnly) {
  const Symbol symbol = Encode("Hello, world");
  const struct {
    const char* name;
    RenderOptions options;
    std::vector<std::string> present;  // operators that must be there
  } cases[] = {
      {"pdf", Options({{"format", "pdf"}, {"cmyk", "true"}}), {"0 0 0 0 k\n", "0 0 0 1 k\n"}},
      {"pdf reversed",
       Options({{"format", "pdf"}, {"cmyk", "true"}, {"reverse", "true"}}),
       {"0 0 0 1 k\n0 0 ", "0 0 0 0 k\n"}},
      {"pdf transparent bg, dots",
       Options({{"format", "pdf"}, {"cmyk", "1"}, {"bg", "transparent"}, {"dots", "0.8"}}),
       {"0 0 0 1 k\n"}},
      {"eps",
       Options({{"format", "eps"}, {"cmyk", "true"}, {"xdim", "0.5mm"}}),
       {"0 0 0 0 setcmykcolor 0 0 ", "0 0 0 1 setcmykcolor\n"}},
      {"eps reversed dots",
       Options({{"format", "eps"}, {"cmyk", "true"}, {"reverse", "true"}, {"dots", "0.8"}}),
       {"0 0 0 1 setcmykcolor 0 0 ", "0 0 0 0 setcmykcolor\n"}},
  };
  for (const auto& c : cases) {
    const std::string drawn = Readable(Render(symbol, c.options));
    for (const std::string& op : c.present) {
      EXPECT_NE(drawn.find(op), std::string::npos) << c.name << ": no " << op;
    }
    EXPECT_FALSE(std::regex_search(drawn, std::regex(R"(\b(rg|RG|setrgbcolor)\b)"))) << c.name;
    if (c.name == std::string("pdf transparent bg, dots")) {
      EXPECT_EQ(drawn.find("0 0 0 0 k"), std::string::npos) << "the background is not drawn";
    }
    // Without cmyk the same drawing is in RGB.
    RenderOptions rgb = c.options;
    rgb.cmyk = false;
    EXPECT_TRUE(
        std::regex_search(Readable(Render(symbol, rgb)), std::regex(R"(\b(rg|setrgbcolor)\b)")))
        << c.name;
  }
}

TEST(Cmyk, RefusesColoursInPdfAndEpsAndIsIgnoredElsewhere) {
  const Symbol symbol = Encode("A");
  const struct {
    RenderOptions options;
    const char* message;  // "" where it draws
  } cases[] = {
      {Options({{"format", "pdf"}, {"cmyk", "true"}, {"fg", "#102030"}}),
       "cmyk: fg #102030 and bg #ffffff: CMYK draws black (100 % K) on white (0 %) only"},
      {Options({{"format", "eps"}, {"cmyk", "true"}, {"bg", "#eeeeee"}}),
       "cmyk: fg #000000 and bg #eeeeee"},
      {Options({{"format", "pdf"}, {"cmyk", "true"}, {"fg", "#00000080"}}),
       "cmyk: fg #00000080 and bg #ffffff"},
      {Options({{"format", "png"}, {"cmyk", "true"}, {"fg", "#102030"}}), ""},
      {Options({{"format", "svg"}, {"cmyk", "true"}, {"fg", "#102030"}}), ""},
  };
  for (const auto& c : cases) {
    if (*c.message == '\0') {
      RenderOptions plain = c.options;
      plain.cmyk = false;
      EXPECT_EQ(Render(symbol, c.options), Render(symbol, plain));
      continue;
    }
    try {
      Render(symbol, c.options);
      ADD_FAILURE() << c.message << ": drawn";
    } catch (const EncoderError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidOption);
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST(XdimRound, DotsAModuleByRounding) {
  const struct {
    const char* format;
    const char* xdim;
    const char* dpi;  // "" for none
    const char* rounding;
    int dots;  // 0: drawn exactly
  } cases[] = {
      // 4.49 dots: nearest lands below the X-dimension asked, up does not.
      {"png", "0.38mm", "300", "nearest", 4},
      {"png", "0.38mm", "300", "up", 5},
      {"png", "0.38mm", "300", "down", 4},
      // 4.72 dots: nearest lands above it, down does not.
      {"pbm", "0.4mm", "300", "nearest", 5},
      {"pbm", "0.4mm", "300", "up", 5},
      {"pbm", "0.4mm", "300", "down", 4},
      // Whole dots, but for the division's error (3.0000000000000004).
      {"png", "0.254mm", "300", "up", 3},
      {"png", "0.3mm", "254", "down", 3},
      {"png", "15mil", "600", "up", 9},
      // 300 dpi when none is given.
      {"png", "0.38mm", "", "up", 5},
      // A vector format with a dpi rounds; without one it draws exactly.
      {"svg", "0.38mm", "300", "up", 5},
      {"pdf", "0.38mm", "300", "down", 4},
      {"eps", "0.38mm", "300", "up", 5},
      {"pdf", "0.38mm", "", "up", 0},
      // Under one dot: nearest and up make it one.
      {"png", "0.08mm", "300", "nearest", 1},
      {"png", "0.01mm", "300", "up", 1},
  };
  for (const auto& c : cases) {
    RenderOptions o = Options({{"format", c.format}, {"xdim", c.xdim}, {"xdim_round", c.rounding}});
    if (*c.dpi != '\0') SetOption(o, "dpi", c.dpi);
    const RenderSize size = Measure(16, 16, o);
    const std::string name = std::string(c.format) + " " + c.xdim + " " + c.dpi + " " + c.rounding;
    EXPECT_EQ(size.dots, c.dots) << name;
    if (o.xdimRound == XdimRound::Up) {
      EXPECT_GE(size.xdim, o.xdim - 1e-12) << name;
    } else if (o.xdimRound == XdimRound::Down) {
      EXPECT_LE(size.xdim, o.xdim + 1e-12) << name;
    }
    if (c.dots == 0) {
      EXPECT_DOUBLE_EQ(size.xdim, o.xdim) << name;
    }
  }
  // Down below one dot is refused, not drawn at none.
  EXPECT_THROW(Measure(16, 16, Options({{"xdim", "0.08mm"}, {"xdim_round", "down"}})),
               EncoderError);
  // The drawing is the size measured.
  const std::string pbm =
      Render(Encode("Hello, world"),
             Options({{"format", "pbm"}, {"xdim", "0.38mm"}, {"xdim_round", "up"}}));
  EXPECT_EQ(pbm.rfind("P4\n100 100\n", 0), 0u);  // 20 modules of 5 dots
}

TEST(Cmyk, TheToolsPdfReadsBack) {
  const TTempDir dir;
  const TRun run =
      RunTool({"--cmyk", "--xdim", "0.5mm", "-o", dir / "s.pdf", "https://example.com/cmyk"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(Readable(ReadFile(dir.path() / "s.pdf")).find("0 0 0 1 k"), std::string::npos);
  ASSERT_EQ(test::Run(PDFTOPPM, {"-r", "300", "-gray", "-singlefile", dir / "s.pdf", dir / "page"})
                .status,
            0);
  EXPECT_EQ(ReadWithDmtx(dir.path() / "page.pgm"), "https://example.com/cmyk");
}

}  // namespace
}  // namespace ecc200::test
