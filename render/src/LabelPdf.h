// SPDX-License-Identifier: Apache-2.0
// What a PDF page draws of a symbol: the one drawing of its modules that
// single-symbol PDFs and sheets of labels share, and the content of one
// label's cell.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Drawing.h"
#include "Label.h"
#include "PdfDocument.h"

namespace ecc200::render {

// A page's content stream as it is drawn, and the document whose shared
// resources (graphics states, forms, fonts) it names.
struct PdfContent {
  PdfDocument& document;
  std::string ops;
};

// Appends the grid in PDF operators, module (0, 0) at the top left of a box
// whose bottom left is the current origin, a module `modulePoints` points:
// the background, then the dark runs (or dots). Transparency and the dot
// are shared resources of out.document.
void DrawSymbolPdf(PdfContent& out, const Grid& grid, const RenderOptions& o, double modulePoints);

// Appends a composition (Label.h), the box of its drawing (turned by
// o.rotate) with its bottom left at the current origin, a module
// `modulePoints` points: the background, the grid in its place, the text in
// its font, a shared resource of out.document.
void DrawCompositionPdf(PdfContent& out, const Grid& grid, const RenderOptions& o,
                        double modulePoints, const Composition& c);

// Draws one label's content in the cell (x, y) (bottom left) to (x + w,
// y + h), in points: the symbol (options as Render takes them for PDF)
// centred in the cell, or with text (options.hri, captions) the symbol and
// its text laid out in the cell as a label of its size. data are what the
// symbol holds, for the text. A symbol larger than the cell is refused as
// EncoderError(InvalidOption), naming both sizes; with text, naming the
// label size they need.
void DrawLabelPdf(PdfContent& out, std::span<const std::uint8_t> modules, int rows, int cols,
                  const SymbolData& data, const RenderOptions& options, double x, double y,
                  double w, double h);

constexpr double kPointsPerMm = 72 / 25.4;

}  // namespace ecc200::render
