// SPDX-License-Identifier: Apache-2.0
// Writes web/package/lib/layout.js at build time: the sizes of the C
// interface's structs and the offsets of their fields in the module's
// memory, from sizeof and offsetof as the WebAssembly build lays them out
// (this program is built for the same target and run under Node). The
// package reads every struct it is handed by this table, so a field moved
// in ecc200_c.h moves here too.
#include <cstddef>
#include <cstdio>

#include "ecc200_c.h"

namespace {

// Every field the package reads is a 32-bit word (int, size_t or a
// pointer), aligned, so it reads them as HEAP32 or HEAPU32 at offset / 4.
template <typename T>
constexpr bool Word = sizeof(T) == 4 && alignof(T) == 4;

void Begin(const char* name, std::size_t size) {
  std::printf("export const %s = Object.freeze({\n  size: %zu,\n", name, size);
}

void Field(const char* name, std::size_t offset) { std::printf("  %s: %zu,\n", name, offset); }

void End() { std::printf("});\n"); }

}  // namespace

#define FIELD(type, field)                                                         \
  do {                                                                             \
    static_assert(Word<decltype(type::field)>, #type "." #field " is not a word"); \
    Field(#field, offsetof(type, field));                                          \
  } while (0)

int main() {
  std::printf(
      "// Written by web/src/layout.cpp when the module is built: where the\n"
      "// fields of the C interface's structs sit, in bytes.\n");
  Begin("ERROR", sizeof(ecc200_error));
  FIELD(ecc200_error, code);
  Field("message", offsetof(ecc200_error, message));
  Field("messageSize", sizeof(ecc200_error::message));
  FIELD(ecc200_error, needed);
  FIELD(ecc200_error, needed_at_least);
  FIELD(ecc200_error, capacity);
  FIELD(ecc200_error, symbol_rows);
  FIELD(ecc200_error, symbol_cols);
  FIELD(ecc200_error, asked_rows);
  FIELD(ecc200_error, asked_cols);
  FIELD(ecc200_error, row);
  FIELD(ecc200_error, col);
  End();
  Begin("SEGMENT", sizeof(ecc200_segment));
  FIELD(ecc200_segment, scheme);
  FIELD(ecc200_segment, begin);
  FIELD(ecc200_segment, end);
  FIELD(ecc200_segment, first_codeword);
  FIELD(ecc200_segment, end_codeword);
  End();
  Begin("FEATURES", sizeof(ecc200_features));
  FIELD(ecc200_features, gs1);
  FIELD(ecc200_features, eci);
  FIELD(ecc200_features, append_index);
  FIELD(ecc200_features, append_count);
  FIELD(ecc200_features, append_file_id1);
  FIELD(ecc200_features, append_file_id2);
  FIELD(ecc200_features, reader_init);
  FIELD(ecc200_features, macro);
  FIELD(ecc200_features, eci_chosen);
  End();
  Begin("NOTE", sizeof(ecc200_note));
  FIELD(ecc200_note, role);
  FIELD(ecc200_note, kind);
  FIELD(ecc200_note, scheme);
  FIELD(ecc200_note, block);
  FIELD(ecc200_note, begin);
  FIELD(ecc200_note, end);
  FIELD(ecc200_note, meaning);
  End();
  Begin("MODULE", sizeof(ecc200_module));
  FIELD(ecc200_module, kind);
  FIELD(ecc200_module, codeword);
  FIELD(ecc200_module, bit);
  End();
  return 0;
}
