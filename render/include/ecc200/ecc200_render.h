/* The C interface of the ecc200 renderer: a symbol drawn as PNG, SVG, PDF,
 * EPS, PBM, text or the 0/1 matrix, into a buffer of the library's.
 *
 *   ecc200_render_options options = {0};   all zero: PNG, 8 px a module, quiet zone 2
 *   options.format = ECC200_FORMAT_PDF;
 *   options.xdim_mm = 0.5;
 *
 *   unsigned char* pdf = NULL;
 *   size_t size = 0;
 *   if (ecc200_render(symbol, &options, &pdf, &size, &error) == ECC200_OK) {
 *     fwrite(pdf, 1, size, file);
 *     ecc200_free(pdf);
 *   }
 *
 * In libecc200_render (pkg-config ecc200_render, CMake ecc200::ecc200_render),
 * which needs libpng and zlib; libecc200 alone encodes and needs neither.
 * Errors and threads as in ecc200_c.h; the buffer belongs to the caller, who
 * frees it with ecc200_free, once. The layout of ecc200_render_options and
 * the values below stay as they are from the first release of
 * libecc200_render.so.1 on. */
#ifndef ECC200_RENDER_H
#define ECC200_RENDER_H

#include <stddef.h>

#include "Export.h"
#include "ecc200_c.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum ecc200_format {
  ECC200_FORMAT_PNG = 0,  /* 1-bit palette image, its resolution in pHYs when known */
  ECC200_FORMAT_SVG = 1,  /* viewBox in modules, width and height in mm when the size is physical */
  ECC200_FORMAT_PDF = 2,  /* one page, the symbol and its quiet zone */
  ECC200_FORMAT_EPS = 3,  /* the bounding box the symbol and its quiet zone */
  ECC200_FORMAT_PBM = 4,  /* binary PBM (P4) */
  ECC200_FORMAT_TEXT = 5, /* Unicode half blocks, two module rows a line, UTF-8 */
  ECC200_FORMAT_MATRIX = 6 /* a line of 0 and 1 a module row, no quiet zone */
} ecc200_format;

/* quiet: no quiet zone at all (0 means the default of 2). */
#define ECC200_NO_QUIET_ZONE (-1)

/* How to draw. Every field's 0 (and NULL) is the default, so a struct of
 * zeros draws a PNG of 8 pixels a module with a quiet zone of 2 modules,
 * black on white. The sizes are those of ecc200::RenderOptions (Render.h):
 * with xdim_mm, PNG and PBM round a module to whole dots at dpi (300 when
 * 0), SVG, PDF and EPS draw it exactly, or to whole dots when dpi is set. */
typedef struct ecc200_render_options {
  int format;     /* ecc200_format */
  int module;     /* pixels (printer dots) a module, 1 to 1000; 0: 8 */
  double xdim_mm; /* X-dimension in mm, at most 100; 0: none, module gives the size */
  int dpi;        /* resolution in dots per inch, 1 to 100000; 0: none */
  int quiet;      /* quiet zone in modules, 1 to 100; 0: 2; ECC200_NO_QUIET_ZONE: none */
  const char* fg; /* dark modules: "#rrggbb" or "#rrggbbaa"; NULL: "#000000" */
  const char* bg; /* light modules: "#rrggbb", "#rrggbbaa" or "transparent"; NULL: "#ffffff" */
  int reverse;    /* not 0: light on dark, the colours of the modules swapped */
  int rotate;     /* 0, 90, 180 or 270 degrees, clockwise */
  double dots;    /* 0: square modules; above 0, at most 1: round dots of that diameter,
                     in modules */
  int ansi;       /* TEXT: not 0 sets each line in fg and bg with ANSI escapes */
} ecc200_render_options;

/* Draws a symbol from ecc200_encode; options NULL means the defaults. On
 * success *data is a new buffer of *size bytes (followed by a NUL byte that
 * *size does not count, for the text formats) for the caller to free with
 * ecc200_free; on failure *data is NULL and *size 0. Bad options fail with
 * ECC200_ERROR_INVALID_OPTION and a message that names the option. error may
 * be NULL. */
ECC200_API ecc200_status ecc200_render(const ecc200_symbol* symbol,
                                       const ecc200_render_options* options, unsigned char** data,
                                       size_t* size, ecc200_error* error);

/* The same for any module matrix: rows * cols bytes, row by row, not 0 for
 * a dark module. */
ECC200_API ecc200_status ecc200_render_modules(const unsigned char* modules, int rows, int cols,
                                               const ecc200_render_options* options,
                                               unsigned char** data, size_t* size,
                                               ecc200_error* error);

/* Frees a buffer from ecc200_render or ecc200_render_modules; NULL is ignored. */
ECC200_API void ecc200_free(void* data);

#ifdef __cplusplus
}
#endif

#endif /* ECC200_RENDER_H */
