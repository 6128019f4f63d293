// SPDX-License-Identifier: Apache-2.0
// The tool's drawing options for print: PDF and EPS by format or extension,
// --xdim with --dpi (and --info saying what was reached), --rotate,
// --reverse, --dots, transparent and RGBA colours, in single runs and in
// batches; bad values refused with exit 2 and the option named. The formats
// themselves are read back by the decoders in tests/render.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ToolRunner.h"

namespace ecc200::test {
namespace {

struct TBadPrintCase {
  std::string name;
  std::vector<std::string> args;
  std::string message;  // part of the error line
};

class BadPrintOption : public testing::TestWithParam<TBadPrintCase> {};

TEST_P(BadPrintOption, ExitsTwoNamingTheOption) {
  const TBadPrintCase& c = GetParam();
  const TTempDir dir;
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"-o", dir / "out.png", "x"});
  const TRun run = RunTool(args);
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  EXPECT_TRUE(dir.List().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadPrintOption,
    testing::Values(
        TBadPrintCase{
            "xdim without a unit it knows", {"--xdim", "0.5m"}, "--xdim 0.5m: expected a length"},
        TBadPrintCase{"xdim 0", {"--xdim", "0mm"}, "--xdim 0mm"},
        TBadPrintCase{"xdim too large", {"--xdim", "5in"}, "--xdim 127 mm: the X-dimension runs"},
        TBadPrintCase{
            "xdim with an exponent", {"--xdim", "1e1mm"}, "--xdim 1e1mm: expected a length"},
        TBadPrintCase{"xdim that SVG would write as 0",
                      {"--format", "svg", "--xdim", "0.00001mm"},
                      "--xdim 1e-05 mm: the X-dimension runs from 0.001 to 100 mm"},
        TBadPrintCase{"dots that SVG would write as 0",
                      {"--format", "svg", "--dots", "0.00001"},
                      "--dots 1e-05: the diameter of a dot"},
        TBadPrintCase{"xdim below one dot",
                      {"--xdim", "0.04mm", "--dpi", "300"},
                      "--xdim 0.04 mm at 300 dpi"},
        TBadPrintCase{
            "xdim below one dot at 300 dpi by default", {"--xdim", "1mil"}, "below one dot"},
        TBadPrintCase{"dpi too high", {"--dpi", "100001"}, "--dpi 100001: the resolution runs"},
        TBadPrintCase{"dpi not a number", {"--dpi", "high"}, "--dpi"},
        TBadPrintCase{"rotate 45", {"--rotate", "45"}, "--rotate"},
        TBadPrintCase{"dots above 1", {"--dots", "1.5"}, "--dots 1.5"},
        TBadPrintCase{"dots not a number", {"--dots=big"}, "--dots: \"big\" is not a number"},
        TBadPrintCase{"colour with 5 digits of alpha", {"--fg", "#000000808"}, "--fg #000000808"},
        TBadPrintCase{
            "both transparent", {"--fg", "transparent", "--bg", "#ff000000"}, "same colour"},
        TBadPrintCase{
            "EPS with alpha", {"--format", "eps", "--fg", "#00000080"}, "EPS has no transparency"},
        TBadPrintCase{"xdim-round of no known way",
                      {"--xdim", "0.4mm", "--xdim-round", "ceil"},
                      "--xdim-round: \"ceil\" is not nearest, up or down"},
        TBadPrintCase{"xdim-round down below one dot",
                      {"--xdim", "0.08mm", "--xdim-round", "down"},
                      "--xdim 0.08 mm at 300 dpi"},
        TBadPrintCase{"cmyk with a colour",
                      {"--format", "pdf", "--cmyk", "--fg", "#102030"},
                      "--cmyk: fg #102030 and bg #ffffff"},
        TBadPrintCase{"profile of no known name",
                      {"--profile", "pharma"},
                      "--profile: \"pharma\" is not a profile: retail-pos, healthcare, dpm"},
        TBadPrintCase{"profile with data that are not GS1",
                      {"--profile", "retail-pos"},
                      "profile retail-pos: a GS1 application"},
        TBadPrintCase{"xdim outside the profile's table",
                      {"--profile", "healthcare", "--xdim", "0.2mm"},
                      "--xdim 0.2 mm: outside profile healthcare's range, 0.254 to 0.990 mm"},
        TBadPrintCase{"vector dots in a transparent colour",
                      {"--format", "svg", "--dots", "--reverse", "--bg", "transparent"},
                      "dots in a transparent colour"}),
    [](const auto& info) { return TestName(info.param.name); });

TEST(Print, PdfAndEpsByTheirExtensionsAtTheirSize) {
  const TTempDir dir;
  // "Hello, world" is 16 x 16; with the quiet zone of 2, 20 modules of
  // 0.5 mm: 10 mm, 28.3465 pt.
  ASSERT_EQ(RunTool({"--xdim", "0.5mm", "-o", dir / "s.pdf", "Hello, world"}).status, 0);
  ASSERT_EQ(RunTool({"--xdim", "0.5mm", "-o", dir / "s.eps", "Hello, world"}).status, 0);
  const std::string pdf = ReadFile(dir.path() / "s.pdf");
  EXPECT_EQ(pdf.rfind("%PDF-1.4", 0), 0u);
  EXPECT_NE(pdf.find("/MediaBox [0 0 28.3465 28.3465]"), std::string::npos);
  const std::string eps = ReadFile(dir.path() / "s.eps");
  EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
  EXPECT_NE(eps.find("%%BoundingBox: 0 0 29 29\n%%HiResBoundingBox: 0 0 28.3465 28.3465"),
            std::string::npos);
  // 0.02 in is 0.508 mm: exact in PDF.
  ASSERT_EQ(
      RunTool({"--xdim", "0.02in", "--format", "pdf", "-o", dir / "in.pdf", "Hello, world"}).status,
      0);
  EXPECT_NE(ReadFile(dir.path() / "in.pdf").find("/MediaBox [0 0 28.8 28.8]"), std::string::npos);
}

TEST(Print, InfoStatesTheXDimensionReached) {
  TRun run = RunTool({"--info", "--xdim", "0.4mm", "--dpi", "300", "Hello, world"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(
      run.out.find("x-dimension:     0.4233 mm, 5 dots a module at 300 dpi (asked 0.4 mm)\n"
                   "drawn:           8.47 x 8.47 mm (png, 20 x 20 modules with the quiet zone)\n"),
      std::string::npos)
      << run.out;
  run = RunTool({"--info", "--format", "pdf", "--xdim", "0.4mm", "--quiet", "1", "Hello, world"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(
      run.out.find("x-dimension:     0.4000 mm, exact in pdf\n"
                   "drawn:           7.20 x 7.20 mm (pdf, 18 x 18 modules with the quiet zone)\n"),
      std::string::npos)
      << run.out;
  // A resolution alone: the module's pixels at it.
  run = RunTool({"--info", "--dpi", "600", "--module", "6", "A"});
  EXPECT_NE(run.out.find("x-dimension:     0.2540 mm, 6 dots a module at 600 dpi\n"),
            std::string::npos)
      << run.out;
  // Rounded up, never below what was asked; down, never above.
  run = RunTool({"--info", "--xdim", "0.38mm", "--xdim-round", "up", "Hello, world"});
  EXPECT_NE(run.out.find("x-dimension:     0.4233 mm, 5 dots a module at 300 dpi (asked 0.38 mm)"),
            std::string::npos)
      << run.out;
  run = RunTool({"--info", "--xdim", "0.4mm", "--xdim-round", "down", "Hello, world"});
  EXPECT_NE(run.out.find("x-dimension:     0.3387 mm, 4 dots a module at 300 dpi (asked 0.4 mm)"),
            std::string::npos)
      << run.out;
  // Neither: nothing physical to state.
  run = RunTool({"--info", "A"});
  EXPECT_EQ(run.out.find("x-dimension"), std::string::npos) << run.out;
}

TEST(Print, ProfilesListedAndTheTargetStated) {
  TRun run = RunTool({"--profile", "list"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* line :
       {"retail-pos\n  0.396 to 0.990 mm (target 0.495), GS1 X-dimension table 1",
        "healthcare\n  0.254 to 0.990 mm (target 0.380), GS1 X-dimension table 6; "
        "grade 1.5/08/660; AIs (01)(17)(10)(21)",
        "dpm\n  0.254 to 0.615 mm", "AIs (01) or (8004)",
        "healthcare-distribution\n  0.750 to 1.520",
        "healthcare-retail\n  0.396 to 0.990 mm (target 0.495), GS1 X-dimension table "
        "10"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }
  run = RunTool({"--info", "--profile", "healthcare-distribution", "--dpi", "203", "--gs1",
                 "(01)09521234543213(17)281231(10)A1(21)S1"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("x-dimension:     0.7507 mm, 6 dots a module at 203 dpi (profile "
                         "healthcare-distribution, target 0.750 mm)"),
            std::string::npos)
      << run.out;
}

TEST(Print, DotsTakeAnOptionalFraction) {
  const TTempDir dir;
  // --dots before the text leaves the text alone; 0.8 by default.
  TRun run = RunTool({"-o", dir / "a.svg", "--dots", "Hello"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(ReadFile(dir.path() / "a.svg").find("r=\"0.4\""), std::string::npos);
  run = RunTool({"-o", dir / "b.svg", "--dots", "0.5", "Hello"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(ReadFile(dir.path() / "b.svg").find("r=\"0.25\""), std::string::npos);
}

TEST(Print, RotateReverseAndColoursOnTheMatrix) {
  // The 10 x 10 symbol of "A" turned 90 degrees clockwise: the solid left
  // column becomes the top row; reversed, 1 marks the light modules.
  const std::string plain = RunTool({"--format", "matrix", "A"}).out;
  const std::string turned = RunTool({"--format", "matrix", "--rotate", "90", "A"}).out;
  const std::string reversed = RunTool({"--format", "matrix", "--reverse", "A"}).out;
  ASSERT_EQ(turned.size(), plain.size());
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 10; ++c) {
      EXPECT_EQ(turned[c * 11 + (9 - r)], plain[r * 11 + c]) << r << "," << c;
      EXPECT_NE(reversed[r * 11 + c], plain[r * 11 + c]);
    }
  }
  EXPECT_EQ(turned.substr(0, 11), "1111111111\n");
  const TTempDir dir;
  const TRun run = RunTool({"--bg", "transparent", "--fg", "#10203080", "-o", dir / "t.svg", "A"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string svg = ReadFile(dir.path() / "t.svg");
  EXPECT_EQ(svg.find("<rect"), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#102030\" fill-opacity=\"0.502\""), std::string::npos);
}

TEST(Print, BatchTakesThem) {
  const TTempDir dir;
  WriteFile(dir.path() / "lines.txt", "first\nsecond\n");
  const TRun run = RunTool({"--batch", dir / "lines.txt", "--outdir", dir / "out", "--format",
                            "pdf", "--xdim", "0.5mm", "--rotate", "90", "--dots", "--reverse"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ListDirectory(dir.path() / "out"),
            (std::vector<std::string>{"000001.pdf", "000002.pdf"}));
  const std::string pdf = ReadFile(dir.path() / "out" / "000001.pdf");
  EXPECT_NE(pdf.find("/MediaBox [0 0 "), std::string::npos);
  EXPECT_TRUE(std::regex_search(pdf, std::regex(R"(/XObject << /D8000 \d+ 0 R >>)"))) << "dots";
  // Bad drawing options fail the batch up front, not line by line.
  const TRun bad =
      RunTool({"--batch", dir / "lines.txt", "--outdir", dir / "bad", "--xdim", "0.01mm"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bad"));
}

TEST(Print, APdfIsNotSentToATerminal) {
  const TRun run = RunToolOnTerminal({"--format", "pdf", "Hello"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("terminal"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace ecc200::test
