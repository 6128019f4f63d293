// SPDX-License-Identifier: Apache-2.0
// The C interface over Render: option handles set through SetOption, the
// drawing copied into a buffer of malloc's, every exception a status.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>

#include "CError.h"
#include "CSymbol.h"
#include "Drawing.h"
#include "Render.h"
#include "Sheet.h"
#include "ecc200_render.h"

static_assert(ECC200_FORMAT_MATRIX == static_cast<int>(ecc200::Format::Matrix));
static_assert(ECC200_FORMAT_EPS == static_cast<int>(ecc200::Format::EPS));

struct ecc200_render_options {
  ecc200::RenderOptions options;
};

struct ecc200_sheet_options {
  ecc200::SheetOptions options;
};

struct ecc200_sheet {
  std::unique_ptr<ecc200::SheetWriter> writer;
  bool failed = false;  // the sink refused bytes: the PDF is broken
};

namespace {

using ecc200::capi::Fail;
using ecc200::capi::Guard;

const ecc200::RenderOptions& OptionsOf(const ecc200_render_options* options) {
  static const ecc200::RenderOptions kDefaults;
  return options != nullptr ? options->options : kDefaults;
}

// Sets an option by its name and text, as ecc200_render_options_set.
ecc200_status SetText(ecc200_render_options* options, const char* name, const char* value,
                      ecc200_error* error) {
  if (options == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "options is a null pointer");
  if (value == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "value is a null pointer");
  return Guard(error, [&] {
    ecc200::SetOption(options->options, name, value);
    return ECC200_OK;
  });
}

ecc200_status SetNumber(ecc200_render_options* options, const char* name, int value,
                        ecc200_error* error) {
  return Guard(error, [&] { return SetText(options, name, std::to_string(value).c_str(), error); });
}

// A length or fraction set as a number, checked as SetOption checks it.
ecc200_status SetReal(ecc200_render_options* options, double ecc200::RenderOptions::*field,
                      double value, ecc200_error* error) {
  if (options == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "options is a null pointer");
  return Guard(error, [&] {
    ecc200::RenderOptions o = options->options;
    o.*field = value;
    ecc200::render::CheckRanges(o);
    options->options = o;
    return ECC200_OK;
  });
}

// The drawing into a buffer of malloc's, a NUL after it.
ecc200_status Hand(const std::string& drawn, unsigned char** data, size_t* size) {
  auto* buffer = static_cast<unsigned char*>(std::malloc(drawn.size() + 1));
  if (buffer == nullptr) throw std::bad_alloc();
  std::memcpy(buffer, drawn.data(), drawn.size());
  buffer[drawn.size()] = '\0';
  *data = buffer;
  *size = drawn.size();
  return ECC200_OK;
}

// Checks the out pointers of a drawing and clears them.
bool Outputs(unsigned char** data, size_t* size, ecc200_error* error) {
  if (data != nullptr) *data = nullptr;
  if (size != nullptr) *size = 0;
  if (data != nullptr && size != nullptr) return true;
  Fail(error, ECC200_ERROR_ARGUMENT,
       data == nullptr ? "data is a null pointer" : "size is a null pointer");
  return false;
}

}  // namespace

extern "C" {

ecc200_render_options* ecc200_render_options_new(void) {
  return new (std::nothrow) ecc200_render_options{};
}

ecc200_render_options* ecc200_render_options_copy(const ecc200_render_options* options) {
  return new (std::nothrow) ecc200_render_options{OptionsOf(options)};
}

void ecc200_render_options_free(ecc200_render_options* options) { delete options; }

ecc200_status ecc200_render_options_set(ecc200_render_options* options, const char* name,
                                        const char* value, ecc200_error* error) {
  if (name == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "name is a null pointer");
  return SetText(options, name, value, error);
}

ecc200_status ecc200_render_options_set_format(ecc200_render_options* options, int format,
                                               ecc200_error* error) {
  if (format < ECC200_FORMAT_PNG || format > ECC200_FORMAT_MATRIX) {
    return Fail(error, ECC200_ERROR_INVALID_OPTION,
                "format " + std::to_string(format) + ": not an ecc200_format");
  }
  return SetText(options, "format", ecc200::FormatName(static_cast<ecc200::Format>(format)), error);
}

ecc200_status ecc200_render_options_set_module(ecc200_render_options* options, int module,
                                               ecc200_error* error) {
  return SetNumber(options, "module", module, error);
}

ecc200_status ecc200_render_options_set_xdim_mm(ecc200_render_options* options, double xdim_mm,
                                                ecc200_error* error) {
  return SetReal(options, &ecc200::RenderOptions::xdim, xdim_mm, error);
}

ecc200_status ecc200_render_options_set_dpi(ecc200_render_options* options, int dpi,
                                            ecc200_error* error) {
  if (dpi == 0) return SetText(options, "dpi", "none", error);
  return SetNumber(options, "dpi", dpi, error);
}

ecc200_status ecc200_render_options_set_quiet(ecc200_render_options* options, int quiet,
                                              ecc200_error* error) {
  return SetNumber(options, "quiet", quiet, error);
}

ecc200_status ecc200_render_options_set_fg(ecc200_render_options* options, const char* colour,
                                           ecc200_error* error) {
  return SetText(options, "fg", colour, error);
}

ecc200_status ecc200_render_options_set_bg(ecc200_render_options* options, const char* colour,
                                           ecc200_error* error) {
  return SetText(options, "bg", colour, error);
}

ecc200_status ecc200_render_options_set_reverse(ecc200_render_options* options, int on,
                                                ecc200_error* error) {
  return SetNumber(options, "reverse", on, error);
}

ecc200_status ecc200_render_options_set_rotate(ecc200_render_options* options, int degrees,
                                               ecc200_error* error) {
  return SetNumber(options, "rotate", degrees, error);
}

ecc200_status ecc200_render_options_set_dots(ecc200_render_options* options, double dots,
                                             ecc200_error* error) {
  return SetReal(options, &ecc200::RenderOptions::dots, dots, error);
}

ecc200_status ecc200_render_options_set_ansi(ecc200_render_options* options, int on,
                                             ecc200_error* error) {
  return SetNumber(options, "ansi", on, error);
}

ecc200_status ecc200_render_options_set_inline(ecc200_render_options* options, int on,
                                               ecc200_error* error) {
  return SetNumber(options, "inline", on, error);
}

ecc200_status ecc200_render_options_set_cmyk(ecc200_render_options* options, int on,
                                             ecc200_error* error) {
  return SetNumber(options, "cmyk", on, error);
}

namespace {

// The checks of a module matrix that C callers give.
bool GoodModules(const unsigned char* modules, int rows, int cols, ecc200_error* error,
                 ecc200_status& status) {
  if (modules == nullptr) {
    status = Fail(error, ECC200_ERROR_ARGUMENT, "modules is a null pointer");
    return false;
  }
  if (rows < 1 || cols < 1 || rows > 10000 || cols > 10000) {
    status = Fail(error, ECC200_ERROR_ARGUMENT,
                  "a symbol of " + std::to_string(rows) + " x " + std::to_string(cols) +
                      " modules cannot be drawn");
    return false;
  }
  return true;
}

std::span<const unsigned char> Modules(const unsigned char* modules, int rows, int cols) {
  return {modules, static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)};
}

}  // namespace

ecc200_status ecc200_render_modules(const unsigned char* modules, int rows, int cols,
                                    const ecc200_render_options* options, unsigned char** data,
                                    size_t* size, ecc200_error* error) {
  if (!Outputs(data, size, error)) return ECC200_ERROR_ARGUMENT;
  ecc200_status status = ECC200_OK;
  if (!GoodModules(modules, rows, cols, error, status)) return status;
  return Guard(error, [&] {
    return Hand(ecc200::Render(Modules(modules, rows, cols), rows, cols, OptionsOf(options)), data,
                size);
  });
}

ecc200_status ecc200_render_modules_data(const unsigned char* modules, int rows, int cols,
                                         const unsigned char* symbol_data, size_t length, int gs1,
                                         int eci, int digital_link,
                                         const ecc200_render_options* options, unsigned char** data,
                                         size_t* size, ecc200_error* error) {
  if (!Outputs(data, size, error)) return ECC200_ERROR_ARGUMENT;
  ecc200_status status = ECC200_OK;
  if (!GoodModules(modules, rows, cols, error, status)) return status;
  if (symbol_data == nullptr && length > 0) {
    return Fail(error, ECC200_ERROR_ARGUMENT, "symbol_data is a null pointer");
  }
  return Guard(error, [&] {
    const ecc200::SymbolData text{std::span(symbol_data, length), gs1 != 0, eci < 0 ? -1 : eci,
                                  digital_link != 0};
    return Hand(ecc200::Render(Modules(modules, rows, cols), rows, cols, text, OptionsOf(options)),
                data, size);
  });
}

ecc200_status ecc200_render(const ecc200_symbol* symbol, const ecc200_render_options* options,
                            unsigned char** data, size_t* size, ecc200_error* error) {
  if (symbol == nullptr) {
    Outputs(data, size, nullptr);
    return Fail(error, ECC200_ERROR_ARGUMENT, "symbol is a null pointer");
  }
  if (!Outputs(data, size, error)) return ECC200_ERROR_ARGUMENT;
  return Guard(
      error, [&] { return Hand(ecc200::Render(symbol->symbol, OptionsOf(options)), data, size); });
}

ecc200_status ecc200_render_measure(const ecc200_symbol* symbol,
                                    const ecc200_render_options* options, int* width, int* height,
                                    int* dots, int* dpi, double* xdim_mm, ecc200_error* error) {
  for (int* out : {width, height, dots, dpi}) {
    if (out != nullptr) *out = 0;
  }
  if (xdim_mm != nullptr) *xdim_mm = 0;
  if (symbol == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "symbol is a null pointer");
  return Guard(error, [&] {
    const ecc200::RenderSize s =
        ecc200::Measure(symbol->symbol.rows(), symbol->symbol.cols(), OptionsOf(options));
    if (width != nullptr) *width = s.width;
    if (height != nullptr) *height = s.height;
    if (dots != nullptr) *dots = s.dots;
    if (dpi != nullptr) *dpi = s.dpi;
    if (xdim_mm != nullptr) *xdim_mm = s.xdim;
    return ECC200_OK;
  });
}

ecc200_status ecc200_render_explain(const ecc200_symbol* symbol,
                                    const ecc200_render_options* options, unsigned char** data,
                                    size_t* size, ecc200_error* error) {
  if (symbol == nullptr) {
    Outputs(data, size, nullptr);
    return Fail(error, ECC200_ERROR_ARGUMENT, "symbol is a null pointer");
  }
  if (!Outputs(data, size, error)) return ECC200_ERROR_ARGUMENT;
  return Guard(error, [&] {
    // Explained first: the bytes it keeps are written by the first call.
    const ecc200::ExplainedSymbol& explained = symbol->Explained();
    return Hand(ecc200::RenderExplained(explained, symbol->source->Data(), OptionsOf(options)),
                data, size);
  });
}

void ecc200_free(void* data) { std::free(data); }

}  // extern "C"

ecc200_sheet_options* ecc200_sheet_options_new(void) {
  return new (std::nothrow) ecc200_sheet_options{};
}

void ecc200_sheet_options_free(ecc200_sheet_options* options) { delete options; }

ecc200_status ecc200_sheet_options_set(ecc200_sheet_options* options, const char* name,
                                       const char* value, ecc200_error* error) {
  if (options == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "options is a null pointer");
  if (name == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "name is a null pointer");
  if (value == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "value is a null pointer");
  return Guard(error, [&] {
    ecc200::SetSheetOption(options->options, name, value);
    return ECC200_OK;
  });
}

ecc200_status ecc200_sheet_new(const ecc200_render_options* options,
                               const ecc200_sheet_options* layout, ecc200_sheet_sink sink,
                               void* context, ecc200_sheet** sheet, ecc200_error* error) {
  if (sheet == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "sheet is a null pointer");
  *sheet = nullptr;
  if (layout == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "layout is a null pointer");
  if (sink == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "sink is a null pointer");
  return Guard(error, [&] {
    auto made = std::make_unique<ecc200_sheet>();
    ecc200_sheet* self = made.get();
    made->writer = std::make_unique<ecc200::SheetWriter>(
        OptionsOf(options), layout->options, [self, sink, context](std::string_view bytes) {
          if (sink(context, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) !=
              0) {
            self->failed = true;
            throw ecc200::EncoderError(ecc200::ErrorCode::RenderFailed,
                                       "sheet: the sink did not take the PDF's bytes");
          }
        });
    *sheet = made.release();
    return ECC200_OK;
  });
}

namespace {

// Runs f on a sheet that is there and unbroken.
template <typename F>
ecc200_status OnSheet(ecc200_sheet* sheet, ecc200_error* error, F f) {
  if (sheet == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "sheet is a null pointer");
  if (sheet->failed) {
    return Fail(error, ECC200_ERROR_RENDER_FAILED,
                "sheet: its sink failed before; the PDF is incomplete");
  }
  return Guard(error, [&] {
    f(*sheet->writer);
    return ECC200_OK;
  });
}

}  // namespace

ecc200_status ecc200_sheet_add_modules(ecc200_sheet* sheet, const unsigned char* modules, int rows,
                                       int cols, const unsigned char* data, size_t size,
                                       ecc200_error* error) {
  if (modules == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "modules is a null pointer");
  if (data == nullptr && size != 0)
    return Fail(error, ECC200_ERROR_ARGUMENT, "data is a null pointer");
  if (rows < 1 || cols < 1 || rows > 10000 || cols > 10000) {
    return Fail(error, ECC200_ERROR_ARGUMENT,
                "a symbol of " + std::to_string(rows) + " x " + std::to_string(cols) +
                    " modules cannot be drawn");
  }
  return OnSheet(sheet, error, [&](ecc200::SheetWriter& writer) {
    writer.Add(std::span(modules, static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)),
               rows, cols, ecc200::SymbolData{std::span(data, data == nullptr ? 0 : size)});
  });
}

ecc200_status ecc200_sheet_add(ecc200_sheet* sheet, const ecc200_symbol* symbol,
                               const unsigned char* data, size_t size, ecc200_error* error) {
  if (symbol == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "symbol is a null pointer");
  if (data == nullptr && size != 0)
    return Fail(error, ECC200_ERROR_ARGUMENT, "data is a null pointer");
  // The symbol's own data and features unless data are given.
  return OnSheet(sheet, error, [&](ecc200::SheetWriter& writer) {
    writer.Add(symbol->symbol, std::span(data, data == nullptr ? 0 : size));
  });
}

ecc200_status ecc200_sheet_finish(ecc200_sheet* sheet, ecc200_error* error) {
  return OnSheet(sheet, error, [](ecc200::SheetWriter& writer) { writer.Finish(); });
}

void ecc200_sheet_counts(const ecc200_sheet* sheet, size_t* labels, size_t* pages) {
  if (labels != nullptr) *labels = sheet != nullptr ? sheet->writer->Labels() : 0;
  if (pages != nullptr) *pages = sheet != nullptr ? sheet->writer->Pages() : 0;
}

void ecc200_sheet_free(ecc200_sheet* sheet) { delete sheet; }
