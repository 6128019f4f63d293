/* The C interface of the ecc200 encoder: bytes in, a Data Matrix (ECC200)
 * symbol out, as an opaque handle.
 *
 *   ecc200_options options = {0};        all zero: the defaults
 *   options.shape = ECC200_SHAPE_RECTANGLE;
 *
 *   ecc200_error error;
 *   ecc200_symbol* symbol = NULL;
 *   if (ecc200_encode(data, length, &options, &symbol, &error) != ECC200_OK) {
 *     fprintf(stderr, "%s: %s\n", ecc200_status_text(error.code), error.message);
 *   } else {
 *     const unsigned char* m = ecc200_symbol_modules(symbol);
 *     ... m[row * ecc200_symbol_cols(symbol) + col] is 1 for dark ...
 *     ecc200_symbol_free(symbol);
 *   }
 *
 * Ownership: a symbol that ecc200_encode hands out belongs to the caller,
 * who frees it with ecc200_symbol_free, once. The arrays the accessors
 * return belong to the symbol and live as long as it does. Strings from the
 * library (ecc200_version) are static.
 *
 * Errors come back as the return value and, when the caller passes one, in
 * an ecc200_error of the caller's, so that threads never share error state.
 * No call lets a C++ exception out. Every function may be called from any
 * thread; a symbol is read-only once made, so threads may read it side by
 * side, but only one frees it.
 *
 * The layout of ecc200_options and the values below stay as they are for
 * the library's major version (libecc200.so.1). */
#ifndef ECC200_C_H
#define ECC200_C_H

#include <stddef.h>

#include "Export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What a call returns. 1 to 10 are ecc200::ErrorCode plus one, in its
 * order; the rest are failures of the C interface itself. */
typedef enum ecc200_status {
  ECC200_OK = 0,
  ECC200_ERROR_CAPACITY = 1,           /* the data do not fit the symbol, or any symbol */
  ECC200_ERROR_SIZE_CHOICE = 2,        /* rows x cols names no symbol */
  ECC200_ERROR_RANGE_CHECK = 3,        /* an index outside its array (a fault of the encoder) */
  ECC200_ERROR_INTEGER_OVERFLOW = 4,
  ECC200_ERROR_NOT_MONIC = 5,
  ECC200_ERROR_KERNEL_UNSUPPORTED = 6,
  ECC200_ERROR_INVALID_OPTION = 7,     /* options out of range or that contradict each other */
  ECC200_ERROR_GS1 = 8,                /* a GS1 element string that breaks GS1's rules */
  ECC200_ERROR_CHARSET = 9,            /* text not UTF-8, or a character the ECI's set lacks */
  ECC200_ERROR_RENDER_FAILED = 10,     /* a drawing library failed or is missing (ecc200_render.h) */
  ECC200_ERROR_ARGUMENT = 100,         /* a null pointer where one is needed */
  ECC200_ERROR_OUT_OF_MEMORY = 101,
  ECC200_ERROR_INTERNAL = 102          /* anything else the encoder raised */
} ecc200_status;

/* The encodation schemes; AUTO mixes them all for the smallest symbol. */
typedef enum ecc200_scheme {
  ECC200_SCHEME_AUTO = 0,
  ECC200_SCHEME_ASCII = 1,
  ECC200_SCHEME_C40 = 2,
  ECC200_SCHEME_TEXT = 3,
  ECC200_SCHEME_X12 = 4,
  ECC200_SCHEME_EDIFACT = 5,
  ECC200_SCHEME_BASE256 = 6
} ecc200_scheme;

/* Which symbols the automatic choice looks at. */
typedef enum ecc200_shape {
  ECC200_SHAPE_SQUARE = 0,
  ECC200_SHAPE_RECTANGLE = 1,
  ECC200_SHAPE_ANY = 2 /* the smallest area, a square on a tie */
} ecc200_shape;

/* The order of the check codewords of 144 x 144. */
typedef enum ecc200_order144 {
  ECC200_ORDER144_ISO = 0,
  ECC200_ORDER144_COMPAT = 1 /* as most encoders write it and ZXing-based readers expect */
} ecc200_order144;

/* The pads after the data. */
typedef enum ecc200_pads {
  ECC200_PADS_ISO = 0,  /* 129, then randomised for their position (ISO/IEC 16022, 5.2.3) */
  ECC200_PADS_PLAIN = 1 /* 129 every one */
} ecc200_pads;

/* Options of ecc200_encode, as ecc200::EncodeOptions. Every field's 0 is
 * the default, so a struct of zeros (or ecc200_options_init) asks for the
 * automatic encodation, the smallest square, no ECI and ISO pads; flags are
 * 0 or not 0. */
typedef struct ecc200_options {
  int scheme;       /* ecc200_scheme */
  int shape;        /* ecc200_shape */
  int rows;         /* a forced size, e.g. 16 x 48; 0 x 0 lets the shape choose */
  int cols;
  int dmre;         /* rectangles may be DMRE sizes too (ISO/IEC 21471) */
  int order144;     /* ecc200_order144 */
  int gs1;          /* the data are a GS1 element string, "(01)09521234543213(17)251231" */
  int gs_separator; /* GS1: GS (29) between fields instead of FNC1 */
  int has_eci;      /* not 0: write the ECI below; 0: no ECI */
  int eci;          /* Extended Channel Interpretation 0 to 999999 (26: UTF-8); must stay 0
                       without has_eci */
  int reader_init;  /* reader programming */
  int append_index; /* structured append: symbol append_index of append_count, */
  int append_count; /* 0 0 for a symbol of its own */
  int append_file_id1; /* the sequence's file id, 1 to 254 each; 0 derives it from the data;
                          only with append_count (ECC200_ERROR_INVALID_OPTION otherwise) */
  int append_file_id2;
  int pads;         /* ecc200_pads */
} ecc200_options;

/* What a failure was: the code (ecc200_status) and a message in UTF-8,
 * cut at a character boundary to fit. On success code is ECC200_OK and
 * message empty. */
typedef struct ecc200_error {
  int code;
  char message[256];
} ecc200_error;

typedef struct ecc200_symbol ecc200_symbol;

/* The library's version, "1.0.0". */
ECC200_API const char* ecc200_version(void);

/* Sets the defaults: automatic encodation, the smallest square, no ECI;
 * every field 0. */
ECC200_API void ecc200_options_init(ecc200_options* options);

/* What a status means, in English: "the data do not fit the symbol" for
 * ECC200_ERROR_CAPACITY, "ok" for ECC200_OK, "unknown status" for a value
 * that is none of them. A static string. */
ECC200_API const char* ecc200_status_text(int status);

/* Encodes length bytes from data (data may be NULL when length is 0) into
 * the smallest symbol the options allow; options NULL means the defaults.
 * On success *symbol is a new symbol for the caller to free; on failure it
 * is NULL. error may be NULL. */
ECC200_API ecc200_status ecc200_encode(const void* data, size_t length,
                                       const ecc200_options* options, ecc200_symbol** symbol,
                                       ecc200_error* error);

/* Encodes length bytes of UTF-8 text (utf8 may be NULL when length is 0):
 * without an ECI in the options (has_eci 0), in ISO/IEC 8859-1 without an ECI when every
 * character is in it, else as UTF-8 under ECI 26; with an ECI, converted to
 * its character set (ECI 3-18 ISO/IEC 8859, 20 Shift JIS, 21-24
 * Windows-125x, 25-26 and 33-35 UTF-16/8/32, 27 US-ASCII, 28 Big5, 29
 * GB 2312, 30 EUC-KR, 31 GBK, 32 GB 18030, 899 as it is).
 * ECC200_ERROR_CHARSET when the text is not UTF-8 or the set lacks a
 * character (the message names it and where it is). Otherwise as
 * ecc200_encode. */
ECC200_API ecc200_status ecc200_encode_text(const char* utf8, size_t length,
                                            const ecc200_options* options,
                                            ecc200_symbol** symbol, ecc200_error* error);

/* The ECI the symbol's data start with, -1 for none. */
ECC200_API int ecc200_symbol_eci(const ecc200_symbol* symbol);

/* The symbol's size in modules. */
ECC200_API int ecc200_symbol_rows(const ecc200_symbol* symbol);
ECC200_API int ecc200_symbol_cols(const ecc200_symbol* symbol);

/* rows * cols modules, row after row from the top: 1 dark, 0 light. */
ECC200_API const unsigned char* ecc200_symbol_modules(const ecc200_symbol* symbol);

/* All codewords in placement order: the data codewords (pads included),
 * then the check codewords. *count gets their number, and *data_count, when
 * not NULL, that of the data codewords. */
ECC200_API const unsigned char* ecc200_symbol_codewords(const ecc200_symbol* symbol,
                                                        size_t* count, size_t* data_count);

/* Frees a symbol from ecc200_encode; NULL is ignored. */
ECC200_API void ecc200_symbol_free(ecc200_symbol* symbol);

#ifdef __cplusplus
}
#endif

#endif /* ECC200_C_H */
