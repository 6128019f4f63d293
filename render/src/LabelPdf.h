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

// Draws one label's content in the cell (x, y) (bottom left) to (x + w,
// y + h), in points: the symbol (options as Render takes them for PDF)
// centred in the cell. data are the bytes the symbol holds (for the
// human-readable text that a label may carry). A symbol larger than the
// cell is refused as EncoderError(InvalidOption), naming both sizes.
void DrawLabelPdf(PdfContent& out, const Symbol& symbol, std::span<const std::uint8_t> data,
                  const RenderOptions& options, double x, double y, double w, double h);

// The same for a module matrix (rows x cols, not 0 for a dark module).
void DrawLabelPdf(PdfContent& out, std::span<const std::uint8_t> modules, int rows, int cols,
                  std::span<const std::uint8_t> data, const RenderOptions& options, double x,
                  double y, double w, double h);

constexpr double kPointsPerMm = 72 / 25.4;

}  // namespace ecc200::render
