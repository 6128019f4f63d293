// SPDX-License-Identifier: Apache-2.0
/* The table of cases through the C interface: ecc200_options_set and
 * ecc200_render_options_set for every option, then ecc200_encode_text,
 * ecc200_encode, ecc200_encode_(text_)sequence and ecc200_render. Reads the
 * case stream of tests/contract/cases.py on standard input and prints one
 * outcome a case, as cases.py describes. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ecc200_c.h"
#include "ecc200_render.h"

static const char* const kCodes[] = {
    "ok",           "capacity",           "size_choice",    "range_check", "integer_overflow",
    "not_monic",    "kernel_unsupported", "invalid_option", "gs1",         "charset",
    "render_failed"};

static void Die(const char* what) {
  fprintf(stderr, "contract_c: %s\n", what);
  exit(2);
}

static int HexDigit(int c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

/* Decodes `n` hex digits at hex into out; returns the bytes written. */
static size_t FromHex(const char* hex, size_t n, char* out) {
  size_t i;
  for (i = 0; i + 1 < n; i += 2) out[i / 2] = (char)(HexDigit(hex[i]) << 4 | HexDigit(hex[i + 1]));
  return n / 2;
}

static void PrintHex(const unsigned char* bytes, size_t n) {
  size_t i;
  for (i = 0; i < n; ++i) printf("%02x", bytes[i]);
}

/* "HEX*N HEX*N": the data, in a new buffer; *length its size. */
static char* Data(char* field, size_t* length) {
  size_t total = 0, at = 0;
  char* data;
  char* p;
  for (p = field; *p != '\0';) {
    char* star = strchr(p, '*');
    char* end;
    total += (size_t)(star - p) / 2 * strtoull(star + 1, &end, 10);
    p = *end == ' ' ? end + 1 : end;
  }
  data = malloc(total + 1);
  if (data == NULL) Die("out of memory");
  for (p = field; *p != '\0';) {
    char* star = strchr(p, '*');
    char* end;
    unsigned long long count = strtoull(star + 1, &end, 10), k;
    size_t n = FromHex(p, (size_t)(star - p), data + at);
    for (k = 1; k < count; ++k) memcpy(data + at + k * n, data + at, n);
    at += n * count;
    p = *end == ' ' ? end + 1 : end;
  }
  *length = total;
  return data;
}

typedef ecc200_status (*Setter)(void* options, const char* name, const char* value,
                                ecc200_error* error);

static ecc200_status SetEncode(void* o, const char* name, const char* value, ecc200_error* e) {
  return ecc200_options_set((ecc200_options*)o, name, value, e);
}

/* The drawing's options, and a sheet's layout among them. */
typedef struct {
  ecc200_render_options* render;
  ecc200_sheet_options* sheet;
  int on_sheet;
} Drawing;

static ecc200_status SetRender(void* o, const char* name, const char* value, ecc200_error* e) {
  static const char* const kSheet[] = {"sheet",  "label", "rows",      "cols",
                                       "margin", "gap",   "crop_marks"};
  Drawing* d = (Drawing*)o;
  size_t k;
  /* A label's size is a sheet's cell too, as the tool's --label is; it
   * makes no sheet alone. */
  if (strcmp(name, "label") == 0) {
    ecc200_status status = ecc200_sheet_options_set(d->sheet, name, value, e);
    return status != ECC200_OK ? status : ecc200_render_options_set(d->render, name, value, e);
  }
  for (k = 0; k < sizeof kSheet / sizeof kSheet[0]; ++k) {
    if (strcmp(name, kSheet[k]) == 0) {
      d->on_sheet = 1;
      return ecc200_sheet_options_set(d->sheet, name, value, e);
    }
  }
  return ecc200_render_options_set(d->render, name, value, e);
}

/* A sheet's sink: the bytes kept in a growing buffer. */
typedef struct {
  unsigned char* bytes;
  size_t size;
} Buffer;

static int Keep(void* context, const unsigned char* data, size_t size) {
  Buffer* b = (Buffer*)context;
  unsigned char* grown = realloc(b->bytes, b->size + size);
  if (grown == NULL) return 1;
  memcpy(grown + b->size, data, size);
  b->bytes = grown;
  b->size += size;
  return 0;
}

/* The symbol as the one label of a sheet. */
static ecc200_status DrawSheet(const Drawing* d, const ecc200_symbol* one, const char* data,
                               size_t length, Buffer* pdf, ecc200_error* error) {
  ecc200_sheet* sheet = NULL;
  ecc200_status status = ecc200_sheet_new(d->render, d->sheet, Keep, pdf, &sheet, error);
  if (status == ECC200_OK) {
    status = ecc200_sheet_add(sheet, one, (const unsigned char*)data, length, error);
  }
  if (status == ECC200_OK) status = ecc200_sheet_finish(sheet, error);
  ecc200_sheet_free(sheet);
  return status;
}

/* "name:T=HEX ...", each set; the number of options, or -1 on a failure. */
static int SetAll(char* field, void* options, Setter set, ecc200_error* error) {
  int count = 0;
  char* item;
  char* rest = field;
  if (strcmp(field, "-") == 0) return 0;
  while ((item = strtok_r(rest, " ", &rest)) != NULL) {
    char* colon = strchr(item, ':');
    char* equals = strchr(item, '=');
    char* value = malloc(strlen(equals) + 1);
    ecc200_status status;
    if (value == NULL) Die("out of memory");
    value[FromHex(equals + 1, strlen(equals + 1), value)] = '\0';
    *colon = '\0';
    status = set(options, item, value, error);
    free(value);
    if (status != ECC200_OK) return -1;
    ++count;
  }
  return count;
}

static void PrintSymbol(const ecc200_symbol* s) {
  const int rows = ecc200_symbol_rows(s), cols = ecc200_symbol_cols(s);
  const unsigned char* m = ecc200_symbol_modules(s);
  const ecc200_features* f = ecc200_symbol_features(s);
  int i, nibble = 0, bits = 0;
  printf("%dx%d:", rows, cols);
  for (i = 0; i < rows * cols; ++i) {
    nibble = nibble << 1 | (m[i] != 0);
    if (++bits == 4) {
      printf("%x", nibble);
      nibble = bits = 0;
    }
  }
  if (bits != 0) printf("%x", nibble << (4 - bits));
  printf(":%d:", f->eci);
  if (f->append_count != 0) {
    printf("%d/%d/%d,%d", f->append_index, f->append_count, f->append_file_id1, f->append_file_id2);
  } else {
    printf("-");
  }
}

static void PrintError(const ecc200_error* e) {
  const char* sep = "";
  if (e->code >= 0 && e->code <= ECC200_ERROR_RENDER_FAILED) {
    printf("error\t%s\t", kCodes[e->code]);
  } else {
    printf("error\tstatus%d\t", e->code);
  }
  if (e->needed >= 0) {
    printf("needed=%d at_least=%d", e->needed, e->needed_at_least);
    sep = " ";
  }
  if (e->capacity >= 0) printf("%scapacity=%d", sep, e->capacity), sep = " ";
  if (e->symbol_rows >= 0) printf("%ssymbol=%dx%d", sep, e->symbol_rows, e->symbol_cols), sep = " ";
  if (e->asked_rows >= 0) printf("%sasked=%dx%d", sep, e->asked_rows, e->asked_cols);
}

static void Run(char* input, char* pieces, char* encode, char* render) {
  ecc200_error error;
  ecc200_options* options = ecc200_options_new();
  Drawing drawing = {NULL, NULL, 0};
  ecc200_symbol** symbols = NULL;
  ecc200_symbol* one = NULL;
  size_t count = 0, length = 0, k;
  const int text = strncmp(input, "text", 4) == 0;
  const int sequence = strstr(input, "-seq") != NULL;
  int drawn = 0;
  char* data;
  ecc200_status status;
  drawing.render = ecc200_render_options_new();
  drawing.sheet = ecc200_sheet_options_new();
  if (options == NULL || drawing.render == NULL || drawing.sheet == NULL) Die("out of memory");
  data = Data(pieces, &length);
  status = SetAll(encode, options, SetEncode, &error) < 0 ? error.code : ECC200_OK;
  if (status == ECC200_OK) {
    drawn = SetAll(render, &drawing, SetRender, &error);
    if (drawn < 0) status = error.code;
  }
  if (status == ECC200_OK && sequence) {
    status = text ? ecc200_encode_text_sequence(data, length, options, &symbols, &count, &error)
                  : ecc200_encode_sequence(data, length, options, &symbols, &count, &error);
  } else if (status == ECC200_OK) {
    status = text ? ecc200_encode_text(data, length, options, &one, &error)
                  : ecc200_encode(data, length, options, &one, &error);
    count = 1;
  }
  if (status == ECC200_OK && drawn > 0 && drawing.on_sheet) {
    Buffer pdf = {NULL, 0};
    status = DrawSheet(&drawing, one, data, length, &pdf, &error);
    if (status == ECC200_OK) {
      printf("ok\t");
      PrintSymbol(one);
      printf("\t");
      PrintHex(pdf.bytes, pdf.size);
    }
    free(pdf.bytes);
  } else if (status == ECC200_OK && drawn > 0) {
    unsigned char* bytes = NULL;
    size_t size = 0;
    status = ecc200_render(one, drawing.render, &bytes, &size, &error);
    if (status == ECC200_OK) {
      printf("ok\t");
      PrintSymbol(one);
      printf("\t");
      PrintHex(bytes, size);
    }
    ecc200_free(bytes);
  } else if (status == ECC200_OK) {
    printf("ok\t");
    for (k = 0; k < count; ++k) {
      if (k) printf(" ");
      PrintSymbol(sequence ? symbols[k] : one);
    }
    printf("\t-");
  }
  if (status != ECC200_OK) PrintError(&error);
  printf("\n");
  fflush(stdout);
  ecc200_sequence_free(symbols);
  ecc200_symbol_free(one);
  ecc200_options_free(options);
  ecc200_render_options_free(drawing.render);
  ecc200_sheet_options_free(drawing.sheet);
  free(data);
}

int main(void) {
  static char line[1 << 16];
  while (fgets(line, sizeof line, stdin) != NULL) {
    char* fields[5];
    char* rest = line;
    int n = 0;
    line[strcspn(line, "\n")] = '\0';
    while (n < 5 && (fields[n] = strtok_r(rest, "\t", &rest)) != NULL) ++n;
    if (n != 5) {
      printf("%s\tbroken\tnot five fields\n", n > 0 ? fields[0] : "?");
      continue;
    }
    printf("%s\t", fields[0]);
    Run(fields[1], fields[2], fields[3], fields[4]);
  }
  return 0;
}
