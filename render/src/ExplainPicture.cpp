// SPDX-License-Identifier: Apache-2.0
// The picture that explains a symbol: every codeword's modules outlined,
// numbered and coloured by role, a legend and the plan beside it; SVG, or
// PNG through cairo, loaded when first needed.
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <type_traits>
#include <vector>

#include "Drawing.h"

namespace ecc200 {
namespace {

using Bytes = std::span<const std::uint8_t>;

// ---------------------------------------------------------------------------
// The picture, in module units, before it becomes SVG or PNG.

struct Rgb {
  int r, g, b;
};

struct Cell {
  int x, y;  // the module's top-left corner, quiet zone included
  Rgb fill;
};

struct Line {
  double x1, y1, x2, y2;
};

struct Label {
  double x, y;  // SVG text anchor: centre for numbers, left for the legend
  double size;
  std::string text;
  bool centred;
};

struct Group {
  std::string role;  // data, pad, check, finder, clock, corner-fill
  int codeword = 0;  // from 1; 0 for the fixed patterns
  std::string title;
  std::vector<Cell> cells;
  std::vector<Line> outline;
  std::optional<Label> number;
};

struct Swatch {
  double x, y, size;
  Rgb colour;
};

struct Picture {
  double width = 0, height = 0;
  std::vector<Group> groups;
  std::vector<Swatch> swatches;
  std::vector<Label> texts;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

// A hue for each scheme, for the header codewords, for pads, and one for
// each block of check codewords.
Rgb SchemeHue(Scheme scheme) {
  switch (scheme) {
    case Scheme::Ascii:
      return {31, 119, 180};
    case Scheme::C40:
      return {44, 160, 44};
    case Scheme::Text:
      return {23, 190, 207};
    case Scheme::X12:
      return {255, 127, 14};
    case Scheme::Edifact:
      return {148, 103, 189};
    case Scheme::Base256:
      return {140, 86, 75};
    case Scheme::Auto:
      break;
  }
  return {31, 119, 180};
}
constexpr Rgb kHeaderHue{227, 119, 194};
constexpr Rgb kPadHue{127, 127, 127};
Rgb BlockHue(int block) {
  static constexpr Rgb kHues[] = {
      {214, 39, 40},   {188, 189, 34},  {255, 152, 150}, {196, 156, 148}, {219, 219, 141},
      {174, 199, 232}, {247, 182, 210}, {152, 223, 138}, {255, 187, 120}, {197, 176, 213}};
  return kHues[(block - 1) % 10];
}

// A light module takes the hue mixed three parts to one with white.
Rgb Tint(Rgb c) { return {(c.r + 3 * 255) / 4, (c.g + 3 * 255) / 4, (c.b + 3 * 255) / 4}; }

bool IsHeader(CodewordNote::Kind kind) {
  using Kind = CodewordNote::Kind;
  return kind == Kind::Eci || kind == Kind::StructuredAppend || kind == Kind::ReaderProgramming ||
         kind == Kind::Macro;
}

Rgb NoteHue(const CodewordNote& n) {
  switch (n.role) {
    case CodewordNote::Role::Pad:
      return kPadHue;
    case CodewordNote::Role::Check:
      return BlockHue(n.block);
    case CodewordNote::Role::Data:
      break;
  }
  return IsHeader(n.kind) ? kHeaderHue : SchemeHue(n.scheme);
}

std::string Title(const ExplainedSymbol& e, std::size_t k, Bytes bytes) {
  const CodewordNote& n = e.notes[k];
  const std::size_t dataCW = static_cast<std::size_t>(e.symbol.info().dataCW);
  // Data and pads count from 1 in the data codewords, check codewords from 1
  // in theirs.
  const std::size_t number = k < dataCW ? k + 1 : k - dataCW + 1;
  return std::string(RoleName(n.role)) + " " + std::to_string(number) + ": " +
         std::to_string(e.symbol.codewords()[k]) + ", " + Meaning(e, k, bytes);
}

// The legend and the plan, right of the symbol, in letters that grow with
// the symbol; they set the picture's size.
void AddLegend(const ExplainedSymbol& e, int quiet, Picture& p) {
  const Symbol& s = e.symbol;
  const int rows = s.rows(), cols = s.cols();
  const double font = std::max(1.0, rows / 18.0);
  const double line = font * 1.4;
  const double left = cols + 2.0 * quiet + font;
  double y = quiet + font;
  std::size_t widest = 0;
  const auto text = [&](const std::string& t, double x) {
    p.texts.push_back({x, y, font, t, false});
    widest = std::max(widest, t.size() + static_cast<std::size_t>((x - left) / (0.6 * font)));
    y += line;
  };
  const TSymbolInfo& info = s.info();
  text(std::to_string(info.rows) + " x " + std::to_string(info.cols) + ": " +
           std::to_string(s.dataUsed()) + " data, " +
           std::to_string(info.dataCW - static_cast<int>(s.dataUsed())) + " pad, " +
           std::to_string(info.eccCW) + " check codewords",
       left);
  y += line * 0.3;
  std::vector<std::pair<Rgb, std::string>> entries;
  std::set<Scheme> schemes;
  bool header = false;
  for (std::size_t k = 0; k < s.dataUsed(); ++k) {
    if (IsHeader(e.notes[k].kind)) {
      header = true;
    } else {
      schemes.insert(e.notes[k].scheme);
    }
  }
  const int blocks = info.blocks + info.blocks2;
  // The schemes, the header, the pad, the blocks, the fixed patterns.
  entries.reserve(schemes.size() + 3 + static_cast<std::size_t>(blocks));
  for (Scheme scheme : schemes) entries.push_back({SchemeHue(scheme), SchemeTitle(scheme)});
  if (header) entries.push_back({kHeaderHue, "ECI, append, macro, programming"});
  if (s.dataUsed() < static_cast<std::size_t>(info.dataCW)) entries.push_back({kPadHue, "pad"});
  for (int block = 1; block <= blocks; ++block) {
    entries.push_back({BlockHue(block), "check, block " + std::to_string(block)});
  }
  entries.push_back({kBlack, "finder pattern, clock track"});
  for (const auto& [colour, label] : entries) {
    p.swatches.push_back({left, y - font * 0.8, font * 0.9, colour});
    text(label, left + font * 1.3);
  }
  y += line * 0.3;
  text("plan:", left);
  for (const Segment& g : s.plan()) {
    std::string range = g.end == g.begin ? "(no bytes)"
                        : g.end == g.begin + 1
                            ? "byte " + std::to_string(g.end)
                            : "bytes " + std::to_string(g.begin + 1) + "-" + std::to_string(g.end);
    const std::string codewords = g.endCodeword == g.firstCodeword + 1
                                      ? ", codeword " + std::to_string(g.endCodeword)
                                      : ", codewords " + std::to_string(g.firstCodeword + 1) + "-" +
                                            std::to_string(g.endCodeword);
    text(std::string(SchemeTitle(g.scheme)) + " " + range + codewords, left + font);
  }
  p.width = left + static_cast<double>(widest) * 0.6 * font + font;
  p.height = std::max(rows + 2.0 * quiet, y);
}

Picture Draw(const ExplainedSymbol& e, Bytes bytes, int quiet) {
  const Symbol& s = e.symbol;
  const int rows = s.rows(), cols = s.cols();
  Picture p;
  std::vector<Group> codewords(e.notes.size());
  Group finder, clock, corner;
  finder.role = "finder";
  clock.role = "clock";
  corner.role = "corner-fill";
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const ModuleRole& m = e.modules[static_cast<std::size_t>(r) * cols + c];
      const bool dark = s.dark(r, c);
      const int x = c + quiet, y = r + quiet;
      switch (m.kind) {
        case ModuleRole::Finder:
          finder.cells.push_back({x, y, dark ? kBlack : kWhite});
          break;
        case ModuleRole::Clock:
          clock.cells.push_back({x, y, dark ? kBlack : kWhite});
          break;
        case ModuleRole::CornerFill:
          corner.cells.push_back({x, y, dark ? Rgb{85, 85, 85} : Rgb{221, 221, 221}});
          break;
        case ModuleRole::Codeword: {
          const Rgb hue = NoteHue(e.notes[m.codeword - 1]);
          codewords[m.codeword - 1].cells.push_back({x, y, dark ? hue : Tint(hue)});
          break;
        }
      }
    }
  }
  p.groups.push_back(std::move(finder));
  p.groups.push_back(std::move(clock));
  if (!corner.cells.empty()) p.groups.push_back(std::move(corner));

  for (std::size_t k = 0; k < codewords.size(); ++k) {
    Group& g = codewords[k];
    g.role = RoleName(e.notes[k].role);
    g.codeword = static_cast<int>(k + 1);
    g.title = Title(e, k, bytes);
    // The outline: every cell edge that no other cell of the codeword shares.
    std::set<std::pair<int, int>> cells;
    for (const Cell& c : g.cells) cells.insert({c.x, c.y});
    double cx = 0, cy = 0;
    for (const Cell& c : g.cells) {
      if (!cells.count({c.x, c.y - 1}))
        g.outline.push_back({c.x + 0.0, c.y + 0.0, c.x + 1.0, c.y + 0.0});
      if (!cells.count({c.x, c.y + 1}))
        g.outline.push_back({c.x + 0.0, c.y + 1.0, c.x + 1.0, c.y + 1.0});
      if (!cells.count({c.x - 1, c.y}))
        g.outline.push_back({c.x + 0.0, c.y + 0.0, c.x + 0.0, c.y + 1.0});
      if (!cells.count({c.x + 1, c.y}))
        g.outline.push_back({c.x + 1.0, c.y + 0.0, c.x + 1.0, c.y + 1.0});
      cx += c.x + 0.5;
      cy += c.y + 0.5;
    }
    cx /= static_cast<double>(g.cells.size());
    cy /= static_cast<double>(g.cells.size());
    // A shape cut by the edges of the matrix has its centre nowhere near
    // it: the number goes on its cell nearest the centre.
    const auto nearest =
        std::min_element(g.cells.begin(), g.cells.end(), [&](const Cell& a, const Cell& b) {
          return std::hypot(a.x + 0.5 - cx, a.y + 0.5 - cy) <
                 std::hypot(b.x + 0.5 - cx, b.y + 0.5 - cy);
        });
    if (std::hypot(nearest->x + 0.5 - cx, nearest->y + 0.5 - cy) > 0.75) {
      cx = nearest->x + 0.5;
      cy = nearest->y + 0.5;
    }
    g.number = Label{cx, cy + 0.16, 0.45, std::to_string(k + 1), true};
    p.groups.push_back(std::move(g));
  }

  AddLegend(e, quiet, p);
  return p;
}

// ---------------------------------------------------------------------------
// SVG

std::string Hex(Rgb c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.r, c.g, c.b);
  return hex;
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", v);
  return text;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// PNG through cairo, loaded at run time: only pictures need it.

struct TextExtents {
  double xBearing, yBearing, width, height, xAdvance, yAdvance;
};
using WriteFunc = int (*)(void*, const unsigned char*, unsigned int);

struct Cairo {
  void* (*imageSurfaceCreate)(int, int, int);
  void* (*create)(void*);
  void (*setSourceRgb)(void*, double, double, double);
  void (*rectangle)(void*, double, double, double, double);
  void (*fill)(void*);
  void (*setLineWidth)(void*, double);
  void (*moveTo)(void*, double, double);
  void (*lineTo)(void*, double, double);
  void (*stroke)(void*);
  void (*selectFontFace)(void*, const char*, int, int);
  void (*setFontSize)(void*, double);
  void (*showText)(void*, const char*);
  void (*textExtents)(void*, const char*, TextExtents*);
  int (*writeToPngStream)(void*, WriteFunc, void*);
  void (*destroy)(void*);
  void (*surfaceDestroy)(void*);
};

const Cairo& LoadCairo() {
  static const std::optional<Cairo> cairo = []() -> std::optional<Cairo> {
    void* lib = dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return std::nullopt;
    Cairo c{};
    bool ok = true;
    const auto bind = [&](auto& fn, const char* name) {
      void* symbol = dlsym(lib, name);
      ok = ok && symbol != nullptr;
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(symbol);
    };
    bind(c.imageSurfaceCreate, "cairo_image_surface_create");
    bind(c.create, "cairo_create");
    bind(c.setSourceRgb, "cairo_set_source_rgb");
    bind(c.rectangle, "cairo_rectangle");
    bind(c.fill, "cairo_fill");
    bind(c.setLineWidth, "cairo_set_line_width");
    bind(c.moveTo, "cairo_move_to");
    bind(c.lineTo, "cairo_line_to");
    bind(c.stroke, "cairo_stroke");
    bind(c.selectFontFace, "cairo_select_font_face");
    bind(c.setFontSize, "cairo_set_font_size");
    bind(c.showText, "cairo_show_text");
    bind(c.textExtents, "cairo_text_extents");
    bind(c.writeToPngStream, "cairo_surface_write_to_png_stream");
    bind(c.destroy, "cairo_destroy");
    bind(c.surfaceDestroy, "cairo_surface_destroy");
    if (!ok) return std::nullopt;
    return c;
  }();
  if (!cairo) {
    throw EncoderError(ErrorCode::RenderFailed,
                       "the explanation as PNG needs cairo (libcairo.so.2), which could not be "
                       "loaded; draw it as SVG instead");
  }
  return *cairo;
}

int AppendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return 0;  // CAIRO_STATUS_SUCCESS
}

std::string ExplainSVG(const ExplainedSymbol& e, Bytes bytes, const RenderOptions& o) {
  const Picture p = Draw(e, bytes, std::max(o.quiet, 1));
  const double scale = std::max(o.module, 12);
  std::string out = o.inlineSvg ? "" : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         Number(p.width * scale) + "\" height=\"" + Number(p.height * scale) + "\" viewBox=\"0 0 " +
         Number(p.width) + " " + Number(p.height) +
         "\" font-family=\"DejaVu Sans, Verdana, sans-serif\">\n"
         "<rect width=\"" +
         Number(p.width) + "\" height=\"" + Number(p.height) + "\" fill=\"#ffffff\"/>\n";
  for (const Group& g : p.groups) {
    out += "<g";
    if (g.codeword != 0) out += " data-codeword=\"" + std::to_string(g.codeword) + "\"";
    out += " data-role=\"" + g.role + "\">";
    if (!g.title.empty()) out += "<title>" + Escaped(g.title) + "</title>";
    out += "\n";
    for (const Cell& c : g.cells) {
      out += "<rect x=\"" + std::to_string(c.x) + "\" y=\"" + std::to_string(c.y) +
             "\" width=\"1\" height=\"1\" fill=\"" + Hex(c.fill) + "\"/>";
    }
    if (!g.outline.empty()) {
      out += "\n<path fill=\"none\" stroke=\"#000000\" stroke-width=\"0.06\" d=\"";
      for (const Line& l : g.outline) {
        // Appended piece by piece: GCC 12 warns falsely of overlapping copies
        // in a chain of + on a string literal.
        out += 'M';
        out += Number(l.x1);
        out += ' ';
        out += Number(l.y1);
        out += 'L';
        out += Number(l.x2);
        out += ' ';
        out += Number(l.y2);
      }
      out += "\"/>";
    }
    if (g.number) {
      out += "\n<text x=\"" + Number(g.number->x) + "\" y=\"" + Number(g.number->y) +
             "\" font-size=\"" + Number(g.number->size) +
             "\" text-anchor=\"middle\" fill=\"#000000\" stroke=\"#ffffff\" stroke-width=\"0.12\" "
             "paint-order=\"stroke\">" +
             g.number->text + "</text>";
    }
    out += "\n</g>\n";
  }
  out += "<g data-role=\"legend\">\n";
  for (const Swatch& s : p.swatches) {
    out += "<rect x=\"" + Number(s.x) + "\" y=\"" + Number(s.y) + "\" width=\"" + Number(s.size) +
           "\" height=\"" + Number(s.size) + "\" fill=\"" + Hex(s.colour) + "\"/>\n";
  }
  for (const Label& l : p.texts) {
    out += "<text x=\"" + Number(l.x) + "\" y=\"" + Number(l.y) + "\" font-size=\"" +
           Number(l.size) + "\">" + Escaped(l.text) + "</text>\n";
  }
  out += "</g>\n</svg>\n";
  return out;
}

[[maybe_unused]] std::string ExplainPNG(const ExplainedSymbol& e, Bytes bytes,
                                        const RenderOptions& o) {
  const Cairo& cairo = LoadCairo();
  const Picture p = Draw(e, bytes, std::max(o.quiet, 1));
  const double scale = std::max(o.module, 12);
  // As MeasureExplained measures it.
  const int width = static_cast<int>(std::ceil(p.width * scale));
  const int height = static_cast<int>(std::ceil(p.height * scale));
  void* surface = cairo.imageSurfaceCreate(1 /* RGB24 */, width, height);
  void* cr = cairo.create(surface);
  const auto colour = [&](Rgb c) { cairo.setSourceRgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); };
  colour(kWhite);
  cairo.rectangle(cr, 0, 0, width, height);
  cairo.fill(cr);
  cairo.selectFontFace(cr, "DejaVu Sans", 0, 0);
  const auto centredText = [&](const Label& l) {
    cairo.setFontSize(cr, l.size * scale);
    TextExtents te{};
    cairo.textExtents(cr, l.text.c_str(), &te);
    const double x = l.x * scale - (l.centred ? te.xAdvance / 2 : 0);
    const double y = l.y * scale;
    if (l.centred) {
      // A white halo under the number, as the SVG's stroke.
      colour(kWhite);
      for (double dx : {-1.0, 1.0}) {
        for (double dy : {-1.0, 1.0}) {
          cairo.moveTo(cr, x + dx, y + dy);
          cairo.showText(cr, l.text.c_str());
        }
      }
    }
    colour(kBlack);
    cairo.moveTo(cr, x, y);
    cairo.showText(cr, l.text.c_str());
  };
  for (const Group& g : p.groups) {
    for (const Cell& c : g.cells) {
      colour(c.fill);
      cairo.rectangle(cr, c.x * scale, c.y * scale, scale, scale);
      cairo.fill(cr);
    }
  }
  colour(kBlack);
  cairo.setLineWidth(cr, std::max(1.0, 0.06 * scale));
  for (const Group& g : p.groups) {
    for (const Line& l : g.outline) {
      cairo.moveTo(cr, l.x1 * scale, l.y1 * scale);
      cairo.lineTo(cr, l.x2 * scale, l.y2 * scale);
    }
  }
  cairo.stroke(cr);
  for (const Group& g : p.groups) {
    if (g.number) centredText(*g.number);
  }
  for (const Swatch& s : p.swatches) {
    colour(s.colour);
    cairo.rectangle(cr, s.x * scale, s.y * scale, s.size * scale, s.size * scale);
    cairo.fill(cr);
  }
  for (const Label& l : p.texts) centredText(l);
  std::string png;
  const int status = cairo.writeToPngStream(surface, &AppendPng, &png);
  cairo.destroy(cr);
  cairo.surfaceDestroy(surface);
  if (status != 0)
    throw EncoderError(ErrorCode::RenderFailed, "cairo could not write the explanation as PNG");
  return png;
}

}  // namespace

PictureSize MeasureExplained(const ExplainedSymbol& explained, const RenderOptions& options) {
  Picture p;
  AddLegend(explained, std::max(options.quiet, 1), p);
  const double scale = std::max(options.module, 12);
  return {static_cast<std::int64_t>(std::ceil(p.width * scale)),
          static_cast<std::int64_t>(std::ceil(p.height * scale))};
}

std::string RenderExplained(const ExplainedSymbol& explained, std::span<const std::uint8_t> data,
                            const RenderOptions& options) {
  if (options.module < 1 || options.module > 1000)
    render::BadOption("module " + std::to_string(options.module) +
                      ": pixels a module run from 1 to 1000");
  if (options.quiet < 0 || options.quiet > 100)
    render::BadOption("quiet " + std::to_string(options.quiet) +
                      ": the quiet zone runs from 0 to 100 modules");
  switch (options.format) {
    case Format::SVG:
      return ExplainSVG(explained, data, options);
    case Format::PNG:
#if defined(__EMSCRIPTEN__) || defined(ECC200_RENDER_WITHOUT_CAIRO)
      // No cairo to load in WebAssembly, nor from the Python wheel, which
      // carries every library it loads: the PNG drawing is left out.
      throw EncoderError(
          ErrorCode::RenderFailed,
          "the explanation as PNG needs cairo, which this build lacks: draw it as SVG");
#else
      return ExplainPNG(explained, data, options);
#endif
    default:
      break;
  }
  render::BadOption(std::string("format ") + FormatName(options.format) +
                    ": the explanation is drawn as SVG or PNG");
}

}  // namespace ecc200
