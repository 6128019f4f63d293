// SPDX-License-Identifier: Apache-2.0
// SetOption: the renderer's options by name, the values as text; and
// ParseLength, the lengths every front end takes. The syntax is read here;
// the ranges are checked by CheckRanges, as Render and Measure check them.
#include <cmath>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "Drawing.h"
#include "OptionText.h"
#include "Render.h"

namespace ecc200 {

namespace {

// A plain decimal fraction ("0.8", "1", ".5"): digits with one point at
// most; no sign, exponent, inf, nan or hex. Read in the classic locale,
// whatever the program's (std::from_chars for double is missing from the
// WebAssembly build's standard library).
std::optional<double> Fraction(std::string_view text) {
  bool digit = false, point = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  if (in.fail() || !std::isfinite(value)) return std::nullopt;
  return value;
}

constexpr Format kAllFormats[] = {Format::PNG, Format::SVG,  Format::PDF,   Format::EPS,
                                  Format::PBM, Format::Text, Format::Matrix};

Hri HriOf(std::string_view name, std::string_view value) {
  static constexpr std::pair<std::string_view, Hri> kPlaces[] = {
      {"none", Hri::None}, {"below", Hri::Below}, {"above", Hri::Above}, {"right", Hri::Right}};
  for (const auto& [text, place] : kPlaces) {
    if (value == text) return place;
  }
  if (value == "true" || value == "1") return Hri::Below;
  if (value == "false" || value == "0") return Hri::None;
  options::Refuse(name, value, "is not none, below, above or right");
}

// Points, "8" or "8pt", or a length converted to points.
double FontSize(std::string_view name, std::string_view value) {
  const std::string_view number = value.ends_with("pt") ? value.substr(0, value.size() - 2) : value;
  if (const std::optional<double> points = Fraction(number)) return *points;
  return ParseLength(value, name) * 72 / 25.4;
}

// "40x20mm", "2x1in", "40x20" (mm): both sides in the one unit at the end.
std::pair<double, double> LabelSize(std::string_view name, std::string_view value) {
  const std::size_t x = value.find('x');
  std::string_view unit;
  for (const std::string_view u : {"mm", "in", "mil"}) {
    if (value.ends_with(u)) unit = u;
  }
  if (x == std::string_view::npos || x == 0) {
    options::Refuse(name, value, "is not a size such as 40x20mm or 2x1in");
  }
  const std::string width = std::string(value.substr(0, x)) + std::string(unit);
  try {
    return {ParseLength(width, name), ParseLength(value.substr(x + 1), name)};
  } catch (const EncoderError&) {
    options::Refuse(name, value, "is not a size such as 40x20mm or 2x1in (each side above 0)");
  }
}

}  // namespace

double ParseLength(std::string_view text, std::string_view option) {
  struct Unit {
    std::string_view suffix;
    double mm;
  };
  static constexpr Unit kUnits[] = {{"mm", 1.0}, {"in", 25.4}, {"mil", 0.0254}, {"", 1.0}};
  for (const Unit& unit : kUnits) {
    if (text.size() <= unit.suffix.size() || !text.ends_with(unit.suffix)) continue;
    const std::optional<double> value = Fraction(text.substr(0, text.size() - unit.suffix.size()));
    if (!value) break;
    // 0 is "none" where a length may be left out, which a length given is
    // not; nor is one that the unit takes below what a double holds.
    if (*value * unit.mm == 0) {
      render::BadOption(std::string(option) + " " + std::string(text) + ": a length above 0");
    }
    return *value * unit.mm;
  }
  render::BadOption(std::string(option) + " " + std::string(text) +
                    ": expected a length such as 0.5mm, 0.02in or 20mil");
}

void SetOption(RenderOptions& options, std::string_view name, std::string_view value) {
  using options::Boolean;
  using options::Refuse;
  // The numbers' syntax; their ranges are CheckRanges'.
  const auto integer = [&](int first, int last) {
    return options::Number(name, value, first, last);
  };
  RenderOptions o = options;
  if (name == "format") {
    o.format = options::Named<Format>(name, value, kAllFormats, ParseFormat, FormatName);
  } else if (name == "module") {
    o.module = integer(1, RenderLimits::kMaxModule);
  } else if (name == "xdim") {
    o.xdim = value == "none" ? 0 : ParseLength(value, name);
  } else if (name == "dpi") {
    o.dpi = value == "none" ? 0 : integer(1, RenderLimits::kMaxDpi);
  } else if (name == "quiet") {
    o.quiet = integer(0, RenderLimits::kMaxQuiet);
  } else if (name == "fg") {
    o.fg = ParseColour(value, name);
  } else if (name == "bg") {
    o.bg = ParseColour(value, name);
  } else if (name == "reverse") {
    o.reverse = Boolean(name, value);
  } else if (name == "rotate") {
    const std::optional<int> degrees = options::Decimal(value);
    if (!degrees) Refuse(name, value, "is not 0, 90, 180 or 270");
    o.rotate = *degrees;
  } else if (name == "dots") {
    const std::optional<double> dots = Fraction(value);
    if (!dots) {
      Refuse(name, value,
             "is not a number: 0 (square modules), or " + render::Number(RenderLimits::kMinDots) +
                 " to 1");
    }
    o.dots = *dots;
  } else if (name == "ansi") {
    o.ansi = Boolean(name, value);
  } else if (name == "inline") {
    o.inlineSvg = Boolean(name, value);
  } else if (name == "xdim_round") {
    if (value == "nearest") {
      o.xdimRound = XdimRound::Nearest;
    } else if (value == "up") {
      o.xdimRound = XdimRound::Up;
    } else if (value == "down") {
      o.xdimRound = XdimRound::Down;
    } else {
      Refuse(name, value, "is not nearest, up or down");
    }
  } else if (name == "cmyk") {
    o.cmyk = Boolean(name, value);
  } else if (name == "hri") {
    o.hri = HriOf(name, value);
  } else if (name == "caption") {
    if (value.empty()) {
      o.captions.clear();
    } else {
      o.captions.emplace_back(value);
    }
  } else if (name == "font") {
    o.font = value == "ocr-b" ? "" : std::string(value);
  } else if (name == "font_size") {
    o.fontSize = value == "auto" ? 0 : FontSize(name, value);
  } else if (name == "label") {
    if (value == "none") {
      o.labelWidth = o.labelHeight = 0;
    } else {
      std::tie(o.labelWidth, o.labelHeight) = LabelSize(name, value);
    }
  } else if (name == "label_margin") {
    o.labelMargin = value == "0" ? 0 : ParseLength(value, name);
  } else if (name == "profile") {
    o.profile = options::ProfileOption(name, value);
  } else {
    throw EncoderError(ErrorCode::InvalidOption, "unknown option \"" + std::string(name) + "\"");
  }
  render::CheckRanges(o);
  options = o;
}

}  // namespace ecc200
