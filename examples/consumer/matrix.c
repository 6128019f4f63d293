// SPDX-License-Identifier: Apache-2.0
/* Prints the symbol of a text as `ecc200 --format matrix TEXT` does, through
 * the C interface: matrix_c TEXT [NAME=VALUE...], each NAME=VALUE an
 * encoding option by its name ("shape=rectangle", "eci=26"). */
#include <ecc200/ecc200_c.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  ecc200_options* options;
  ecc200_symbol* symbol = NULL;
  ecc200_error error;
  const unsigned char* modules;
  char name[64];
  int rows, cols, r, c, k;

  if (argc < 2) {
    fprintf(stderr, "usage: %s TEXT [NAME=VALUE...]\n", argv[0]);
    return 2;
  }
  options = ecc200_options_new(); /* the defaults */
  if (options == NULL) return 3;
  for (k = 2; k < argc; ++k) {
    const char* eq = strchr(argv[k], '=');
    const size_t n = eq != NULL ? (size_t)(eq - argv[k]) : 0;
    if (eq == NULL || n >= sizeof name) {
      fprintf(stderr, "error: %s: expected NAME=VALUE\n", argv[k]);
      ecc200_options_free(options);
      return 2;
    }
    memcpy(name, argv[k], n);
    name[n] = '\0';
    if (ecc200_options_set(options, name, eq + 1, &error) != ECC200_OK) {
      fprintf(stderr, "error: %s\n", error.message); /* names the option and the value */
      ecc200_options_free(options);
      return 2;
    }
  }
  if (ecc200_encode_text(argv[1], strlen(argv[1]), options, &symbol, &error) != ECC200_OK) {
    fprintf(stderr, "error: %s\n", error.message);
    ecc200_options_free(options);
    return error.code == ECC200_ERROR_CAPACITY ? 1 : 2;
  }
  ecc200_options_free(options); /* the symbol does not need it */
  rows = ecc200_symbol_rows(symbol);
  cols = ecc200_symbol_cols(symbol);
  modules = ecc200_symbol_modules(symbol); /* row by row, 1 dark */
  for (r = 0; r < rows; ++r) {
    for (c = 0; c < cols; ++c) putchar(modules[r * cols + c] ? '1' : '0');
    putchar('\n');
  }
  ecc200_symbol_free(symbol); /* the caller's to free */
  return 0;
}
