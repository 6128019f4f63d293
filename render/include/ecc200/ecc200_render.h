// SPDX-License-Identifier: Apache-2.0
/* The C interface of the ecc200 renderer: a symbol drawn as PNG, SVG, PDF,
 * EPS, PBM, text or the 0/1 matrix, into a buffer of the library's.
 *
 *   ecc200_render_options* options = ecc200_render_options_new();
 *   ecc200_render_options_set_format(options, ECC200_FORMAT_PDF, &error);
 *   ecc200_render_options_set(options, "xdim", "0.5mm", &error);
 *
 *   unsigned char* pdf = NULL;
 *   size_t size = 0;
 *   if (ecc200_render(symbol, options, &pdf, &size, &error) == ECC200_OK) {
 *     fwrite(pdf, 1, size, file);
 *     ecc200_free(pdf);
 *   }
 *   ecc200_render_options_free(options);
 *
 * In libecc200_render (pkg-config ecc200_render, CMake ecc200::ecc200_render),
 * which needs libpng and zlib; libecc200 alone encodes and needs neither.
 * Errors, ownership and threads as in ecc200_c.h: a render options handle
 * is set by one thread at a time and read by any number; the buffer belongs
 * to the caller, who frees it with ecc200_free, once. The values below stay
 * as they are from the first release of libecc200_render.so.1 on. */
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

/* How to draw, as ecc200::RenderOptions (Render.h): opaque, set through
 * the functions below. The defaults draw a PNG of 8 pixels a module with a
 * quiet zone of 2 modules, black on white. With an X-dimension, PNG and PBM
 * round a module to whole dots at the resolution (300 dpi when none is
 * set), SVG, PDF and EPS draw it exactly, or to whole dots when a
 * resolution is set. */
typedef struct ecc200_render_options ecc200_render_options;

/* A new handle with the defaults; NULL when out of memory. */
ECC200_API ecc200_render_options* ecc200_render_options_new(void);
/* A new handle with the same options (the defaults for NULL); NULL when out
 * of memory. */
ECC200_API ecc200_render_options* ecc200_render_options_copy(const ecc200_render_options* options);
/* Frees a handle from _new or _copy; NULL is ignored. */
ECC200_API void ecc200_render_options_free(ecc200_render_options* options);

/* Sets an option by its name, the value as text (both NUL-terminated):
 *   format   png, svg, pdf, eps, pbm, text, matrix
 *   module   1 to 1000 pixels a module
 *   xdim     a length: 0.4mm, 0.02in, 15mil, or a bare number of mm
 *            (0.001 to 100 mm; no exponents), or none
 *   dpi      1 to 100000, or none
 *   quiet    0 to 100 modules (0: none)
 *   fg       #rrggbb or #rrggbbaa (either case; transparent too, as #ffffff00)
 *   bg       #rrggbb, #rrggbbaa or transparent
 *   reverse  boolean: light on dark
 *   rotate   0, 90, 180, 270 degrees, clockwise
 *   dots     0 (square modules) or 0.001 to 1: round dots of that diameter
 *   ansi     boolean: TEXT in fg and bg with ANSI escapes
 *   inline   boolean: SVG without the XML prolog, for inlining in HTML
 *   xdim_round  nearest (the default), up or down: how a module is rounded
 *            to whole dots; up never below the X-dimension asked, down
 *            never above
 *   cmyk     boolean: PDF and EPS in 100 % K on 0 %, black on white only
 *            (other colours refused when drawing); other formats ignore it
 *   profile  a GS1 application (Profile.h): retail-pos, healthcare, dpm,
 *            healthcare-distribution, healthcare-retail, or none; an xdim
 *            outside its table's range fails when drawing, without xdim its
 *            target is drawn, whole dots stay inside the range (the AIs are
 *            the encoder's: set it on the encode options too)
 * A boolean is true, false, 1 or 0; numbers are decimal. An unknown name or
 * a bad value fails with ECC200_ERROR_INVALID_OPTION, the handle unchanged;
 * a NULL handle, name or value with ECC200_ERROR_ARGUMENT. What depends on
 * the symbol too (a size below one dot a module) fails when drawing. */
ECC200_API ecc200_status ecc200_render_options_set(ecc200_render_options* options, const char* name,
                                                   const char* value, ecc200_error* error);

/* The typed setters, each checked at once as ecc200_render_options_set
 * checks the same option; flags (`on`) are 0 or 1. */
ECC200_API ecc200_status ecc200_render_options_set_format(ecc200_render_options* options,
                                                          int format,
                                                          ecc200_error* error); /* ecc200_format */
ECC200_API ecc200_status ecc200_render_options_set_module(ecc200_render_options* options,
                                                          int module, ecc200_error* error);
/* The X-dimension in mm, 0.001 to 100; 0: none. */
ECC200_API ecc200_status ecc200_render_options_set_xdim_mm(ecc200_render_options* options,
                                                           double xdim_mm, ecc200_error* error);
/* Dots per inch, 1 to 100000; 0: none. */
ECC200_API ecc200_status ecc200_render_options_set_dpi(ecc200_render_options* options, int dpi,
                                                       ecc200_error* error);
/* The quiet zone in modules, 0 to 100 (0: none; the default is 2). */
ECC200_API ecc200_status ecc200_render_options_set_quiet(ecc200_render_options* options, int quiet,
                                                         ecc200_error* error);
/* "#rrggbb", "#rrggbbaa" or "transparent", as the names take them; NULL
 * fails with ECC200_ERROR_ARGUMENT. */
ECC200_API ecc200_status ecc200_render_options_set_fg(ecc200_render_options* options,
                                                      const char* colour, ecc200_error* error);
ECC200_API ecc200_status ecc200_render_options_set_bg(ecc200_render_options* options,
                                                      const char* colour, ecc200_error* error);
ECC200_API ecc200_status ecc200_render_options_set_reverse(ecc200_render_options* options, int on,
                                                           ecc200_error* error);
ECC200_API ecc200_status ecc200_render_options_set_rotate(ecc200_render_options* options,
                                                          int degrees, ecc200_error* error);
/* 0: square modules; 0.001 to 1: round dots of that diameter, in modules. */
ECC200_API ecc200_status ecc200_render_options_set_dots(ecc200_render_options* options, double dots,
                                                        ecc200_error* error);
ECC200_API ecc200_status ecc200_render_options_set_ansi(ecc200_render_options* options, int on,
                                                        ecc200_error* error);
ECC200_API ecc200_status ecc200_render_options_set_inline(ecc200_render_options* options, int on,
                                                          ecc200_error* error);
/* PDF and EPS in CMYK: the dark modules 100 % K, the light 0 %. */
ECC200_API ecc200_status ecc200_render_options_set_cmyk(ecc200_render_options* options, int on,
                                                        ecc200_error* error);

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

/* The same with the data the matrix carries, which the hri option prints:
 * symbol_data[0 .. length) as the symbol was encoded from them, gs1 not 0
 * for a GS1 element string, eci the ECI of their character set (-1: none,
 * ISO/IEC 8859-1), digital_link not 0 for a GS1 Digital Link URI (whose
 * element string is printed). ecc200_render takes them from the symbol
 * itself. */
ECC200_API ecc200_status ecc200_render_modules_data(
    const unsigned char* modules, int rows, int cols, const unsigned char* symbol_data,
    size_t length, int gs1, int eci, int digital_link, const ecc200_render_options* options,
    unsigned char** data, size_t* size, ecc200_error* error);

/* What drawing the symbol with these options measures, without drawing
 * it, as ecc200::Measure: *width and *height in modules across and down,
 * the quiet zone included, after rotation (a raster's pixels are these
 * times *dots); *dots the pixels or printer dots a module, 0 for a vector
 * format drawn exactly; *dpi the resolution, 0 when none is known;
 * *xdim_mm the X-dimension reached, 0 when no resolution is known. Any of
 * the out pointers may be NULL. Checks the options as ecc200_render does
 * and fails the same way (the outputs then 0). */
ECC200_API ecc200_status ecc200_render_measure(const ecc200_symbol* symbol,
                                               const ecc200_render_options* options, int* width,
                                               int* height, int* dots, int* dpi, double* xdim_mm,
                                               ecc200_error* error);

/* The picture that explains the symbol: every codeword's modules outlined,
 * numbered and coloured by its role, a legend and the plan beside it (see
 * Render.h, RenderExplained). SVG when the format option is svg, PNG when
 * it is png (drawn with cairo, ECC200_ERROR_RENDER_FAILED without it); any
 * other format fails with ECC200_ERROR_INVALID_OPTION. Of the other options
 * it takes module (at least 12) and quiet (at least 1). The buffer as
 * ecc200_render's. */
ECC200_API ecc200_status ecc200_render_explain(const ecc200_symbol* symbol,
                                               const ecc200_render_options* options,
                                               unsigned char** data, size_t* size,
                                               ecc200_error* error);

/* Sheets of labels (as ecc200::SheetWriter, Sheet.h): symbols laid out
 * N-up on a page (A4, Letter, a stock such as Avery L7160, any size) or one
 * a page for a roll, written as one PDF to the caller's sink as the pages
 * fill, in memory that does not grow with the pages.
 *
 *   ecc200_sheet_options* layout = ecc200_sheet_options_new();
 *   ecc200_sheet_options_set(layout, "sheet", "L7160", &error);
 *   ecc200_sheet* sheet = NULL;
 *   ecc200_sheet_new(render_options, layout, write_to_file, file, &sheet, &error);
 *   ecc200_sheet_add(sheet, symbol, data, size, &error);    // each label
 *   ecc200_sheet_finish(sheet, &error);
 *   ecc200_sheet_free(sheet);
 *   ecc200_sheet_options_free(layout);
 *
 * Layout options by name (ecc200_sheet_options_set), lengths as xdim's:
 *   sheet       a4, letter, roll, L7160, L7163, L7651, 5160, 5163, or the
 *               page's size WxH (210x297mm; a unit after the second number
 *               applies to both)
 *   label       the label's (cell's) size WxH
 *   rows, cols  1 to 1000, or auto (as many as fit)
 *   margin      one length, or LEFTxTOP
 *   gap         one length, or ACROSSxDOWN
 *   crop_marks  boolean: thin lines outside each label's corners
 * A sheet is used by one thread at a time. */
typedef struct ecc200_sheet_options ecc200_sheet_options;
typedef struct ecc200_sheet ecc200_sheet;

/* Receives the next bytes of the PDF; returns 0 when it took them all, any
 * other value to fail the call that wrote (ECC200_ERROR_RENDER_FAILED). */
typedef int (*ecc200_sheet_sink)(void* context, const unsigned char* data, size_t size);

/* A new handle, an A4 page with nothing laid out; NULL when out of memory. */
ECC200_API ecc200_sheet_options* ecc200_sheet_options_new(void);
ECC200_API void ecc200_sheet_options_free(ecc200_sheet_options* options);
/* Sets a layout option as listed above; fails as ecc200_render_options_set. */
ECC200_API ecc200_status ecc200_sheet_options_set(ecc200_sheet_options* options, const char* name,
                                                  const char* value, ecc200_error* error);

/* A sheet drawn with render options (NULL: the defaults; the format is PDF
 * whatever it says) on the layout (checked now: a layout whose labels do
 * not fit the page fails with ECC200_ERROR_INVALID_OPTION), written to
 * sink. The PDF's header goes to the sink at once. *sheet is NULL on
 * failure. */
ECC200_API ecc200_status ecc200_sheet_new(const ecc200_render_options* options,
                                          const ecc200_sheet_options* layout,
                                          ecc200_sheet_sink sink, void* context,
                                          ecc200_sheet** sheet, ecc200_error* error);
/* The symbol centred in the next label; data (size bytes, NULL for none)
 * are the bytes it holds. A symbol larger than the label fails with
 * ECC200_ERROR_INVALID_OPTION naming both sizes, and takes no label. */
ECC200_API ecc200_status ecc200_sheet_add(ecc200_sheet* sheet, const ecc200_symbol* symbol,
                                          const unsigned char* data, size_t size,
                                          ecc200_error* error);
/* The same for a module matrix, rows * cols bytes, not 0 for a dark module. */
ECC200_API ecc200_status ecc200_sheet_add_modules(ecc200_sheet* sheet, const unsigned char* modules,
                                                  int rows, int cols, const unsigned char* data,
                                                  size_t size, ecc200_error* error);
/* Writes the last page and the end of the PDF; nothing may be added after.
 * After a sink's failure the sheet fails every call. */
ECC200_API ecc200_status ecc200_sheet_finish(ecc200_sheet* sheet, ecc200_error* error);
/* The labels added and the pages written so far; either pointer may be NULL. */
ECC200_API void ecc200_sheet_counts(const ecc200_sheet* sheet, size_t* labels, size_t* pages);
/* Frees a sheet (finished or not; an unfinished PDF is the caller's to
 * discard); NULL is ignored. */
ECC200_API void ecc200_sheet_free(ecc200_sheet* sheet);

/* Frees a buffer from ecc200_render, _modules or _explain; NULL is ignored. */
ECC200_API void ecc200_free(void* data);

#ifdef __cplusplus
}
#endif

#endif /* ECC200_RENDER_H */
