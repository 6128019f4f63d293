/* SPDX-License-Identifier: Apache-2.0 */
/* docs/printing.md's sheet of labels in C: the block in the function. */
// @README includes@
#include <ecc200/ecc200_render.h>
#include <stdio.h>

static int write_bytes(void* context, const unsigned char* data, size_t size) {
  return fwrite(data, 1, size, (FILE*)context) == size ? 0 : 1;
}

void Labels(const ecc200_render_options* render_options, const ecc200_symbol* symbol,
            const unsigned char* data, size_t size, FILE* file) {
  ecc200_error error;
  ecc200_sheet* sheet = NULL;
  // @README@
}
