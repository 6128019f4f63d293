// SPDX-License-Identifier: Apache-2.0
// Sheets of labels: the stocks by name, the options as text, the layout
// checked, and the writer that fills a page, then writes it out.
#include "Sheet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "Drawing.h"
#include "LabelPdf.h"
#include "OptionText.h"
#include "PdfDocument.h"

namespace ecc200 {
namespace {

using render::BadOption;
using render::Number;

constexpr double kInch = 25.4;
constexpr double kSlack = 1e-6;  // mm: figures that add up to the page, give or take rounding
constexpr int kMaxRowsCols = 1000;
constexpr double kMaxPage = 5080;  // mm (200 in), PDF's largest page
constexpr double kMarkLength = 3, kMarkOffset = 0.5, kMinMark = 0.5;  // crop marks, mm
constexpr double kMarkWidth = 0.25;                                   // points

// A stock of labels as its maker's template gives it: page, label,
// columns and rows, the first label's position and the pitch between
// labels. Avery's published templates (avery.co.uk, avery.com): the side
// margin is what the page leaves of the pitches, to the hundredth.
struct Stock {
  const char* name;
  double pageWidth, pageHeight;
  double labelWidth, labelHeight;
  int cols, rows;
  double left, top;
  double pitchX, pitchY;
};
constexpr Stock kStocks[] = {
    {"L7160", 210, 297, 63.5, 38.1, 3, 7, 7.21, 15.15, 66.04, 38.1},  // 21 a page
    {"L7163", 210, 297, 99.1, 38.1, 2, 7, 4.65, 15.15, 101.6, 38.1},  // 14
    {"L7651", 210, 297, 38.1, 21.2, 5, 13, 4.75, 10.7, 40.6, 21.2},   // 65
    {"5160", 8.5 * kInch, 11 * kInch, 2.625 * kInch, 1 * kInch, 3, 10, 0.1875 * kInch, 0.5 * kInch,
     2.75 * kInch, 1 * kInch},  // 30 a Letter page, 2-5/8 x 1 in
    {"5163", 8.5 * kInch, 11 * kInch, 4 * kInch, 2 * kInch, 2, 5, 0.15625 * kInch, 0.5 * kInch,
     4.1875 * kInch, 2 * kInch},  // 10, 4 x 2 in
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

void ApplyStock(SheetOptions& o, const Stock& s) {
  o.roll = false;
  o.pageWidth = s.pageWidth;
  o.pageHeight = s.pageHeight;
  o.labelWidth = s.labelWidth;
  o.labelHeight = s.labelHeight;
  o.cols = s.cols;
  o.rows = s.rows;
  o.gapX = s.pitchX - s.labelWidth;
  o.gapY = s.pitchY - s.labelHeight;
  o.marginLeft = s.left;
  o.marginTop = s.top;
  o.marginRight = std::max(0.0, s.pageWidth - s.left - s.cols * s.pitchX + o.gapX);
  o.marginBottom = std::max(0.0, s.pageHeight - s.top - s.rows * s.pitchY + o.gapY);
}

// "WxH": two lengths; a unit after the second alone applies to the first
// too ("8.5x11in"). One length alone is both when `single`.
std::pair<double, double> LengthPair(std::string_view name, std::string_view value, bool single) {
  const std::size_t x = value.find('x');
  if (x == std::string_view::npos) {
    if (!single) options::Refuse(name, value, "is not a size WxH, such as 40x20mm");
    const double length = ParseLength(value, name);
    return {length, length};
  }
  std::string first(value.substr(0, x));
  const std::string_view second = value.substr(x + 1);
  const bool bare = !first.empty() && std::all_of(first.begin(), first.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
  });
  if (bare) {
    std::size_t unit = second.size();
    while (unit > 0 && std::isalpha(static_cast<unsigned char>(second[unit - 1]))) --unit;
    first += second.substr(unit);
  }
  return {ParseLength(first, name), ParseLength(second, name)};
}

int Count(std::string_view name, std::string_view value) {
  if (value == "auto") return 0;
  const std::optional<int> n = options::Decimal(value);
  if (!n || *n < 1 || *n > kMaxRowsCols)
    options::Refuse(name, value, "is not a number from 1 to 1000, or auto");
  return *n;
}

// Lays out one direction: the count and the label's length in `extent`
// (the page less its margins), or refuses naming the direction.
void LayOutAxis(const char* what, double extent, double gap, int& count, double& label,
                const char* countName) {
  if (extent <= 0) {
    BadOption(std::string("margin: the margins leave no room ") + what + " the page");
  }
  if (label == 0 && count == 0) {
    BadOption(std::string("sheet: give the label's size (label WxH) or ") + countName +
              ", for the labels " + what + " the page");
  }
  if (label == 0) {
    label = (extent - (count - 1) * gap) / count;
    if (label <= 0) {
      BadOption(std::string(countName) + " " + std::to_string(count) + " with gap " + Number(gap) +
                " mm leave no room for a label " + what + " the page");
    }
    return;
  }
  if (count == 0) count = static_cast<int>(std::floor((extent + gap + kSlack) / (label + gap)));
  const double needed = count * label + (count - 1) * gap;
  if (count < 1 || needed > extent + kSlack) {
    const int shown = std::max(count, 1);
    BadOption("label " + Number(label, 2) + " mm: " + std::to_string(shown) +
              (shown == 1 ? " label " : " labels ") + what +
              (shown == 1 ? " the page needs " : " the page need ") +
              Number(std::max(needed, label), 2) + " mm, the page has " + Number(extent, 2) +
              " mm inside its margins");
  }
}

}  // namespace

SheetLayout LayOutSheet(const SheetOptions& o) {
  SheetLayout l;
  l.cropMarks = o.cropMarks;
  const auto length = [](double v) { return std::isfinite(v) && v >= 0 && v <= kMaxPage; };
  if (!length(o.pageWidth) || !length(o.pageHeight) || o.pageWidth == 0 || o.pageHeight == 0 ||
      !length(o.labelWidth) || !length(o.labelHeight) || !length(o.marginLeft) ||
      !length(o.marginTop) || !length(o.marginRight) || !length(o.marginBottom) ||
      !length(o.gapX) || !length(o.gapY)) {
    BadOption("sheet: every length from 0 to " + Number(kMaxPage) + " mm, the page's above 0");
  }
  if (o.rows < 0 || o.rows > kMaxRowsCols || o.cols < 0 || o.cols > kMaxRowsCols)
    BadOption("rows and cols: 1 to 1000, or 0 for as many as fit");
  if (o.roll) {
    if (o.labelWidth == 0 || o.labelHeight == 0)
      BadOption("sheet roll: give the label's size (label WxH), which is the page's");
    if (o.cropMarks)
      BadOption("crop_marks: a roll's page is its label, with no room outside it for marks");
    l.pageWidth = l.labelWidth = o.labelWidth;
    l.pageHeight = l.labelHeight = o.labelHeight;
    l.rows = l.cols = 1;
    return l;
  }
  l = {o.pageWidth,  o.pageHeight, o.labelWidth, o.labelHeight, o.rows,     o.cols,
       o.marginLeft, o.marginTop,  o.gapX,       o.gapY,        o.cropMarks};
  LayOutAxis("across", o.pageWidth - o.marginLeft - o.marginRight, o.gapX, l.cols, l.labelWidth,
             "cols");
  LayOutAxis("down", o.pageHeight - o.marginTop - o.marginBottom, o.gapY, l.rows, l.labelHeight,
             "rows");
  return l;
}

void SetSheetOption(SheetOptions& options, std::string_view name, std::string_view value) {
  std::string key(name);
  std::replace(key.begin(), key.end(), '-', '_');
  SheetOptions o = options;
  if (key == "sheet") {
    const std::string lower = Lower(value);
    const Stock* stock = std::find_if(std::begin(kStocks), std::end(kStocks),
                                      [&](const Stock& s) { return Lower(s.name) == lower; });
    if (stock != std::end(kStocks)) {
      ApplyStock(o, *stock);
    } else if (lower == "roll") {
      o.roll = true;
    } else if (lower == "a4" || lower == "letter") {
      o.roll = false;
      o.pageWidth = lower == "a4" ? 210 : 8.5 * kInch;
      o.pageHeight = lower == "a4" ? 297 : 11 * kInch;
    } else if (value.find('x') != std::string_view::npos) {
      o.roll = false;
      std::tie(o.pageWidth, o.pageHeight) = LengthPair(key, value, false);
    } else {
      std::string names = "a4, letter, roll";
      for (const Stock& s : kStocks) names += std::string(", ") + s.name;
      options::Refuse(key, value, "is not " + names + " or a page size WxH");
    }
  } else if (key == "label") {
    std::tie(o.labelWidth, o.labelHeight) = LengthPair(key, value, false);
  } else if (key == "rows") {
    o.rows = Count(key, value);
  } else if (key == "cols") {
    o.cols = Count(key, value);
  } else if (key == "margin") {
    std::tie(o.marginLeft, o.marginTop) = LengthPair(key, value, true);
    o.marginRight = o.marginLeft;
    o.marginBottom = o.marginTop;
  } else if (key == "gap") {
    std::tie(o.gapX, o.gapY) = LengthPair(key, value, true);
  } else if (key == "crop_marks") {
    o.cropMarks = options::Boolean(key, value);
  } else {
    throw EncoderError(ErrorCode::InvalidOption,
                       "unknown sheet option \"" + std::string(name) + "\"");
  }
  const auto inRange = [](double v) { return v <= kMaxPage; };
  if (!inRange(o.pageWidth) || !inRange(o.pageHeight) || !inRange(o.labelWidth) ||
      !inRange(o.labelHeight) || !inRange(o.marginLeft) || !inRange(o.marginTop) ||
      !inRange(o.gapX) || !inRange(o.gapY)) {
    options::Refuse(key, value, "is larger than a page may be (" + Number(kMaxPage) + " mm)");
  }
  options = o;
}

struct SheetWriter::State {
  State(const RenderOptions& o, const SheetOptions& sheet, Sink sink)
      : layout(LayOutSheet(sheet)), options(o), document(std::move(sink)) {
    options.format = Format::PDF;
  }

  SheetLayout layout;
  RenderOptions options;
  render::PdfDocument document;
  render::PdfContent page{document, {}};
  int onPage = 0;  // labels on the page being filled
  std::size_t labels = 0;
  bool finished = false;

  void Flush() {
    document.AddPage(layout.pageWidth * render::kPointsPerMm,
                     layout.pageHeight * render::kPointsPerMm, page.ops);
    page.ops.clear();
    onPage = 0;
  }

  // The marks of the label at (col, row), x and y its bottom left in mm
  // from the page's bottom left: at each corner a line along each edge,
  // outward, in the margin or gap beside it, shortened to stay clear of
  // the neighbouring label, left out where there is no room.
  void CropMarks(int col, int row, double x, double y) {
    const SheetLayout& l = layout;
    const double w = l.labelWidth, h = l.labelHeight;
    const double leftRoom = col == 0 ? l.left : l.gapX;
    const double rightRoom = col == l.cols - 1 ? l.pageWidth - x - w : l.gapX;
    const double topRoom = row == 0 ? l.top : l.gapY;
    const double bottomRoom = row == l.rows - 1 ? y : l.gapY;
    std::string& ops = page.ops;
    const auto mm = [](double v) { return Number(v * render::kPointsPerMm, 3); };
    // A mark from (x0, y0) outward along (dx, dy) into `room`.
    const auto mark = [&](double x0, double y0, double dx, double dy, double room) {
      const double end = std::min(kMarkOffset + kMarkLength, room - kMarkOffset);
      if (end - kMarkOffset < kMinMark) return;
      ops += mm(x0 + dx * kMarkOffset) + " " + mm(y0 + dy * kMarkOffset) + " m " +
             mm(x0 + dx * end) + " " + mm(y0 + dy * end) + " l\n";
    };
    ops += options.cmyk ? "q 0 0 0 1 K " : "q 0 G ";
    ops += Number(kMarkWidth) + " w\n";
    for (const double cy : {y, y + h}) {
      mark(x, cy, -1, 0, leftRoom);
      mark(x + w, cy, 1, 0, rightRoom);
    }
    for (const double cx : {x, x + w}) {
      mark(cx, y + h, 0, 1, topRoom);
      mark(cx, y, 0, -1, bottomRoom);
    }
    ops += "S Q\n";
  }

  void Add(std::span<const std::uint8_t> modules, int rows, int cols, const SymbolData& data) {
    if (finished) BadOption("sheet: a label added after Finish");
    const SheetLayout& l = layout;
    const int col = onPage % l.cols, row = onPage / l.cols;
    const double x = l.left + col * (l.labelWidth + l.gapX);
    const double y = l.pageHeight - l.top - row * (l.labelHeight + l.gapY) - l.labelHeight;
    const std::size_t before = page.ops.size();
    try {
      render::DrawLabelPdf(page, modules, rows, cols, data, options, x * render::kPointsPerMm,
                           y * render::kPointsPerMm, l.labelWidth * render::kPointsPerMm,
                           l.labelHeight * render::kPointsPerMm);
    } catch (...) {
      page.ops.resize(before);
      throw;
    }
    if (l.cropMarks) CropMarks(col, row, x, y);
    ++labels;
    if (++onPage == l.PerPage()) Flush();
  }
};

SheetWriter::SheetWriter(const RenderOptions& options, const SheetOptions& sheet, Sink sink)
    : state_(std::make_unique<State>(options, sheet, std::move(sink))) {}

SheetWriter::~SheetWriter() = default;

void SheetWriter::Add(const Symbol& symbol, std::span<const std::uint8_t> data) {
  // The data it was encoded from unless others are given, read as it
  // reads them (GS1, the ECI, a Digital Link URI).
  const SymbolFeatures& f = symbol.features();
  state_->Add(symbol.modules(), symbol.rows(), symbol.cols(),
              SymbolData{data.empty() ? symbol.data() : data, f.gs1, f.eci, f.digitalLink});
}

void SheetWriter::Add(std::span<const std::uint8_t> modules, int rows, int cols,
                      const SymbolData& data) {
  state_->Add(modules, rows, cols, data);
}

int SheetWriter::AddSharedObject(std::string_view body) {
  return state_->document.AddSharedObject(body);
}

void SheetWriter::AddResource(std::string_view category, std::string_view name, int object) {
  state_->document.AddResource(category, name, object);
}

void SheetWriter::Finish() {
  if (state_->finished) return;
  if (state_->onPage > 0 || state_->document.Pages() == 0) state_->Flush();
  state_->document.Finish();
  state_->finished = true;
}

std::size_t SheetWriter::Labels() const { return state_->labels; }
std::size_t SheetWriter::Pages() const { return state_->document.Pages(); }
const SheetLayout& SheetWriter::Layout() const { return state_->layout; }

}  // namespace ecc200
