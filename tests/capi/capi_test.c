// SPDX-License-Identifier: Apache-2.0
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

/* Settings "name=value;name=value" applied one by one with set; a setting
 * refused is a failure of the test. */
typedef ecc200_status (*setter)(void* handle, const char* name, const char* value,
                                ecc200_error* error);

static void apply(void* handle, setter set, const char* settings) {
  char copy[256], *item;
  ecc200_error error;
  strncpy(copy, settings, sizeof copy - 1);
  copy[sizeof copy - 1] = '\0';
  for (item = strtok(copy, ";"); item != NULL; item = strtok(NULL, ";")) {
    char* eq = strchr(item, '=');
    if (eq == NULL) continue;
    *eq = '\0';
    if (set(handle, item, eq + 1, &error) != ECC200_OK) {
      fprintf(stderr, "%s=%s: %s\n", item, eq + 1, error.message);
      ++failures;
    }
  }
}

static ecc200_status set_encode(void* handle, const char* name, const char* value,
                                ecc200_error* error) {
  return ecc200_options_set((ecc200_options*)handle, name, value, error);
}

static ecc200_status set_render(void* handle, const char* name, const char* value,
                                ecc200_error* error) {
  return ecc200_render_options_set((ecc200_render_options*)handle, name, value, error);
}

/* A setting by name and what it should give: ECC200_OK, or a refusal whose
 * message has the given part. */
typedef struct setting_case {
  const char* name;
  const char* value;
  ecc200_status want;
  const char* message;
} setting_case;

static void check_setting(const setting_case* c, ecc200_status status, const ecc200_error* error) {
  if (status != c->want || (c->message != NULL && strstr(error->message, c->message) == NULL)) {
    fprintf(stderr, "%s=%s: status %d \"%s\", want %d \"%s\"\n", c->name, c->value, (int)status,
            error->message, (int)c->want, c->message != NULL ? c->message : "");
    ++failures;
  }
}

/* A handle with the settings made by name. */
static ecc200_options* options_of(const char* settings) {
  ecc200_options* o = ecc200_options_new();
  if (o != NULL) apply(o, set_encode, settings);
  return o;
}

static ecc200_render_options* render_options_of(const char* settings) {
  ecc200_render_options* o = ecc200_render_options_new();
  if (o != NULL) apply(o, set_render, settings);
  return o;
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
    const char* settings;
    const char* text;
    int want_rows, want_cols;
  } cases[] = {
      {"smallest square", "", "A1", 10, 10},
      {"smallest rectangle", "shape=rectangle", "A1", 8, 18},
      {"forced size", "size=16x48", "A1", 16, 48},
      {"forced 144", "size=144x144", "A1", 144, 144},
      {"forced DMRE size", "size=8x64", "A1", 8, 64},
      {"size auto again", "size=16x48;size=auto", "A1", 10, 10},
      {"DMRE rectangle", "shape=rectangle;dmre=true", "123456789012345678901234567890123456", 8,
       48},
      {"no DMRE", "shape=rectangle;dmre=1;dmre=false", "123456789012345678901234567890123456", 12,
       36},
  };
  size_t k;
  for (k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
    ecc200_options* o = options_of(cases[k].settings);
    ecc200_symbol* s = NULL;
    ecc200_error error;
    if (encode_text(cases[k].text, o, &s, &error) != ECC200_OK) {
      fprintf(stderr, "%s: %s\n", cases[k].name, error.message);
      ++failures;
    } else if (ecc200_symbol_rows(s) != cases[k].want_rows ||
               ecc200_symbol_cols(s) != cases[k].want_cols) {
      fprintf(stderr, "%s: %dx%d, want %dx%d\n", cases[k].name, ecc200_symbol_rows(s),
              ecc200_symbol_cols(s), cases[k].want_rows, cases[k].want_cols);
      ++failures;
    }
    ecc200_symbol_free(s);
    ecc200_options_free(o);
  }
}

/* Options by name, good and bad: a bad one is refused at once, named with
 * its value, and leaves the handle as it was. */
static void test_option_names(void) {
  static const setting_case cases[] = {
      {"scheme", "edifact", ECC200_OK, NULL},
      {"scheme", "EDIFACT", ECC200_ERROR_INVALID_OPTION, "scheme: \"EDIFACT\" is not one of auto"},
      {"shape", "any", ECC200_OK, NULL},
      {"shape", "round", ECC200_ERROR_INVALID_OPTION, "square, rectangle, any"},
      {"size", "16x48", ECC200_OK, NULL},
      {"size", "auto", ECC200_OK, NULL},
      {"size", "11x11", ECC200_ERROR_SIZE_CHOICE, "size: \"11x11\" names no symbol"},
      {"size", "11", ECC200_ERROR_INVALID_OPTION, "ROWSxCOLS"},
      {"size", "axb", ECC200_ERROR_INVALID_OPTION, "ROWSxCOLS"},
      {"size", "0x0", ECC200_ERROR_INVALID_OPTION, "ROWSxCOLS"},
      {"size", "16", ECC200_ERROR_INVALID_OPTION, "ROWSxCOLS"},
      {"size", "-8x18", ECC200_ERROR_INVALID_OPTION, "size: \"-8x18\""},
      {"dmre", "true", ECC200_OK, NULL},
      {"dmre", "yes", ECC200_ERROR_INVALID_OPTION, "dmre: \"yes\" is not a boolean"},
      {"order144", "compat", ECC200_OK, NULL},
      {"order144", "zxing", ECC200_ERROR_INVALID_OPTION, "order144"},
      {"pads", "plain", ECC200_OK, NULL},
      {"pads", "", ECC200_ERROR_INVALID_OPTION, "pads: \"\""},
      {"gs1", "1", ECC200_OK, NULL},
      {"gs_separator", "0", ECC200_OK, NULL},
      {"digital_link", "1", ECC200_OK, NULL},
      {"reader_init", "2", ECC200_ERROR_INVALID_OPTION, "reader_init: \"2\""},
      {"eci", "0", ECC200_OK, NULL},
      {"eci", "999999", ECC200_OK, NULL},
      {"eci", "none", ECC200_OK, NULL},
      {"eci", "1000000", ECC200_ERROR_INVALID_OPTION,
       "eci 1000000: ECI numbers run from 0 to 999999"},
      {"eci", "true", ECC200_ERROR_INVALID_OPTION,
       "eci: \"true\" is not a number from 0 to 999999"},
      {"eci", "-1", ECC200_ERROR_INVALID_OPTION, "eci: \"-1\""},
      {"eci", "0x1A", ECC200_ERROR_INVALID_OPTION, "eci: \"0x1A\""},
      {"eci", " 26", ECC200_ERROR_INVALID_OPTION, "eci: \" 26\""},
      {"append", "2/3", ECC200_OK, NULL},
      {"append", "none", ECC200_OK, NULL},
      {"append", "4/3", ECC200_ERROR_INVALID_OPTION, "append 4/3"},
      {"append", "1/17", ECC200_ERROR_INVALID_OPTION, "append 1/17"},
      {"append", "2", ECC200_ERROR_INVALID_OPTION, "append: \"2\" is not I/N"},
      {"file_id", "1,254", ECC200_OK, NULL},
      {"file_id", "auto", ECC200_OK, NULL},
      {"file_id", "0,0", ECC200_OK, NULL},
      {"file_id", "1,255", ECC200_ERROR_INVALID_OPTION, "file_id 1,255"},
      {"file_id", "0,5", ECC200_ERROR_INVALID_OPTION, "file_id 0,5"},
      {"file_id", "5,0", ECC200_ERROR_INVALID_OPTION, "file_id 5,0"},
      {"file_id", "255,1", ECC200_ERROR_INVALID_OPTION, "file_id 255,1"},
      {"file_id", "7", ECC200_ERROR_INVALID_OPTION, "file_id: \"7\""},
      {"foo", "1", ECC200_ERROR_INVALID_OPTION, "unknown option \"foo\""},
      {"Scheme", "auto", ECC200_ERROR_INVALID_OPTION, "unknown option \"Scheme\""},
  };
  size_t k;
  ecc200_error error;
  for (k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
    ecc200_options* o = options_of("size=12x12");
    ecc200_symbol* after = NULL;
    const ecc200_status status = ecc200_options_set(o, cases[k].name, cases[k].value, &error);
    check_setting(&cases[k], status, &error);
    /* A size that names no symbol comes with the size asked for. */
    if (status == ECC200_ERROR_SIZE_CHOICE) CHECK(error.asked_rows == 11 && error.asked_cols == 11);
    if (status != ECC200_OK) {
      /* unchanged: still 12 x 12 */
      CHECK(encode_text("A", o, &after, NULL) == ECC200_OK && ecc200_symbol_rows(after) == 12);
    }
    ecc200_symbol_free(after);
    ecc200_options_free(o);
  }
  CHECK(ecc200_options_set(NULL, "eci", "3", &error) == ECC200_ERROR_ARGUMENT);
}

/* The typed setters check at once, as the names do. */
static void test_typed_setters(void) {
  ecc200_options* o = ecc200_options_new();
  ecc200_error error;
  CHECK(o != NULL);
  CHECK(ecc200_options_set_scheme(o, ECC200_SCHEME_BASE256, &error) == ECC200_OK);
  CHECK(ecc200_options_set_scheme(o, 7, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "scheme 7") != NULL);
  CHECK(ecc200_options_set_scheme(o, -1, &error) == ECC200_ERROR_INVALID_OPTION);
  CHECK(ecc200_options_set_shape(o, 3, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "shape 3") != NULL);
  CHECK(ecc200_options_set_order144(o, 2, &error) == ECC200_ERROR_INVALID_OPTION);
  CHECK(ecc200_options_set_pads(o, 2, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "pads 2") != NULL);
  CHECK(ecc200_options_set_profile(o, 6, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "profile 6") != NULL);
  CHECK(ecc200_options_set_profile(o, ECC200_PROFILE_NONE, &error) == ECC200_OK);
  CHECK(ecc200_options_set_size(o, 16, 48, &error) == ECC200_OK);
  CHECK(ecc200_options_set_size(o, 0, 0, &error) == ECC200_OK);
  CHECK(ecc200_options_set_size(o, 11, 13, &error) == ECC200_ERROR_SIZE_CHOICE &&
        strstr(error.message, "size") != NULL && strstr(error.message, "11x13") != NULL &&
        error.asked_rows == 11 && error.asked_cols == 13);
  CHECK(ecc200_options_set_size(o, 0, 10, &error) == ECC200_ERROR_INVALID_OPTION &&
        error.asked_rows == -1);
  CHECK(ecc200_options_set_size(o, -8, 18, &error) == ECC200_ERROR_INVALID_OPTION);
  CHECK(ecc200_options_set_dmre(o, 2, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "dmre") != NULL);
  CHECK(ecc200_options_set_eci(o, 26, &error) == ECC200_OK);
  CHECK(ecc200_options_set_eci(o, -1, &error) == ECC200_OK);
  CHECK(ecc200_options_set_eci(o, -2, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "eci") != NULL);
  CHECK(ecc200_options_set_eci(o, 1000000, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "eci 1000000") != NULL);
  CHECK(ecc200_options_set_append(o, 3, 2, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "append 3/2") != NULL);
  CHECK(ecc200_options_set_file_id(o, 0, 255, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "file_id") != NULL);
  CHECK(ecc200_options_set_file_id(o, 0, 5, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "file_id 0,5") != NULL);
  CHECK(ecc200_options_set_file_id(o, 0, 0, &error) == ECC200_OK);
  CHECK(ecc200_options_add_eci_change(o, 3, 1000000, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "eci 1000000") != NULL);
  CHECK(ecc200_options_add_eci_change(o, 0, 3, &error) == ECC200_ERROR_INVALID_OPTION);
  CHECK(ecc200_options_add_eci_change(o, 2, 3, &error) == ECC200_OK);
  CHECK(ecc200_options_add_eci_change(o, 2, 26, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "increasing") != NULL);
  CHECK(ecc200_options_set_gs1(NULL, 1, &error) == ECC200_ERROR_ARGUMENT);
  ecc200_options_free(o);
  ecc200_options_free(NULL);
}

/* The header codewords the options ask for come first in the data. */
static void test_header_options(void) {
  ecc200_options* o = ecc200_options_new();
  ecc200_symbol* s = NULL;
  const unsigned char* cw;
  size_t count = 0;

  CHECK(ecc200_options_set_append(o, 2, 3, NULL) == ECC200_OK);
  CHECK(ecc200_options_set_file_id(o, 17, 42, NULL) == ECC200_OK);
  CHECK(encode_text("part two", o, &s, NULL) == ECC200_OK);
  cw = ecc200_symbol_codewords(s, &count, NULL);
  /* structured append, (2 - 1) << 4 | (17 - 3), the file id */
  CHECK(cw != NULL && count > 4 && cw[0] == 233 && cw[1] == 30 && cw[2] == 17 && cw[3] == 42);
  ecc200_symbol_free(s);
  ecc200_options_free(o);

  o = ecc200_options_new();
  CHECK(ecc200_options_set_eci(o, 26, NULL) == ECC200_OK);
  CHECK(ecc200_options_set_scheme(o, ECC200_SCHEME_BASE256, NULL) == ECC200_OK);
  CHECK(encode_text("\xc3\xa9t\xc3\xa9", o, &s, NULL) == ECC200_OK);
  cw = ecc200_symbol_codewords(s, &count, NULL);
  CHECK(cw != NULL && cw[0] == 241 && cw[1] == 27 && cw[2] == 231); /* ECI 26, then Base256 */
  ecc200_symbol_free(s);
  ecc200_options_free(o);

  o = ecc200_options_new();
  CHECK(ecc200_options_set_gs1(o, 1, NULL) == ECC200_OK);
  CHECK(encode_text("(01)09521234543213", o, &s, NULL) == ECC200_OK);
  cw = ecc200_symbol_codewords(s, &count, NULL);
  CHECK(cw != NULL && cw[0] == 232); /* FNC1 */
  ecc200_symbol_free(s);
  ecc200_options_free(o);

  /* Pads: ISO/IEC 16022's by default (129, then randomised), or plain. */
  o = ecc200_options_new();
  CHECK(ecc200_options_set_size(o, 12, 12, NULL) == ECC200_OK);
  CHECK(encode_text("A", o, &s, NULL) == ECC200_OK);
  cw = ecc200_symbol_codewords(s, &count, NULL);
  CHECK(cw != NULL && cw[1] == 129 && cw[2] == 70 && cw[3] == 220 && cw[4] == 115);
  ecc200_symbol_free(s);
  CHECK(ecc200_options_set_pads(o, ECC200_PADS_PLAIN, NULL) == ECC200_OK);
  CHECK(encode_text("A", o, &s, NULL) == ECC200_OK);
  cw = ecc200_symbol_codewords(s, &count, NULL);
  CHECK(cw != NULL && cw[2] == 129 && cw[4] == 129);
  ecc200_symbol_free(s);
  ecc200_options_free(o);

  /* An ECI change inside the data: ECI 3 first, then ECI 7 from byte 2. */
  o = ecc200_options_new();
  CHECK(ecc200_options_set_eci(o, 3, NULL) == ECC200_OK);
  CHECK(ecc200_options_add_eci_change(o, 2, 7, NULL) == ECC200_OK);
  CHECK(encode_text("abcd", o, &s, NULL) == ECC200_OK);
  cw = ecc200_symbol_codewords(s, &count, NULL);
  CHECK(cw != NULL && cw[0] == 241 && cw[1] == 4 && cw[2] == 'a' + 1 && cw[3] == 'b' + 1 &&
        cw[4] == 241 && cw[5] == 8 && cw[6] == 'c' + 1);
  ecc200_symbol_free(s);
  /* past the end of the data: refused when encoding */
  s = (ecc200_symbol*)o;
  CHECK(encode_text("a", o, &s, NULL) == ECC200_ERROR_INVALID_OPTION && s == NULL);
  ecc200_options_free(o);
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
  ecc200_options* o = ecc200_options_new();
  ecc200_error error;
  ecc200_symbol* s = NULL;
  const unsigned char* cw;
  CHECK(ecc200_encode_text("M\xc3\xbcller", 7, o, &s, &error) == ECC200_OK);
  cw = ecc200_symbol_codewords(s, NULL, NULL);
  CHECK(ecc200_symbol_eci(s) == -1 && cw[0] == 'M' + 1 && cw[1] == 235 && cw[2] == 0xfc - 127);
  ecc200_symbol_free(s);
  CHECK(ecc200_encode_text("\xe2\x82\xac", 3, o, &s, NULL) == ECC200_OK);
  CHECK(ecc200_symbol_eci(s) == 26);
  ecc200_symbol_free(s);
  CHECK(ecc200_options_set_eci(o, 20, NULL) == ECC200_OK); /* Shift JIS */
  CHECK(ecc200_encode_text("\xe6\x97\xa5", 3, o, &s, NULL) == ECC200_OK);
  cw = ecc200_symbol_codewords(s, NULL, NULL);
  CHECK(ecc200_symbol_eci(s) == 20 && cw[0] == 241 && cw[1] == 21);
  ecc200_symbol_free(s);
  s = NULL;
  CHECK(ecc200_options_set_eci(o, 3, NULL) == ECC200_OK);
  CHECK(ecc200_encode_text("a\xe6\x97\xa5", 4, o, &s, &error) == ECC200_ERROR_CHARSET && s == NULL);
  CHECK(strstr(error.message, "U+65E5") != NULL && strstr(error.message, "byte 2") != NULL);
  CHECK(ecc200_options_set_eci(o, -1, NULL) == ECC200_OK);
  CHECK(ecc200_encode_text("ab\xff", 3, o, &s, &error) == ECC200_ERROR_CHARSET &&
        strstr(error.message, "byte 3") != NULL);
  ecc200_options_free(o);
  CHECK(ecc200_encode_text(NULL, 0, NULL, &s, NULL) == ECC200_OK && s != NULL);
  ecc200_symbol_free(s);
  CHECK(ecc200_symbol_eci(NULL) == -1);
}

static void test_failures(void) {
  static char long_text[3200];
  static const struct {
    const char* name;
    const char* settings;
    const char* text;
    ecc200_status want;
  } cases[] = {
      {"too long for any symbol", "", long_text, ECC200_ERROR_CAPACITY},
      {"too long for 10x10", "size=10x10", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", ECC200_ERROR_CAPACITY},
      {"GS1 data too short", "gs1=true", "(01)123", ECC200_ERROR_GS1},
      {"GS1 with reader programming", "gs1=true;reader_init=true", "(01)09521234543213",
       ECC200_ERROR_INVALID_OPTION},
      {"GS separator without GS1", "gs_separator=true", "A", ECC200_ERROR_INVALID_OPTION},
      /* A file id without a sequence would be dropped: refused, as the tool does. */
      {"file id without append", "file_id=7,9", "A", ECC200_ERROR_INVALID_OPTION},
  };
  size_t k;
  memset(long_text, '7', sizeof long_text - 1); /* 3199 digits, 1600 codewords */
  for (k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
    ecc200_options* o = options_of(cases[k].settings);
    ecc200_error error;
    ecc200_symbol* s = (ecc200_symbol*)&error; /* must come back NULL */
    const ecc200_status status = encode_text(cases[k].text, o, &s, &error);
    if (status != cases[k].want || error.code != (int)cases[k].want || s != NULL ||
        error.message[0] == '\0') {
      fprintf(stderr, "%s: status %d, code %d, message \"%s\", want %d\n", cases[k].name,
              (int)status, error.code, error.message, (int)cases[k].want);
      ++failures;
    }
    /* Without an error struct the status alone tells. */
    s = NULL;
    CHECK(encode_text(cases[k].text, o, &s, NULL) == cases[k].want && s == NULL);
    ecc200_options_free(o);
  }
}

static void test_messages(void) {
  ecc200_options* o = options_of("size=10x10");
  ecc200_error error;
  ecc200_symbol* s = NULL;
  CHECK(encode_text("ABCDEFGHIJKLMNOPQRSTUVWXYZ", o, &s, &error) == ECC200_ERROR_CAPACITY);
  /* English first with the figures, then the library's own message. */
  CHECK(strcmp(error.message,
               "the data need at least 13 data codewords; the 10x10 symbol asked for holds 3 ("
               "\xe6\x95\xb0\xe6\x8d\xae\xe8\xb6\x85\xe5\x87\xba\xe4\xba\x8c\xe7\xbb"
               "\xb4\xe7\xa0\x81\xe5\xae\xb9\xe9\x87\x8f\xef\xbc\x81)") == 0);
  CHECK(ecc200_encode("A", 1, NULL, NULL, &error) == ECC200_ERROR_ARGUMENT &&
        error.code == ECC200_ERROR_ARGUMENT && strstr(error.message, "symbol") != NULL);
  CHECK(ecc200_encode(NULL, 5, NULL, &s, &error) == ECC200_ERROR_ARGUMENT &&
        strstr(error.message, "data") != NULL && s == NULL);
  ecc200_options_free(o);
}

/* Text too long is refused by its characters, whatever bytes UTF-8 takes
 * for them: the figures of ecc200_check_size for that count, which the front
 * ends ask first, and those of the C++ library. */
static void test_text_capacity(void) {
  static const struct {
    const char* piece; /* repeated */
    size_t times;
    const char* settings;
    int sequence;
    int needed, capacity;
  } cases[] = {
      {"A", 100000, "", 0, 49996, 1558},
      {"A", 100, "size=10x10", 0, 46, 3},
      {"\xc3\xa9", 50000, "", 0, 24996, 1558},     /* two bytes each */
      {"\xe6\x97\xa5", 30000, "", 0, 14996, 1558}, /* three */
      {"\xf0\x9f\x98\x80", 20000, "", 0, 9996, 1558},
      {"A", 100000, "", 1, 50000, 16 * 1554},
      {"\xc3\xa9", 60000, "", 1, 30000, 16 * 1554},
  };
  size_t k;
  for (k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
    const size_t n = strlen(cases[k].piece), length = n * cases[k].times;
    char* text = (char*)malloc(length);
    ecc200_options* o = options_of(cases[k].settings);
    ecc200_error encoded, checked;
    ecc200_symbol* s = NULL;
    ecc200_symbol** many = NULL;
    size_t i, count = 0;
    ecc200_status status;
    CHECK(text != NULL);
    if (text == NULL) return;
    for (i = 0; i < cases[k].times; ++i) memcpy(text + i * n, cases[k].piece, n);
    status = cases[k].sequence
                 ? ecc200_encode_text_sequence(text, length, o, &many, &count, &encoded)
                 : ecc200_encode_text(text, length, o, &s, &encoded);
    CHECK(ecc200_check_size(cases[k].times, cases[k].sequence, o, &checked) ==
          ECC200_ERROR_CAPACITY);
    if (status != ECC200_ERROR_CAPACITY || encoded.needed != cases[k].needed ||
        checked.needed != cases[k].needed || encoded.capacity != cases[k].capacity ||
        encoded.needed_at_least != 1 || strcmp(encoded.message, checked.message) != 0) {
      fprintf(stderr,
              "text capacity %zu: status %d needed %d (checked %d) capacity %d, want %d %d\n", k,
              (int)status, encoded.needed, checked.needed, encoded.capacity, cases[k].needed,
              cases[k].capacity);
      ++failures;
    }
    ecc200_options_free(o);
    free(text);
  }
}

/* The figures of a failure as numbers, -1 where it has none; a success
 * clears them. */
static void test_error_figures(void) {
  static char long_text[2401];
  ecc200_options* o = options_of("size=10x10");
  ecc200_error error;
  ecc200_symbol* s = NULL;
  memset(long_text, 'x', sizeof long_text - 1);
  CHECK(encode_text(long_text, NULL, &s, &error) == ECC200_ERROR_CAPACITY);
  CHECK(error.needed == 1602 && error.needed_at_least == 0 && error.capacity == 1558 &&
        error.symbol_rows == 144 && error.symbol_cols == 144);
  CHECK(error.asked_rows == -1 && error.row == -1 && error.col == -1);
  CHECK(strstr(error.message, "the largest square symbol, 144x144, holds 1,558") != NULL);

  CHECK(encode_text("ABCDEFGHIJKLMNOPQRSTUVWXYZ", o, &s, &error) == ECC200_ERROR_CAPACITY);
  CHECK(error.needed == 13 && error.needed_at_least == 1 && error.capacity == 3 &&
        error.symbol_rows == 10 && error.symbol_cols == 10);
  /* The same figures before there are any data. */
  CHECK(ecc200_check_size(100, 0, o, &error) == ECC200_ERROR_CAPACITY && error.capacity == 3 &&
        error.symbol_rows == 10);

  /* Bytes too long for any symbol or sequence are refused from their length
   * alone, before they are copied: bytes past the one there is are never
   * read. (Text is read once, to count its characters.) */
  {
    static const char one = 'x';
    const size_t huge = (size_t)-1;
    ecc200_symbol** many = NULL;
    size_t count = 0;
    CHECK(ecc200_encode(&one, huge, NULL, &s, &error) == ECC200_ERROR_CAPACITY && s == NULL &&
          error.needed_at_least == 1 && error.needed > 1000000 && error.capacity == 1558);
    CHECK(ecc200_encode_sequence(&one, huge, NULL, &many, &count, &error) ==
              ECC200_ERROR_CAPACITY &&
          many == NULL && count == 0 && error.needed > 1000000 &&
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
  CHECK(ecc200_options_set(o, "size", "auto", NULL) == ECC200_OK);
  CHECK(ecc200_options_set(o, "gs1", "true", NULL) == ECC200_OK);
  CHECK(encode_text("(01)123", o, &s, &error) == ECC200_ERROR_GS1 && error.asked_rows == -1);
  CHECK(ecc200_options_set(o, "gs1", "false", NULL) == ECC200_OK);
  error.needed = 5;
  CHECK(encode_text("A", o, &s, &error) == ECC200_OK && error.needed == -1 &&
        error.needed_at_least == 0);
  ecc200_symbol_free(s);
  ecc200_options_free(o);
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
    ecc200_options* o = ecc200_options_new();
    ecc200_symbol* s = NULL;
    const ecc200_features* f;
    const ecc200_segment* plan;
    size_t n = 0, i, data_count = 0;
    const size_t length = strlen(cases[k].text);
    CHECK(ecc200_options_set_gs1(o, cases[k].gs1, NULL) == ECC200_OK);
    CHECK(ecc200_options_set_reader_init(o, cases[k].reader_init, NULL) == ECC200_OK);
    CHECK(ecc200_options_set_eci(o, cases[k].eci, NULL) == ECC200_OK);
    if ((cases[k].text_call ? ecc200_encode_text(cases[k].text, length, o, &s, NULL)
                            : ecc200_encode(cases[k].text, length, o, &s, NULL)) != ECC200_OK) {
      fprintf(stderr, "%s: not encoded\n", cases[k].name);
      ++failures;
      ecc200_options_free(o);
      continue;
    }
    ecc200_options_free(o);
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
    ecc200_symbol* s = NULL;
    const ecc200_segment* plan;
    size_t n = 0;
    CHECK(encode_text("12345678ABCDEFGHIJKL", NULL, &s, NULL) == ECC200_OK);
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
  ecc200_options* o = options_of("size=16x16");
  ecc200_symbol* s = NULL;
  ecc200_error error;
  const ecc200_note *notes = NULL, *again = NULL;
  size_t n = 0, count = 0, data_count = 0, i;
  CHECK(encode_text("12AB", o, &s, NULL) == ECC200_OK);
  ecc200_options_free(o);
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
  ecc200_options* o;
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
  o = options_of("size=24x24;file_id=9,200");
  CHECK(ecc200_encode_text_sequence("\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
                                    "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
                                    "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"
                                    "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac",
                                    48, o, &symbols, &count, &error) == ECC200_OK);
  ecc200_options_free(o);
  CHECK(count >= 2);
  for (k = 0; k < count; ++k) {
    const ecc200_features* f = ecc200_symbol_features(symbols[k]);
    CHECK(f->eci == 26 && f->eci_chosen == 1 && f->append_file_id1 == 9 &&
          f->append_file_id2 == 200 && ecc200_symbol_rows(symbols[k]) == 24);
  }
  ecc200_sequence_free(symbols);

  /* Refused: a position of the caller's, GS1, data beyond sixteen symbols. */
  o = options_of("append=1/2");
  symbols = (ecc200_symbol**)o;
  CHECK(ecc200_encode_sequence("abc", 3, o, &symbols, &count, &error) ==
            ECC200_ERROR_INVALID_OPTION &&
        symbols == NULL && count == 0);
  ecc200_options_free(o);
  o = options_of("size=10x10");
  CHECK(ecc200_encode_sequence(digits, 3400, o, &symbols, &count, &error) ==
            ECC200_ERROR_CAPACITY &&
        symbols == NULL);
  /* 10 x 10 holds 3 data codewords: none left after a sequence's header. */
  CHECK(error.needed == 1700 && error.needed_at_least == 1 && error.capacity == 0 &&
        error.symbol_rows == 10 && strstr(error.message, "a sequence of 16 10x10") != NULL);
  ecc200_options_free(o);
  CHECK(ecc200_encode_sequence("abc", 3, NULL, NULL, &count, &error) == ECC200_ERROR_ARGUMENT);
  ecc200_sequence_free(NULL);
}

/* A new handle is the defaults, as NULL is; a copy goes its own way. */
static void test_option_handles(void) {
  ecc200_options* fresh = ecc200_options_new();
  ecc200_options* eci0 = options_of("eci=0");
  ecc200_options* copy = ecc200_options_copy(eci0);
  ecc200_options* defaults = ecc200_options_copy(NULL);
  ecc200_symbol *a = NULL, *b = NULL;
  const unsigned char* cw;
  CHECK(fresh != NULL && copy != NULL && defaults != NULL);
  CHECK(encode_text("Hello, world", fresh, &a, NULL) == ECC200_OK);
  CHECK(encode_text("Hello, world", NULL, &b, NULL) == ECC200_OK);
  CHECK(a != NULL && b != NULL &&
        memcmp(ecc200_symbol_modules(a), ecc200_symbol_modules(b), 256) == 0);
  ecc200_symbol_free(a);
  ecc200_symbol_free(b);

  CHECK(ecc200_options_set(eci0, "eci", "none", NULL) == ECC200_OK);
  CHECK(encode_text("x", copy, &a, NULL) == ECC200_OK);
  cw = ecc200_symbol_codewords(a, NULL, NULL);
  CHECK(cw != NULL && cw[0] == 241 && cw[1] == 1); /* ECI 0, the copy's */
  ecc200_symbol_free(a);
  CHECK(encode_text("x", eci0, &a, NULL) == ECC200_OK && ecc200_symbol_eci(a) == -1);
  ecc200_symbol_free(a);
  CHECK(encode_text("x", defaults, &a, NULL) == ECC200_OK && ecc200_symbol_eci(a) == -1);
  ecc200_symbol_free(a);
  ecc200_options_free(fresh);
  ecc200_options_free(eci0);
  ecc200_options_free(copy);
  ecc200_options_free(defaults);
}

/* Every value of every kind by its name and back; nothing for the unknown. */
static void test_names(void) {
  static const struct {
    int kind, count;
    const char* some;
    int value;
  } kinds[] = {
      {ECC200_NAME_SCHEME, 7, "edifact", ECC200_SCHEME_EDIFACT},
      {ECC200_NAME_SHAPE, 3, "rectangle", ECC200_SHAPE_RECTANGLE},
      {ECC200_NAME_ORDER144, 2, "compat", ECC200_ORDER144_COMPAT},
      {ECC200_NAME_PADS, 2, "plain", ECC200_PADS_PLAIN},
      {ECC200_NAME_PROFILE, 6, "healthcare-distribution", ECC200_PROFILE_HEALTHCARE_DISTRIBUTION}};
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
  CHECK(ecc200_name(6, 0) == NULL && ecc200_value_of(6, "iso") == -1);
  /* ECIs by their character sets, in any case; none for an ECI without one. */
  CHECK(strcmp(ecc200_name(ECC200_NAME_ECI, 26), "UTF-8") == 0);
  CHECK(ecc200_value_of(ECC200_NAME_ECI, "shift jis") == 20);
  CHECK(ecc200_value_of(ECC200_NAME_ECI, ecc200_name(ECC200_NAME_ECI, 7)) == 7);
  CHECK(ecc200_name(ECC200_NAME_ECI, 14) == NULL && ecc200_name(ECC200_NAME_ECI, -1) == NULL);
  CHECK(ecc200_value_of(ECC200_NAME_ECI, "klingon") == -1);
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

/* Every format into a buffer of the library's, the defaults but the format. */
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
  ecc200_render_options* o;
  ecc200_error error;
  unsigned char* data = NULL;
  size_t size = 0, k;
  CHECK(encode_text("Hello, world", NULL, &s, NULL) == ECC200_OK);
  for (k = 0; k < sizeof formats / sizeof formats[0]; ++k) {
    o = ecc200_render_options_new();
    CHECK(ecc200_render_options_set_format(o, formats[k].format, NULL) == ECC200_OK);
    if (formats[k].format == ECC200_FORMAT_PBM) ecc200_render_options_set_module(o, 1, NULL);
    if (ecc200_render(s, o, &data, &size, &error) != ECC200_OK) {
      fprintf(stderr, "format %d: %s\n", formats[k].format, error.message);
      ++failures;
    } else {
      CHECK(size > strlen(formats[k].start) && data[size] == '\0');
      CHECK(memcmp(data, formats[k].start, strlen(formats[k].start)) == 0);
      if (formats[k].format == ECC200_FORMAT_PNG) {
        /* (16 + 2 * 2) modules of 8 pixels */
        CHECK(big_endian(data + 16) == 160 && big_endian(data + 20) == 160);
      }
      ecc200_free(data);
    }
    ecc200_render_options_free(o);
  }
  /* options NULL are the defaults too */
  CHECK(ecc200_render(s, NULL, &data, &size, NULL) == ECC200_OK && memcmp(data, "\x89PNG", 4) == 0);
  ecc200_free(data);
  /* inline SVG: no XML prolog */
  o = render_options_of("format=svg;inline=true");
  CHECK(ecc200_render(s, o, &data, &size, NULL) == ECC200_OK && memcmp(data, "<svg ", 5) == 0);
  ecc200_free(data);
  ecc200_render_options_free(o);

  /* 0.4 mm at 300 dpi: 5 dots a module, and pHYs says 11811 dots a metre */
  o = ecc200_render_options_new();
  CHECK(ecc200_render_options_set_xdim_mm(o, 0.4, NULL) == ECC200_OK);
  CHECK(ecc200_render_options_set_dpi(o, 300, NULL) == ECC200_OK);
  CHECK(ecc200_render_options_set_quiet(o, 0, NULL) == ECC200_OK);
  CHECK(ecc200_render(s, o, &data, &size, NULL) == ECC200_OK);
  CHECK(big_endian(data + 16) == 80);
  for (k = 8; k + 12 < size; ++k) {
    if (memcmp(data + k, "pHYs", 4) == 0) break;
  }
  CHECK(k + 12 < size && big_endian(data + k + 4) == 11811 && data[k + 12] == 1);
  ecc200_free(data);
  ecc200_render_options_free(o);

  /* What depends on the options together is refused when drawing, named;
   * the buffer stays NULL. */
  o = render_options_of("fg=#00000080;bg=transparent;format=eps");
  data = (unsigned char*)o;
  CHECK(ecc200_render(s, o, &data, &size, &error) == ECC200_ERROR_INVALID_OPTION && data == NULL &&
        size == 0 && strstr(error.message, "EPS") != NULL);
  ecc200_render_options_free(o);
  o = render_options_of("xdim=0.02mm");
  CHECK(ecc200_render(s, o, &data, &size, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "below one dot") != NULL);
  ecc200_render_options_free(o);
  CHECK(ecc200_render(NULL, NULL, &data, &size, &error) == ECC200_ERROR_ARGUMENT && data == NULL);
  CHECK(ecc200_render(s, NULL, NULL, &size, &error) == ECC200_ERROR_ARGUMENT);
  ecc200_free(NULL);

  /* Any matrix: a 2 x 3 one, one pixel a module, no quiet zone, as PBM. */
  {
    static const unsigned char modules[6] = {1, 0, 1, 0, 1, 1};
    o = render_options_of("format=pbm;module=1;quiet=0");
    CHECK(ecc200_render_modules(modules, 2, 3, o, &data, &size, NULL) == ECC200_OK);
    CHECK(size == 9 && memcmp(data, "P4\n3 2\n\xa0\x60", 9) == 0);
    ecc200_free(data);
    ecc200_render_options_free(o);
  }
  ecc200_symbol_free(s);
}

/* Render options by name, good and bad, and the typed setters: refused at
 * once, named with the value, the handle unchanged. */
static void test_render_option_names(void) {
  static const setting_case cases[] = {
      {"format", "pdf", ECC200_OK, NULL},
      {"format", "jpeg", ECC200_ERROR_INVALID_OPTION, "format: \"jpeg\" is not one of png, svg"},
      {"module", "1000", ECC200_OK, NULL},
      {"module", "1001", ECC200_ERROR_INVALID_OPTION, "module 1001: pixels a module run from 1"},
      {"module", "0", ECC200_ERROR_INVALID_OPTION, "module 0"},
      {"module", "8px", ECC200_ERROR_INVALID_OPTION, "module: \"8px\" is not a number from 1 to"},
      {"xdim", "0.4mm", ECC200_OK, NULL},
      {"xdim", "0.02in", ECC200_OK, NULL},
      {"xdim", "15mil", ECC200_OK, NULL},
      {"xdim", "0.5", ECC200_OK, NULL},
      {"xdim", "none", ECC200_OK, NULL},
      {"xdim", "5in", ECC200_ERROR_INVALID_OPTION, "xdim 127 mm: the X-dimension runs"},
      {"xdim", "1e-1", ECC200_ERROR_INVALID_OPTION, "xdim 1e-1: expected a length"},
      {"xdim", "0mm", ECC200_ERROR_INVALID_OPTION, "xdim 0mm: a length above 0"},
      {"xdim", "0.00001mil", ECC200_ERROR_INVALID_OPTION, "the X-dimension runs from 0.001"},
      {"xdim", "-1mm", ECC200_ERROR_INVALID_OPTION, "xdim -1mm"},
      {"xdim", "mm", ECC200_ERROR_INVALID_OPTION, "xdim mm"},
      {"dpi", "600", ECC200_OK, NULL},
      {"dpi", "none", ECC200_OK, NULL},
      {"dpi", "100001", ECC200_ERROR_INVALID_OPTION, "dpi 100001"},
      {"quiet", "0", ECC200_OK, NULL},
      {"quiet", "101", ECC200_ERROR_INVALID_OPTION, "quiet 101"},
      {"fg", "#102030", ECC200_OK, NULL},
      {"fg", "red", ECC200_ERROR_INVALID_OPTION, "fg red"},
      {"bg", "transparent", ECC200_OK, NULL},
      {"bg", "#1234567", ECC200_ERROR_INVALID_OPTION, "bg #1234567"},
      {"reverse", "true", ECC200_OK, NULL},
      {"rotate", "270", ECC200_OK, NULL},
      {"rotate", "45", ECC200_ERROR_INVALID_OPTION, "rotate 45"},
      {"rotate", "ninety", ECC200_ERROR_INVALID_OPTION, "rotate: \"ninety\""},
      {"dots", "0.8", ECC200_OK, NULL},
      {"dots", "0", ECC200_OK, NULL},
      {"dots", "1.5", ECC200_ERROR_INVALID_OPTION, "dots 1.5"},
      {"dots", "nan", ECC200_ERROR_INVALID_OPTION, "dots: \"nan\""},
      {"ansi", "1", ECC200_OK, NULL},
      {"inline", "maybe", ECC200_ERROR_INVALID_OPTION, "inline: \"maybe\" is not a boolean"},
      {"colour", "#000000", ECC200_ERROR_INVALID_OPTION, "unknown option \"colour\""},
  };
  ecc200_symbol* s = NULL;
  ecc200_error error;
  size_t k;
  int width = 0;
  ecc200_render_options* o;
  CHECK(encode_text("A1", NULL, &s, NULL) == ECC200_OK); /* 10 x 10 */
  for (k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
    ecc200_status status;
    o = render_options_of("quiet=5");
    status = ecc200_render_options_set(o, cases[k].name, cases[k].value, &error);
    check_setting(&cases[k], status, &error);
    /* A size that names no symbol comes with the size asked for. */
    if (status == ECC200_ERROR_SIZE_CHOICE) CHECK(error.asked_rows == 11 && error.asked_cols == 11);
    if (status != ECC200_OK) {
      /* unchanged: still a quiet zone of 5 */
      CHECK(ecc200_render_measure(s, o, &width, NULL, NULL, NULL, NULL, NULL) == ECC200_OK &&
            width == 20);
    }
    ecc200_render_options_free(o);
  }
  o = ecc200_render_options_new();
  CHECK(ecc200_render_options_set_format(o, 7, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "format 7") != NULL);
  CHECK(ecc200_render_options_set_module(o, 0, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "module") != NULL);
  CHECK(ecc200_render_options_set_xdim_mm(o, 0, &error) == ECC200_OK);
  CHECK(ecc200_render_options_set_xdim_mm(o, 101, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "xdim 101") != NULL);
  CHECK(ecc200_render_options_set_dpi(o, -3, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "dpi") != NULL);
  CHECK(ecc200_render_options_set_quiet(o, -1, &error) == ECC200_ERROR_INVALID_OPTION);
  CHECK(ecc200_render_options_set_rotate(o, 45, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "rotate 45") != NULL);
  CHECK(ecc200_render_options_set_dots(o, 1.5, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "dots 1.5") != NULL);
  CHECK(ecc200_render_options_set_fg(o, "red", &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "fg red") != NULL);
  CHECK(ecc200_render_options_set_bg(o, NULL, &error) == ECC200_ERROR_ARGUMENT);
  CHECK(ecc200_render_options_set_reverse(o, 5, &error) == ECC200_ERROR_INVALID_OPTION);
  CHECK(ecc200_render_options_set_ansi(NULL, 1, &error) == ECC200_ERROR_ARGUMENT);
  CHECK(ecc200_render_options_set_inline(o, 1, &error) == ECC200_OK);
  CHECK(ecc200_render_options_set_cmyk(o, 2, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "cmyk") != NULL);
  CHECK(ecc200_render_options_set_cmyk(o, 1, &error) == ECC200_OK);
  ecc200_render_options_free(o);
  ecc200_render_options_free(NULL);
  ecc200_symbol_free(s);
}

/* What a drawing measures, from the options alone. */
static void test_measure(void) {
  ecc200_symbol* s = NULL;
  ecc200_render_options* o = render_options_of("xdim=0.5mm;dpi=300;quiet=1;rotate=90");
  int width = -1, height = -1, dots = -1, dpi = -1;
  double xdim = -1;
  ecc200_error error;
  ecc200_options* rectangle = options_of("shape=rectangle");
  CHECK(ecc200_encode_text("A1", 2, rectangle, &s, NULL) == ECC200_OK);
  ecc200_options_free(rectangle);
  /* 8 x 18 turned: 8 + 2 across, 18 + 2 down; 0.5 mm at 300 dpi rounds to 6 dots */
  CHECK(ecc200_render_measure(s, o, &width, &height, &dots, &dpi, &xdim, &error) == ECC200_OK);
  CHECK(width == 10 && height == 20 && dots == 6 && dpi == 300 && xdim > 0.50 && xdim < 0.51);
  CHECK(ecc200_render_measure(s, NULL, &width, &height, &dots, &dpi, &xdim, NULL) == ECC200_OK);
  CHECK(width == 22 && height == 12 && dots == 8 && dpi == 0 && xdim == 0);
  ecc200_render_options_free(o);
  o = render_options_of("xdim=0.02mm");
  CHECK(ecc200_render_measure(s, o, &width, &height, NULL, NULL, NULL, &error) ==
            ECC200_ERROR_INVALID_OPTION &&
        width == 0 && strstr(error.message, "below one dot") != NULL);
  ecc200_render_options_free(o);
  CHECK(ecc200_render_measure(NULL, NULL, &width, NULL, NULL, NULL, NULL, NULL) ==
        ECC200_ERROR_ARGUMENT);
  ecc200_symbol_free(s);
}

/* Segments in their own character sets, read back from the codewords. */
static void test_segments(void) {
  const ecc200_text_segment parts[] = {
      {-1, "ab", 2}, {7, "\xd0\x96", 2}, /* Cyrillic Zhe, 0xb6 in ISO/IEC 8859-5 */
  };
  ecc200_symbol* s = NULL;
  ecc200_error error;
  const unsigned char* cw;
  size_t count = 0;
  ecc200_options* o;
  CHECK(ecc200_encode_segments(parts, 2, NULL, &s, &error) == ECC200_OK);
  cw = ecc200_symbol_codewords(s, &count, NULL);
  /* a b, ECI 7, upper shift 0xb6 */
  CHECK(cw != NULL && cw[0] == 'a' + 1 && cw[1] == 'b' + 1 && cw[2] == 241 && cw[3] == 8 &&
        cw[4] == 235 && cw[5] == 0xb6 - 127);
  CHECK(ecc200_symbol_features(s)->eci == -1);
  ecc200_symbol_free(s);
  /* the first segment's ECI, and a set that lacks the character */
  {
    const ecc200_text_segment greek[] = {{9, "\xce\xb1", 2}, {3, "\xce\xb1", 2}};
    CHECK(ecc200_encode_segments(greek, 1, NULL, &s, NULL) == ECC200_OK &&
          ecc200_symbol_features(s)->eci == 9);
    ecc200_symbol_free(s);
    s = (ecc200_symbol*)&error;
    CHECK(ecc200_encode_segments(greek, 2, NULL, &s, &error) == ECC200_ERROR_CHARSET && s == NULL &&
          strstr(error.message, "segment 2") != NULL);
  }
  CHECK(ecc200_encode_segments(parts, 0, NULL, &s, &error) == ECC200_ERROR_INVALID_OPTION);
  o = options_of("size=16x16");
  CHECK(ecc200_encode_segments(parts, 2, o, &s, NULL) == ECC200_OK && ecc200_symbol_rows(s) == 16);
  ecc200_symbol_free(s);
  ecc200_options_add_eci_change(o, 1, 3, NULL);
  CHECK(ecc200_encode_segments(parts, 2, o, &s, &error) == ECC200_ERROR_INVALID_OPTION);
  ecc200_options_free(o);
  CHECK(ecc200_encode_segments(NULL, 1, NULL, &s, NULL) == ECC200_ERROR_ARGUMENT);
}

static void test_gs1(void) {
  ecc200_gs1* fields = NULL;
  ecc200_error error;
  const char* text = "(01)09521234543213(17)251231(10)AB12";
  CHECK(ecc200_gs1_parse(text, strlen(text), &fields, &error) == ECC200_OK);
  CHECK(ecc200_gs1_count(fields) == 3);
  CHECK(strcmp(ecc200_gs1_ai(fields, 0), "01") == 0 &&
        strcmp(ecc200_gs1_data(fields, 0), "09521234543213") == 0 &&
        strcmp(ecc200_gs1_title(fields, 0), "GTIN") == 0);
  CHECK(strcmp(ecc200_gs1_ai(fields, 2), "10") == 0 &&
        strcmp(ecc200_gs1_data(fields, 2), "AB12") == 0);
  CHECK(ecc200_gs1_ai(fields, 3) == NULL && ecc200_gs1_title(NULL, 0) == NULL &&
        ecc200_gs1_count(NULL) == 0);
  ecc200_gs1_free(fields);
  fields = (ecc200_gs1*)&error;
  CHECK(ecc200_gs1_parse("(01)09521234543214", 18, &fields, &error) == ECC200_ERROR_GS1 &&
        fields == NULL && strstr(error.message, "01") != NULL);
  ecc200_gs1_free(NULL);
}

/* Digital Link URIs and element strings each way: the strings handed out
 * and freed, a refusal with no string and the AI named. */
static void test_digital_link(void) {
  ecc200_error error;
  char* text = NULL;
  const char* uri = "https://example.com/01/09520123456788/10/A%2FB?17=261231";
  const char* elements = "(01)09520123456788(10)A/B(17)261231";
  CHECK(ecc200_digital_link_to_element_string(uri, strlen(uri), &text, &error) == ECC200_OK &&
        text != NULL && strcmp(text, elements) == 0);
  ecc200_string_free(text);
  CHECK(ecc200_element_string_to_digital_link(elements, strlen(elements), "https://example.com",
                                              &text, &error) == ECC200_OK &&
        text != NULL && strcmp(text, uri) == 0);
  ecc200_string_free(text);
  CHECK(ecc200_element_string_to_digital_link(elements, strlen(elements), NULL, &text, &error) ==
            ECC200_OK &&
        strncmp(text, "https://id.gs1.org/01/", 22) == 0);
  ecc200_string_free(text);
  text = (char*)&error;
  CHECK(ecc200_digital_link_to_element_string("https://id.gs1.org/01/09520123456789", 36, &text,
                                              &error) == ECC200_ERROR_GS1 &&
        text == NULL && strcmp(error.message, "GS1 AI (01): check digit is 9, expected 8") == 0);
  CHECK(ecc200_element_string_to_digital_link(elements, strlen(elements), "id.gs1.org", &text,
                                              &error) == ECC200_ERROR_INVALID_OPTION &&
        text == NULL);
  CHECK(ecc200_digital_link_to_element_string(NULL, 3, &text, &error) == ECC200_ERROR_ARGUMENT);
  CHECK(ecc200_digital_link_to_element_string(uri, strlen(uri), NULL, &error) ==
        ECC200_ERROR_ARGUMENT);
  ecc200_string_free(NULL);
}

/* Every module's role agrees with the symbol: a codeword's bit is dark
 * where the codeword has a 1; each codeword has its eight bits. */
static void test_module_map(void) {
  static const char* const texts[] = {"12AB", "A\xe9"};
  static const char* const settings[] = {"size=32x32", "size=8x18", "size=144x144", "size=8x64"};
  size_t t, k;
  for (k = 0; k < sizeof settings / sizeof settings[0]; ++k) {
    for (t = 0; t < 2; ++t) {
      ecc200_options* o = options_of(settings[k]);
      ecc200_symbol* s = NULL;
      const ecc200_module* map;
      const unsigned char *cw, *m;
      size_t count = 0, n = 0, i;
      int wrong = 0, bits = 0, kinds[4] = {0, 0, 0, 0};
      CHECK(encode_text(texts[t], o, &s, NULL) == ECC200_OK);
      ecc200_options_free(o);
      map = ecc200_symbol_module_map(s, &n);
      cw = ecc200_symbol_codewords(s, &count, NULL);
      m = ecc200_symbol_modules(s);
      CHECK(map != NULL && n == (size_t)ecc200_symbol_rows(s) * (size_t)ecc200_symbol_cols(s));
      for (i = 0; map != NULL && i < n; ++i) {
        if (map[i].kind < 0 || map[i].kind > 3) {
          ++wrong;
          continue;
        }
        ++kinds[map[i].kind];
        if (map[i].kind != ECC200_MODULE_CODEWORD) {
          wrong += map[i].codeword != 0 || map[i].bit != 0;
          continue;
        }
        if (map[i].codeword < 1 || (size_t)map[i].codeword > count || map[i].bit < 1 ||
            map[i].bit > 8) {
          ++wrong;
          continue;
        }
        ++bits;
        wrong += m[i] != ((cw[map[i].codeword - 1] >> (8 - map[i].bit)) & 1);
      }
      CHECK(wrong == 0 && (size_t)bits == 8 * count && kinds[ECC200_MODULE_FINDER] > 0 &&
            kinds[ECC200_MODULE_CLOCK] > 0);
      CHECK(ecc200_symbol_module_map(s, NULL) == map);
      ecc200_symbol_free(s);
    }
  }
  CHECK(ecc200_symbol_module_map(NULL, NULL) == NULL);
}

/* Hints, snprintf-style: the whole length back, cut at a character. */
static void test_hint(void) {
  ecc200_symbol* s = NULL;
  char buffer[128];
  size_t n;
  const ecc200_module* map;
  int r, c = -1, cols;
  CHECK(encode_text("12AB", NULL, &s, NULL) == ECC200_OK);
  cols = ecc200_symbol_cols(s);
  CHECK(ecc200_symbol_hint(s, 0, 0, buffer, sizeof buffer) == strlen("finder pattern") &&
        strcmp(buffer, "finder pattern") == 0);
  CHECK(ecc200_symbol_hint(s, 0, 1, buffer, sizeof buffer) > 0 &&
        strcmp(buffer, "clock track") == 0);
  /* the first codeword's first bit */
  map = ecc200_symbol_module_map(s, NULL);
  for (r = 0; map != NULL && c < 0 && r < ecc200_symbol_rows(s); ++r) {
    int k;
    for (k = 0; k < cols; ++k) {
      if (map[r * cols + k].codeword == 1 && map[r * cols + k].bit == 1) {
        c = k;
        break;
      }
    }
  }
  --r;
  n = ecc200_symbol_hint(s, r, c, buffer, sizeof buffer);
  CHECK(n == strlen(buffer) && strncmp(buffer, "data 1: ", 8) == 0 &&
        strstr(buffer, "digits 12") != NULL && strstr(buffer, "bit 1 of 8") != NULL);
  /* too small a buffer: the start of it, the whole length told */
  CHECK(ecc200_symbol_hint(s, r, c, buffer, 5) == n && strcmp(buffer, "data") == 0);
  CHECK(ecc200_symbol_hint(s, r, c, NULL, 0) == n);
  CHECK(ecc200_symbol_hint(s, -1, 0, buffer, sizeof buffer) == 0 && buffer[0] == '\0');
  CHECK(ecc200_symbol_hint(NULL, 0, 0, buffer, sizeof buffer) == 0 && buffer[0] == '\0');
  ecc200_symbol_free(s);
}

/* The sizes the library knows: 30 of ISO/IEC 16022 in Table 7's order,
 * then 18 DMRE. */
static void test_sizes(void) {
  int rows = 0, cols = 0, data = 0, dmre = -1;
  size_t k, count = 0;
  CHECK(ecc200_symbol_size_at(0, &rows, &cols, &data, &dmre) == 1 && rows == 10 && cols == 10 &&
        data == 3 && dmre == 0);
  CHECK(ecc200_symbol_size_at(23, &rows, &cols, &data, &dmre) == 1 && rows == 144 && cols == 144 &&
        data == 1558);
  CHECK(ecc200_symbol_size_at(24, &rows, &cols, NULL, NULL) == 1 && rows == 8 && cols == 18);
  CHECK(ecc200_symbol_size_at(30, &rows, &cols, NULL, &dmre) == 1 && dmre == 1);
  for (k = 0; ecc200_symbol_size_at(k, &rows, &cols, &data, &dmre); ++k) {
    /* each size encodes: forced, it is the symbol made */
    char size[16];
    ecc200_options* o = ecc200_options_new();
    ecc200_symbol* s = NULL;
    sprintf(size, "%dx%d", rows, cols);
    CHECK(ecc200_options_set(o, "size", size, NULL) == ECC200_OK);
    CHECK(encode_text("", o, &s, NULL) == ECC200_OK && ecc200_symbol_rows(s) == rows &&
          ecc200_symbol_cols(s) == cols);
    CHECK(ecc200_symbol_codewords(s, NULL, &count) != NULL && count == (size_t)data);
    CHECK(dmre == (k >= 30));
    ecc200_symbol_free(s);
    ecc200_options_free(o);
  }
  CHECK(k == 48);
  rows = -5;
  CHECK(ecc200_symbol_size_at(48, &rows, NULL, NULL, NULL) == 0 && rows == -5);
}

/* The explanation picture: SVG or PNG by the format option. */
static void test_render_explain(void) {
  ecc200_symbol* s = NULL;
  ecc200_render_options* o = render_options_of("format=svg");
  ecc200_error error;
  unsigned char* data = NULL;
  size_t size = 0;
  ecc200_status status;
  CHECK(encode_text("12AB", NULL, &s, NULL) == ECC200_OK);
  CHECK(ecc200_render_explain(s, o, &data, &size, &error) == ECC200_OK && size > 100 &&
        memcmp(data, "<?xml", 5) == 0 && strstr((const char*)data, "data-codeword") != NULL);
  ecc200_free(data);
  ecc200_render_options_free(o);
  /* PNG with cairo; without it, the failure says so */
  status = ecc200_render_explain(s, NULL, &data, &size, &error);
  CHECK(status == ECC200_OK || status == ECC200_ERROR_RENDER_FAILED);
  if (status == ECC200_OK) {
    CHECK(size > 8 && memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0);
  } else {
    CHECK(data == NULL && strstr(error.message, "cairo") != NULL);
  }
  ecc200_free(data);
  o = render_options_of("format=pdf");
  CHECK(ecc200_render_explain(s, o, &data, &size, &error) == ECC200_ERROR_INVALID_OPTION &&
        data == NULL && strstr(error.message, "pdf") != NULL);
  ecc200_render_options_free(o);
  CHECK(ecc200_render_explain(NULL, NULL, &data, &size, &error) == ECC200_ERROR_ARGUMENT);
  ecc200_symbol_free(s);
}

/* Threads that fail in different ways at once each read their own failure. */
enum { kThreads = 4, kRounds = 300 };

static void* fail_repeatedly(void* arg) {
  const int kind = *(const int*)arg;
  int round, wrong = 0;
  for (round = 0; round < kRounds; ++round) {
    ecc200_options* o = ecc200_options_new();
    ecc200_error error;
    ecc200_symbol* s = NULL;
    ecc200_status want;
    if (kind % 2 == 0) {
      ecc200_options_set_size(o, 10, 10, NULL);
      want = ECC200_ERROR_CAPACITY;
      encode_text("ABCDEFGHIJKLMNOPQRSTUVWXYZ", o, &s, &error);
    } else {
      ecc200_options_set_gs1(o, 1, NULL);
      want = ECC200_ERROR_GS1;
      encode_text("(01)123", o, &s, &error);
    }
    ecc200_options_free(o);
    if (error.code != (int)want ||
        (want == ECC200_ERROR_GS1) != (strstr(error.message, "GS1") != NULL)) {
      ++wrong;
    }
    ecc200_symbol_free(s);
  }
  return wrong == 0 ? NULL : arg;
}

/* One symbol, read by threads side by side: its explanation, module map
 * and hints are made once, whichever thread comes first. */
static ecc200_symbol* shared_symbol = NULL;

static void* read_shared(void* arg) {
  char hint[64];
  const ecc200_note* notes = NULL;
  size_t n = 0;
  int wrong = 0;
  wrong += ecc200_symbol_hint(shared_symbol, 0, 0, hint, sizeof hint) == 0;
  wrong += ecc200_symbol_module_map(shared_symbol, &n) == NULL || n != (size_t)18 * 18;
  wrong += ecc200_symbol_explain(shared_symbol, &notes, &n, NULL) != ECC200_OK;
  return wrong == 0 ? NULL : arg;
}

static void test_threads(void) {
  pthread_t threads[kThreads];
  int kinds[kThreads];
  int t;
  CHECK(encode_text("shared by threads", NULL, &shared_symbol, NULL) == ECC200_OK);
  for (t = 0; t < kThreads; ++t) {
    kinds[t] = t;
    CHECK(pthread_create(&threads[t], NULL, read_shared, &kinds[t]) == 0);
  }
  for (t = 0; t < kThreads; ++t) {
    void* result = &kinds[t];
    CHECK(pthread_join(threads[t], &result) == 0 && result == NULL);
  }
  ecc200_symbol_free(shared_symbol);
  for (t = 0; t < kThreads; ++t) {
    kinds[t] = t;
    CHECK(pthread_create(&threads[t], NULL, fail_repeatedly, &kinds[t]) == 0);
  }
  for (t = 0; t < kThreads; ++t) {
    void* result = &kinds[t];
    CHECK(pthread_join(threads[t], &result) == 0 && result == NULL);
  }
}

/* A GS1 application profile: typed on the encode options (the AIs), by
 * name on the render options (the X-dimension, its target without one). */
static void test_profile(void) {
  ecc200_options* o = ecc200_options_new();
  ecc200_render_options* r = ecc200_render_options_new();
  ecc200_symbol* s = NULL;
  ecc200_error error;
  double xdim = 0;
  CHECK(ecc200_options_set_gs1(o, 1, NULL) == ECC200_OK &&
        ecc200_options_set_profile(o, ECC200_PROFILE_HEALTHCARE, NULL) == ECC200_OK);
  CHECK(encode_text("(01)09521234543213(17)281231(10)A1", o, &s, &error) ==
            ECC200_ERROR_INVALID_OPTION &&
        s == NULL && strstr(error.message, "profile healthcare: the data lack (21)") != NULL);
  CHECK(encode_text("(01)09521234543213(17)281231(10)A1(21)S1", o, &s, &error) == ECC200_OK);
  CHECK(ecc200_render_options_set(r, "format", "pdf", NULL) == ECC200_OK &&
        ecc200_render_options_set(r, "profile", "healthcare", NULL) == ECC200_OK);
  CHECK(ecc200_render_measure(s, r, NULL, NULL, NULL, NULL, &xdim, NULL) == ECC200_OK &&
        xdim == 0.38);
  CHECK(ecc200_render_options_set_xdim_mm(r, 0.2, NULL) == ECC200_OK);
  CHECK(ecc200_render_measure(s, r, NULL, NULL, NULL, NULL, &xdim, &error) ==
            ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "outside profile healthcare's range") != NULL);
  ecc200_symbol_free(s);
  ecc200_render_options_free(r);
  ecc200_options_free(o);
}

/* A sink that keeps the PDF in a buffer, and fails once it holds `limit`
 * bytes (0: never). */
typedef struct {
  unsigned char* bytes;
  size_t size, limit;
} sheet_buffer;

static int keep_bytes(void* context, const unsigned char* data, size_t size) {
  sheet_buffer* b = (sheet_buffer*)context;
  unsigned char* grown;
  if (b->limit != 0 && b->size + size > b->limit) return 1;
  grown = (unsigned char*)realloc(b->bytes, b->size + size);
  if (grown == NULL) return 1;
  memcpy(grown + b->size, data, size);
  b->bytes = grown;
  b->size += size;
  return 0;
}

/* A sheet through the C interface: labels added, pages written as they
 * fill, a symbol too large for its label and a failing sink refused. */
static void test_sheet(void) {
  ecc200_error error;
  ecc200_sheet_options* layout = ecc200_sheet_options_new();
  ecc200_render_options* o = render_options_of("xdim=1mm"); /* LABEL 16 mm, large 44 */
  ecc200_sheet* sheet = NULL;
  ecc200_symbol* small = NULL;
  ecc200_symbol* large = NULL;
  sheet_buffer pdf = {NULL, 0, 0}, broken = {NULL, 0, 200};
  size_t labels = 0, pages = 0;
  int k;
  CHECK(layout != NULL && o != NULL);
  CHECK(ecc200_sheet_options_set(layout, "sheet", "L7163", &error) == ECC200_OK);
  CHECK(ecc200_sheet_options_set(layout, "rows", "none", &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "rows: \"none\"") != NULL);
  CHECK(ecc200_sheet_new(o, NULL, keep_bytes, &pdf, &sheet, &error) == ECC200_ERROR_ARGUMENT &&
        sheet == NULL);
  CHECK(ecc200_sheet_new(o, layout, keep_bytes, &pdf, &sheet, &error) == ECC200_OK);
  CHECK(encode_text("LABEL", NULL, &small, &error) == ECC200_OK);
  CHECK(encode_text("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
                    NULL, &large, &error) == ECC200_OK);
  for (k = 0; k < 15; ++k)
    CHECK(ecc200_sheet_add(sheet, small, (const unsigned char*)"LABEL", 5, &error) == ECC200_OK);
  CHECK(ecc200_sheet_add(sheet, large, NULL, 0, &error) == ECC200_ERROR_INVALID_OPTION &&
        strstr(error.message, "does not fit") != NULL);
  ecc200_sheet_counts(sheet, &labels, &pages);
  CHECK(labels == 15 && pages == 1);
  CHECK(ecc200_sheet_finish(sheet, &error) == ECC200_OK);
  ecc200_sheet_counts(sheet, &labels, &pages);
  CHECK(pages == 2);
  CHECK(pdf.size > 100 && memcmp(pdf.bytes, "%PDF-1.4", 8) == 0 &&
        memcmp(pdf.bytes + pdf.size - 6, "%%EOF\n", 6) == 0);
  ecc200_sheet_free(sheet);

  /* The sink's failure is the call's, and every later call's. */
  CHECK(ecc200_sheet_new(o, layout, keep_bytes, &broken, &sheet, &error) == ECC200_OK);
  for (k = 0; k < 14; ++k) ecc200_sheet_add(sheet, small, NULL, 0, &error);
  CHECK(error.code == ECC200_ERROR_RENDER_FAILED && strstr(error.message, "sink") != NULL);
  CHECK(ecc200_sheet_finish(sheet, &error) == ECC200_ERROR_RENDER_FAILED);
  ecc200_sheet_free(sheet);

  ecc200_symbol_free(small);
  ecc200_symbol_free(large);
  ecc200_render_options_free(o);
  ecc200_sheet_options_free(layout);
  free(pdf.bytes);
  free(broken.bytes);
}

int main(void) {
#ifdef ECC200_EXPECTED_VERSION
  CHECK(strcmp(ecc200_version(), ECC200_EXPECTED_VERSION) == 0);
#endif
  test_default_symbol();
  test_options();
  test_option_names();
  test_typed_setters();
  test_header_options();
  test_bytes();
  test_text();
  test_failures();
  test_messages();
  test_error_figures();
  test_text_capacity();
  test_plan_and_features();
  test_explain();
  test_sequence();
  test_option_handles();
  test_names();
  test_status_text();
  test_render();
  test_render_option_names();
  test_measure();
  test_segments();
  test_gs1();
  test_profile();
  test_digital_link();
  test_module_map();
  test_hint();
  test_sizes();
  test_render_explain();
  test_threads();
  test_sheet();
  if (failures != 0) {
    fprintf(stderr, "%d check(s) failed\n", failures);
    return EXIT_FAILURE;
  }
  printf("C interface: all checks passed\n");
  return EXIT_SUCCESS;
}
