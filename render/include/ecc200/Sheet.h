// SPDX-License-Identifier: Apache-2.0
// Sheets of labels: symbols laid out N-up on A4, Letter or any page, or one
// a page for a roll, written as one PDF as the pages fill, to a sink.
//
//   ecc200::SheetOptions sheet;
//   ecc200::SetSheetOption(sheet, "sheet", "L7160");   // Avery L7160, 21 a page
//   std::ofstream file("labels.pdf", std::ios::binary);
//   ecc200::SheetWriter writer({.format = ecc200::Format::PDF, .xdim = 0.5}, sheet,
//                              [&](std::string_view bytes) { file.write(bytes.data(),
//                              bytes.size()); });
//   for (const std::string& line : lines) writer.Add(ecc200::Encode(line), bytes of line);
//   writer.Finish();
//
// A page is written once its last label is drawn; what the writer keeps of
// the pages before is the offset of each PDF object (8 bytes an object,
// 3 objects a page). Errors are EncoderError(ErrorCode::InvalidOption)
// with a message naming the option or the sizes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "Encode.h"
#include "Export.h"
#include "Render.h"

namespace ecc200 {

// How labels lie on the page, every length in mm. The defaults are an A4
// page with nothing laid out yet: give a label size, or rows and columns,
// or a stock by name (SetSheetOption "sheet").
struct SheetOptions {
  double pageWidth = 210, pageHeight = 297;  // ignored for a roll
  bool roll = false;                         // one label a page, the page the label's size
  int rows = 0;                              // labels down a page; 0: as many as fit
  int cols = 0;                              // labels across; 0: as many as fit
  double labelWidth = 0, labelHeight = 0;    // 0: the page's share among rows and cols
  double marginLeft = 0, marginTop = 0;      // from the page's edges to the first label
  double marginRight = 0, marginBottom = 0;  // kept free at the other edges
  double gapX = 0, gapY = 0;                 // between neighbouring labels, across and down
  bool cropMarks = false;                    // thin lines outside each label's corners
};

// The layout that SheetOptions make: every figure known.
struct SheetLayout {
  double pageWidth = 0, pageHeight = 0;
  double labelWidth = 0, labelHeight = 0;
  int rows = 0, cols = 0;
  double left = 0, top = 0;  // of the first label, from the page's top left
  double gapX = 0, gapY = 0;
  bool cropMarks = false;
  int PerPage() const { return rows * cols; }
};

// Checks the options and lays the page out: refuses a layout whose labels
// do not fit the page, a roll without a label size, and options that leave
// the label size open.
ECC200_API SheetLayout LayOutSheet(const SheetOptions& options);

// Sets one sheet option by its name, the value as text, as SetOption does
// for RenderOptions:
//   sheet       a4, letter, roll, a stock (L7160, L7163, L7651, 5160, 5163:
//               its page, label, rows, columns, margins and gaps), or the
//               page's size WxH (210x297mm, 8.5x11in; a unit after the
//               second number applies to both)
//   label       the label's (cell's) size WxH, lengths as ParseLength takes
//   rows, cols  1 to 1000, or auto (as many as fit)
//   margin      one length for every edge, or LEFTxTOP (right and bottom
//               as left and top)
//   gap         one length, or ACROSSxDOWN
//   crop_marks  boolean
// Names may be written with - for _ (crop-marks). A bad value throws
// EncoderError(InvalidOption) naming the option, options unchanged.
ECC200_API void SetSheetOption(SheetOptions& options, std::string_view name,
                               std::string_view value);

// Writes a sheet of labels: each Add draws a symbol in the next cell, left
// to right, top to bottom, and writes the page out when it is full;
// Finish writes the last page, the page tree and the cross-reference
// table. Nothing is written to the sink after Finish; a writer destroyed
// without Finish leaves an unfinished PDF (the caller's to discard).
class ECC200_API SheetWriter {
 public:
  using Sink = std::function<void(std::string_view)>;

  // options as Render takes them (the format is PDF whatever it says);
  // sheet checked by LayOutSheet. Writes the PDF's header to sink.
  SheetWriter(const RenderOptions& options, const SheetOptions& sheet, Sink sink);
  ~SheetWriter();
  SheetWriter(const SheetWriter&) = delete;
  SheetWriter& operator=(const SheetWriter&) = delete;

  // The symbol centred in the next cell, or with the options' text (hri,
  // captions) the symbol and its text laid out in the cell as a label of
  // its size; data are the bytes it holds (empty: Symbol::data()). A symbol
  // larger than the cell is refused (InvalidOption, naming both sizes), as
  // is a label its text does not fit (naming the size they need); either
  // takes no cell.
  void Add(const Symbol& symbol, std::span<const std::uint8_t> data = {});
  // The same for a module matrix, rows x cols bytes, not 0 for a dark
  // module, with the data it carries.
  void Add(std::span<const std::uint8_t> modules, int rows, int cols, const SymbolData& data = {});

  // The document's shared objects, for what every page may use (a font):
  // an object written once, now, and its number; and a name for it in the
  // /Resources dictionary that every page refers to (category Font,
  // XObject, ExtGState, ...).
  int AddSharedObject(std::string_view body);
  void AddResource(std::string_view category, std::string_view name, int object);

  // Finishes the document; a sheet with no label has one blank page.
  void Finish();

  std::size_t Labels() const;
  std::size_t Pages() const;  // written so far
  const SheetLayout& Layout() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ecc200
