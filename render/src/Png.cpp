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
  int width;
  int height;
  const RenderOptions& options;
  int dpi;
  const RowSource& rows;
  std::vector<std::uint8_t>& row;
};

// libpng reports its failures by longjmp back here: nothing in this frame
// has a destructor.
bool Write(png_structp png, png_infop info, const Job& job) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(job.width), static_cast<png_uint_32>(job.height),
               1, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Entry 0 the light modules and the quiet zone, 1 the dark modules.
  const Paint paint = PaintOf(job.options);
  const png_color palette[2] = {{paint.light.r, paint.light.g, paint.light.b},
                                {paint.dark.r, paint.dark.g, paint.dark.b}};
  png_set_PLTE(png, info, palette, 2);
  if (paint.light.a != 255 || paint.dark.a != 255) {
    png_byte alpha[2] = {paint.light.a, paint.dark.a};
    png_set_tRNS(png, info, alpha, 2, nullptr);
  }
  if (job.dpi > 0) {
    const auto perMetre = static_cast<png_uint_32>(std::lround(job.dpi / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
  }
  // Each pixel row repeats `dots` times, which deflate finds at its fastest
  // level; a small hash table is all that symbols need, and is quickly set up.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_compression_mem_level(png, 3);
  png_write_info(png, info);
  for (int y = 0; y < job.height; ++y) {
    job.rows(y, job.row);
    png_write_row(png, job.row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string WritePNG(int width, int height, const RenderOptions& o, int dpi,
                     const RowSource& rows) {
  std::vector<std::uint8_t> row((static_cast<std::size_t>(width) + 7) / 8);
  std::string out;
  out.reserve(256 + row.size() * 4);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool written = false;
  if (info != nullptr) {
    png_set_write_fn(png, &out, AppendToString, FlushNothing);
    written = Write(png, info, Job{width, height, o, dpi, rows, row});
  }
  png_destroy_write_struct(&png, &info);
  if (!written) throw EncoderError(ErrorCode::RenderFailed, "libpng could not write the image");
  return out;
}

}  // namespace ecc200::render
