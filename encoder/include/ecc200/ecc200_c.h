// SPDX-License-Identifier: Apache-2.0
/* The C interface of the ecc200 encoder: bytes in, a Data Matrix (ECC200)
 * symbol out, as an opaque handle.
 *
 *   ecc200_error error;
 *   ecc200_options* options = ecc200_options_new();     the defaults
 *   ecc200_options_set_shape(options, ECC200_SHAPE_RECTANGLE, &error);
 *   ecc200_options_set(options, "eci", "26", &error);   or by name, as text
 *
 *   ecc200_symbol* symbol = NULL;
 *   if (ecc200_encode(data, length, options, &symbol, &error) != ECC200_OK) {
 *     fprintf(stderr, "%s: %s\n", ecc200_status_text(error.code), error.message);
 *   } else {
 *     const unsigned char* m = ecc200_symbol_modules(symbol);
 *     ... m[row * ecc200_symbol_cols(symbol) + col] is 1 for dark ...
 *     ecc200_symbol_free(symbol);
 *   }
 *   ecc200_options_free(options);
 *
 * Options are an opaque handle, so that new options come as new setters.
 * Every setter checks its value at once: a bad one leaves the handle as it
 * was and fails with ECC200_ERROR_INVALID_OPTION and a message that names
 * the option and the value. What only the options together or the data
 * tell (gs1 with reader_init, a file id without append, an ECI change past
 * the end of the data) fails when encoding, with the same status; data too
 * long for a forced size fail with ECC200_ERROR_CAPACITY. Every function
 * that takes options takes NULL for the defaults.
 *
 * Ownership: a handle or symbol that the library hands out belongs to the
 * caller, who frees it with its _free function, once. The arrays and
 * strings the accessors return belong to the symbol (or GS1 fields) and live
 * as long as it does. Strings from the library (ecc200_version,
 * ecc200_status_text, ecc200_name) are static.
 *
 * Errors come back as the return value and, when the caller passes one, in
 * an ecc200_error of the caller's, so that threads never share error state.
 * No call lets a C++ exception out.
 *
 * Threads: every function may be called from any thread, and several
 * threads may call them side by side. An options handle may be read by
 * several threads at once (encoding with it, copying it), but not while one
 * thread sets it: a handle being set belongs to that thread alone. A symbol
 * is read-only once made, so threads may read it side by side (its
 * explanation, module map and hints are made once, on the first call that
 * needs them, whichever thread makes it); only one thread frees it, after
 * the others are done with it. The same holds for GS1 fields.
 *
 * The layouts of the structs below (ecc200_error, ecc200_segment,
 * ecc200_features, ecc200_note, ecc200_text_segment, ecc200_module) and the
 * values of the enumerations stay as they are from the first release of
 * libecc200.so.1 on: what comes later comes as new functions, not as new
 * fields. */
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
  ECC200_ERROR_CAPACITY = 1,    /* the data do not fit the symbol, or any symbol */
  ECC200_ERROR_SIZE_CHOICE = 2, /* rows x cols names no symbol: from the size setters at
                                   once, asked_rows and asked_cols filled */
  ECC200_ERROR_RANGE_CHECK = 3, /* an index outside its array (a fault of the encoder) */
  ECC200_ERROR_INTEGER_OVERFLOW = 4,
  ECC200_ERROR_NOT_MONIC = 5,
  ECC200_ERROR_KERNEL_UNSUPPORTED = 6,
  ECC200_ERROR_INVALID_OPTION = 7, /* options out of range or that contradict each other */
  ECC200_ERROR_GS1 = 8,            /* a GS1 element string that breaks GS1's rules */
  ECC200_ERROR_CHARSET = 9,        /* text not UTF-8, or a character the ECI's set lacks */
  ECC200_ERROR_RENDER_FAILED = 10, /* a drawing library failed or is missing (ecc200_render.h) */
  ECC200_ERROR_ARGUMENT = 100,     /* a null pointer where one is needed */
  ECC200_ERROR_OUT_OF_MEMORY = 101,
  ECC200_ERROR_INTERNAL = 102 /* anything else the encoder raised */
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

/* The GS1 application profiles, as ecc200::Profile (Profile.h): GS1's
 * X-dimension tables for GS1 DataMatrix. */
typedef enum ecc200_profile {
  ECC200_PROFILE_NONE = 0,
  ECC200_PROFILE_RETAIL_POS = 1,              /* "retail-pos", table 1, addendum 2 */
  ECC200_PROFILE_HEALTHCARE = 2,              /* "healthcare", table 6 */
  ECC200_PROFILE_DPM = 3,                     /* "dpm", table 7 */
  ECC200_PROFILE_HEALTHCARE_DISTRIBUTION = 4, /* "healthcare-distribution", table 8 */
  ECC200_PROFILE_HEALTHCARE_RETAIL = 5        /* "healthcare-retail", table 10 */
} ecc200_profile;

/* Options of the encoding, as ecc200::EncodeOptions: opaque, set through
 * the functions below. */
typedef struct ecc200_options ecc200_options;

/* What a failure was: the code (ecc200_status), a message in UTF-8,
 * English, with its figures where it has figures ("the data need 2000 data
 * codewords, the largest symbol allowed holds 1558"), cut at a character
 * boundary to fit, and the
 * figures as numbers, -1 where the failure has none. On success code is
 * ECC200_OK, message empty and every figure -1. */
typedef struct ecc200_error {
  int code;
  char message[256];
  int needed;          /* CAPACITY: the data codewords the data need */
  int needed_at_least; /* CAPACITY: 1 when needed is a lower bound (the data were not
                          planned in full), else 0 */
  int capacity;        /* CAPACITY: the data codewords of the largest symbol allowed */
  int symbol_rows;     /* CAPACITY: that symbol's size; RANGE_CHECK: the symbol's size */
  int symbol_cols;
  int asked_rows; /* SIZE_CHOICE: the size asked for */
  int asked_cols;
  int row; /* RANGE_CHECK: the module asked for */
  int col;
} ecc200_error;

/* One run of a symbol's plan: input bytes [begin, end) written in one
 * scheme, as the data codewords [first_codeword, end_codeword), latch and
 * unlatch included. In a sequence, the bytes are positions in the whole
 * data. */
typedef struct ecc200_segment {
  int scheme; /* ecc200_scheme, never AUTO */
  size_t begin;
  size_t end;
  size_t first_codeword;
  size_t end_codeword;
} ecc200_segment;

/* What a symbol carries besides its data. */
typedef struct ecc200_features {
  int gs1;             /* 1: FNC1 first, GS1 element strings */
  int eci;             /* the ECI the data start with, -1 for none */
  int append_index;    /* structured append: symbol append_index of append_count, */
  int append_count;    /* 0 0 for a symbol of its own */
  int append_file_id1; /* the file id written, 1 to 254 each (0 without a sequence) */
  int append_file_id2;
  int reader_init; /* 1: reader programming */
  int macro;       /* 5 or 6: an ISO/IEC 15434 05 or 06 message as its macro; 0 none */
  int eci_chosen;  /* 1: ecc200_encode_text chose ECI 26 (UTF-8) itself */
} ecc200_features;

/* What a codeword is. */
typedef enum ecc200_role {
  ECC200_ROLE_DATA = 0,
  ECC200_ROLE_PAD = 1,
  ECC200_ROLE_CHECK = 2
} ecc200_role;

/* What a data codeword does, as ecc200::CodewordNote::Kind. */
typedef enum ecc200_note_kind {
  ECC200_NOTE_VALUE = 0,   /* input bytes [begin, end), written in its scheme */
  ECC200_NOTE_LATCH = 1,   /* from ASCII to its scheme */
  ECC200_NOTE_UNLATCH = 2, /* from its scheme back to ASCII */
  ECC200_NOTE_UPPER_SHIFT = 3,
  ECC200_NOTE_FNC1 = 4,
  ECC200_NOTE_LENGTH = 5, /* Base256's length field */
  ECC200_NOTE_ECI = 6,
  ECC200_NOTE_STRUCTURED_APPEND = 7,
  ECC200_NOTE_READER_PROGRAMMING = 8,
  ECC200_NOTE_MACRO = 9,
  ECC200_NOTE_PAD = 10,
  ECC200_NOTE_CHECK = 11
} ecc200_note_kind;

/* What one codeword stands for. */
typedef struct ecc200_note {
  int role;            /* ecc200_role */
  int kind;            /* ecc200_note_kind */
  int scheme;          /* ecc200_scheme of a data codeword */
  int block;           /* CHECK: its Reed-Solomon block, from 1; ECI: its number; else 0 */
  size_t begin;        /* the input bytes it carries (part of): [begin, end); in a sequence, */
  size_t end;          /* positions in the whole data */
  const char* meaning; /* in words, UTF-8: "ASCII 'H'", "latch to C40", "check, block 2" */
} ecc200_note;

typedef struct ecc200_symbol ecc200_symbol;

/* The library's version, "1.0.0". */
ECC200_API const char* ecc200_version(void);

/* A new options handle with the defaults: automatic encodation, the
 * smallest square, ISO/IEC 16022's 144 x 144 order and pads, no DMRE, no
 * GS1, no ECI, no reader programming, no structured append. NULL when out
 * of memory. */
ECC200_API ecc200_options* ecc200_options_new(void);

/* A new handle with the same options as `options` (the defaults for NULL);
 * NULL when out of memory. */
ECC200_API ecc200_options* ecc200_options_copy(const ecc200_options* options);

/* Frees a handle from ecc200_options_new or _copy; NULL is ignored. */
ECC200_API void ecc200_options_free(ecc200_options* options);

/* Sets an option by its name, the value as text (both NUL-terminated, as
 * the library's C++ SetOption takes them):
 *   scheme        auto, ascii, c40, text, x12, edifact, base256
 *   shape         square, rectangle, any
 *   size          ROWSxCOLS ("16x48"), or auto (none forced); a size no
 *                 symbol has fails with ECC200_ERROR_SIZE_CHOICE
 *   dmre          boolean
 *   order144      iso, compat
 *   pads          iso, plain
 *   gs1           boolean
 *   gs_separator  boolean
 *   digital_link  boolean (the data are a GS1 Digital Link URI, checked,
 *                 written as plain data; not with gs1)
 *   eci           0 to 999999, or none
 *   reader_init   boolean
 *   append        I/N (symbol I of N, N 2 to 16), or none
 *   file_id       A,B (each 1 to 254), or auto or 0,0 (derived from the data)
 *   profile       a GS1 application (Profile.h): retail-pos, healthcare, dpm,
 *                 healthcare-distribution, healthcare-retail, or none; the
 *                 data must then be GS1 (gs1) with the AIs it needs, else
 *                 encoding fails with ECC200_ERROR_INVALID_OPTION. Its
 *                 X-dimensions are the drawing's: set it on the render
 *                 options too (ecc200_render_options_set)
 * A boolean is true, false, 1 or 0; numbers are decimal. An unknown name or
 * a bad value fails with ECC200_ERROR_INVALID_OPTION, the handle unchanged;
 * a NULL handle, name or value with ECC200_ERROR_ARGUMENT. */
ECC200_API ecc200_status ecc200_options_set(ecc200_options* options, const char* name,
                                            const char* value, ecc200_error* error);

/* The typed setters: each checks its value at once, as ecc200_options_set
 * does, and fails with ECC200_ERROR_INVALID_OPTION naming the option (the
 * handle unchanged), or ECC200_ERROR_ARGUMENT for a NULL handle. Flags
 * (`on`) are 0 or 1. */
ECC200_API ecc200_status ecc200_options_set_scheme(ecc200_options* options, int scheme,
                                                   ecc200_error* error); /* ecc200_scheme */
ECC200_API ecc200_status ecc200_options_set_shape(ecc200_options* options, int shape,
                                                  ecc200_error* error); /* ecc200_shape */
/* A forced size, e.g. 16 x 48, that some symbol has (ISO or DMRE); 0 0:
 * none, the shape chooses. A size that no symbol has fails with
 * ECC200_ERROR_SIZE_CHOICE (asked_rows, asked_cols), as "size" does; a
 * negative or a lone 0 with ECC200_ERROR_INVALID_OPTION. */
ECC200_API ecc200_status ecc200_options_set_size(ecc200_options* options, int rows, int cols,
                                                 ecc200_error* error);
/* Rectangles may be DMRE sizes too (ISO/IEC 21471). */
ECC200_API ecc200_status ecc200_options_set_dmre(ecc200_options* options, int on,
                                                 ecc200_error* error);
ECC200_API ecc200_status ecc200_options_set_order144(ecc200_options* options, int order,
                                                     ecc200_error* error); /* ecc200_order144 */
ECC200_API ecc200_status ecc200_options_set_pads(ecc200_options* options, int pads,
                                                 ecc200_error* error); /* ecc200_pads */
/* The data are a GS1 element string, "(01)09521234543213(17)251231". */
ECC200_API ecc200_status ecc200_options_set_gs1(ecc200_options* options, int on,
                                                ecc200_error* error);
/* GS1: GS (29) between fields instead of FNC1. */
ECC200_API ecc200_status ecc200_options_set_gs_separator(ecc200_options* options, int on,
                                                         ecc200_error* error);
/* Extended Channel Interpretation 0 to 999999 (26: UTF-8); -1: none. */
ECC200_API ecc200_status ecc200_options_set_eci(ecc200_options* options, int eci,
                                                ecc200_error* error);
/* Reader programming (not with gs1 or append). */
ECC200_API ecc200_status ecc200_options_set_reader_init(ecc200_options* options, int on,
                                                        ecc200_error* error);
/* Structured append: symbol index (1 to count) of count (2 to 16); 0 0:
 * a symbol of its own. */
ECC200_API ecc200_status ecc200_options_set_append(ecc200_options* options, int index, int count,
                                                   ecc200_error* error);
/* The sequence's file id, 1 to 254 each; 0 0: derived from the data (a 0
 * beside a number is refused). Only with append or ecc200_encode_sequence
 * (encoding, as the C++ Encode does, fails with ECC200_ERROR_INVALID_OPTION
 * otherwise, so that no file id is dropped without a word). */
ECC200_API ecc200_status ecc200_options_set_file_id(ecc200_options* options, int id1, int id2,
                                                    ecc200_error* error);
/* A GS1 application profile (ecc200_profile), as "profile" by name: the
 * data must be GS1 with the AIs it requires. */
ECC200_API ecc200_status ecc200_options_set_profile(ecc200_options* options, int profile,
                                                    ecc200_error* error);
/* The bytes from `at` on (above 0, above the previous change's, at most
 * the data's length, which encoding checks) are in ECI eci (0 to 999999);
 * its codewords sit between the bytes before and after. Not with gs1. The
 * changes stay in the handle: a new handle (or ecc200_encode_segments)
 * starts without. */
ECC200_API ecc200_status ecc200_options_add_eci_change(ecc200_options* options, size_t at, int eci,
                                                       ecc200_error* error);

/* The kinds of value that have names: ecc200_scheme, ecc200_shape,
 * ecc200_order144, ecc200_pads, the ECIs whose character sets the
 * text functions convert to, and ecc200_profile. */
typedef enum ecc200_name_kind {
  ECC200_NAME_SCHEME = 0,
  ECC200_NAME_SHAPE = 1,
  ECC200_NAME_ORDER144 = 2,
  ECC200_NAME_PADS = 3,
  ECC200_NAME_ECI = 4,    /* 26 is "UTF-8", 20 "Shift JIS", 899 "bytes" */
  ECC200_NAME_PROFILE = 5 /* "healthcare", "none" for ECC200_PROFILE_NONE */
} ecc200_name_kind;

/* The lower-case name of a value, as every front end takes it ("c40",
 * "rectangle", "compat", "plain"), or an ECI's character set as people
 * write it ("ISO/IEC 8859-7"), a static string; NULL for a value or kind
 * that has none. */
ECC200_API const char* ecc200_name(int kind, int value);

/* The value of a name (NUL-terminated, as ecc200_name gives it; an ECI's
 * in any case), or -1 for a name that is no value's. */
ECC200_API int ecc200_value_of(int kind, const char* name);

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
 * without an ECI in the options, in ISO/IEC 8859-1 without an ECI when every
 * character is in it, else as UTF-8 under ECI 26; with an ECI, converted to
 * its character set (ECI 3-18 ISO/IEC 8859, 20 Shift JIS, 21-24
 * Windows-125x, 25-26 and 33-35 UTF-16/8/32, 27 US-ASCII, 28 Big5, 29
 * GB 2312, 30 EUC-KR, 31 GBK, 32 GB 18030, 899 as it is).
 * ECC200_ERROR_CHARSET when the text is not UTF-8 or the set lacks a
 * character (the message names it and where it is). Otherwise as
 * ecc200_encode. */
ECC200_API ecc200_status ecc200_encode_text(const char* utf8, size_t length,
                                            const ecc200_options* options, ecc200_symbol** symbol,
                                            ecc200_error* error);

/* The data spread over the fewest symbols of a structured-append sequence
 * (at most 16, each with the same file id: the options' file_id, or derived
 * from the data); data that fit one symbol give that one symbol, without a
 * sequence header. The options may not set append, nor gs1. On success *symbols is a new array
 * of *count symbols, followed by a NULL, for the caller to free with
 * ecc200_sequence_free, once (not symbol by symbol); on failure it is NULL
 * and *count 0. Otherwise as ecc200_encode. */
ECC200_API ecc200_status ecc200_encode_sequence(const void* data, size_t length,
                                                const ecc200_options* options,
                                                ecc200_symbol*** symbols, size_t* count,
                                                ecc200_error* error);

/* The same for UTF-8 text, converted as ecc200_encode_text converts it;
 * every symbol starts with the ECI. */
ECC200_API ecc200_status ecc200_encode_text_sequence(const char* utf8, size_t length,
                                                     const ecc200_options* options,
                                                     ecc200_symbol*** symbols, size_t* count,
                                                     ecc200_error* error);

/* Whether data of this size can fit the symbols the options allow (one, or
 * with sequence not 0 a sequence of up to 16), for a front end to ask
 * before it copies or converts them: ECC200_OK when they may (encoding
 * tells), ECC200_ERROR_CAPACITY with the figures when they cannot.
 * length is the data's bytes; for text, its characters (Unicode code
 * points: in UTF-8 the bytes that are not 10xxxxxx, a lone surrogate one
 * character; not UTF-16 units), as ecc200_encode_text and
 * ecc200_encode_text_sequence count them, so that the same text gives the
 * same figures from every front end. Every character set writes a
 * character in a byte or more. */
ECC200_API ecc200_status ecc200_check_size(size_t length, int sequence,
                                           const ecc200_options* options, ecc200_error* error);

/* Frees an array from ecc200_encode_sequence and its symbols; NULL is
 * ignored. */
ECC200_API void ecc200_sequence_free(ecc200_symbol** symbols);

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
ECC200_API const unsigned char* ecc200_symbol_codewords(const ecc200_symbol* symbol, size_t* count,
                                                        size_t* data_count);

/* Data codewords the data took; the rest of the data codewords are pads. */
ECC200_API size_t ecc200_symbol_data_used(const ecc200_symbol* symbol);

/* The runs of schemes, in input order, covering every input byte; *count
 * gets their number. NULL for a NULL symbol (and then *count 0). */
ECC200_API const ecc200_segment* ecc200_symbol_plan(const ecc200_symbol* symbol, size_t* count);

/* What the symbol carries besides its data; NULL for a NULL symbol. */
ECC200_API const ecc200_features* ecc200_symbol_features(const ecc200_symbol* symbol);

/* What every codeword stands for: one note a codeword, in the order of
 * ecc200_symbol_codewords. The symbol is encoded once more to explain it
 * on the first call; later calls give the same array. The notes and their
 * meanings belong to the symbol. On failure *notes is NULL and *count 0. */
ECC200_API ecc200_status ecc200_symbol_explain(const ecc200_symbol* symbol,
                                               const ecc200_note** notes, size_t* count,
                                               ecc200_error* error);

/* One part of a text with a character set of its own: length bytes of
 * UTF-8 (utf8 may be NULL when length is 0), written in the character set
 * of ECI eci (as ecc200_encode_text lists them); -1: as ecc200_encode_text
 * chooses for the first segment, and for a later one ECI 3 when ISO/IEC
 * 8859-1 holds it, else 26. */
typedef struct ecc200_text_segment {
  int eci;
  const char* utf8;
  size_t length;
} ecc200_text_segment;

/* Encodes count segments (1 to 255, none empty) in one symbol, each opened
 * by its ECI; the planner crosses their borders in whatever scheme is
 * shortest. The segments set the ECIs: the options' ECI is replaced by the
 * first segment's, and options with ECI changes of their own fail with
 * ECC200_ERROR_INVALID_OPTION. A bad segment fails with
 * ECC200_ERROR_INVALID_OPTION or ECC200_ERROR_CHARSET naming it. Otherwise
 * as ecc200_encode; ecc200_features' eci_chosen is 1 when the first
 * segment, of ECI -1, needed UTF-8 under ECI 26. */
ECC200_API ecc200_status ecc200_encode_segments(const ecc200_text_segment* segments, size_t count,
                                                const ecc200_options* options,
                                                ecc200_symbol** symbol, ecc200_error* error);

/* What each module of a symbol is. */
typedef enum ecc200_module_kind {
  ECC200_MODULE_FINDER = 0,      /* the solid left and bottom edges of a data region */
  ECC200_MODULE_CLOCK = 1,       /* the alternating top and right edges of a data region */
  ECC200_MODULE_CORNER_FILL = 2, /* the fixed 2 x 2 block no codeword reaches (some sizes) */
  ECC200_MODULE_CODEWORD = 3     /* one bit of a codeword */
} ecc200_module_kind;

/* A module's role: its kind (ecc200_module_kind) and, for a CODEWORD,
 * which codeword (from 1, in the order of ecc200_symbol_codewords) and
 * which bit of it (1, the most significant, to 8); 0 0 otherwise. */
typedef struct ecc200_module {
  int kind;
  int codeword;
  int bit;
} ecc200_module;

/* Every module's role: rows * cols entries, row by row from the top, as
 * ecc200_symbol_modules. *count (when not NULL) gets their number. Made on
 * the first call; the array belongs to the symbol. NULL for a NULL symbol
 * or when out of memory (and then *count 0). */
ECC200_API const ecc200_module* ecc200_symbol_module_map(const ecc200_symbol* symbol,
                                                         size_t* count);

/* The tooltip text of the module at (row, col), in UTF-8: "data 3: 142,
 * digits 12\nbit 5 of 8 (most significant first)", "finder pattern",
 * "clock track", "corner fill"; empty outside the symbol. snprintf-style:
 * returns the length of the whole text (without its NUL) and writes at
 * most size bytes of it, NUL included, into buffer (which may be NULL when
 * size is 0); a text cut short is cut at a character boundary. The symbol
 * is explained on the first call, as ecc200_symbol_explain does; 0 for a
 * NULL symbol or when explaining fails. */
ECC200_API size_t ecc200_symbol_hint(const ecc200_symbol* symbol, int row, int col, char* buffer,
                                     size_t size);

/* The symbol sizes the library knows: the 30 ISO sizes (in the order of
 * ISO/IEC 16022's Table 7, 10 x 10 first, the 6 rectangles last), then the
 * 18 DMRE sizes (ISO/IEC 21471). For index 0, 1, ... returns 1 and writes
 * the size's rows, cols, data codewords and whether it is DMRE (1 or 0) to
 * those of the pointers that are not NULL; past the end returns 0 and
 * writes nothing. Front ends list sizes from here and copy no table. */
ECC200_API int ecc200_symbol_size_at(size_t index, int* rows, int* cols, int* data_codewords,
                                     int* dmre);

/* GS1 element strings, parsed and checked as encoding with gs1 checks them. */
typedef struct ecc200_gs1 ecc200_gs1;

/* Parses length bytes of text, "(01)09521234543213(17)251231" (text may be
 * NULL when length is 0). On success *fields is a new handle for the
 * caller to free with ecc200_gs1_free; on failure it is NULL, with
 * ECC200_ERROR_GS1 and a message naming the AI and what is wrong. */
ECC200_API ecc200_status ecc200_gs1_parse(const char* text, size_t length, ecc200_gs1** fields,
                                          ecc200_error* error);
/* The number of fields; 0 for NULL. */
ECC200_API size_t ecc200_gs1_count(const ecc200_gs1* fields);
/* Field i's AI ("01"), data ("09521234543213") and GS1's title for the AI
 * ("GTIN"), NUL-terminated strings that belong to the handle; NULL for a
 * NULL handle or i past the end. */
ECC200_API const char* ecc200_gs1_ai(const ecc200_gs1* fields, size_t i);
ECC200_API const char* ecc200_gs1_data(const ecc200_gs1* fields, size_t i);
ECC200_API const char* ecc200_gs1_title(const ecc200_gs1* fields, size_t i);
/* Frees a handle from ecc200_gs1_parse; NULL is ignored. */
ECC200_API void ecc200_gs1_free(ecc200_gs1* fields);

/* GS1 Digital Link URIs (GS1 Digital Link Standard: URI Syntax) and
 * element strings, each way, checked as ecc200_gs1_parse checks element
 * strings. On success *text is a new NUL-terminated string for the caller
 * to free with ecc200_string_free (or ecc200_free of libecc200_render: the
 * same free); on failure it is NULL, with ECC200_ERROR_GS1 and a message
 * naming the AI or what is wrong with the URI ("GS1 AI (01): check digit
 * is 9, expected 8"), or ECC200_ERROR_INVALID_OPTION for a bad domain.
 *
 * length bytes of a URI, "https://id.gs1.org/01/09506000134352/10/ABC123?17=261231",
 * to its element string "(01)09506000134352(10)ABC123(17)261231" (in [ ]
 * brackets when a datum holds '(' or ')'); uri may be NULL when length is 0. */
ECC200_API ecc200_status ecc200_digital_link_to_element_string(const char* uri, size_t length,
                                                               char** text, ecc200_error* error);
/* length bytes of an element string to its URI under domain (NULL:
 * "https://id.gs1.org"): the primary key and its qualifiers in the path,
 * the other AIs in the query, values percent-encoded. */
ECC200_API ecc200_status ecc200_element_string_to_digital_link(const char* element_string,
                                                               size_t length, const char* domain,
                                                               char** text, ecc200_error* error);
/* Frees a string from the calls above; NULL is ignored. */
ECC200_API void ecc200_string_free(char* text);

/* Frees a symbol from ecc200_encode; NULL is ignored. */
ECC200_API void ecc200_symbol_free(ecc200_symbol* symbol);

#ifdef __cplusplus
}
#endif

#endif /* ECC200_C_H */
