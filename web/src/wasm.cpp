// SPDX-License-Identifier: Apache-2.0
// The WebAssembly module is the library's C interface (ecc200_c.h,
// ecc200_render.h) and nothing of its own: web/CMakeLists.txt exports its
// functions, web/package/ calls them. The package reads ints, size_t and
// pointers in the structs (by the offsets in package/lib/layout.js) as
// 32-bit words.
#include <cstddef>

static_assert(sizeof(int) == 4 && sizeof(std::size_t) == 4 && sizeof(void*) == 4,
              "the package reads int, size_t and pointers as 32-bit words");
