// SPDX-License-Identifier: Apache-2.0
/* Writes the symbol of a text as a file for print through the C interface,
 * as label.cpp does: label_c TEXT OUT.png|.svg|.pdf|.eps. */
#include <ecc200/ecc200_c.h>
#include <ecc200/ecc200_render.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  ecc200_symbol* symbol = NULL;
  ecc200_render_options* options;
  ecc200_error error;
  unsigned char* data = NULL;
  size_t size = 0;
  const char* dot;
  FILE* file;

  if (argc != 3) {
    fprintf(stderr, "usage: %s TEXT OUT.png|.svg|.pdf|.eps\n", argv[0]);
    return 2;
  }
  dot = strrchr(argv[2], '.');
  options = ecc200_render_options_new(); /* the defaults: PNG, 8 px a module */
  if (options == NULL) return 3;
  /* by name, the value as text, or typed; each checked at once */
  if (ecc200_render_options_set(options, "format", dot != NULL ? dot + 1 : "png", &error) !=
          ECC200_OK ||
      ecc200_render_options_set(options, "xdim", "0.5mm", &error) != ECC200_OK ||
      ecc200_render_options_set_dpi(options, 300, &error) != ECC200_OK ||
      ecc200_encode(argv[1], strlen(argv[1]), NULL, &symbol, &error) != ECC200_OK ||
      ecc200_render(symbol, options, &data, &size, &error) != ECC200_OK) {
    fprintf(stderr, "error: %s (%s)\n", error.message, ecc200_status_text(error.code));
    ecc200_symbol_free(symbol);
    ecc200_render_options_free(options);
    return error.code == ECC200_ERROR_CAPACITY ? 1 : 2;
  }
  ecc200_render_options_free(options);
  file = fopen(argv[2], "wb");
  if (file == NULL || fwrite(data, 1, size, file) != size || fclose(file) != 0) {
    perror(argv[2]);
    ecc200_free(data);
    ecc200_symbol_free(symbol);
    return 3;
  }
  ecc200_free(data); /* the library's buffer, the caller's to free */
  ecc200_symbol_free(symbol);
  return 0;
}
