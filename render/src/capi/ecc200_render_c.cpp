// The C interface over Render: options converted (0 the default), the
// drawing copied into a buffer of malloc's, every exception a status.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <string>

#include "CError.h"
#include "Render.h"
#include "ecc200_render.h"

static_assert(ECC200_FORMAT_MATRIX == static_cast<int>(ecc200::Format::Matrix));
static_assert(ECC200_FORMAT_EPS == static_cast<int>(ecc200::Format::EPS));
// The layout of the first release of libecc200_render.so.1 (ecc200_render.h).
static_assert(offsetof(ecc200_render_options, ansi) ==
              6 * sizeof(int) + 2 * sizeof(double) + 2 * sizeof(const char*));

namespace {

using ecc200::capi::Fail;

ecc200::RenderOptions Convert(const ecc200_render_options& c) {
  if (c.format < ECC200_FORMAT_PNG || c.format > ECC200_FORMAT_MATRIX) {
    throw ecc200::EncoderError(ecc200::ErrorCode::InvalidOption,
                               "format " + std::to_string(c.format) + ": not an ecc200_format");
  }
  if (c.quiet < ECC200_NO_QUIET_ZONE) {
    throw ecc200::EncoderError(ecc200::ErrorCode::InvalidOption,
                               "quiet " + std::to_string(c.quiet) +
                                   ": 1 to 100 modules, 0 for the default, ECC200_NO_QUIET_ZONE "
                                   "for none");
  }
  ecc200::RenderOptions o;
  o.format = static_cast<ecc200::Format>(c.format);
  if (c.module != 0) o.module = c.module;
  o.xdim = c.xdim_mm;
  o.dpi = c.dpi;
  if (c.quiet != 0) o.quiet = c.quiet == ECC200_NO_QUIET_ZONE ? 0 : c.quiet;
  if (c.fg != nullptr) o.fg = ecc200::ParseColour(c.fg, "fg");
  if (c.bg != nullptr) o.bg = ecc200::ParseColour(c.bg, "bg");
  o.reverse = c.reverse != 0;
  o.rotate = c.rotate;
  o.dots = c.dots;
  o.ansi = c.ansi != 0;
  return o;
}

}  // namespace

extern "C" {

ecc200_status ecc200_render_modules(const unsigned char* modules, int rows, int cols,
                                    const ecc200_render_options* options, unsigned char** data,
                                    size_t* size, ecc200_error* error) {
  if (data == nullptr || size == nullptr) {
    return Fail(error, ECC200_ERROR_ARGUMENT,
                data == nullptr ? "data is a null pointer" : "size is a null pointer");
  }
  *data = nullptr;
  *size = 0;
  if (modules == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "modules is a null pointer");
  if (rows < 1 || cols < 1 || rows > 10000 || cols > 10000) {
    return Fail(error, ECC200_ERROR_ARGUMENT,
                "a symbol of " + std::to_string(rows) + " x " + std::to_string(cols) +
                    " modules cannot be drawn");
  }
  return ecc200::capi::Guard(error, [&] {
    const ecc200::RenderOptions o =
        Convert(options != nullptr ? *options : ecc200_render_options{});
    const std::string drawn = ecc200::Render(
        std::span(modules, static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)), rows,
        cols, o);
    auto* buffer = static_cast<unsigned char*>(std::malloc(drawn.size() + 1));
    if (buffer == nullptr) throw std::bad_alloc();
    std::memcpy(buffer, drawn.data(), drawn.size());
    buffer[drawn.size()] = '\0';
    *data = buffer;
    *size = drawn.size();
    return ECC200_OK;
  });
}

ecc200_status ecc200_render(const ecc200_symbol* symbol, const ecc200_render_options* options,
                            unsigned char** data, size_t* size, ecc200_error* error) {
  if (symbol == nullptr) {
    if (data != nullptr) *data = nullptr;
    if (size != nullptr) *size = 0;
    return Fail(error, ECC200_ERROR_ARGUMENT, "symbol is a null pointer");
  }
  return ecc200_render_modules(ecc200_symbol_modules(symbol), ecc200_symbol_rows(symbol),
                               ecc200_symbol_cols(symbol), options, data, size, error);
}

void ecc200_free(void* data) { std::free(data); }

}  // extern "C"
