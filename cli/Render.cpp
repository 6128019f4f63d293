#include "Render.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace ecc200::cli {
namespace {

// The symbol with its quiet zone, in modules: module (x, y) of the framed
// symbol is dark when it lies on a dark module of the matrix.
class TFramed {
 public:
  TFramed(const TSymbol& symbol, int quiet) : s_(symbol), quiet_(quiet) {}
  int width() const { return s_.cols + 2 * quiet_; }
  int height() const { return s_.rows + 2 * quiet_; }
  bool Dark(int x, int y) const {
    const int c = x - quiet_;
    const int r = y - quiet_;
    return r >= 0 && r < s_.rows && c >= 0 && c < s_.cols && s_.matrix[r * s_.cols + c] == 1;
  }
  // Calls run(x, length) for each horizontal run of dark modules of row y,
  // from the left.
  template <typename Run>
  void ForEachDarkRun(int y, Run run) const {
    for (int x = 0; x < width();) {
      if (!Dark(x, y)) {
        ++x;
        continue;
      }
      int length = 1;
      while (Dark(x + length, y)) ++length;
      run(x, length);
      x += length;
    }
  }

 private:
  const TSymbol& s_;
  int quiet_;
};

// Packs module row y of the framed symbol, drawn module pixels a module,
// into one row of bits, the leftmost pixel in the high bit, 1 for dark: the
// row layout of both 1-bit PNG (palette index 1) and PBM.
void PackPixelRow(const TFramed& framed, int y, int module, std::vector<std::uint8_t>& row) {
  std::fill(row.begin(), row.end(), 0);
  framed.ForEachDarkRun(y, [&](int x, int length) {
    int p = x * module;
    const int end = (x + length) * module;
    for (; p < end && (p & 7) != 0; ++p) row[p >> 3] |= static_cast<std::uint8_t>(0x80 >> (p & 7));
    for (; p + 8 <= end; p += 8) row[p >> 3] = 0xff;
    for (; p < end; ++p) row[p >> 3] |= static_cast<std::uint8_t>(0x80 >> (p & 7));
  });
}

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

// libpng reports its failures by longjmp back here: nothing in this frame
// has a destructor.
bool WritePNG(png_structp png, png_infop info, const TFramed& framed, const TStyle& style,
              std::vector<std::uint8_t>& row) {
  if (setjmp(png_jmpbuf(png))) return false;
  const auto width = static_cast<png_uint_32>(framed.width() * style.module);
  const auto height = static_cast<png_uint_32>(framed.height() * style.module);
  png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const png_color palette[2] = {{style.bg.r, style.bg.g, style.bg.b},
                                {style.fg.r, style.fg.g, style.fg.b}};
  png_set_PLTE(png, info, palette, 2);
  // Each pixel row repeats module times, which deflate finds at its fastest
  // level; a small hash table is all that symbols need, and is quickly set up.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_compression_mem_level(png, 3);
  png_write_info(png, info);
  for (int y = 0; y < framed.height(); ++y) {
    PackPixelRow(framed, y, style.module, row);
    for (int k = 0; k < style.module; ++k) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

void AppendColour(std::string& out, const TColour& c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.r, c.g, c.b);
  out += hex;
}

// The ANSI escape that sets a line of text in the style's colours.
std::string TerminalColours(const TStyle& style) {
  if (style.fg == TColour{0, 0, 0} && style.bg == TColour{255, 255, 255}) return "\x1b[30;107m";
  char escape[64];
  std::snprintf(escape, sizeof escape, "\x1b[38;2;%d;%d;%d;48;2;%d;%d;%dm", style.fg.r, style.fg.g,
                style.fg.b, style.bg.r, style.bg.g, style.bg.b);
  return escape;
}

}  // namespace

std::string RenderPNG(const TSymbol& symbol, const TStyle& style) {
  const TFramed framed(symbol, style.quiet);
  std::vector<std::uint8_t> row((framed.width() * style.module + 7) / 8);
  std::string out;
  out.reserve(256 + row.size() * 4);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool written = false;
  if (info != nullptr) {
    png_set_write_fn(png, &out, AppendToString, FlushNothing);
    written = WritePNG(png, info, framed, style, row);
  }
  png_destroy_write_struct(&png, &info);
  if (!written) throw std::runtime_error("libpng could not write the image");
  return out;
}

std::string RenderSVG(const TSymbol& symbol, const TStyle& style) {
  const TFramed framed(symbol, style.quiet);
  const int w = framed.width();
  const int h = framed.height();
  std::string out;
  out.reserve(512 + static_cast<std::size_t>(symbol.rows) * symbol.cols * 6);
  char line[256];
  std::snprintf(
      line, sizeof line,
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%d\" height=\"%d\" "
      "viewBox=\"0 0 %d %d\" shape-rendering=\"crispEdges\">\n",
      w * style.module, h * style.module, w, h);
  out += line;
  std::snprintf(line, sizeof line, "<rect width=\"%d\" height=\"%d\" fill=\"", w, h);
  out += line;
  AppendColour(out, style.bg);
  out += "\"/>\n<g fill=\"";
  AppendColour(out, style.fg);
  out += "\">\n";
  for (int y = 0; y < h; ++y) {
    std::string d;
    framed.ForEachDarkRun(y, [&](int x, int length) {
      std::snprintf(line, sizeof line, "M%d %dh%dv1h-%dz", x, y, length, length);
      d += line;
    });
    if (!d.empty()) out += "<path d=\"" + d + "\"/>\n";
  }
  out += "</g>\n</svg>\n";
  return out;
}

std::string RenderPBM(const TSymbol& symbol, const TStyle& style) {
  const TFramed framed(symbol, style.quiet);
  const int width = framed.width() * style.module;
  std::vector<std::uint8_t> row((width + 7) / 8);
  std::string out =
      "P4\n" + std::to_string(width) + " " + std::to_string(framed.height() * style.module) + "\n";
  out.reserve(out.size() + row.size() * framed.height() * style.module);
  for (int y = 0; y < framed.height(); ++y) {
    PackPixelRow(framed, y, style.module, row);
    for (int k = 0; k < style.module; ++k)
      out.append(reinterpret_cast<const char*>(row.data()), row.size());
  }
  return out;
}

std::string RenderText(const TSymbol& symbol, const TStyle& style, bool terminalColours) {
  // Indexed by top * 2 + bottom, 1 for a dark module.
  static const char* const kHalfBlocks[4] = {" ", "\u2584", "\u2580", "\u2588"};
  const TFramed framed(symbol, style.quiet);
  const std::string colours = terminalColours ? TerminalColours(style) : "";
  std::string out;
  for (int y = 0; y < framed.height(); y += 2) {
    out += colours;
    for (int x = 0; x < framed.width(); ++x) {
      out += kHalfBlocks[framed.Dark(x, y) * 2 + framed.Dark(x, y + 1)];
    }
    out += terminalColours ? "\x1b[0m\n" : "\n";
  }
  return out;
}

std::string RenderMatrix(const TSymbol& symbol) {
  std::string out;
  out.reserve(static_cast<std::size_t>(symbol.rows) * (symbol.cols + 1));
  for (int r = 0; r < symbol.rows; ++r) {
    for (int c = 0; c < symbol.cols; ++c)
      out += symbol.matrix[r * symbol.cols + c] == 1 ? '1' : '0';
    out += '\n';
  }
  return out;
}

std::string Render(TFormat format, const TSymbol& symbol, const TStyle& style, bool terminal) {
  switch (format) {
    case TFormat::PNG:
      return RenderPNG(symbol, style);
    case TFormat::SVG:
      return RenderSVG(symbol, style);
    case TFormat::PBM:
      return RenderPBM(symbol, style);
    case TFormat::Text:
      return RenderText(symbol, style, terminal);
    case TFormat::Matrix:
    case TFormat::Codewords:  // listed through Explain (Explain.h), not drawn
      return RenderMatrix(symbol);
  }
  return {};
}

}  // namespace ecc200::cli
