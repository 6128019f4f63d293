// SPDX-License-Identifier: Apache-2.0
// GS1 application profiles: the X-dimensions each table allows, reached in
// whole printer dots or exactly; the AIs each application requires; and a
// PDF drawn at a profile's target, rasterised by pdftoppm and read back by
// ZXingReader.
#include <gtest/gtest.h>

#include <string>

#include "ECC200.h"
#include "Render.h"
#include "ToolRunner.h"

namespace ecc200::test {
namespace {

constexpr double kMm = 25.4;  // a dot of D dpi is kMm / D mm

RenderOptions Drawing(Profile profile, const char* format, const char* xdim, int dpi,
                      XdimRound rounding) {
  RenderOptions o{.profile = profile};
  SetOption(o, "format", format);
  if (*xdim != '\0') SetOption(o, "xdim", xdim);
  o.dpi = dpi;
  o.xdimRound = rounding;
  return o;
}

std::string Refusal(const RenderOptions& o) {
  try {
    Measure(20, 20, o);
  } catch (const EncoderError& e) {
    EXPECT_EQ(e.code(), ErrorCode::InvalidOption) << e.what();
    return e.what();
  }
  return "";
}

TEST(Profile, XdimWithinTheTableAndReached) {
  using enum Profile;
  constexpr XdimRound kNearest = XdimRound::Nearest, kUp = XdimRound::Up, kDown = XdimRound::Down;
  const struct {
    Profile profile;
    const char* format;
    const char* xdim;  // "" for none: the target
    int dpi;           // 0 for none
    XdimRound rounding;
    double reached;       // mm, when accepted
    const char* refusal;  // the message's start, when refused
  } cases[] = {
      // The target without an xdim: exact in vector formats, whole dots at
      // the dpi (300 for raster formats) otherwise.
      {Healthcare, "pdf", "", 0, kNearest, 0.380, ""},
      {Healthcare, "svg", "", 0, kNearest, 0.380, ""},
      {Healthcare, "png", "", 0, kNearest, 4 * kMm / 300, ""},  // 4.49 dots
      {Healthcare, "pdf", "", 203, kNearest, 3 * kMm / 203, ""},
      {HealthcareDistribution, "pbm", "", 203, kNearest, 6 * kMm / 203, ""},
      {RetailPos, "eps", "", 0, kNearest, 0.495, ""},
      // An xdim given, at the ends of the range (10mil is 0.254 mm).
      {Healthcare, "pdf", "10mil", 0, kNearest, 0.254, ""},
      {Dpm, "svg", "0.615mm", 0, kNearest, 0.615, ""},
      {RetailPos, "png", "0.4mm", 300, kUp, 5 * kMm / 300, ""},
      // Nearest that would leave the range moves to its nearest end.
      {Healthcare, "png", "0.254mm", 203, kNearest, 3 * kMm / 203, ""},  // 2.03 dots: 2 is below
      {Dpm, "png", "0.615mm", 203, kNearest, 4 * kMm / 203, ""},         // 4.92: 5 is above
      {HealthcareDistribution, "png", "1.52mm", 600, kNearest, 35 * kMm / 600, ""},
      // Up or down that would leave it are refused.
      {Healthcare, "png", "0.99mm", 203, kUp, 0,
       "xdim_round up: xdim 0.99 mm at 203 dpi is 1.001 mm, outside profile healthcare's range"},
      {Healthcare, "png", "0.254mm", 203, kDown, 0,
       "xdim_round down: xdim 0.254 mm at 203 dpi is 0.2502 mm, outside profile healthcare's"},
      // Outside the table, whatever the format.
      {Healthcare, "pdf", "0.25mm", 0, kNearest, 0,
       "xdim 0.25 mm: outside profile healthcare's range, 0.254 to 0.990 mm (target 0.380), GS1 "
       "X-dimension table 6"},
      {RetailPos, "png", "1mm", 600, kNearest, 0, "xdim 1 mm: outside profile retail-pos's range"},
      {HealthcareDistribution, "text", "0.7mm", 0, kNearest, 0,
       "xdim 0.7 mm: outside profile healthcare-distribution's range, 0.750 to 1.520 mm"},
      {HealthcareRetail, "pdf", "0.38mm", 0, kNearest, 0,
       "xdim 0.38 mm: outside profile healthcare-retail's range, 0.396 to 0.990 mm (target "
       "0.495), GS1 X-dimension table 10"},
      // A resolution at which no whole number of dots fits the range.
      {Dpm, "png", "", 30, kNearest, 0,
       "dpi 30: no whole number of dots (each 0.8467 mm) makes a module within profile dpm's"},
  };
  for (const auto& c : cases) {
    const RenderOptions o = Drawing(c.profile, c.format, c.xdim, c.dpi, c.rounding);
    const std::string name = std::string(ProfileName(c.profile)) + " " + c.format + " " + c.xdim +
                             " " + std::to_string(c.dpi);
    if (*c.refusal != '\0') {
      EXPECT_EQ(Refusal(o).rfind(c.refusal, 0), 0u) << name << ": " << Refusal(o);
      continue;
    }
    EXPECT_NEAR(Measure(20, 20, o).xdim, c.reached, 1e-9) << name;
  }
}

// At every profile's ends and target, at common printer resolutions, the
// X-dimension reached stays within the table: nearest always, up and down
// unless refused.
TEST(Profile, WholeDotsNeverLeaveTheRange) {
  for (const ProfileInfo& p : Profiles()) {
    for (const int dpi : {203, 300, 600}) {
      for (const double xdim : {p.minXdim, p.targetXdim, p.maxXdim}) {
        for (const XdimRound rounding : {XdimRound::Nearest, XdimRound::Up, XdimRound::Down}) {
          RenderOptions o{.format = Format::PNG, .xdim = xdim, .dpi = dpi, .profile = p.profile};
          o.xdimRound = rounding;
          const std::string name = std::string(p.name) + " " + std::to_string(xdim) + " mm at " +
                                   std::to_string(dpi) + " rounding " +
                                   std::to_string(static_cast<int>(rounding));
          if (rounding != XdimRound::Nearest && !Refusal(o).empty()) continue;
          const RenderSize size = Measure(20, 20, o);
          EXPECT_GE(size.xdim, p.minXdim - 1e-9) << name;
          EXPECT_LE(size.xdim, p.maxXdim + 1e-9) << name;
          EXPECT_NEAR(size.xdim, size.dots * kMm / dpi, 1e-12) << name;
        }
      }
    }
  }
}

TEST(Profile, RequiresTheApplicationsAis) {
  using enum Profile;
  const std::string udi = "(01)09521234543213(17)281231(10)A1(21)S1";
  const struct {
    Profile profile;
    bool gs1;
    std::string data;
    const char* refusal;  // "" for accepted
  } cases[] = {
      {Healthcare, true, udi, ""},
      {HealthcareDistribution, true, "[01]09521234543213[21]S1[10]A1[17]281231", ""},
      // A national number (EU FMD) beside them, as the AI table checks it.
      {HealthcareRetail, true, udi + "(710)123456789", ""},
      {Healthcare, true, "(01)09521234543213(17)281231(10)A1",
       "profile healthcare: the data lack (21); regulated healthcare non-retail consumer trade "
       "items (GS1 X-dimension table 6) need (01), (17), (10) and (21)"},
      {HealthcareRetail, true, "(01)09521234543213(21)S1",
       "profile healthcare-retail: the data lack (17) and (10);"},
      {RetailPos, true, "(01)09521234543213", ""},
      {RetailPos, true, "(00)095212345678901235", "profile retail-pos: the data lack (01);"},
      // Direct part marking: a GTIN, or else a GIAI.
      {Dpm, true, "(01)09521234543213(21)S1", ""},
      {Dpm, true, "(8004)0952123A1", ""},
      {Dpm, true, "(400)ORDER1",
       "profile dpm: the data lack (01); direct part marking (GS1 X-dimension table 7) "
       "need (01), or (8004)"},
      // A profile is a GS1 application.
      {Healthcare, false, udi,
       "profile healthcare: a GS1 application, whose data are a GS1 element string (gs1)"},
  };
  for (const auto& c : cases) {
    EncodeOptions o{.gs1 = c.gs1};
    SetOption(o, "profile", ProfileName(c.profile));
    try {
      const Symbol s = Encode(c.data, o);
      EXPECT_STREQ(c.refusal, "") << c.data << " accepted";
      EXPECT_TRUE(s.features().gs1) << c.data;
    } catch (const EncoderError& e) {
      EXPECT_EQ(e.code(), ErrorCode::InvalidOption) << e.what();
      EXPECT_NE(*c.refusal, '\0') << c.data << ": " << e.what();
      EXPECT_EQ(std::string(e.what()).rfind(c.refusal, 0), 0u) << e.what();
    }
  }
  // A malformed element string is still GS1's error, before the profile's.
  EncodeOptions o{.gs1 = true, .profile = Healthcare};
  try {
    Encode("(01)09521234543210", o);
    ADD_FAILURE() << "a wrong check digit accepted";
  } catch (const EncoderError& e) {
    EXPECT_EQ(e.code(), ErrorCode::Gs1) << e.what();
  }
}

// The tool's PDF at the healthcare target, with no size given: 24 modules
// (20 and the quiet zone) of 0.38 mm, 9.12 mm across, which pdftoppm at 600
// dpi makes 215 or 216 pixels, and ZXingReader reads the element string.
TEST(Profile, TheToolsPdfAtTheTargetReadsBack) {
  const TTempDir dir;
  const TRun run = RunTool({"--profile", "healthcare", "--gs1", "-o", dir / "s.pdf",
                            "(01)09521234543213(17)281231(10)A1(21)S1"});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(test::Run(PDFTOPPM, {"-r", "600", "-gray", "-singlefile", dir / "s.pdf", dir / "page"})
                .status,
            0);
  const std::string pgm = ReadFile(dir.path() / "page.pgm");
  const std::size_t width = std::stoul(pgm.substr(3));
  EXPECT_TRUE(width == 215 || width == 216) << pgm.substr(0, 16);
  EXPECT_EQ(ReadWithZXing(dir.path() / "page.pgm"),
            "01095212345432131728123110A1\x1d"
            "21S1");
}

}  // namespace
}  // namespace ecc200::test
