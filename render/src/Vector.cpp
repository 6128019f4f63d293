// SPDX-License-Identifier: Apache-2.0
// SVG, PDF and EPS: the background, then the dark runs of each row (or a
// dot a dark module) in module units, the page the symbol and its quiet
// zone at the size measured.

#include <cmath>
#include <cstdio>

#include "Drawing.h"
#include "Label.h"
#include "LabelPdf.h"

namespace ecc200::render {
namespace {

std::string Rgb(const Colour& c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.r, c.g, c.b);
  return hex;
}

// fill="#rrggbb", and its opacity when it has one.
std::string SvgFill(const Colour& c) {
  std::string fill = "fill=\"" + Rgb(c) + "\"";
  if (c.a != 255) fill += " fill-opacity=\"" + Number(c.a / 255.0, 3) + "\"";
  return fill;
}

// The outlines of the composition's text as path data, in SVG's letters or
// PostScript's operators.
struct PathText {
  bool postscript;
  std::string out;
  void Point(double x, double y) { out += Number(x) + " " + Number(y); }
  void Op(const char* svg, const char* ps, std::initializer_list<double> xy) {
    if (!postscript) out += svg;
    bool first = true;
    for (auto it = xy.begin(); it != xy.end(); it += 2) {
      if (!first || postscript) out += ' ';
      first = false;
      Point(it[0], it[1]);
    }
    if (postscript) out += std::string(" ") + ps + "\n";
  }
  void Move(double x, double y) { Op("M", "moveto", {x, y}); }
  void Line(double x, double y) { Op("L", "lineto", {x, y}); }
  void Curve(double x1, double y1, double x2, double y2, double x, double y) {
    Op("C", "curveto", {x1, y1, x2, y2, x, y});
  }
  void Close() { out += postscript ? "closepath\n" : "Z"; }
};

std::string EscapeXml(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string DrawSVG(const Grid& grid, const RenderOptions& o, const RenderSize& size,
                    const Composition* c) {
  const int w = grid.width, h = grid.height;
  const Layers layers = LayersOf(o);
  std::string out;
  out.reserve(512 + static_cast<std::size_t>(w) * h * (o.dots > 0 ? 20 : 4));
  // The drawing's extent in modules, after turning.
  const std::string viewW = c ? Number(c->TurnedWidth(o.rotate)) : std::to_string(w);
  const std::string viewH = c ? Number(c->TurnedHeight(o.rotate)) : std::to_string(h);
  // In px as before, unless the size is physical.
  const bool pixels =
      o.xdim == 0 && o.dpi == 0 && o.profile == Profile::None;  // a profile's is physical
  const double across = c ? c->TurnedWidth(o.rotate) : w, down = c ? c->TurnedHeight(o.rotate) : h;
  const std::string width = pixels ? Number(across * o.module) : Number(across * size.xdim) + "mm";
  const std::string height = pixels ? Number(down * o.module) : Number(down * size.xdim) + "mm";
  if (!o.inlineSvg) out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width +
         "\" height=\"" + height + "\" viewBox=\"0 0 " + viewW + " " + viewH + "\"";
  out += o.dots > 0 || c ? ">\n" : " shape-rendering=\"crispEdges\">\n";
  if (layers.background) {
    out += "<rect width=\"" + viewW + "\" height=\"" + viewH + "\" " + SvgFill(PaintOf(o).light) +
           "/>\n";
  }
  if (c != nullptr) {
    if (o.rotate != 0) out += "<g transform=\"matrix(" + TurnMatrix(*c, o.rotate) + ")\">\n";
    if (!c->lines.empty()) {
      PathText text{false, {}};
      ForEachTextSegment(*c, text);
      out += "<path " + SvgFill(layers.ink) + " d=\"" + text.out + "\"><title>" +
             EscapeXml(c->plainText) + "</title></path>\n";
    }
    out += "<g transform=\"translate(" + Number(c->gridX) + " " + Number(c->gridY) +
           (o.dots > 0 ? ")\">\n" : ")\" shape-rendering=\"crispEdges\">\n");
  }
  out += "<g " + SvgFill(layers.ink) + ">\n";
  char piece[96];
  if (o.dots > 0) {
    const std::string r = Number(o.dots / 2);
    for (int y = 0; y < h; ++y) {
      grid.ForEachRun(y, true, [&](int x, int length) {
        for (int i = x; i < x + length; ++i) {
          std::snprintf(piece, sizeof piece, "<circle cx=\"%d.5\" cy=\"%d.5\" r=\"%s\"/>", i, y,
                        r.c_str());
          out += piece;
        }
      });
      out += '\n';
    }
  } else {
    std::string d;
    for (int y = 0; y < h; ++y) {
      d.clear();
      grid.ForEachRun(y, layers.darkCells, [&](int x, int length) {
        std::snprintf(piece, sizeof piece, "M%d %dh%dv1h-%dz", x, y, length, length);
        d += piece;
      });
      if (!d.empty()) out += "<path d=\"" + d + "\"/>\n";
    }
  }
  out += "</g>\n";
  if (c != nullptr) out += o.rotate != 0 ? "</g>\n</g>\n" : "</g>\n";
  out += "</svg>\n";
  return out;
}

namespace {

// The EPS operator that sets a fill colour: RGB operands 0 to 1, or with
// cmyk the K of black or white (the only colours cmyk takes).
std::string FillColour(const Colour& c, bool cmyk, const char* rgb, const char* cmykOp) {
  if (cmyk) return "0 0 0 " + Number(1 - c.r / 255.0) + " " + cmykOp;
  return Number(c.r / 255.0) + " " + Number(c.g / 255.0) + " " + Number(c.b / 255.0) + " " + rgb;
}

}  // namespace

std::string DrawPDF(const Grid& grid, const RenderOptions& o, const RenderSize& size,
                    const Composition* c) {
  const double x = size.xdim * kPointsPerMm;  // a module in points
  std::string pdf;
  PdfDocument document([&](std::string_view bytes) { pdf += bytes; });
  PdfContent content{document, {}};
  if (c == nullptr) {
    DrawSymbolPdf(content, grid, o, x);
    document.AddPage(grid.width * x, grid.height * x, content.ops);
  } else {
    DrawCompositionPdf(content, grid, o, x, *c);
    document.AddPage(c->TurnedWidth(o.rotate) * x, c->TurnedHeight(o.rotate) * x, content.ops);
  }
  document.Finish();
  return pdf;
}

std::string DrawEPS(const Grid& grid, const RenderOptions& o, const RenderSize& size,
                    const Composition* c) {
  const int w = grid.width, h = grid.height;
  const double x = size.xdim * kPointsPerMm;
  const Layers layers = LayersOf(o);
  const Paint paint = PaintOf(o);
  const double width = (c ? c->TurnedWidth(o.rotate) : w) * x;
  const double height = (c ? c->TurnedHeight(o.rotate) : h) * x;
  std::string out;
  out.reserve(static_cast<std::size_t>(w) * h * 4 + 1024);
  out += "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: ecc200\n%%Title: Data Matrix symbol\n";
  out += "%%BoundingBox: 0 0 " + std::to_string(static_cast<long>(std::ceil(width - 1e-9))) + " " +
         std::to_string(static_cast<long>(std::ceil(height - 1e-9))) + "\n";
  out += "%%HiResBoundingBox: 0 0 " + Number(width) + " " + Number(height) + "\n";
  out += "%%LanguageLevel: 2\n%%EndComments\n";
  // The procedures live in a dictionary of their own, and the whole
  // drawing between save and restore, as an imported EPS should.
  out += "save\n4 dict begin\n";
  out += "/R { 1 rectfill } bind def\n";
  if (o.dots > 0) out += "/D { newpath " + Number(o.dots / 2) + " 0 360 arc fill } bind def\n";
  out += "0 " + Number(height, 6) + " translate " + Number(x, 6) + " " + Number(-x, 6) + " scale\n";
  if (c != nullptr && o.rotate != 0) out += "[" + TurnMatrix(*c, o.rotate) + "] concat\n";
  if (layers.background) {
    out += FillColour(paint.light, o.cmyk, "setrgbcolor", "setcmykcolor") + " 0 0 " +
           (c ? Number(c->width) + " " + Number(c->height)
              : std::to_string(w) + " " + std::to_string(h)) +
           " rectfill\n";
  }
  out += FillColour(layers.ink, o.cmyk, "setrgbcolor", "setcmykcolor") + "\n";
  if (c != nullptr) {
    if (!c->lines.empty()) {
      // The text as outlines: it prints the same without the font.
      PathText text{true, {}};
      ForEachTextSegment(*c, text);
      out += "newpath\n" + text.out + "fill\n";
    }
    out += "gsave " + Number(c->gridX) + " " + Number(c->gridY) + " translate\n";
  }
  char piece[64];
  for (int y = 0; y < h; ++y) {
    if (o.dots > 0) {
      grid.ForEachRun(y, true, [&](int x0, int length) {
        for (int i = x0; i < x0 + length; ++i) {
          std::snprintf(piece, sizeof piece, "%d.5 %d.5 D\n", i, y);
          out += piece;
        }
      });
    } else {
      grid.ForEachRun(y, layers.darkCells, [&](int x0, int length) {
        std::snprintf(piece, sizeof piece, "%d %d %d R\n", x0, y, length);
        out += piece;
      });
    }
  }
  if (c != nullptr) out += "grestore\n";
  out += "end\nrestore\nshowpage\n%%EOF\n";
  return out;
}

}  // namespace ecc200::render
