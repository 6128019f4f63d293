// SPDX-License-Identifier: Apache-2.0
// The WebAssembly module is the library's C interface (ecc200_c.h,
// ecc200_render.h): web/CMakeLists.txt exports its functions, web/package/
// calls them. Its one addition is the sink of a sheet of labels
// (ecc200_sheet_new), which the package cannot give as a JavaScript
// function: a buffer inside the module that gathers the PDF's bytes, for
// the package to take as they come. The package reads ints, size_t and
// pointers in the structs (by the offsets in package/lib/layout.js) as
// 32-bit words.
#include <cstddef>
#include <new>
#include <string>

#include "ecc200_render.h"

static_assert(sizeof(int) == 4 && sizeof(std::size_t) == 4 && sizeof(void*) == 4,
              "the package reads int, size_t and pointers as 32-bit words");

namespace {

int Gather(void* context, const unsigned char* data, std::size_t size) {
  try {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), size);
    return 0;
  } catch (const std::bad_alloc&) {
    return 1;
  }
}

}  // namespace

extern "C" {

// A buffer for a sheet's bytes; NULL when out of memory.
void* ecc200_web_buffer_new(void) { return new (std::nothrow) std::string; }
void ecc200_web_buffer_free(void* buffer) { delete static_cast<std::string*>(buffer); }
// The sink that gathers into the buffer given as its context.
ecc200_sheet_sink ecc200_web_buffer_sink(void) { return Gather; }
// The bytes gathered since the last clear.
const char* ecc200_web_buffer_data(void* buffer) {
  return static_cast<std::string*>(buffer)->data();
}
std::size_t ecc200_web_buffer_size(void* buffer) {
  return static_cast<std::string*>(buffer)->size();
}
void ecc200_web_buffer_clear(void* buffer) { static_cast<std::string*>(buffer)->clear(); }
}
