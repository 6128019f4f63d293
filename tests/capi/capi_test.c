/* The C interface, from C99: symbols and their layout, options, every kind
 * of failure with its code and message, ownership, and failures reported
 * to threads side by side without mixing them up. Built against the shared
 * library in the build tree (CTest) and against an installed tree
 * (scripts/test-install.sh). */
#include <ecc200/ecc200_c.h>
#include <ecc200/ecc200_render.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failures = 0;

#define CHECK(cond)                                                            \
  do {                                                                         \
    if (!(cond)) {                                                             \
      fprintf(stderr, "%s:%d: CHECK failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failures;                                                              \
    }                                                                          \
  } while (0)

static ecc200_status encode_text(const char* text, const ecc200_options* options,
                                 ecc200_symbol** symbol, ecc200_error* error) {
  return ecc200_encode(text, strlen(text), options, symbol, error);
}

/* The fixed patterns of a symbol of one data region: the left column and the
 * bottom row dark, the top row and the right column alternating, dark at
 * the top left and the bottom right. */
static int has_single_region_patterns(const ecc200_symbol* s) {
  const int rows = ecc200_symbol_rows(s), cols = ecc200_symbol_cols(s);
  const unsigned char* m = ecc200_symbol_modules(s);
  int r, c;
  for (r = 0; r < rows; ++r) {
    if (m[(size_t)r * cols] != 1) return 0;
    if (m[r * cols + cols - 1] != (unsigned char)((rows - 1 - r) % 2 == 0)) return 0;
  }
  for (c = 0; c < cols; ++c) {
    if (m[(rows - 1) * cols + c] != 1) return 0;
    if (m[c] != (unsigned char)(c % 2 == 0)) return 0;
  }
  return 1;
}

static void test_default_symbol(void) {
  ecc200_symbol* s = NULL;
  ecc200_error error;
  size_t count = 0, data_count = 0;
  const unsigned char* codewords;
  int i, only_bits = 1;

  memset(&error, 'x', sizeof error); /* success must clear it */
  CHECK(encode_text("Hello, world", NULL, &s, &error) == ECC200_OK);
  CHECK(error.code == ECC200_OK && error.message[0] == '\0');
  CHECK(s != NULL);
  if (s == NULL) return;
  CHECK(ecc200_symbol_rows(s) == 16 && ecc200_symbol_cols(s) == 16);
  CHECK(has_single_region_patterns(s));
  for (i = 0; i < 16 * 16; ++i) only_bits &= ecc200_symbol_modules(s)[i] <= 1;
  CHECK(only_bits);
  codewords = ecc200_symbol_codewords(s, &count, &data_count);
  CHECK(codewords != NULL && count == 24 && data_count == 12);
  CHECK(ecc200_symbol_codewords(s, NULL, NULL) == codewords);
  ecc200_symbol_free(s);
}

static void test_options(void) {
  static const struct {
    const char* name;
    int shape, rows, cols, dmre;
    const char* text;
    int want_rows, want_cols;
  } cases[] = {
      {"smallest square", ECC200_SHAPE_SQUARE, 0, 0, 0, "A1", 10, 10},
      {"smallest rectangle", ECC200_SHAPE_RECTANGLE, 0, 0, 0, "A1", 8, 18},
      {"forced size", ECC200_SHAPE_SQUARE, 16, 48, 0, "A1", 16, 48},
      {"forced 144", ECC200_SHAPE_SQUARE, 144, 144, 0, "A1", 144, 144},
      {"DMRE rectangle", ECC200_SHAPE_RECTANGLE, 0, 0, 1, "123456789012345678901234567890123456", 8,
       48},
      {"no DMRE", ECC200_SHAPE_RECTANGLE, 0, 0, 0, "123456789012345678901234567890123456", 12, 36},
  };
  size_t k;
  for (k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
    ecc200_options o;
    ecc200_symbol* s = NULL;
    ecc200_error error;
    ecc200_options_init(&o);
    o.shape = cases[k].shape;
    o.rows = cases[k].rows;
    o.cols = cases[k].cols;
    o.dmre = cases[k].dmre;
    if (encode_text(cases[k].text, &o, &s, &error) != ECC200_OK) {
      fprintf(stderr, "%s: %s\n", cases[k].name, error.message);
      ++failures;
      continue;
    }
    if (ecc200_symbol_rows(s) != cases[k].want_rows ||
        ecc200_symbol_cols(s) != cases[k].want_cols) {
      fprintf(stderr, "%s: %dx%d, want %dx%d\n", cases[k].name, ecc200_symbol_rows(s),
              ecc200_symbol_cols(s), cases[k].want_rows, cases[k].want_cols);
      ++failures;
    }
    ecc200_symbol_free(s);
  }
}

/* The header codewords the options ask for come first in the data. */
static void test_header_options(void) {
  ecc200_options o;
  ecc200_symbol* s = NULL;
  const unsigned char* cw;
  size_t count = 0;

  ecc200_options_init(&o);
  o.append_index = 2;
  o.append_count = 3;
  o.append_file_id1 = 17;
  o.append_file_id2 = 42;
  CHECK(encode_text("part two", &o, &s, NULL) == ECC200_OK);
  cw = ecc200_symbol_codewords(s, &count, NULL);
  /* structured append, (2 - 1) << 4 | (17 - 3), the file id */
  CHECK(cw != NULL && count > 4 && cw[0] == 233 && cw[1] == 30 && cw[2] == 17 && cw[3] == 42);
  ecc200_symbol_free(s);

  ecc200_options_init(&o);
  o.has_eci = 1;
  o.eci = 26;
  o.scheme = ECC200_SCHEME_BASE256;
  CHECK(encode_text("\xc3\xa9t\xc3\xa9", &o, &s, NULL) == ECC200_OK);
  cw = ecc200_symbol_codewords(s, &count, NULL);
  CHECK(cw != NULL && cw[0] == 241 && cw[1] == 27 && cw[2] == 231); /* ECI 26, then Base256 */
  ecc200_symbol_free(s);

  ecc200_options_init(&o);
  o.gs1 = 1;
  CHECK(encode_text("(01)09521234543213", &o, &s, NULL) == ECC200_OK);
  cw = ecc200_symbol_codewords(s, &count, NULL);
  CHECK(cw != NULL && cw[0] == 232); /* FNC1 */
  ecc200_symbol_free(s);

  /* Pads: ISO/IEC 16022's by default (129, then randomised), or plain. */
  ecc200_options_init(&o);
  o.rows = o.cols = 12;
  CHECK(encode_text("A", &o, &s, NULL) == ECC200_OK);
  cw = ecc200_symbol_codewords(s, &count, NULL);
  CHECK(cw != NULL && cw[1] == 129 && cw[2] == 70 && cw[3] == 220 && cw[4] == 115);
  ecc200_symbol_free(s);
  o.pads = ECC200_PADS_PLAIN;
  CHECK(encode_text("A", &o, &s, NULL) == ECC200_OK);
  cw = ecc200_symbol_codewords(s, &count, NULL);
  CHECK(cw != NULL && cw[2] == 129 && cw[4] == 129);
  ecc200_symbol_free(s);
  o.pads = 2;
  CHECK(encode_text("A", &o, &s, NULL) == ECC200_ERROR_INVALID_OPTION && s == NULL);
}

static void test_bytes(void) {
  static const unsigned char zeros[3] = {0, 0, 0};
  ecc200_symbol* s = NULL;
  size_t count = 0;
  const unsigned char* cw;
  /* NUL bytes are data like any other. */
  CHECK(ecc200_encode(zeros, sizeof zeros, NULL, &s, NULL) == ECC200_OK);
  cw = ecc200_symbol_codewords(s, &count, NULL);
  CHECK(cw != NULL && cw[0] == 1 && cw[1] == 1 && cw[2] == 1);
  ecc200_symbol_free(s);
  /* No data at all: a symbol of pads. */
  s = NULL;
  CHECK(ecc200_encode(NULL, 0, NULL, &s, NULL) == ECC200_OK);
  CHECK(s != NULL && ecc200_symbol_rows(s) == 10 && has_single_region_patterns(s));
  ecc200_symbol_free(s);
  ecc200_symbol_free(NULL);
  CHECK(ecc200_symbol_rows(NULL) == 0 && ecc200_symbol_modules(NULL) == NULL);
}

/* Text: Latin-1 without an ECI, UTF-8 under ECI 26, or converted for the
 * ECI asked for; refusals name the character or the byte. */
static void test_text(void) {
  ecc200_options o;
  ecc200_error error;
  ecc200_symbol* s = NULL;
  const unsigned char* cw;
  ecc200_options_init(&o);
  CHECK(ecc200_encode_text("M\xc3\xbcller", 7, &o, &s, &error) == ECC200_OK);
  cw = ecc200_symbol_codewords(s, NULL, NULL);
  CHECK(ecc200_symbol_eci(s) == -1 && cw[0] == 'M' + 1 && cw[1] == 235 && cw[2] == 0xfc - 127);
  ecc200_symbol_free(s);
  CHECK(ecc200_encode_text("\xe2\x82\xac", 3, &o, &s, NULL) == ECC200_OK);
  CHECK(ecc200_symbol_eci(s) == 26);
  ecc200_symbol_free(s);
  o.has_eci = 1;
  o.eci = 20; /* Shift JIS */
  CHECK(ecc200_encode_text("\xe6\x97\xa5", 3, &o, &s, NULL) == ECC200_OK);
  cw = ecc200_symbol_codewords(s, NULL, NULL);
  CHECK(ecc200_symbol_eci(s) == 20 && cw[0] == 241 && cw[1] == 21);
  ecc200_symbol_free(s);
  s = NULL;
  o.eci = 3;
  CHECK(ecc200_encode_text("a\xe6\x97\xa5", 4, &o, &s, &error) == ECC200_ERROR_CHARSET &&
        s == NULL);
  CHECK(strstr(error.message, "U+65E5") != NULL && strstr(error.message, "byte 2") != NULL);
  o.has_eci = 0;
  o.eci = 0;
  CHECK(ecc200_encode_text("ab\xff", 3, &o, &s, &error) == ECC200_ERROR_CHARSET &&
        strstr(error.message, "byte 3") != NULL);
  CHECK(ecc200_encode_text(NULL, 0, NULL, &s, NULL) == ECC200_OK && s != NULL);
  ecc200_symbol_free(s);
  CHECK(ecc200_symbol_eci(NULL) == -1);
}

static void test_failures(void) {
  static char long_text[3200];
  static const struct {
    const char* name;
    int scheme, shape, rows, cols, has_eci, eci, gs1, order144;
    const char* text;
    ecc200_status want;
  } cases[] = {
      {"too long for any symbol", 0, 0, 0, 0, 0, 0, 0, 0, long_text, ECC200_ERROR_CAPACITY},
      {"too long for 10x10", 0, 0, 10, 10, 0, 0, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
       ECC200_ERROR_CAPACITY},
      {"no 11x11 symbol", 0, 0, 11, 11, 0, 0, 0, 0, "A", ECC200_ERROR_SIZE_CHOICE},
      {"ECI beyond 999999", 0, 0, 0, 0, 1, 1000000, 0, 0, "A", ECC200_ERROR_INVALID_OPTION},
      {"ECI -1 with has_eci", 0, 0, 0, 0, 1, -1, 0, 0, "A", ECC200_ERROR_INVALID_OPTION},
      {"ECI -2 with has_eci", 0, 0, 0, 0, 1, -2, 0, 0, "A", ECC200_ERROR_INVALID_OPTION},
      {"scheme out of range", 7, 0, 0, 0, 0, 0, 0, 0, "A", ECC200_ERROR_INVALID_OPTION},
      {"negative scheme", -1, 0, 0, 0, 0, 0, 0, 0, "A", ECC200_ERROR_INVALID_OPTION},
      {"shape out of range", 0, 3, 0, 0, 0, 0, 0, 0, "A", ECC200_ERROR_INVALID_OPTION},
      {"order144 out of range", 0, 0, 0, 0, 0, 0, 0, 2, "A", ECC200_ERROR_INVALID_OPTION},
      {"GS1 data too short", 0, 0, 0, 0, 0, 0, 1, 0, "(01)123", ECC200_ERROR_GS1},
  };
  size_t k;
  memset(long_text, '7', sizeof long_text - 1); /* 3199 digits, 1600 codewords */
  for (k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
    ecc200_options o;
    ecc200_error error;
    ecc200_symbol* s = (ecc200_symbol*)&error; /* must come back NULL */
    ecc200_status status;
    ecc200_options_init(&o);
    o.scheme = cases[k].scheme;
    o.shape = cases[k].shape;
    o.rows = cases[k].rows;
    o.cols = cases[k].cols;
    o.has_eci = cases[k].has_eci;
    o.eci = cases[k].eci;
    o.gs1 = cases[k].gs1;
    o.order144 = cases[k].order144;
    status = encode_text(cases[k].text, &o, &s, &error);
    if (status != cases[k].want || error.code != (int)cases[k].want || s != NULL ||
        error.message[0] == '\0') {
      fprintf(stderr, "%s: status %d, code %d, message \"%s\", want %d\n", cases[k].name,
              (int)status, error.code, error.message, (int)cases[k].want);
      ++failures;
    }
    /* Without an error struct the status alone tells. */
    s = NULL;
    CHECK(encode_text(cases[k].text, &o, &s, NULL) == cases[k].want && s == NULL);
  }
  /* A file id without a sequence would be dropped: refused, as the tool does. */
  for (k = 0; k < 2; ++k) {
    ecc200_options o;
    ecc200_symbol* s = NULL;
    ecc200_options_init(&o);
    if (k == 0)
      o.append_file_id1 = 7;
    else
      o.append_file_id2 = 9;
    CHECK(encode_text("A", &o, &s, NULL) == ECC200_ERROR_INVALID_OPTION && s == NULL);
  }
}

static void test_messages(void) {
  ecc200_options o;
  ecc200_error error;
  ecc200_symbol* s = NULL;
  ecc200_options_init(&o);
  o.rows = 10;
  o.cols = 10;
  CHECK(encode_text("ABCDEFGHIJKLMNOPQRSTUVWXYZ", &o, &s, &error) == ECC200_ERROR_CAPACITY);
  /* The library's own message, in UTF-8, then the figures in English. */
  CHECK(strcmp(error.message,
               "\xe6\x95\xb0\xe6\x8d\xae\xe8\xb6\x85\xe5\x87\xba\xe4\xba\x8c\xe7\xbb"
               "\xb4\xe7\xa0\x81\xe5\xae\xb9\xe9\x87\x8f\xef\xbc\x81"
               " (the data need at least 13 data codewords; the 10x10 symbol asked for holds 3)") ==
        0);
  CHECK(ecc200_encode("A", 1, NULL, NULL, &error) == ECC200_ERROR_ARGUMENT &&
        error.code == ECC200_ERROR_ARGUMENT && strstr(error.message, "symbol") != NULL);
  CHECK(ecc200_encode(NULL, 5, NULL, &s, &error) == ECC200_ERROR_ARGUMENT &&
        strstr(error.message, "data") != NULL && s == NULL);
}

/* The figures of a failure as numbers, -1 where it has none; a success
 * clears them. */
static void test_error_figures(void) {
  static char long_text[2401];
  ecc200_options o;
  ecc200_error error;
  ecc200_symbol* s = NULL;
  memset(long_text, 'x', sizeof long_text - 1);
  CHECK(encode_text(long_text, NULL, &s, &error) == ECC200_ERROR_CAPACITY);
  CHECK(error.needed == 1602 && error.needed_at_least == 0 && error.capacity == 1558 &&
        error.symbol_rows == 144 && error.symbol_cols == 144);
  CHECK(error.asked_rows == -1 && error.row == -1 && error.col == -1);
  CHECK(strstr(error.message, "the largest square symbol, 144x144, holds 1,558") != NULL);

  ecc200_options_init(&o);
  o.rows = 10;
  o.cols = 10;
  CHECK(encode_text("ABCDEFGHIJKLMNOPQRSTUVWXYZ", &o, &s, &error) == ECC200_ERROR_CAPACITY);
  CHECK(error.needed == 13 && error.needed_at_least == 1 && error.capacity == 3 &&
        error.symbol_rows == 10 && error.symbol_cols == 10);

  o.rows = 11;
  o.cols = 13;
  CHECK(encode_text("A", &o, &s, &error) == ECC200_ERROR_SIZE_CHOICE);
  CHECK(error.asked_rows == 11 && error.asked_cols == 13 && error.needed == -1 &&
        error.capacity == -1 && error.symbol_rows == -1);
  CHECK(strstr(error.message, "no symbol is 11x13") != NULL);

  /* Data too long for any symbol or sequence are refused from their length
   * alone, before they are copied or converted: bytes past the one there is
   * are never read. */
  {
    static const char one = 'x';
    const size_t huge = (size_t)-1;
    ecc200_symbol** many = NULL;
    size_t count = 0;
    CHECK(ecc200_encode(&one, huge, NULL, &s, &error) == ECC200_ERROR_CAPACITY && s == NULL &&
          error.needed_at_least == 1 && error.needed > 1000000 && error.capacity == 1558);
    CHECK(ecc200_encode_text(&one, huge, NULL, &s, &error) == ECC200_ERROR_CAPACITY &&
          error.needed > 1000000);
    CHECK(ecc200_encode_sequence(&one, huge, NULL, &many, &count, &error) ==
              ECC200_ERROR_CAPACITY &&
          many == NULL && count == 0 && error.needed > 1000000);
    CHECK(ecc200_encode_text_sequence(&one, huge, NULL, &many, &count, &error) ==
              ECC200_ERROR_CAPACITY &&
          strstr(error.message, "a sequence of 16 144x144 symbols") != NULL);
    /* The same answer for a size alone, before there are any data. */
    CHECK(ecc200_check_size(huge, 0, NULL, &error) == ECC200_ERROR_CAPACITY &&
          error.needed > 1000000 && error.capacity == 1558);
    CHECK(ecc200_check_size(100000, 1, NULL, &error) == ECC200_ERROR_CAPACITY &&
          error.needed == 50000 && error.capacity == 16 * 1554);
    CHECK(ecc200_check_size(3000, 0, NULL, &error) == ECC200_OK && error.code == ECC200_OK);
    CHECK(ecc200_check_size(3000, 1, NULL, &error) == ECC200_OK);
  }

  /* An error without figures, and a success, leave none behind. */
  o.rows = o.cols = 0;
  o.gs1 = 1;
  CHECK(encode_text("(01)123", &o, &s, &error) == ECC200_ERROR_GS1 && error.asked_rows == -1);
  o.gs1 = 0;
  error.needed = 5;
  CHECK(encode_text("A", &o, &s, &error) == ECC200_OK && error.needed == -1 &&
        error.needed_at_least == 0);
  ecc200_symbol_free(s);
}

/* The plan covers every input byte in order; the features say what the
 * options and the data put in the symbol. */
static void test_plan_and_features(void) {
  static const struct {
    const char* name;
    const char* text;
    int gs1, reader_init, eci, text_call;
    int want_gs1, want_eci, want_reader_init, want_macro, want_eci_chosen;
  } cases[] = {
      {"plain", "Hello, world", 0, 0, -1, 0, 0, -1, 0, 0, 0},
      {"GS1", "(01)09521234543213(10)AB12", 1, 0, -1, 0, 1, -1, 0, 0, 0},
      {"reader programming", "setup", 0, 1, -1, 0, 0, -1, 1, 0, 0},
      {"ECI given", "abc", 0, 0, 7, 0, 0, 7, 0, 0, 0},
      {"ECI chosen for text", "\xe2\x82\xac 12", 0, 0, -1, 1, 0, 26, 0, 0, 1},
      {"05 macro",
       "[)>\x1e"
       "05\x1dX\x1e\x04",
       0, 0, -1, 0, 0, -1, 0, 5, 0},
  };
  size_t k;
  for (k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
    ecc200_options o;
    ecc200_symbol* s = NULL;
    const ecc200_features* f;
    const ecc200_segment* plan;
    size_t n = 0, i, data_count = 0;
    const size_t length = strlen(cases[k].text);
    ecc200_options_init(&o);
    o.gs1 = cases[k].gs1;
    o.reader_init = cases[k].reader_init;
    o.has_eci = cases[k].eci >= 0;
    o.eci = cases[k].eci >= 0 ? cases[k].eci : 0;
    if ((cases[k].text_call ? ecc200_encode_text(cases[k].text, length, &o, &s, NULL)
                            : ecc200_encode(cases[k].text, length, &o, &s, NULL)) != ECC200_OK) {
      fprintf(stderr, "%s: not encoded\n", cases[k].name);
      ++failures;
      continue;
    }
    f = ecc200_symbol_features(s);
    if (f->gs1 != cases[k].want_gs1 || f->eci != cases[k].want_eci ||
        f->reader_init != cases[k].want_reader_init || f->macro != cases[k].want_macro ||
        f->eci_chosen != cases[k].want_eci_chosen || f->append_count != 0) {
      fprintf(stderr, "%s: features gs1 %d eci %d reader_init %d macro %d eci_chosen %d\n",
              cases[k].name, f->gs1, f->eci, f->reader_init, f->macro, f->eci_chosen);
      ++failures;
    }
    plan = ecc200_symbol_plan(s, &n);
    ecc200_symbol_codewords(s, NULL, &data_count);
    CHECK(plan != NULL && n > 0);
    for (i = 0; plan != NULL && i < n; ++i) {
      CHECK(plan[i].scheme >= ECC200_SCHEME_ASCII && plan[i].scheme <= ECC200_SCHEME_BASE256);
      CHECK(plan[i].begin < plan[i].end && plan[i].first_codeword < plan[i].end_codeword);
      CHECK(i == 0 || (plan[i].begin == plan[i - 1].end &&
                       plan[i].first_codeword == plan[i - 1].end_codeword));
    }
    CHECK(plan[n - 1].end_codeword == ecc200_symbol_data_used(s));
    CHECK(ecc200_symbol_data_used(s) <= data_count);
    ecc200_symbol_free(s);
  }
  {
    /* Digits, then letters in C40: two runs, each byte in one. */
    ecc200_options o;
    ecc200_symbol* s = NULL;
    const ecc200_segment* plan;
    size_t n = 0;
    ecc200_options_init(&o);
    o.rows = o.cols = 0;
    CHECK(encode_text("12345678ABCDEFGHIJKL", &o, &s, NULL) == ECC200_OK);
    plan = ecc200_symbol_plan(s, &n);
    CHECK(n == 2 && plan[0].scheme == ECC200_SCHEME_ASCII && plan[0].begin == 0 &&
          plan[0].end == 8 && plan[0].end_codeword == 4);
    CHECK(n == 2 && plan[1].scheme == ECC200_SCHEME_C40 && plan[1].end == 20);
    ecc200_symbol_free(s);
  }
  CHECK(ecc200_symbol_plan(NULL, NULL) == NULL && ecc200_symbol_features(NULL) == NULL &&
        ecc200_symbol_data_used(NULL) == 0);
}

/* One note a codeword: data, then pads, then check codewords, each with its
 * meaning in words. */
static void test_explain(void) {
  ecc200_options o;
  ecc200_symbol* s = NULL;
  ecc200_error error;
  const ecc200_note *notes = NULL, *again = NULL;
  size_t n = 0, count = 0, data_count = 0, i;
  ecc200_options_init(&o);
  o.rows = o.cols = 16;
  CHECK(encode_text("12AB", &o, &s, NULL) == ECC200_OK);
  ecc200_symbol_codewords(s, &count, &data_count);
  CHECK(ecc200_symbol_explain(s, &notes, &n, &error) == ECC200_OK && error.code == ECC200_OK);
  CHECK(notes != NULL && n == count && count == 24 && data_count == 12);
  if (notes == NULL || n != count) return;
  CHECK(notes[0].role == ECC200_ROLE_DATA && notes[0].kind == ECC200_NOTE_VALUE &&
        notes[0].begin == 0 && notes[0].end == 2 && strcmp(notes[0].meaning, "digits 12") == 0);
  CHECK(notes[1].begin == 2 && notes[1].end == 3 && strcmp(notes[1].meaning, "ASCII 'A'") == 0);
  CHECK(notes[3].role == ECC200_ROLE_PAD && strcmp(notes[3].meaning, "pad") == 0);
  CHECK(notes[4].role == ECC200_ROLE_PAD && strstr(notes[4].meaning, "randomised") != NULL);
  CHECK(notes[12].role == ECC200_ROLE_CHECK && notes[12].block == 1 &&
        strcmp(notes[12].meaning, "check, block 1") == 0);
  for (i = 0; i < n; ++i) {
    CHECK(notes[i].role == (i < 3    ? ECC200_ROLE_DATA
                            : i < 12 ? ECC200_ROLE_PAD
                                     : ECC200_ROLE_CHECK));
  }
  CHECK(ecc200_symbol_explain(s, &again, &n, NULL) == ECC200_OK && again == notes);
  ecc200_symbol_free(s);
  CHECK(ecc200_symbol_explain(NULL, &notes, &n, &error) == ECC200_ERROR_ARGUMENT && notes == NULL &&
        n == 0);
}

/* Too much for one symbol: the fewest symbols of a sequence, numbered, one
 * file id, the bytes in order; freed by one call. */
static void test_sequence(void) {
  static char digits[3401];
  ecc200_options o;
  ecc200_error error;
  ecc200_symbol** symbols = NULL;
  size_t count = 0, k, n = 0, covered = 0;
  const ecc200_note* notes = NULL;
  memset(digits, '7', sizeof digits - 1);
  CHECK(ecc200_encode_sequence(digits, 3400, NULL, &symbols, &count, &error) == ECC200_OK);
  CHECK(count == 2 && symbols != NULL && symbols[2] == NULL);
  for (k = 0; symbols != NULL && k < count; ++k) {
    const ecc200_features* f = ecc200_symbol_features(symbols[k]);
    size_t runs = 0;
    const ecc200_segment* plan = ecc200_symbol_plan(symbols[k], &runs);
    CHECK(f->append_index == (int)k + 1 && f->append_count == 2);
    CHECK(f->append_file_id1 == ecc200_symbol_features(symbols[0])->append_file_id1 &&
          f->append_file_id1 >= 1 && f->append_file_id2 >= 1);
    CHECK(runs > 0 && plan[0].begin == covered);
    covered = plan[runs - 1].end;
  }
  CHECK(covered == 3400);
  /* The second symbol's notes count the bytes of the whole data. */
  CHECK(ecc200_symbol_explain(symbols[1], &notes, &n, NULL) == ECC200_OK && n > 4);
  CHECK(notes[0].kind == ECC200_NOTE_STRUCTURED_APPEND && notes[4].begin > 1000 &&
        strcmp(notes[4].meaning, "digits 77") == 0);
  ecc200_sequence_free(symbols);

  /* Data that fit one symbol: that one, without a header. */
  CHECK(ecc200_encode_sequence("abc", 3, NULL, &symbols, &count, NULL) == ECC200_OK && count == 1);
  CHECK(ecc200_symbol_features(symbols[0])->append_count == 0 && symbols[1] == NULL);
  ecc200_sequence_free(symbols);

  /* Text: each symbol with the ECI the text needs, the file id given. */
  ecc200_options_init(&o);
  o.rows = o.cols = 24;
  o.append_file_id1 = 9;
  o.append_file_id2 = 200;
  CHECK(ecc200_encode_text_sequence("\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
                                    "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
                                    "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
                                    "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac",
                                    48, &o, &symbols, &count, &error) == ECC200_OK);
  CHECK(count >= 2);
  for (k = 0; k < count; ++k) {
    const ecc200_features* f = ecc200_symbol_features(symbols[k]);
    CHECK(f->eci == 26 && f->eci_chosen == 1 && f->append_file_id1 == 9 &&
          f->append_file_id2 == 200 && ecc200_symbol_rows(symbols[k]) == 24);
  }
  ecc200_sequence_free(symbols);

  /* Refused: a position of the caller's, GS1, data beyond sixteen symbols. */
  ecc200_options_init(&o);
  o.append_index = 1;
  o.append_count = 2;
  symbols = (ecc200_symbol**)&o;
  CHECK(ecc200_encode_sequence("abc", 3, &o, &symbols, &count, &error) ==
            ECC200_ERROR_INVALID_OPTION &&
        symbols == NULL && count == 0);
  ecc200_options_init(&o);
  o.rows = o.cols = 10;
  CHECK(ecc200_encode_sequence(digits, 3400, &o, &symbols, &count, &error) ==
            ECC200_ERROR_CAPACITY &&
        symbols == NULL);
  /* 10 x 10 holds 3 data codewords: none left after a sequence's header. */
  CHECK(error.needed == 1700 && error.needed_at_least == 1 && error.capacity == 0 &&
        error.symbol_rows == 10 && strstr(error.message, "a sequence of 16 10x10") != NULL);
  CHECK(ecc200_encode_sequence("abc", 3, NULL, NULL, &count, &error) == ECC200_ERROR_ARGUMENT);
  ecc200_sequence_free(NULL);
}

/* A struct of zeros is the defaults; an ECI needs has_eci, ECI 0 included. */
static void test_zero_options(void) {
  ecc200_options zero, init;
  ecc200_symbol *a = NULL, *b = NULL;
  ecc200_error error;
  const unsigned char* cw;
  memset(&zero, 0, sizeof zero);
  ecc200_options_init(&init);
  CHECK(memcmp(&zero, &init, sizeof zero) == 0);
  CHECK(encode_text("Hello, world", &zero, &a, NULL) == ECC200_OK);
  CHECK(encode_text("Hello, world", NULL, &b, NULL) == ECC200_OK);
  CHECK(a != NULL && b != NULL &&
        memcmp(ecc200_symbol_modules(a), ecc200_symbol_modules(b), 256) == 0);
  ecc200_symbol_free(a);
  ecc200_symbol_free(b);

  zero.eci = 26; /* without has_eci: refused, not silently dropped */
  CHECK(encode_text("x", &zero, &a, &error) == ECC200_ERROR_INVALID_OPTION && a == NULL &&
        strstr(error.message, "has_eci") != NULL);
  zero.has_eci = 1;
  zero.eci = 0;
  CHECK(encode_text("x", &zero, &a, NULL) == ECC200_OK);
  cw = ecc200_symbol_codewords(a, NULL, NULL);
  CHECK(cw != NULL && cw[0] == 241 && cw[1] == 1); /* ECI 0 */
  ecc200_symbol_free(a);
}

/* Every value of every kind by its name and back; nothing for the unknown. */
static void test_names(void) {
  static const struct {
    int kind, count;
    const char* some;
    int value;
  } kinds[] = {{ECC200_NAME_SCHEME, 7, "edifact", ECC200_SCHEME_EDIFACT},
               {ECC200_NAME_SHAPE, 3, "rectangle", ECC200_SHAPE_RECTANGLE},
               {ECC200_NAME_ORDER144, 2, "compat", ECC200_ORDER144_COMPAT},
               {ECC200_NAME_PADS, 2, "plain", ECC200_PADS_PLAIN}};
  size_t k;
  int v;
  for (k = 0; k < sizeof kinds / sizeof kinds[0]; ++k) {
    for (v = 0; v < kinds[k].count; ++v) {
      const char* name = ecc200_name(kinds[k].kind, v);
      CHECK(name != NULL && ecc200_value_of(kinds[k].kind, name) == v);
    }
    CHECK(ecc200_name(kinds[k].kind, kinds[k].count) == NULL);
    CHECK(ecc200_name(kinds[k].kind, -1) == NULL);
    CHECK(strcmp(ecc200_name(kinds[k].kind, kinds[k].value), kinds[k].some) == 0);
    CHECK(ecc200_value_of(kinds[k].kind, "unknown") == -1);
    CHECK(ecc200_value_of(kinds[k].kind, NULL) == -1);
  }
  CHECK(ecc200_name(4, 0) == NULL && ecc200_value_of(4, "iso") == -1);
}

static void test_status_text(void) {
  CHECK(strcmp(ecc200_status_text(ECC200_OK), "ok") == 0);
  CHECK(strstr(ecc200_status_text(ECC200_ERROR_CAPACITY), "do not fit") != NULL);
  CHECK(strstr(ecc200_status_text(ECC200_ERROR_RENDER_FAILED), "drawing") != NULL);
  CHECK(strstr(ecc200_status_text(ECC200_ERROR_OUT_OF_MEMORY), "memory") != NULL);
  CHECK(strcmp(ecc200_status_text(55), "unknown status") == 0);
}

static unsigned long big_endian(const unsigned char* p) {
  return (unsigned long)p[0] << 24 | (unsigned long)p[1] << 16 | (unsigned long)p[2] << 8 | p[3];
}

/* Every format into a buffer of the library's, the options zero by default. */
static void test_render(void) {
  static const struct {
    int format;
    const char* start;
  } formats[] = {
      {ECC200_FORMAT_PNG, "\x89PNG\r\n\x1a\n"},
      {ECC200_FORMAT_SVG, "<?xml"},
      {ECC200_FORMAT_PDF, "%PDF-"},
      {ECC200_FORMAT_EPS, "%!PS-Adobe-3.0 EPSF-3.0"},
      {ECC200_FORMAT_PBM, "P4\n20 20\n"},
      {ECC200_FORMAT_TEXT, "  "},
      {ECC200_FORMAT_MATRIX, "1010101010101010\n1"},
  };
  ecc200_symbol* s = NULL;
  ecc200_render_options o;
  ecc200_error error;
  unsigned char* data = NULL;
  size_t size = 0, k;
  CHECK(encode_text("Hello, world", NULL, &s, NULL) == ECC200_OK);
  for (k = 0; k < sizeof formats / sizeof formats[0]; ++k) {
    memset(&o, 0, sizeof o);
    o.format = formats[k].format;
    if (o.format == ECC200_FORMAT_PBM) o.module = 1;
    if (ecc200_render(s, &o, &data, &size, &error) != ECC200_OK) {
      fprintf(stderr, "format %d: %s\n", o.format, error.message);
      ++failures;
      continue;
    }
    CHECK(size > strlen(formats[k].start) && data[size] == '\0');
    CHECK(memcmp(data, formats[k].start, strlen(formats[k].start)) == 0);
    if (o.format == ECC200_FORMAT_PNG) {
      /* (16 + 2 * 2) modules of 8 pixels */
      CHECK(big_endian(data + 16) == 160 && big_endian(data + 20) == 160);
    }
    ecc200_free(data);
  }
  /* options NULL are the defaults too */
  CHECK(ecc200_render(s, NULL, &data, &size, NULL) == ECC200_OK && memcmp(data, "\x89PNG", 4) == 0);
  ecc200_free(data);

  /* 0.4 mm at 300 dpi: 5 dots a module, and pHYs says 11811 dots a metre */
  memset(&o, 0, sizeof o);
  o.xdim_mm = 0.4;
  o.dpi = 300;
  o.quiet = ECC200_NO_QUIET_ZONE;
  CHECK(ecc200_render(s, &o, &data, &size, NULL) == ECC200_OK);
  CHECK(big_endian(data + 16) == 80);
  for (k = 8; k + 12 < size; ++k) {
    if (memcmp(data + k, "pHYs", 4) == 0) break;
  }
  CHECK(k + 12 < size && big_endian(data + k + 4) == 11811 && data[k + 12] == 1);
  ecc200_free(data);

  /* Bad options are named; the buffer stays NULL. */
  memset(&o, 0, sizeof o);
  o.rotate = 45;
  data = (unsigned char*)&o;
  CHECK(ecc200_render(s, &o, &data, &size, &error) == ECC200_ERROR_INVALID_OPTION);
  CHECK(data == NULL && size == 0 && strstr(error.message, "rotate 45") != NULL);
  o.rotate = 0;
  o.fg = "red";
  CHECK(ecc200_render(s, &o, &data, &size, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "fg red") != NULL);
  o.fg = "#00000080";
  o.bg = "transparent";
  o.format = ECC200_FORMAT_EPS;
  CHECK(ecc200_render(s, &o, &data, &size, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "EPS") != NULL);
  o.format = ECC200_FORMAT_PNG;
  o.xdim_mm = 0.02;
  CHECK(ecc200_render(s, &o, &data, &size, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "below one dot") != NULL);
  CHECK(ecc200_render(NULL, NULL, &data, &size, &error) == ECC200_ERROR_ARGUMENT && data == NULL);
  CHECK(ecc200_render(s, NULL, NULL, &size, &error) == ECC200_ERROR_ARGUMENT);
  ecc200_free(NULL);

  /* Any matrix: a 2 x 3 one, one pixel a module, no quiet zone, as PBM. */
  {
    static const unsigned char modules[6] = {1, 0, 1, 0, 1, 1};
    memset(&o, 0, sizeof o);
    o.format = ECC200_FORMAT_PBM;
    o.module = 1;
    o.quiet = ECC200_NO_QUIET_ZONE;
    CHECK(ecc200_render_modules(modules, 2, 3, &o, &data, &size, NULL) == ECC200_OK);
    CHECK(size == 9 && memcmp(data, "P4\n3 2\n\xa0\x60", 9) == 0);
    ecc200_free(data);
  }
  ecc200_symbol_free(s);
}

/* Threads that fail in different ways at once each read their own failure. */
enum { kThreads = 4, kRounds = 300 };

static void* fail_repeatedly(void* arg) {
  const int kind = *(const int*)arg;
  int round, wrong = 0;
  for (round = 0; round < kRounds; ++round) {
    ecc200_options o;
    ecc200_error error;
    ecc200_symbol* s = NULL;
    ecc200_status want;
    ecc200_options_init(&o);
    if (kind % 2 == 0) {
      o.rows = 10;
      o.cols = 10;
      want = ECC200_ERROR_CAPACITY;
      encode_text("ABCDEFGHIJKLMNOPQRSTUVWXYZ", &o, &s, &error);
    } else {
      o.gs1 = 1;
      want = ECC200_ERROR_GS1;
      encode_text("(01)123", &o, &s, &error);
    }
    if (error.code != (int)want ||
        (want == ECC200_ERROR_GS1) != (strstr(error.message, "GS1") != NULL)) {
      ++wrong;
    }
    ecc200_symbol_free(s);
  }
  return wrong == 0 ? NULL : arg;
}

static void test_threads(void) {
  pthread_t threads[kThreads];
  int kinds[kThreads];
  int t;
  for (t = 0; t < kThreads; ++t) {
    kinds[t] = t;
    CHECK(pthread_create(&threads[t], NULL, fail_repeatedly, &kinds[t]) == 0);
  }
  for (t = 0; t < kThreads; ++t) {
    void* result = &kinds[t];
    CHECK(pthread_join(threads[t], &result) == 0 && result == NULL);
  }
}

int main(void) {
#ifdef ECC200_EXPECTED_VERSION
  CHECK(strcmp(ecc200_version(), ECC200_EXPECTED_VERSION) == 0);
#endif
  test_default_symbol();
  test_options();
  test_header_options();
  test_bytes();
  test_text();
  test_failures();
  test_messages();
  test_error_figures();
  test_plan_and_features();
  test_explain();
  test_sequence();
  test_zero_options();
  test_names();
  test_status_text();
  test_render();
  test_threads();
  if (failures != 0) {
    fprintf(stderr, "%d check(s) failed\n", failures);
    return EXIT_FAILURE;
  }
  printf("C interface: all checks passed\n");
  return EXIT_SUCCESS;
}
