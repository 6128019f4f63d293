// SPDX-License-Identifier: Apache-2.0
// A symbol with its human-readable text and captions, alone or on a label
// of a given size: where each part goes, in module units from the top left
// (y down), before the whole is turned by options.rotate.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Drawing.h"
#include "Font.h"

namespace ecc200::render {

struct TextLine {
  double x = 0;         // the left end of the line
  double baseline = 0;  // y of the baseline
  std::u32string text;
};

struct Composition {
  double width = 0, height = 0;  // the drawing, before rotation
  double gridX = 0, gridY = 0;   // the symbol's top left, quiet zone included
  double em = 0;                 // the font's size
  const Font* font = nullptr;
  std::vector<TextLine> lines;
  std::string plainText;  // the lines, one a line, for titles and the terminal

  // The drawing's size after rotation by `rotate` degrees.
  double TurnedWidth(int rotate) const { return rotate % 180 == 0 ? width : height; }
  double TurnedHeight(int rotate) const { return rotate % 180 == 0 ? height : width; }
};

// Whether the options ask for more than the symbol: text or a label.
bool HasComposition(const RenderOptions& o);

// The lines of text the options ask for (captions, then the symbol's
// human-readable interpretation) laid out beside a grid of gridWidth x
// gridHeight modules, each xdim mm. symbol may be null (a matrix drawn
// without its data), which leaves captions alone. Refuses a label the
// parts do not fit, naming the size that would.
Composition Compose(const SymbolData* symbol, int gridWidth, int gridHeight, double xdim,
                    const RenderOptions& o);

// The human-readable interpretation of a symbol's data, as words that
// lines may break between: for GS1 data each element "(01) 09506000134352",
// as GS1's rules for HRI show them; for other data their words, with what
// the font cannot show escaped as \xNN (a byte) or \u{N} (a character).
std::vector<std::u32string> HriWords(const SymbolData& symbol, const Font& font);

// Calls sink.Move / Line / Curve / Close for every glyph of the
// composition's lines, in module units (y down).
template <typename Sink>
void ForEachTextSegment(const Composition& c, Sink&& sink) {
  const double s = c.em / c.font->unitsPerEm;
  for (const TextLine& line : c.lines) {
    double x = line.x;
    for (const char32_t cp : line.text) {
      const Glyph* g = c.font->Find(cp);
      if (g == nullptr) continue;
      struct Placed {
        Sink& out;
        double x, y, s;
        void Move(double a, double b) { out.Move(x + a * s, y - b * s); }
        void Line(double a, double b) { out.Line(x + a * s, y - b * s); }
        void Curve(double a, double b, double c1, double d, double e, double f) {
          out.Curve(x + a * s, y - b * s, x + c1 * s, y - d * s, x + e * s, y - f * s);
        }
        void Close() { out.Close(); }
      } placed{sink, x, line.baseline, s};
      ForEachSegment(*g, placed);
      x += g->advance * s;
    }
  }
}

// Text as the terminal shows it: the composition's lines, after the symbol.
std::string TextLines(const Composition& c);

// The composition turned clockwise by `rotate` degrees (90, 180, 270) in its
// own units (y down), as the matrix a b c d e f of SVG's matrix(), PDF's cm
// and PostScript's concat.
std::string TurnMatrix(const Composition& c, int rotate);

}  // namespace ecc200::render

namespace ecc200::render {

// PDF: the composition's lines as text in the font resource `name` (BT
// ... ET), for a content stream in the composition's units (y down).
std::string PdfText(const Composition& c, const std::string& name);
// The objects of a font, each written by add(body), which gives its object
// number: its program (FontFile3 /Type1C, or FontFile2 for TrueType), its
// descriptor, and the font (a simple font in WinAnsiEncoding, its widths),
// whose number is returned.
int AddPdfFont(const Font& font, const std::function<int(const std::string&)>& add);

}  // namespace ecc200::render
