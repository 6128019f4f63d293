// SPDX-License-Identifier: Apache-2.0
#include "LabelPdf.h"

#include <cstdio>

namespace ecc200::render {
namespace {

// The PDF operator that sets a fill colour: RGB operands 0 to 1, or with
// cmyk the K of black or white (the only colours cmyk takes).
std::string FillColour(const Colour& c, bool cmyk) {
  if (cmyk) return "0 0 0 " + Number(1 - c.r / 255.0) + " k";
  return Number(c.r / 255.0) + " " + Number(c.g / 255.0) + " " + Number(c.b / 255.0) + " rg";
}

// A circle of the given radius about (0.5, 0.5), from four Bézier curves.
std::string PdfCircle(double r) {
  const double k = 0.5522847498 * r;
  const auto p = [](double x, double y) { return Number(0.5 + x) + " " + Number(0.5 + y); };
  return p(r, 0) + " m " + p(r, k) + " " + p(k, r) + " " + p(0, r) + " c " + p(-k, r) + " " +
         p(-r, k) + " " + p(-r, 0) + " c " + p(-r, -k) + " " + p(-k, -r) + " " + p(0, -r) + " c " +
         p(k, -r) + " " + p(r, -k) + " " + p(r, 0) + " c f";
}

// Sets the fill colour, and its opacity through a shared graphics state
// named after it (/ca128 for alpha 128).
void Fill(PdfContent& out, const Colour& c, bool cmyk) {
  out.ops += FillColour(c, cmyk) + "\n";
  if (c.a == 255) return;
  const std::string name = "ca" + std::to_string(c.a);
  out.document.UseResource("ExtGState", name,
                           "<< /Type /ExtGState /ca " + Number(c.a / 255.0) + " >>");
  out.ops += '/';
  out.ops += name;
  out.ops += " gs\n";
}

}  // namespace

void DrawSymbolPdf(PdfContent& out, const Grid& grid, const RenderOptions& o, double modulePoints) {
  const int w = grid.width, h = grid.height;
  const Layers layers = LayersOf(o);
  std::string& ops = out.ops;
  ops.reserve(ops.size() + static_cast<std::size_t>(w) * h * 4 + 256);
  // Module units from the top left, y downwards.
  ops += Number(modulePoints, 6) + " 0 0 " + Number(-modulePoints, 6) + " 0 " +
         Number(h * modulePoints, 6) + " cm\n";
  if (layers.background) {
    Fill(out, PaintOf(o).light, o.cmyk);
    ops += "0 0 " + std::to_string(w) + " " + std::to_string(h) + " re f\n";
  }
  Fill(out, layers.ink, o.cmyk);
  char piece[64];
  if (o.dots > 0) {
    // Each dot a shared form, placed by moving the origin from dot to dot.
    std::string form = Number(o.dots * 10000, 0);
    form.insert(0, 1, 'D');
    const std::string circle = PdfCircle(o.dots / 2);
    out.document.UseResource("XObject", form,
                             PdfStream("/Type /XObject /Subtype /Form /BBox [0 0 1 1]", circle));
    form.insert(0, " cm /");
    form += " Do\n";
    int cx = 0, cy = 0;
    for (int y = 0; y < h; ++y) {
      grid.ForEachRun(y, true, [&](int x0, int length) {
        for (int i = x0; i < x0 + length; ++i) {
          std::snprintf(piece, sizeof piece, "1 0 0 1 %d %d", i - cx, y - cy);
          ops += piece;
          ops += form;
          cx = i;
          cy = y;
        }
      });
    }
  } else {
    // One path of every run, filled once, so that no seam shows between rows.
    for (int y = 0; y < h; ++y) {
      grid.ForEachRun(y, layers.darkCells, [&](int x0, int length) {
        std::snprintf(piece, sizeof piece, "%d %d %d 1 re\n", x0, y, length);
        ops += piece;
      });
    }
    ops += "f\n";
  }
}

void DrawCompositionPdf(PdfContent& out, const Grid& grid, const RenderOptions& o,
                        double modulePoints, const Composition& c) {
  const double x = modulePoints;
  std::string& ops = out.ops;
  // The composition's units from its top left, y downwards, turned.
  ops += "q " + Number(x, 6) + " 0 0 " + Number(-x, 6) + " 0 " +
         Number(c.TurnedHeight(o.rotate) * x, 6) + " cm\n";
  if (o.rotate != 0) ops += TurnMatrix(c, o.rotate) + " cm\n";
  const Layers layers = LayersOf(o);
  if (layers.background) {
    Fill(out, PaintOf(o).light, o.cmyk);
    ops += "0 0 " + Number(c.width) + " " + Number(c.height) + " re f\n";
  }
  // DrawSymbolPdf's origin is its box's bottom left, in points, y up.
  ops += "q " + Number(1 / x, 9) + " 0 0 " + Number(-1 / x, 9) + " " + Number(c.gridX, 6) + " " +
         Number(c.gridY + grid.height, 6) + " cm\n";
  DrawSymbolPdf(out, grid, o, x);
  ops += "Q\n";
  if (!c.lines.empty()) {
    // A font is a resource of the whole document, by its name.
    const Font& font = *c.font;
    if (!out.document.HasResource("Font", font.name)) {
      out.document.AddResource("Font", font.name, AddPdfFont(font, [&](const std::string& body) {
                                 return out.document.AddSharedObject(body);
                               }));
    }
    Fill(out, layers.ink, o.cmyk);
    ops += PdfText(c, font.name);
  }
  ops += "Q\n";
}

void DrawLabelPdf(PdfContent& out, std::span<const std::uint8_t> modules, int rows, int cols,
                  const SymbolData& data, const RenderOptions& options, double x, double y,
                  double w, double h) {
  if (modules.size() != static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols))
    BadOption("modules: " + std::to_string(modules.size()) + " bytes for a symbol of " +
              std::to_string(rows) + " x " + std::to_string(cols) + " modules");
  RenderOptions o = options;
  o.format = Format::PDF;
  if (o.hri != Hri::None || !o.captions.empty()) {
    // The cell is the label, before the turn that rotate gives it.
    const bool across = o.rotate == 90 || o.rotate == 270;
    o.labelWidth = (across ? h : w) / kPointsPerMm;
    o.labelHeight = (across ? w : h) / kPointsPerMm;
    const RenderSize size = Measure(rows, cols, o);
    const Composition c = Compose(&data, cols + 2 * o.quiet, rows + 2 * o.quiet, size.xdim, o);
    out.ops += "q 1 0 0 1 " + Number(x, 6) + " " + Number(y, 6) + " cm\n";
    DrawCompositionPdf(out, MakeGrid(modules, rows, cols, o.quiet, 0), o, size.xdim * kPointsPerMm,
                       c);
    out.ops += "Q\n";
    return;
  }
  o.labelWidth = o.labelHeight = 0;  // the cell's size, which the symbol must fit
  const RenderSize size = Measure(rows, cols, o);
  const double width = size.widthMm * kPointsPerMm, height = size.heightMm * kPointsPerMm;
  constexpr double kSlack = 1e-6;  // points
  if (width > w + kSlack || height > h + kSlack) {
    BadOption("label " + Number(w / kPointsPerMm, 2) + " x " + Number(h / kPointsPerMm, 2) +
              " mm: the symbol (" + std::to_string(rows) + " x " + std::to_string(cols) +
              ") measures " + Number(size.widthMm, 2) + " x " + Number(size.heightMm, 2) +
              " mm with its quiet zone and does not fit; give a smaller xdim or module, or a "
              "larger label");
  }
  const Grid grid = MakeGrid(modules, rows, cols, o.quiet, o.rotate);
  out.ops += "q 1 0 0 1 " + Number(x + (w - width) / 2, 6) + " " + Number(y + (h - height) / 2, 6) +
             " cm\n";
  DrawSymbolPdf(out, grid, o, size.xdim * kPointsPerMm);
  out.ops += "Q\n";
}

}  // namespace ecc200::render
