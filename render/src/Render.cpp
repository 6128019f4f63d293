// SPDX-License-Identifier: Apache-2.0
// The options checked and measured, the symbol laid out as a grid, and the
// formats that need no drawing library: PBM, text, the matrix.
#include "Render.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "Drawing.h"
#include "Label.h"

namespace ecc200 {
namespace render {
namespace {

constexpr int kMaxModule = RenderLimits::kMaxModule;
constexpr int kMaxQuiet = RenderLimits::kMaxQuiet;
constexpr int kMaxDpi = RenderLimits::kMaxDpi;
constexpr double kMinXdim = RenderLimits::kMinXdim;
constexpr double kMaxXdim = RenderLimits::kMaxXdim;
constexpr double kMinDots = RenderLimits::kMinDots;
constexpr int kDefaultDpi = 300;        // raster formats given an X-dimension alone
constexpr int kCssDpi = 96;             // a px of SVG, and of PDF and EPS without a size
constexpr double kMaxPixels = 1 << 28;  // a raster image, width times height

// A number as given, however small or large, for messages.
std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

bool IsRaster(Format f) { return f == Format::PNG || f == Format::PBM; }
bool IsVector(Format f) { return f == Format::SVG || f == Format::PDF || f == Format::EPS; }

std::string Hex(const Colour& c) {
  char text[16];
  if (c.a == 255) {
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  } else {
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
  }
  return text;
}

}  // namespace

void CheckRanges(const RenderOptions& o) {
  if (static_cast<int>(o.format) > static_cast<int>(Format::Matrix))
    BadOption("format " + std::to_string(static_cast<int>(o.format)) + ": not a Format");
  if (o.module < 1 || o.module > kMaxModule)
    BadOption("module " + std::to_string(o.module) + ": pixels a module run from 1 to " +
              std::to_string(kMaxModule));
  if (!(o.xdim == 0 || (o.xdim >= kMinXdim && o.xdim <= kMaxXdim)))  // NaN fails too
    BadOption("xdim " + Shown(o.xdim) + " mm: the X-dimension runs from " + Number(kMinXdim) +
              " to " + Number(kMaxXdim) + " mm (0 for none)");
  if (o.dpi < 0 || o.dpi > kMaxDpi)
    BadOption("dpi " + std::to_string(o.dpi) + ": the resolution runs from 1 to " +
              std::to_string(kMaxDpi) + " dots per inch (0 for none)");
  if (o.quiet < 0 || o.quiet > kMaxQuiet)
    BadOption("quiet " + std::to_string(o.quiet) + ": the quiet zone runs from 0 to " +
              std::to_string(kMaxQuiet) + " modules");
  if (o.rotate != 0 && o.rotate != 90 && o.rotate != 180 && o.rotate != 270)
    BadOption("rotate " + std::to_string(o.rotate) + ": 0, 90, 180 or 270 degrees");
  if (o.xdimRound != XdimRound::Nearest && o.xdimRound != XdimRound::Up &&
      o.xdimRound != XdimRound::Down)
    BadOption("xdim_round " + std::to_string(static_cast<int>(o.xdimRound)) + ": not an XdimRound");
  if (static_cast<int>(o.hri) > static_cast<int>(Hri::Right))
    BadOption("hri " + std::to_string(static_cast<int>(o.hri)) + ": not an Hri");
  if (!(o.fontSize == 0 ||
        (o.fontSize >= RenderLimits::kMinFontSize && o.fontSize <= RenderLimits::kMaxFontSize)))
    BadOption("font_size " + Shown(o.fontSize) + " pt: text runs from " +
              Number(RenderLimits::kMinFontSize) + " to " + Number(RenderLimits::kMaxFontSize) +
              " pt (0 for the size the X-dimension gives)");
  const auto inLabel = [](double mm) { return mm > 0 && mm <= RenderLimits::kMaxLabel; };
  if (!((o.labelWidth == 0 && o.labelHeight == 0) ||
        (inLabel(o.labelWidth) && inLabel(o.labelHeight))))
    BadOption("label " + Shown(o.labelWidth) + "x" + Shown(o.labelHeight) +
              " mm: each side above 0 and at most " + Number(RenderLimits::kMaxLabel) +
              " mm (0x0 for none)");
  if (!(o.labelMargin >= 0 && o.labelMargin <= RenderLimits::kMaxLabel))
    BadOption("label_margin " + Shown(o.labelMargin) + " mm: 0 to " +
              Number(RenderLimits::kMaxLabel) + " mm");
  if (o.captions.size() > RenderLimits::kMaxCaptions)
    BadOption("caption: " + std::to_string(o.captions.size()) + " lines, at most " +
              std::to_string(RenderLimits::kMaxCaptions));
  for (const std::string& caption : o.captions) {
    if (caption.size() > RenderLimits::kMaxCaption)
      BadOption("caption: a line of " + std::to_string(caption.size()) + " bytes, at most " +
                std::to_string(RenderLimits::kMaxCaption));
  }
  if (!(o.dots == 0 || (o.dots >= kMinDots && o.dots <= 1)))
    BadOption("dots " + Shown(o.dots) +
              ": the diameter of a dot is a fraction of the module, from " + Number(kMinDots) +
              " to 1 (0 for square modules)");
}

namespace {

void CheckOptions(const RenderOptions& o) {
  CheckRanges(o);
  if (o.fg == o.bg || (o.fg.a == 0 && o.bg.a == 0))
    BadOption("fg " + Hex(o.fg) + " and bg " + Hex(o.bg) +
              ": the same colour, the symbol would be invisible");
  const Paint paint = PaintOf(o);
  if (o.format == Format::EPS && ((o.fg.a != 0 && o.fg.a != 255) || (o.bg.a != 0 && o.bg.a != 255)))
    BadOption("EPS has no transparency: fg " + Hex(o.fg) + " and bg " + Hex(o.bg) +
              " must be opaque (bg may be transparent)");
  // Black and white are 100 % and 0 % K anywhere; another colour's CMYK
  // depends on the press's profile, which is not ours to guess.
  if (o.cmyk && (o.format == Format::PDF || o.format == Format::EPS) &&
      (o.fg != Colour{0, 0, 0, 255} || (o.bg != Colour{255, 255, 255, 255} && o.bg.a != 0)))
    BadOption("cmyk: fg " + Hex(o.fg) + " and bg " + Hex(o.bg) +
              ": CMYK draws black (100 % K) on white (0 %) only; a colour has no single CMYK "
              "value without a profile");
  if (IsVector(o.format) && o.dots > 0 && paint.dark.a == 0)
    BadOption(std::string("dots in a transparent colour: ") + FormatName(o.format) +
              " draws the dots, not the holes between them (give the background a colour)");
}

}  // namespace

[[noreturn]] void BadOption(const std::string& message) {
  throw EncoderError(ErrorCode::InvalidOption, message);
}

std::string Number(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

Grid MakeGrid(std::span<const std::uint8_t> modules, int rows, int cols, int quiet, int rotate) {
  const bool across = rotate == 90 || rotate == 270;
  Grid g;
  const int w = across ? rows : cols;
  const int h = across ? cols : rows;
  g.width = w + 2 * quiet;
  g.height = h + 2 * quiet;
  g.cells.assign(static_cast<std::size_t>(g.width) * g.height, 0);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* out = g.cells.data() + static_cast<std::size_t>(y + quiet) * g.width + quiet;
    for (int x = 0; x < w; ++x) {
      // The module of the symbol that lands on (x, y), turned clockwise.
      int r = y, c = x;
      if (rotate == 90) {
        r = rows - 1 - x;
        c = y;
      } else if (rotate == 180) {
        r = rows - 1 - y;
        c = cols - 1 - x;
      } else if (rotate == 270) {
        r = x;
        c = cols - 1 - y;
      }
      out[x] = modules[static_cast<std::size_t>(r) * cols + c] != 0;
    }
  }
  return g;
}

std::vector<PixelSpan> ModuleShape(int dots, double diameter) {
  std::vector<PixelSpan> shape(static_cast<std::size_t>(dots), PixelSpan{0, dots});
  if (diameter <= 0) return shape;
  const double centre = dots / 2.0;
  const double radius = diameter * dots / 2.0;
  for (int k = 0; k < dots; ++k) {
    const double dy = k + 0.5 - centre;
    PixelSpan& s = shape[static_cast<std::size_t>(k)];
    if (dy * dy > radius * radius) {
      s = {0, 0};
      continue;
    }
    const double half = std::sqrt(radius * radius - dy * dy);
    // The pixels whose centres lie inside the circle on this row.
    s.begin = std::max(0, static_cast<int>(std::ceil(centre - half - 0.5)));
    s.end = std::min(dots, static_cast<int>(std::floor(centre + half - 0.5)) + 1);
    if (s.end < s.begin) s.end = s.begin;
  }
  // A dot too small for any pixel centre still marks its module's middle.
  if (std::all_of(shape.begin(), shape.end(), [](const PixelSpan& s) { return s.end == s.begin; }))
    shape[static_cast<std::size_t>(dots / 2)] = {dots / 2, dots / 2 + 1};
  return shape;
}

void PackPixelRow(const Grid& grid, int y, int dots, const PixelSpan& span, bool invert,
                  std::vector<std::uint8_t>& row) {
  std::fill(row.begin(), row.end(), 0);
  const auto set = [&](int p, int end) {
    for (; p < end && (p & 7) != 0; ++p) row[p >> 3] |= static_cast<std::uint8_t>(0x80 >> (p & 7));
    for (; p + 8 <= end; p += 8) row[p >> 3] = 0xff;
    for (; p < end; ++p) row[p >> 3] |= static_cast<std::uint8_t>(0x80 >> (p & 7));
  };
  if (span.begin == 0 && span.end == dots) {
    grid.ForEachRun(y, true, [&](int x, int length) { set(x * dots, (x + length) * dots); });
  } else if (span.end > span.begin) {
    grid.ForEachRun(y, true, [&](int x, int length) {
      for (int i = x; i < x + length; ++i) set(i * dots + span.begin, i * dots + span.end);
    });
  }
  if (invert) {
    const int width = grid.width * dots;
    for (std::uint8_t& b : row) b = static_cast<std::uint8_t>(~b);
    if (width % 8 != 0) row.back() &= static_cast<std::uint8_t>(0xff << (8 - width % 8));
  }
}

namespace {

std::string DrawText(const Grid& grid, const RenderOptions& o) {
  // Indexed by top * 2 + bottom, 1 for a cell in the foreground.
  static const char* const kHalfBlocks[4] = {" ", "\u2584", "\u2580", "\u2588"};
  std::string colours;
  if (o.ansi) {
    char escape[64];
    if (o.fg == Colour{0, 0, 0, 255} && o.bg == Colour{255, 255, 255, 255}) {
      colours = "\x1b[30;107m";
    } else {
      std::snprintf(escape, sizeof escape, "\x1b[38;2;%d;%d;%d;48;2;%d;%d;%dm", o.fg.r, o.fg.g,
                    o.fg.b, o.bg.r, o.bg.g, o.bg.b);
      colours = escape;
    }
  }
  const int flip = o.reverse ? 1 : 0;
  // A row below the grid, of an odd height, is background.
  const auto ink = [&](int x, int y) { return y < grid.height ? grid.Dark(x, y) ^ flip : 0; };
  std::string out;
  for (int y = 0; y < grid.height; y += 2) {
    out += colours;
    for (int x = 0; x < grid.width; ++x) out += kHalfBlocks[ink(x, y) * 2 + ink(x, y + 1)];
    out += o.ansi ? "\x1b[0m\n" : "\n";
  }
  return out;
}

std::string DrawMatrix(const Grid& grid, const RenderOptions& o) {
  std::string out;
  out.reserve(static_cast<std::size_t>(grid.height) * (grid.width + 1));
  for (int y = 0; y < grid.height; ++y) {
    for (int x = 0; x < grid.width; ++x) out += (grid.Dark(x, y) != o.reverse) ? '1' : '0';
    out += '\n';
  }
  return out;
}

}  // namespace

}  // namespace render

using namespace render;

const char* FormatName(Format format) {
  switch (format) {
    case Format::PNG:
      return "png";
    case Format::SVG:
      return "svg";
    case Format::PDF:
      return "pdf";
    case Format::EPS:
      return "eps";
    case Format::PBM:
      return "pbm";
    case Format::Text:
      return "text";
    case Format::Matrix:
      return "matrix";
  }
  return "?";
}

std::optional<Format> ParseFormat(std::string_view name) {
  for (int k = 0; k <= static_cast<int>(Format::Matrix); ++k) {
    if (name == FormatName(static_cast<Format>(k))) return static_cast<Format>(k);
  }
  return std::nullopt;
}

Colour ParseColour(std::string_view text, std::string_view option) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "transparent") return Colour{255, 255, 255, 0};
  const bool wellFormed =
      (lower.size() == 7 || lower.size() == 9) && lower[0] == '#' &&
      std::all_of(lower.begin() + 1, lower.end(), [](unsigned char c) { return std::isxdigit(c); });
  if (!wellFormed) {
    BadOption(std::string(option) + " " + std::string(text) +
              ": expected a colour as #rrggbb, #rrggbbaa or transparent");
  }
  const auto channel = [&](std::size_t at) {
    unsigned value = 0;
    std::from_chars(lower.data() + at, lower.data() + at + 2, value, 16);
    return static_cast<std::uint8_t>(value);
  };
  return {channel(1), channel(3), channel(5), lower.size() == 9 ? channel(7) : std::uint8_t{255}};
}

namespace {

// A module of `exact` dots as whole dots. Up and down forgive a rounding
// error of the division (0.254 mm at 300 dpi is 3 dots, not 3.0000000000000004).
int DotsOf(double exact, XdimRound rounding) {
  constexpr double kSlack = 1e-9;
  switch (rounding) {
    case XdimRound::Up:
      return static_cast<int>(std::ceil(exact - kSlack));
    case XdimRound::Down:
      return static_cast<int>(std::floor(exact + kSlack));
    case XdimRound::Nearest:
      break;
  }
  return static_cast<int>(std::lround(exact));
}

// The modules of quiet zone drawn on each side: the matrix lists the
// symbol's own modules only.
int QuietZone(const RenderOptions& o) { return o.format == Format::Matrix ? 0 : o.quiet; }

// The X-dimension to draw: the option's, or the profile's target; one
// outside the profile's range refused.
double XdimAsked(const RenderOptions& o) {
  if (o.profile == Profile::None) return o.xdim;
  const ProfileInfo& p = ProfileInfoOf(o.profile);
  if (o.xdim == 0) return p.targetXdim;
  constexpr double kSlack = 1e-9;  // 15mil is 0.381 mm, give or take a rounding
  if (o.xdim < p.minXdim - kSlack || o.xdim > p.maxXdim + kSlack) {
    BadOption("xdim " + Number(o.xdim) + " mm: outside profile " + p.name + "'s range, " +
              ProfileRange(p));
  }
  return o.xdim;
}

// The dots of a module rounded as asked (`dots`) kept within the profile's
// range: nearest moved to its nearest end, up or down that leave it refused.
int ProfileDots(const RenderOptions& o, double xdim, int dpi, int dots) {
  const ProfileInfo& p = ProfileInfoOf(o.profile);
  const int least = DotsOf(p.minXdim * dpi / 25.4, XdimRound::Up);
  const int most = DotsOf(p.maxXdim * dpi / 25.4, XdimRound::Down);
  if (least > most) {
    BadOption("dpi " + std::to_string(dpi) + ": no whole number of dots (each " +
              Number(25.4 / dpi) + " mm) makes a module within profile " + p.name + "'s range, " +
              ProfileRange(p));
  }
  if (dots >= least && dots <= most) return dots;
  if (o.xdimRound == XdimRound::Nearest) return std::clamp(dots, least, most);
  BadOption(std::string("xdim_round ") + (o.xdimRound == XdimRound::Up ? "up" : "down") +
            ": xdim " + Number(xdim) + " mm at " + std::to_string(dpi) + " dpi is " +
            Number(dots * 25.4 / dpi) + " mm, outside profile " + p.name + "'s range, " +
            ProfileRange(p) + " (nearest keeps it inside)");
}

// The dots a module of `xdim` mm takes at `dpi`, rounded as asked and kept
// within the profile's range, if any.
int ModuleDots(const RenderOptions& o, double xdim, int dpi) {
  const double exact = xdim * dpi / 25.4;
  const int dots = DotsOf(exact, o.xdimRound);
  if (o.profile != Profile::None) return ProfileDots(o, xdim, dpi, dots);
  if (dots < 1) {
    BadOption("xdim " + Number(xdim) + " mm at " + std::to_string(dpi) +
              " dpi: " + Number(exact, 2) + " dots a module, below one dot; the least is " +
              Number(25.4 / dpi) + " mm (or give a higher dpi)");
  }
  return dots;
}

}  // namespace

RenderSize Measure(int rows, int cols, const RenderOptions& o) {
  CheckOptions(o);
  if (rows < 1 || cols < 1 || rows > 10000 || cols > 10000)
    BadOption("a symbol of " + std::to_string(rows) + " x " + std::to_string(cols) +
              " modules cannot be drawn");
  const double xdim = XdimAsked(o);
  RenderSize s;
  const bool across = o.rotate == 90 || o.rotate == 270;
  const int quiet = QuietZone(o);
  s.width = (across ? rows : cols) + 2 * quiet;
  s.height = (across ? cols : rows) + 2 * quiet;
  if (o.format == Format::Text || o.format == Format::Matrix) return s;

  if (xdim > 0 && (IsRaster(o.format) || o.dpi > 0)) {
    s.dpi = o.dpi > 0 ? o.dpi : kDefaultDpi;
    s.dots = ModuleDots(o, xdim, s.dpi);
    s.xdim = s.dots * 25.4 / s.dpi;
  } else if (xdim > 0) {  // a vector format drawn exactly
    s.xdim = xdim;
  } else {
    s.dots = o.module;
    s.dpi = o.dpi > 0 ? o.dpi : IsVector(o.format) ? kCssDpi : 0;
    if (s.dpi > 0) s.xdim = o.module * 25.4 / s.dpi;
  }
  if (IsRaster(o.format) &&
      static_cast<double>(s.width) * s.dots * static_cast<double>(s.height) * s.dots > kMaxPixels) {
    BadOption("an image of " + std::to_string(s.width * static_cast<long long>(s.dots)) + " x " +
              std::to_string(s.height * static_cast<long long>(s.dots)) +
              " pixels is too large (at most 268,435,456 pixels): give a smaller module size");
  }
  s.widthMm = s.width * s.xdim;
  s.heightMm = s.height * s.xdim;
  return s;
}

namespace {

// Text and labels ask for colours that show text: dark opaque ink on a
// light ground, as the symbol has without reverse.
void CheckComposition(const RenderOptions& o) {
  if (o.format == Format::Matrix)
    BadOption("hri, caption and label: the matrix format holds the modules alone");
  if (o.format == Format::Text && o.labelWidth > 0)
    BadOption("label: the terminal has no label sizes (give a format such as pdf or png)");
  if (o.reverse)
    BadOption("reverse: text and labels are drawn dark on light; reverse is for a symbol alone");
  if (o.fg.a == 0) BadOption("fg transparent: the text would not show");
}

std::string Draw(const SymbolData* symbol, std::span<const std::uint8_t> modules, int rows,
                 int cols, const RenderOptions& o) {
  const RenderSize size = Measure(rows, cols, o);
  if (modules.size() != static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols))
    BadOption("modules: " + std::to_string(modules.size()) + " bytes for a symbol of " +
              std::to_string(rows) + " x " + std::to_string(cols) + " modules");
  std::optional<Composition> c;
  if (HasComposition(o)) {
    CheckComposition(o);
    // The text is sized in mm: a module of a drawing measured in pixels
    // alone is taken at 96 dpi, as CSS takes a px.
    const double xdim = size.xdim > 0 ? size.xdim : o.module * 25.4 / kCssDpi;
    const int quiet = QuietZone(o);
    c = Compose(symbol, cols + 2 * quiet, rows + 2 * quiet, xdim, o);
  }
  // A composition turns as a whole, the grid inside it with it.
  const Grid grid = MakeGrid(modules, rows, cols, QuietZone(o), c ? 0 : o.rotate);
  const Composition* composed = c ? &*c : nullptr;
  switch (o.format) {
    case Format::PNG:
      return DrawPNG(grid, o, size, composed);
    case Format::SVG:
      return DrawSVG(grid, o, size, composed);
    case Format::PDF:
      return DrawPDF(grid, o, size, composed);
    case Format::EPS:
      return DrawEPS(grid, o, size, composed);
    case Format::PBM:
      return DrawPBM(grid, o, size, composed);
    case Format::Text: {
      const Grid turned = MakeGrid(modules, rows, cols, QuietZone(o), o.rotate);
      return DrawText(turned, o) + (c ? TextLines(*c) : "");
    }
    case Format::Matrix:
      return DrawMatrix(grid, o);
  }
  return {};
}

}  // namespace

std::string Render(std::span<const std::uint8_t> modules, int rows, int cols,
                   const RenderOptions& o) {
  return Draw(nullptr, modules, rows, cols, o);
}

std::string Render(const Symbol& symbol, const RenderOptions& options) {
  const SymbolFeatures& f = symbol.features();
  const SymbolData data{symbol.data(), f.gs1, f.eci, f.digitalLink};
  return Draw(&data, symbol.modules(), symbol.rows(), symbol.cols(), options);
}

std::string Render(std::span<const std::uint8_t> modules, int rows, int cols,
                   const SymbolData& data, const RenderOptions& options) {
  return Draw(&data, modules, rows, cols, options);
}

}  // namespace ecc200
