// SPDX-License-Identifier: Apache-2.0
// Drawing a symbol: PNG, SVG, PDF, EPS, PBM, terminal text or the 0/1
// matrix, as bytes in memory; and the picture that explains a symbol.
//
//   ecc200::Symbol s = ecc200::Encode("Hello, world");
//   std::string png = ecc200::Render(s);                        // 8 px a module, quiet zone 2
//   std::string pdf = ecc200::Render(s, {.format = ecc200::Format::PDF, .xdim = 0.5});
//
// Part of the library ecc200_render (libecc200_render.so.1, pkg-config
// ecc200_render, CMake ecc200::ecc200_render), which needs libpng and zlib; the
// encoder itself (ecc200) needs neither. Bad options are thrown as
// EncoderError(ErrorCode::InvalidOption) with a message that names the
// option; a drawing library that fails or is missing (cairo, for the
// explanation as PNG) as EncoderError(ErrorCode::RenderFailed).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Encode.h"
#include "Explain.h"
#include "Export.h"

namespace ecc200 {

enum class Format : std::uint8_t {
  PNG,     // a 1-bit palette image, with its resolution (pHYs) when one is known
  SVG,     // the dark runs of each row as one path, or a circle a module; viewBox in modules
  PDF,     // one page the size of the symbol and its quiet zone; a compressed content stream
  EPS,     // Encapsulated PostScript, the bounding box the symbol and its quiet zone
  PBM,     // binary PBM (P4): 1, black, where the foreground colour goes
  Text,    // Unicode half blocks, two module rows a line (ANSI colours with `ansi`)
  Matrix,  // one line of 0 and 1 a module row, 1 where the foreground colour goes; no quiet zone
};

// Lower-case name: "png", "svg", "pdf", "eps", "pbm", "text", "matrix".
ECC200_API const char* FormatName(Format format);
// The format of a lower-case name, or nothing.
ECC200_API std::optional<Format> ParseFormat(std::string_view name);

// A colour with its opacity, alpha 255 opaque and 0 transparent.
struct Colour {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Colour&, const Colour&) = default;
};

// "#rrggbb", "#rrggbbaa" (either case) or "transparent"; anything else is
// EncoderError(InvalidOption) whose message starts with `option`.
ECC200_API Colour ParseColour(std::string_view text, std::string_view option = "colour");

// How a symbol is drawn. The defaults give 8 pixels a module, a quiet zone
// of 2 modules, black on white.
//
// Size. Without `xdim`, a module is `module` pixels: PNG and PBM have that
// many pixels a module, SVG that many px (1/96 in) unless `dpi` is given,
// PDF and EPS that many 1/96 in. With `dpi` (and no `xdim`), a module is
// `module` dots at that resolution in every format. With `xdim`, the
// X-dimension (a module's side) in millimetres: PNG and PBM round it to a
// whole number of dots at `dpi` (300 when not given); SVG, PDF and EPS draw
// it exactly, or to whole dots as well when `dpi` is given. Measure() tells
// the X-dimension reached. A size that comes out below one dot a module is
// refused, not rounded to nothing.
// The limits of the options below, which Render and Measure check; front
// ends take them from here.
struct RenderLimits {
  static constexpr int kMaxModule = 1000;  // pixels a module
  static constexpr int kMaxQuiet = 100;    // modules of quiet zone
  static constexpr int kMaxDpi = 100000;
  // SVG, PDF and EPS write lengths to four decimals: a smaller X-dimension
  // or dot would come out as 0 (width="0mm", circles of r="0").
  static constexpr double kMinXdim = 0.001, kMaxXdim = 100;            // mm
  static constexpr double kMinDots = 0.001;                            // of the module
  static constexpr double kMinFontSize = 2, kMaxFontSize = 200;        // points
  static constexpr double kMaxLabel = 2000;                            // mm, a side or the margin
  static constexpr std::size_t kMaxCaptions = 50, kMaxCaption = 1000;  // lines, bytes a line
};

// How a module is rounded to whole dots where it must be (PNG and PBM with
// `xdim`, SVG, PDF and EPS with `xdim` and `dpi`): to the nearest dot, or
// up, never below the X-dimension asked (for a minimum X-dimension), or
// down, never above it (for a maximum).
enum class XdimRound { Nearest, Up, Down };

// Where the human-readable text goes: none, under the symbol, over it, or to
// its right.
enum class Hri : std::uint8_t { None, Below, Above, Right };

struct RenderOptions {
  Format format = Format::PNG;
  int module = 8;                 // pixels (printer dots) a module, 1 to 1000
  double xdim = 0;                // X-dimension in mm, 0.001 to 100; 0: none
  int dpi = 0;                    // resolution in dots per inch, 1 to 100000; 0: none
  int quiet = 2;                  // light modules around the symbol on every side, 0 to 100
  Colour fg{0, 0, 0, 255};        // dark modules
  Colour bg{255, 255, 255, 255};  // light modules and the quiet zone; alpha 0: transparent
  bool reverse = false;    // light on dark: dark modules take bg, light ones and the quiet zone fg
  int rotate = 0;          // 0, 90, 180 or 270 degrees, clockwise
  double dots = 0;         // 0: square modules; 0.001 to 1: every module a round dot
                           // of that diameter, in modules (zint's --dotty draws 0.8)
  bool ansi = false;       // Text: each line set in fg and bg with ANSI escapes, for a terminal
  bool inlineSvg = false;  // SVG: no XML prolog, for inlining in HTML
  XdimRound xdimRound = XdimRound::Nearest;  // module to whole dots (see XdimRound)
  bool cmyk = false;  // PDF and EPS: dark as 100 % K, light as 0 %; black on white only

  // Text beside the symbol, in OCR-B (built in), in fg on bg, never inside
  // the quiet zone. PDF holds it as text in the embedded font (pdftotext
  // finds it, a reader copies it); SVG and EPS as outlines, PNG and PBM
  // drawn at the print resolution, the terminal as lines after the symbol.
  // Lines break between words (GS1 elements), as the width needs: the
  // symbol's or the widest word's, or the label's; with a healthcare
  // profile, at every element.
  Hri hri = Hri::None;                  // the data's human-readable interpretation (Symbol::data)
  std::vector<std::string> captions{};  // UTF-8 lines before it, such as a product name
  double fontSize = 0;                  // points; 0: 20 times the X-dimension in mm, at least 6
  // A TrueType or OpenType file to set the text in (through FreeType,
  // libfreetype.so.6, loaded when first needed), its characters of ISO/IEC
  // 8859-1; empty: OCR-B.
  std::string font{};
  // A label of labelWidth x labelHeight mm: the symbol and its text centred
  // within labelMargin mm, or refused, naming the size they need. 0: the
  // drawing is as large as the symbol and its text.
  double labelWidth = 0, labelHeight = 0;
  double labelMargin = 1.5;
  // A GS1 application (Profile.h) and its table's X-dimensions: an xdim
  // outside the table's minimum and maximum is refused; without an xdim,
  // the table's target is drawn (`module` then counts for nothing). Where
  // the module is rounded to whole dots (PNG and PBM at dpi, 300 when not
  // given; SVG, PDF and EPS only when dpi is given, else exactly), the dots
  // stay within the range: nearest takes the nearest count of dots inside
  // it, and up or down that would leave it are refused, as is a dpi at
  // which no whole number of dots falls inside. The data's AIs are the
  // encoder's to check (EncodeOptions::profile).
  Profile profile = Profile::None;
};

// Sets one option by its name, the value as text, checked against
// RenderLimits: the one place front ends go through.
//   format   png, svg, pdf, eps, pbm, text, matrix
//   module   1 to 1000
//   xdim     a length (ParseLength), or none
//   dpi      1 to 100000, or none
//   quiet    0 to 100
//   fg       #rrggbb or #rrggbbaa (ParseColour)
//   bg       #rrggbb, #rrggbbaa or transparent
//   reverse  boolean
//   rotate   0, 90, 180, 270
//   dots     0, or 0.001 to 1
//   ansi     boolean
//   inline   boolean (inlineSvg)
//   xdim_round  nearest, up, down (xdimRound)
//   cmyk     boolean; PDF and EPS then refuse colours other than black on
//            white (or transparent), which have no one CMYK meaning without
//            a profile; other formats ignore it
//   hri      none, below, above, right (or a boolean: below, none)
//   caption  a line of text, added after those set before; "" removes them all
//   font_size  points ("8", "8pt") or a length ("3mm"), or auto
//   font     a font file's path, or ocr-b (the built-in)
//   label    WxH with a unit ("40x20mm", "2x1in"), or none
//   label_margin  a length, or 0
//   profile  retail-pos, healthcare, dpm, healthcare-distribution,
//            healthcare-retail (Profiles()), or none
// A boolean is true, false, 1 or 0; numbers are plain decimals. Throws
// EncoderError(ErrorCode::InvalidOption) with an English message naming the
// option and the value; options is then unchanged. What depends on the
// symbol as well (a size below one dot a module) Measure and Render check.
ECC200_API void SetOption(RenderOptions& options, std::string_view name, std::string_view value);

// A length in mm from its text: "0.4mm", "0.02in", "15mil", or a bare
// number of mm; a plain decimal (no exponent, no inf or nan) above 0 that
// stays above 0 in mm. Anything else is EncoderError(InvalidOption) whose
// message starts with `option` and names the text. The range of a length
// (RenderLimits::kMinXdim, kMaxXdim) is SetOption's and Measure's to check.
ECC200_API double ParseLength(std::string_view text, std::string_view option = "xdim");

// What a drawing measures, from the options alone.
struct RenderSize {
  int width = 0;    // modules across, quiet zone included, after rotation
  int height = 0;   // modules down
  int dots = 0;     // pixels or printer dots a module; 0 for a vector format drawn exactly
  int dpi = 0;      // the resolution the size refers to; 0 when none is known
  double xdim = 0;  // the X-dimension reached, in mm; 0 when no resolution is known
  double widthMm = 0, heightMm = 0;  // the whole drawing, 0 when no resolution is known
};

// Checks the options against a symbol of rows x cols and measures the
// drawing; throws as Render does.
ECC200_API RenderSize Measure(int rows, int cols, const RenderOptions& options = {});

// The symbol drawn in options.format: the file's bytes.
ECC200_API std::string Render(const Symbol& symbol, const RenderOptions& options = {});

// What the human-readable text of a symbol drawn from its modules shows:
// its data, and whether they are a GS1 element string or in an ECI's
// character set (as Symbol::data() and features() give them).
struct SymbolData {
  std::span<const std::uint8_t> bytes{};
  bool gs1 = false;
  int eci = -1;              // -1: none (ISO/IEC 8859-1)
  bool digitalLink = false;  // a GS1 Digital Link URI: the text shows its element string
};

// A module matrix drawn with the data it carries, for options.hri.
ECC200_API std::string Render(std::span<const std::uint8_t> modules, int rows, int cols,
                              const SymbolData& data, const RenderOptions& options = {});

// Any module matrix drawn the same way: rows x cols bytes row by row, not 0
// for a dark module.
ECC200_API std::string Render(std::span<const std::uint8_t> modules, int rows, int cols,
                              const RenderOptions& options = {});

// The picture that explains a symbol (see Explain.h): every codeword's
// eight modules outlined, numbered and coloured by what it is, the finder
// patterns and clock tracks apart, a legend and the plan beside it. SVG
// (viewBox in modules; each codeword a <g data-codeword="k"
// data-role="data|pad|check"> with a <title>) or PNG, drawn with cairo
// (libcairo.so.2, loaded when first needed). Of the options it takes
// format, module (at least 12 px a module), quiet (at least 1) and inlineSvg; `data`
// are the bytes that were explained.
ECC200_API std::string RenderExplained(const ExplainedSymbol& explained,
                                       std::span<const std::uint8_t> data,
                                       const RenderOptions& options = {});

// The size in pixels of the PNG that RenderExplained draws with options
// (module and quiet), found without drawing it: cheap enough to try module
// after module.
struct PictureSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
};
ECC200_API PictureSize MeasureExplained(const ExplainedSymbol& explained,
                                        const RenderOptions& options = {});

}  // namespace ecc200
