// SPDX-License-Identifier: Apache-2.0
// Human-readable text and labels: a GS1 pharma label in every vector and
// raster format, rasterised as its users would (pdftoppm, Ghostscript,
// rsvg-convert) and read back by dmtxread; its text found by pdftotext in
// PDF, and found nowhere inside the symbol and its quiet zone (the label
// drawn with text and without differ only outside them); a label too small
// refused with the size it needs, which then fits.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "ECC200.h"
#include "Render.h"
#include "ToolRunner.h"

namespace ecc200::test {
namespace {

constexpr const char* kPharma = "(01)09506000134352(17)261231(10)ABC123(21)SN12345678";
// What dmtxread prints for it: the element string without its FNC1s.
constexpr const char* kPharmaRead = "01095060001343521726123110ABC12321SN12345678";

struct TGray {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  bool Dark(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] < 128; }
};

TGray ReadPng(const std::string& path) {
  const std::string bytes = ReadFile(path);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) << path;
  image.format = PNG_FORMAT_GRAY;
  TGray gray{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  gray.pixels.resize(PNG_IMAGE_SIZE(image));
  const png_color white{255, 255, 255};
  EXPECT_TRUE(png_image_finish_read(&image, &white, gray.pixels.data(), 0, nullptr)) << path;
  return gray;
}

// The drawing as a PNG file at 300 dpi, made by its format's rasteriser.
std::string Rasterise(Format format, const std::string& file, const TTempDir& dir,
                      const std::string& name) {
  std::string png = dir / (name + ".png");
  TRun run;
  switch (format) {
    case Format::PNG:
      WriteFile(png, file);
      return png;
    case Format::PDF:
      WriteFile(dir / (name + ".pdf"), file);
      run = test::Run(PDFTOPPM,
                      {"-r", "300", "-png", "-singlefile", dir / (name + ".pdf"), dir / name});
      break;
    case Format::EPS:
      WriteFile(dir / (name + ".eps"), file);
      run = test::Run(GHOSTSCRIPT, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop",
                                    "-sDEVICE=pnggray", "-r300", "-o", png, dir / (name + ".eps")});
      break;
    case Format::SVG:
      WriteFile(dir / (name + ".svg"), file);
      run = test::Run(RSVG_CONVERT,
                      {"-d", "300", "-p", "300", "-b", "white", "-o", png, dir / (name + ".svg")});
      break;
    default:
      ADD_FAILURE() << "no rasteriser for " << FormatName(format);
  }
  EXPECT_EQ(run.status, 0) << run.err << run.out;
  return png;
}

RenderOptions Options(std::initializer_list<std::pair<const char*, const char*>> given) {
  RenderOptions o;
  for (const auto& [name, value] : given) SetOption(o, name, value);
  return o;
}

Symbol Pharma() {
  EncodeOptions e;
  e.gs1 = true;
  return Encode(kPharma, e);
}

// The label's size in mm, as the file gives it: the PDF MediaBox, the EPS
// HiResBoundingBox, the SVG width and height, the PNG's pixels at its dpi.
std::pair<double, double> SizeMm(Format format, const std::string& file) {
  std::smatch m;
  constexpr double kMmPerPt = 25.4 / 72;
  if (format == Format::PDF &&
      std::regex_search(file, m, std::regex(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])"))) {
    return {std::stod(m[1]) * kMmPerPt, std::stod(m[2]) * kMmPerPt};
  }
  if (format == Format::EPS &&
      std::regex_search(file, m, std::regex(R"(%%HiResBoundingBox: 0 0 ([\d.]+) ([\d.]+))"))) {
    return {std::stod(m[1]) * kMmPerPt, std::stod(m[2]) * kMmPerPt};
  }
  if (format == Format::SVG &&
      std::regex_search(file, m, std::regex(R"#(width="([\d.]+)mm" height="([\d.]+)mm")#"))) {
    return {std::stod(m[1]), std::stod(m[2])};
  }
  if (format == Format::PNG) {
    const auto be = [&](std::size_t at) {
      return static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at])) << 24 |
             static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at + 1])) << 16 |
             static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at + 2])) << 8 |
             static_cast<std::uint8_t>(file[at + 3]);
    };
    return {be(16) * 25.4 / 300, be(20) * 25.4 / 300};
  }
  ADD_FAILURE() << "no size in the " << FormatName(format) << " file";
  return {0, 0};
}

struct TLabelCase {
  const char* name;
  Format format;
  const char* hri;
  int rotate;
};

void PrintTo(const TLabelCase& c, std::ostream* os) { *os << c.name; }

class PharmaLabel : public testing::TestWithParam<TLabelCase> {};

// The label decodes once rasterised; it is the size asked (turned with it);
// its text lies outside the symbol and its quiet zone.
TEST_P(PharmaLabel, ReadsBackAndKeepsTheQuietZone) {
  const TLabelCase& c = GetParam();
  const TTempDir dir;
  const RenderOptions base = Options({{"xdim", "0.5mm"},
                                      {"hri", c.hri},
                                      {"caption", "Paracetamol 500 mg"},
                                      {"font_size", "7pt"},
                                      {"label", "60x40mm"}});
  RenderOptions o = base;
  o.format = c.format;
  o.rotate = c.rotate;
  if (c.format == Format::PNG) o.dpi = 300;
  const std::string labelled = Render(Pharma(), o);
  const auto [w, h] = SizeMm(c.format, labelled);
  const bool across = c.rotate % 180 != 0;
  // PNG's label is whole pixels: within one of the size asked.
  const double slack = c.format == Format::PNG ? 25.4 / 300 : 0.01;
  EXPECT_NEAR(w, across ? 40 : 60, slack);
  EXPECT_NEAR(h, across ? 60 : 40, slack);

  const std::string png = Rasterise(c.format, labelled, dir, "label");
  EXPECT_EQ(ReadWithDmtx(png), std::optional<std::string>(kPharmaRead));

  // Where dmtxread finds the symbol (its corners, pixels from the top
  // left), and around it the quiet zone of 2 modules: light throughout.
  const TRun found = test::Run(DMTXREAD, {"-N1", "-v", png});
  std::vector<double> xs, ys;
  const std::regex corner(R"(Corner \d: \(([\d.]+), ([\d.]+)\))");
  for (auto it = std::sregex_iterator(found.err.begin(), found.err.end(), corner);
       it != std::sregex_iterator(); ++it) {
    xs.push_back(std::stod((*it)[1]));
    ys.push_back(std::stod((*it)[2]));
  }
  ASSERT_EQ(xs.size(), 4u) << found.err;
  const double left = *std::min_element(xs.begin(), xs.end());
  const double right = *std::max_element(xs.begin(), xs.end());
  const double top = *std::min_element(ys.begin(), ys.end());
  const double bottom = *std::max_element(ys.begin(), ys.end());
  const double module = (right - left) / 22;  // a 22 x 22 symbol
  const TGray image = ReadPng(png);
  int outside = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!image.Dark(x, y)) continue;
      // Half a module of slack inside for the rasteriser's edges.
      const bool inSymbol = x >= left - module / 2 && x <= right + module / 2 &&
                            y >= top - module / 2 && y <= bottom + module / 2;
      const bool inQuiet = x >= left - 2 * module && x <= right + 2 * module &&
                           y >= top - 2 * module && y <= bottom + 2 * module;
      if (inSymbol) continue;
      ++outside;
      ASSERT_FALSE(inQuiet) << "text at (" << x << ", " << y
                            << ") in the quiet zone of the symbol at (" << left << ", " << top
                            << ") to (" << right << ", " << bottom << ")";
    }
  }
  EXPECT_GT(outside, 1000) << "no text drawn";
}

INSTANTIATE_TEST_SUITE_P(Formats, PharmaLabel,
                         testing::Values(TLabelCase{"pdf_right", Format::PDF, "right", 0},
                                         TLabelCase{"svg_below", Format::SVG, "below", 0},
                                         TLabelCase{"eps_above_turned", Format::EPS, "above", 90},
                                         TLabelCase{"png_right_turned", Format::PNG, "right", 270}),
                         [](const auto& info) { return std::string(info.param.name); });

// In PDF the text is text, in the embedded font: pdftotext finds every
// element as GS1 writes it for people, and pdffonts an embedded OCR-B.
TEST(PharmaLabelPdf, TextIsTextInTheEmbeddedFont) {
  const TTempDir dir;
  WriteFile(dir / "label.pdf", Render(Pharma(), Options({{"format", "pdf"},
                                                         {"xdim", "0.4mm"},
                                                         {"hri", "right"},
                                                         {"caption", "Paracetamol 500 mg"},
                                                         {"font_size", "7"}})));
  const TRun text = test::Run(PDFTOTEXT, {dir / "label.pdf", "-"});
  ASSERT_EQ(text.status, 0) << text.err;
  for (const char* line : {"Paracetamol 500 mg", "(01) 09506000134352", "(17) 261231",
                           "(10) ABC123", "(21) SN12345678"}) {
    EXPECT_NE(text.out.find(std::string(line) + "\n"), std::string::npos) << line << " in\n"
                                                                          << text.out;
  }
  const TRun fonts = test::Run(PDFFONTS, {dir / "label.pdf"});
  EXPECT_TRUE(std::regex_search(fonts.out, std::regex(R"(OCRB-Regular\s+Type 1C\s+WinAnsi\s+yes)")))
      << fonts.out;
}

// What the human-readable text says, by the data: shown as the terminal
// prints the lines after the symbol.
TEST(HriText, ShowsTheDataAsPeopleReadThem) {
  const auto lines = [](const Symbol& s, const char* place = "below") {
    const std::string drawn = Render(s, Options({{"format", "text"}, {"hri", place}}));
    const std::size_t last = drawn.rfind("  \n");  // the symbol's last line ends in its quiet zone
    return drawn.substr(last + 3);
  };
  EncodeOptions utf8;
  utf8.eci = 26;
  EncodeOptions shiftJis;
  shiftJis.eci = 20;
  EncodeOptions link;
  link.digitalLink = true;
  const struct {
    const char* name;
    Symbol symbol;
    std::string shown;
  } cases[] = {
      {"GS1: each element its own word", Pharma(),
       "(01) 09506000134352\n(17) 261231\n(10) ABC123\n(21) SN12345678\n"},
      {"a Digital Link URI: the element string it carries",
       Encode("https://id.gs1.org/01/09506000134352/10/ABC123?17=261231", link),
       "(01) 09506000134352\n(10) ABC123\n(17) 261231\n"},
      {"words broken at spaces", Encode("Hello wide world"), "Hello\nwide\nworld\n"},
      {"control characters escaped",
       Encode(std::string("A\x1d"
                          "B\x04")),
       "A\\x1DB\\x04\n"},
      {"Latin-1 without an ECI", EncodeText("Müller"), "Müller\n"},
      {"UTF-8 with ECI 26, a character without a glyph escaped", EncodeText("Grüße 日", utf8),
       "Grüße\n\\u{65E5}\n"},
      {"another character set: its ASCII, the rest as bytes", EncodeText("ｱ1", shiftJis),
       "\\xB11\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(lines(c.symbol), c.shown) << c.name;
}

// Lines break as the width needs; on a healthcare profile's label, at every
// element, as regulated packs show them.
TEST(HriText, AHealthcareProfileSetsEachElementOnItsLine) {
  RenderOptions o =
      Options({{"format", "pdf"}, {"hri", "below"}, {"label", "100x30mm"}, {"xdim", "0.4mm"}});
  EncodeOptions gs1;
  gs1.gs1 = true;
  const Symbol wide = Encode("(01)09506000134352(17)261231(10)A1(21)S1", gs1);
  const auto lines = [&](const RenderOptions& with) {
    const TTempDir dir;
    WriteFile(dir / "l.pdf", Render(wide, with));
    return test::Run(PDFTOTEXT, {dir / "l.pdf", "-"}).out;
  };
  EXPECT_EQ(lines(o), "(01) 09506000134352 (17) 261231 (10) A1 (21) S1\n\n\f");
  SetOption(o, "profile", "healthcare");
  EXPECT_EQ(lines(o), "(01) 09506000134352\n(17) 261231\n(10) A1\n(21) S1\n\n\f");
}

// A label too small is refused with the size the symbol and its text need;
// a label of that size takes them.
TEST(Label, TooSmallNamesTheSizeThatFits) {
  const Symbol symbol = Pharma();
  for (const char* hri : {"below", "right"}) {
    RenderOptions o =
        Options({{"format", "pdf"}, {"xdim", "0.5mm"}, {"hri", hri}, {"label", "20x10mm"}});
    std::string message;
    try {
      Render(symbol, o);
    } catch (const EncoderError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidOption);
      message = e.what();
    }
    std::smatch m;
    ASSERT_TRUE(std::regex_search(message, m, std::regex(R"(need ([\d.]+x[\d.]+mm))"))) << message;
    SetOption(o, "label", m[1].str());
    EXPECT_NO_THROW(Render(symbol, o)) << hri << ": " << m[1];
  }
}

}  // namespace
}  // namespace ecc200::test

namespace ecc200::test {
namespace {

// A font named by its file (DejaVu Sans, TrueType, from fonts-dejavu-core):
// embedded in PDF as the file (FontFile2), its text found by pdftotext and
// its label still read; a file that is no font refused, naming it.
TEST(NamedFont, TrueTypeEmbeddedAndRead) {
  const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const TTempDir dir;
  RenderOptions o = Options({{"format", "pdf"},
                             {"xdim", "0.5mm"},
                             {"hri", "below"},
                             {"caption", "Paracétamol"},
                             {"font", font.c_str()}});
  WriteFile(dir / "label.pdf", Render(Pharma(), o));
  const TRun text = test::Run(PDFTOTEXT, {dir / "label.pdf", "-"});
  EXPECT_NE(text.out.find("Paracétamol\n(01) 09506000134352\n"), std::string::npos) << text.out;
  const TRun fonts = test::Run(PDFFONTS, {dir / "label.pdf"});
  EXPECT_TRUE(std::regex_search(fonts.out, std::regex(R"(DejaVuSans\s+TrueType\s+WinAnsi\s+yes)")))
      << fonts.out;
  EXPECT_EQ(ReadWithDmtx(Rasterise(Format::PDF, Render(Pharma(), o), dir, "page")),
            std::optional<std::string>(kPharmaRead));

  SetOption(o, "font", "/etc/hostname");
  try {
    Render(Pharma(), o);
    ADD_FAILURE() << "a file that is no font was taken";
  } catch (const EncoderError& e) {
    EXPECT_EQ(e.code(), ErrorCode::InvalidOption);
    EXPECT_NE(std::string(e.what()).find("/etc/hostname"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace ecc200::test

#include "Sheet.h"

namespace ecc200::test {
namespace {

// Labels with their text on a sheet: each label's elements in the PDF's
// text, every symbol of the rasterised page read with its data.
TEST(SheetOfLabels, EachLabelWithItsText) {
  const TTempDir dir;
  RenderOptions o =
      Options({{"xdim", "0.5mm"}, {"hri", "right"}, {"font_size", "7"}, {"caption", "Lot"}});
  SheetOptions layout;
  SetSheetOption(layout, "sheet", "L7163");  // 99.1 x 38.1 mm, 14 a page
  std::string pdf;
  SheetWriter writer(o, layout, [&](std::string_view bytes) { pdf += bytes; });
  EncodeOptions gs1;
  gs1.gs1 = true;
  const std::vector<std::string> serials = {"SN0001", "SN0002", "SN0003"};
  for (const std::string& serial : serials) {
    writer.Add(Encode("(01)09506000134352(17)261231(10)ABC123(21)" + serial, gs1));
  }
  writer.Finish();
  WriteFile(dir / "sheet.pdf", pdf);
  const TRun text = test::Run(PDFTOTEXT, {dir / "sheet.pdf", "-"});
  for (const std::string& serial : serials) {
    EXPECT_NE(text.out.find("(21) " + serial + "\n"), std::string::npos) << text.out;
  }
  const TRun page =
      test::Run(PDFTOPPM, {"-r", "300", "-png", "-singlefile", dir / "sheet.pdf", dir / "page"});
  ASSERT_EQ(page.status, 0) << page.err;
  const TRun read = test::Run(DMTXREAD, {"-N3", dir / "page.png"});
  for (const std::string& serial : serials) {
    EXPECT_NE(read.out.find(std::string("01095060001343521726123110ABC12321") + serial),
              std::string::npos)
        << read.out;
  }
}

}  // namespace
}  // namespace ecc200::test
