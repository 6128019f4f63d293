/* Prints the symbol of a text as `ecc200 --format matrix TEXT` does, through
 * the C interface. */
#include <ecc200/ecc200_c.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  ecc200_symbol* symbol = NULL;
  ecc200_error error;
  const unsigned char* modules;
  int rows, cols, r, c;

  if (argc != 2) {
    fprintf(stderr, "usage: %s TEXT\n", argv[0]);
    return 2;
  }
  if (ecc200_encode_text(argv[1], strlen(argv[1]), NULL, &symbol, &error) != ECC200_OK) {
    fprintf(stderr, "error: %s\n", error.message);
    return error.code == ECC200_ERROR_CAPACITY ? 1 : 2;
  }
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
