// SPDX-License-Identifier: Apache-2.0
// Inside the renderer: the symbol as the grid that every format draws, and
// the drawings of each family of formats.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Render.h"

namespace ecc200::render {

// The symbol turned as asked, inside its quiet zone, in modules: cell (x, y)
// from the top left, 1 where a dark module lies.
struct Grid {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> cells;

  bool Dark(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           cells[static_cast<std::size_t>(y) * width + x] != 0;
  }
  // Calls run(x, length) for each horizontal run of cells of row y that are
  // dark (or light, with dark false), from the left.
  template <typename Run>
  void ForEachRun(int y, bool dark, Run run) const {
    const std::uint8_t* row = cells.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width;) {
      if ((row[x] != 0) != dark) {
        ++x;
        continue;
      }
      int length = 1;
      while (x + length < width && (row[x + length] != 0) == dark) ++length;
      run(x, length);
      x += length;
    }
  }
};

// Refuses an option out of its range, each on its own (SetOption checks this
// way, whatever the other options): format, module, xdim, dpi, quiet,
// rotate, dots. Render and Measure check these and then how the options go
// together.
void CheckRanges(const RenderOptions& o);

Grid MakeGrid(std::span<const std::uint8_t> modules, int rows, int cols, int quiet, int rotate);

// The colours the modules get: reverse swaps them.
struct Paint {
  Colour dark;   // dark modules
  Colour light;  // light modules and the quiet zone
};

// A fully transparent colour shows nothing of its red, green and blue, but
// a program that drops the alpha channel (many readers and image tools do)
// shows them all: transparent is white beside a dark colour and black beside
// a light one, so that the symbol keeps its contrast there too.
inline Colour Unseen(Colour c, const Colour& other) {
  if (c.a != 0) return c;
  const bool otherIsDark = 299 * other.r + 587 * other.g + 114 * other.b < 128 * 1000;
  const std::uint8_t v = otherIsDark ? 255 : 0;
  return Colour{v, v, v, 0};
}

inline Paint PaintOf(const RenderOptions& o) {
  const Colour fg = Unseen(o.fg, o.bg), bg = Unseen(o.bg, o.fg);
  return o.reverse ? Paint{bg, fg} : Paint{fg, bg};
}

// What the vector formats draw: the dark modules over a background, or,
// when the dark modules are to stay transparent, the light ones alone.
struct Layers {
  bool background;  // the whole area in paint.light first
  bool darkCells;   // then the dark cells (or else the light ones) in `ink`
  Colour ink;
};

inline Layers LayersOf(const RenderOptions& o) {
  const Paint paint = PaintOf(o);
  if (paint.dark.a == 0) return {false, false, paint.light};
  return {paint.light.a != 0, true, paint.dark};
}

[[noreturn]] void BadOption(const std::string& message);

struct Composition;  // Label.h: the symbol with text, or on a label

// Each vector format draws the grid, or with a composition the grid placed
// in it with its text, the whole turned by o.rotate (the grid is not).
std::string DrawSVG(const Grid& grid, const RenderOptions& o, const RenderSize& size,
                    const Composition* composition = nullptr);
std::string DrawPDF(const Grid& grid, const RenderOptions& o, const RenderSize& size,
                    const Composition* composition = nullptr);
std::string DrawEPS(const Grid& grid, const RenderOptions& o, const RenderSize& size,
                    const Composition* composition = nullptr);

// A 1-bit image, row by row, the leftmost pixel of a byte in its high bit,
// 1 where the dark colour goes.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::size_t stride = 0;  // bytes a row
  std::vector<std::uint8_t> bits;

  Bitmap(int w, int h)
      : width(w), height(h), stride((static_cast<std::size_t>(w) + 7) / 8), bits(stride * h, 0) {}
  std::uint8_t* Row(int y) { return bits.data() + stride * static_cast<std::size_t>(y); }
  const std::uint8_t* Row(int y) const {
    return bits.data() + stride * static_cast<std::size_t>(y);
  }
  void Set(int x, int y) { Row(y)[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7)); }
  bool Get(int x, int y) const { return (Row(y)[x >> 3] >> (7 - (x & 7))) & 1; }
};

// PNG (Png.cpp through libpng, or PngChunks.cpp on its own) of width x
// height pixels, each row filled in by rows(y, row) in the layout of
// PackPixelRow; row keeps what the call before left in it.
using RowSource = std::function<void(int y, std::vector<std::uint8_t>& row)>;
std::string WritePNG(int width, int height, const RenderOptions& o, int dpi, const RowSource& rows);

// The raster formats of a grid, `size.dots` pixels a module, or of a
// composition drawn as a bitmap at that resolution.
std::string DrawPNG(const Grid& grid, const RenderOptions& o, const RenderSize& size,
                    const Composition* composition = nullptr);
std::string DrawPBM(const Grid& grid, const RenderOptions& o, const RenderSize& size,
                    const Composition* composition = nullptr);

// Row k (0 to dots - 1) of a module's pixels: the pixels [begin, end) that a
// dark module covers, as a round dot of diameter options.dots or whole.
struct PixelSpan {
  int begin = 0;
  int end = 0;
};
std::vector<PixelSpan> ModuleShape(int dots, double diameter);

// Packs pixel row k of grid row y, each module dots pixels wide, into bits,
// the leftmost pixel in the high bit, 1 for a pixel of a dark module (or of
// a light one, with invert): the row layout of 1-bit PNG and of PBM.
void PackPixelRow(const Grid& grid, int y, int dots, const PixelSpan& span, bool invert,
                  std::vector<std::uint8_t>& row);

// A number for vector formats: at most `decimals` decimals, no trailing zeros.
std::string Number(double value, int decimals = 4);

}  // namespace ecc200::render
