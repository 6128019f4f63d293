// SPDX-License-Identifier: Apache-2.0
// SVG, PDF and EPS: the background, then the dark runs of each row (or a
// dot a dark module) in module units, the page the symbol and its quiet
// zone at the size measured.

#include <cmath>
#include <cstdio>

#include "Drawing.h"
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

}  // namespace

std::string DrawSVG(const Grid& grid, const RenderOptions& o, const RenderSize& size) {
  const int w = grid.width, h = grid.height;
  const Layers layers = LayersOf(o);
  std::string out;
  out.reserve(512 + static_cast<std::size_t>(w) * h * (o.dots > 0 ? 20 : 4));
  // In px as before, unless the size is physical.
  const bool pixels = o.xdim == 0 && o.dpi == 0;
  const std::string width = pixels ? std::to_string(w * o.module) : Number(size.widthMm) + "mm";
  const std::string height = pixels ? std::to_string(h * o.module) : Number(size.heightMm) + "mm";
  if (!o.inlineSvg) out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + width +
         "\" height=\"" + height + "\" viewBox=\"0 0 " + std::to_string(w) + " " +
         std::to_string(h) + "\"";
  out += o.dots > 0 ? ">\n" : " shape-rendering=\"crispEdges\">\n";
  if (layers.background) {
    out += "<rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" " +
           SvgFill(PaintOf(o).light) + "/>\n";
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
  out += "</g>\n</svg>\n";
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

std::string DrawPDF(const Grid& grid, const RenderOptions& o, const RenderSize& size) {
  const double x = size.xdim * kPointsPerMm;  // a module in points
  std::string pdf;
  PdfDocument document([&](std::string_view bytes) { pdf += bytes; });
  PdfContent content{document, {}};
  DrawSymbolPdf(content, grid, o, x);
  document.AddPage(grid.width * x, grid.height * x, content.ops);
  document.Finish();
  return pdf;
}

std::string DrawEPS(const Grid& grid, const RenderOptions& o, const RenderSize& size) {
  const int w = grid.width, h = grid.height;
  const double x = size.xdim * kPointsPerMm;
  const Layers layers = LayersOf(o);
  const Paint paint = PaintOf(o);
  const double width = w * x, height = h * x;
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
  if (layers.background) {
    out += FillColour(paint.light, o.cmyk, "setrgbcolor", "setcmykcolor") + " 0 0 " +
           std::to_string(w) + " " + std::to_string(h) + " rectfill\n";
  }
  out += FillColour(layers.ink, o.cmyk, "setrgbcolor", "setcmykcolor") + "\n";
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
  out += "end\nrestore\nshowpage\n%%EOF\n";
  return out;
}

}  // namespace ecc200::render
