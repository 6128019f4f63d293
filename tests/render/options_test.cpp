// SPDX-License-Identifier: Apache-2.0
// SetOption for the renderer and ParseLength: every render option by its
// name, the values as text; lengths in mm, in and mil; a bad value refused
// with a message naming the option and the value, the options unchanged.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>
#include <tuple>

#include "Render.h"

namespace ecc200 {
namespace {

auto Fields(const RenderOptions& o) {
  return std::tuple(o.format, o.module, o.xdim, o.dpi, o.quiet, o.fg, o.bg, o.reverse, o.rotate,
                    o.dots, o.ansi, o.inlineSvg, o.xdimRound, o.cmyk, o.profile);
}

TEST(ParseLength, TakesMillimetresInchesAndMils) {
  const struct {
    const char* text;
    double mm;
  } cases[] = {{"0.4mm", 0.4}, {"0.02in", 0.508}, {"15mil", 0.381},
               {"0.5", 0.5},   {".5mm", 0.5},     {"2in", 50.8}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseLength(c.text), c.mm) << c.text;
}

// Lengths are read with a decimal point whatever the program's locale
// (one whose point is a comma, set as the global C++ locale and, where the
// system has it, as the C locale), however many digits they have.
TEST(ParseLength, ReadsAPointInAnyLocale) {
  struct Comma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new Comma));
  const std::string c = std::setlocale(LC_ALL, nullptr);
  for (const char* german : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
    if (std::setlocale(LC_ALL, german) != nullptr) break;
  }
  const struct {
    const char* text;
    double mm;
  } cases[] = {{"1.5mm", 1.5},
               {"0.5", 0.5},
               {"1234.5mil", 1234.5 * 0.0254},
               {"0.1234567890123456789012345mm", 0.1234567890123456789012345},
               {"12345678901234567890.5mm", 12345678901234567890.5}};
  for (const auto& k : cases) EXPECT_DOUBLE_EQ(ParseLength(k.text), k.mm) << k.text;
  std::setlocale(LC_ALL, c.c_str());
  std::locale::global(before);
}

TEST(ParseLength, RefusesWhatIsNoPlainLength) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"1e-1", "--xdim 1e-1: expected a length such as 0.5mm, 0.02in or 20mil"},
      {"1e-1mm", "--xdim 1e-1mm: expected a length such as 0.5mm, 0.02in or 20mil"},
      {"inf", "--xdim inf: expected a length such as 0.5mm, 0.02in or 20mil"},
      {"nanmm", "--xdim nanmm: expected a length such as 0.5mm, 0.02in or 20mil"},
      {"-1mm", "--xdim -1mm: expected a length such as 0.5mm, 0.02in or 20mil"},
      {"0.5 mm", "--xdim 0.5 mm: expected a length such as 0.5mm, 0.02in or 20mil"},
      {"0.5cm", "--xdim 0.5cm: expected a length such as 0.5mm, 0.02in or 20mil"},
      {"mm", "--xdim mm: expected a length such as 0.5mm, 0.02in or 20mil"},
      {"", "--xdim : expected a length such as 0.5mm, 0.02in or 20mil"},
      {"0", "--xdim 0: a length above 0"},
      {"0.000mil", "--xdim 0.000mil: a length above 0"},
  };
  for (const auto& c : cases) {
    try {
      ParseLength(c.text, "--xdim");
      ADD_FAILURE() << c.text << " accepted";
    } catch (const EncoderError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidOption);
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(SetOption, TakesEveryRenderOptionByItsName) {
  const struct {
    const char* name;
    const char* value;
    RenderOptions want;
  } cases[] = {
      {"format", "pdf", {.format = Format::PDF}},
      {"format", "matrix", {.format = Format::Matrix}},
      {"module", "1", {.module = 1}},
      {"module", "1000", {.module = 1000}},
      {"xdim", "0.4mm", {.xdim = 0.4}},
      {"xdim", "100", {.xdim = 100}},
      {"xdim", "none", {}},
      {"dpi", "600", {.dpi = 600}},
      {"dpi", "none", {}},
      {"dpi", "0", {}},  // 0 is none too, as the typed setter takes it
      {"quiet", "0", {.quiet = 0}},
      {"quiet", "100", {.quiet = 100}},
      {"fg", "#102030", {.fg = {0x10, 0x20, 0x30, 255}}},
      {"bg", "#FFFFFF80", {.bg = {255, 255, 255, 0x80}}},
      {"bg", "transparent", {.bg = {255, 255, 255, 0}}},
      {"reverse", "true", {.reverse = true}},
      {"rotate", "90", {.rotate = 90}},
      {"dots", "0.8", {.dots = 0.8}},
      {"dots", "1", {.dots = 1}},
      {"ansi", "1", {.ansi = true}},
      {"inline", "true", {.inlineSvg = true}},
      {"xdim_round", "up", {.xdimRound = XdimRound::Up}},
      {"xdim_round", "down", {.xdimRound = XdimRound::Down}},
      {"xdim_round", "nearest", {}},
      {"cmyk", "true", {.cmyk = true}},
      {"profile", "healthcare-distribution", {.profile = Profile::HealthcareDistribution}},
      {"profile", "none", {}},
  };
  for (const auto& c : cases) {
    RenderOptions o;
    SetOption(o, c.name, c.value);
    EXPECT_EQ(Fields(o), Fields(c.want)) << c.name << "=" << c.value;
  }
}

TEST(SetOption, RefusesBadRenderValuesNamingTheOptionAndTheValue) {
  const struct {
    const char* name;
    const char* value;
    const char* message;
  } cases[] = {
      {"format", "jpeg", "format: \"jpeg\" is not one of png, svg, pdf, eps, pbm, text, matrix"},
      {"module", "0", "module 0: pixels a module run from 1 to 1000"},
      {"module", "1001", "module 1001: pixels a module run from 1 to 1000"},
      {"module", "8px", "module: \"8px\" is not a number from 1 to 1000"},
      {"xdim", "5in", "xdim 127 mm: the X-dimension runs from 0.001 to 100 mm (0 for none)"},
      {"xdim", "0.0001", "xdim 0.0001 mm: the X-dimension runs from 0.001 to 100 mm (0 for none)"},
      {"xdim", "1e-3", "xdim 1e-3: expected a length such as 0.5mm, 0.02in or 20mil"},
      {"xdim", "0", "xdim 0: a length above 0"},
      {"dpi", "100001",
       "dpi 100001: the resolution runs from 1 to 100000 dots per inch (0 for none)"},
      {"dpi", "-300", "dpi: \"-300\" is not a number from 1 to 100000"},
      {"quiet", "101", "quiet 101: the quiet zone runs from 0 to 100 modules"},
      {"quiet", "none", "quiet: \"none\" is not a number from 0 to 100"},
      {"fg", "red", "fg red: expected a colour as #rrggbb, #rrggbbaa or transparent"},
      {"bg", "#12345", "bg #12345: expected a colour as #rrggbb, #rrggbbaa or transparent"},
      {"reverse", "on", "reverse: \"on\" is not a boolean (true, false, 1 or 0)"},
      {"rotate", "45", "rotate 45: 0, 90, 180 or 270 degrees"},
      {"rotate", "-90", "rotate: \"-90\" is not 0, 90, 180 or 270"},
      {"dots", "1.5",
       "dots 1.5: the diameter of a dot is a fraction of the module, from 0.001 to 1 (0 for square "
       "modules)"},
      {"dots", "nan", "dots: \"nan\" is not a number: 0 (square modules), or 0.001 to 1"},
      {"dots", "8e-1", "dots: \"8e-1\" is not a number: 0 (square modules), or 0.001 to 1"},
      {"ansi", "", "ansi: \"\" is not a boolean (true, false, 1 or 0)"},
      {"inline", "yes", "inline: \"yes\" is not a boolean (true, false, 1 or 0)"},
      {"xdim_round", "ceil", "xdim_round: \"ceil\" is not nearest, up or down"},
      {"xdim_round", "Up", "xdim_round: \"Up\" is not nearest, up or down"},
      {"cmyk", "yes", "cmyk: \"yes\" is not a boolean (true, false, 1 or 0)"},
      {"profile", "Healthcare",
       "profile: \"Healthcare\" is not a profile: retail-pos, healthcare, dpm, "
       "healthcare-distribution, healthcare-retail, or none"},
      {"size", "16x16", "unknown option \"size\""},
  };
  for (const auto& c : cases) {
    RenderOptions o;
    o.quiet = 5;
    RenderOptions unchanged = o;
    try {
      SetOption(o, c.name, c.value);
      ADD_FAILURE() << c.name << "=" << c.value << " accepted";
    } catch (const EncoderError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidOption);
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(Fields(o), Fields(unchanged)) << c.name << "=" << c.value;
  }
}

// Set alone, each option is in range; how they go together Render checks.
TEST(SetOption, LeavesTheOptionsTogetherToRender) {
  RenderOptions o;
  SetOption(o, "fg", "#ffffff");  // the same as bg: invisible
  EXPECT_THROW(Render(Encode(std::string_view("A")), o), EncoderError);
  SetOption(o, "bg", "#000000");
  EXPECT_NO_THROW(Render(Encode(std::string_view("A")), o));
  SetOption(o, "format", "svg");
  SetOption(o, "inline", "true");
  EXPECT_EQ(Render(Encode(std::string_view("A")), o).rfind("<svg ", 0), 0u);
}

}  // namespace
}  // namespace ecc200
