// SPDX-License-Identifier: Apache-2.0
// PNG through libpng: a 1-bit palette image, its resolution in pHYs.
#include <png.h>
#include <zlib.h>

#include <cmath>

#include "Drawing.h"

namespace ecc200::render {
namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

struct Job {
  const Grid& grid;
  const RenderOptions& options;
  const RenderSize& size;
  const std::vector<PixelSpan>& shape;
  std::vector<std::uint8_t>& row;
};

// libpng reports its failures by longjmp back here: nothing in this frame
// has a destructor.
bool WritePNG(png_structp png, png_infop info, const Job& job) {
  if (setjmp(png_jmpbuf(png))) return false;
  const int dots = job.size.dots;
  const auto width = static_cast<png_uint_32>(job.grid.width * dots);
  const auto height = static_cast<png_uint_32>(job.grid.height * dots);
  png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Entry 0 the light modules and the quiet zone, 1 the dark modules.
  const Paint paint = PaintOf(job.options);
  const png_color palette[2] = {{paint.light.r, paint.light.g, paint.light.b},
                                {paint.dark.r, paint.dark.g, paint.dark.b}};
  png_set_PLTE(png, info, palette, 2);
  if (paint.light.a != 255 || paint.dark.a != 255) {
    png_byte alpha[2] = {paint.light.a, paint.dark.a};
    png_set_tRNS(png, info, alpha, 2, nullptr);
  }
  if (job.size.dpi > 0) {
    const auto perMetre = static_cast<png_uint_32>(std::lround(job.size.dpi / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  }
  // Each pixel row repeats `dots` times, which deflate finds at its fastest
  // level; a small hash table is all that symbols need, and is quickly set up.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_compression_mem_level(png, 3);
  png_write_info(png, info);
  const bool round = job.options.dots > 0;
  for (int y = 0; y < job.grid.height; ++y) {
    for (int k = 0; k < dots; ++k) {
      if (k == 0 || round) PackPixelRow(job.grid, y, dots, job.shape[k], false, job.row);
      png_write_row(png, job.row.data());
    }
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string DrawPNG(const Grid& grid, const RenderOptions& o, const RenderSize& size) {
  std::vector<std::uint8_t> row((static_cast<std::size_t>(grid.width) * size.dots + 7) / 8);
  const std::vector<PixelSpan> shape = ModuleShape(size.dots, o.dots);
  std::string out;
  out.reserve(256 + row.size() * 4);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool written = false;
  if (info != nullptr) {
    png_set_write_fn(png, &out, AppendToString, FlushNothing);
    written = WritePNG(png, info, Job{grid, o, size, shape, row});
  }
  png_destroy_write_struct(&png, &info);
  if (!written) throw EncoderError(ErrorCode::RenderFailed, "libpng could not write the image");
  return out;
}

}  // namespace ecc200::render
