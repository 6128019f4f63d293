// SPDX-License-Identifier: Apache-2.0
// ZlibCompress through the compressor of stb_image_write.h (Debian's
// libstb-dev), a header-only library: its zlib stream writer alone is used,
// none of its image writers.
#include <cstdlib>

#include "Deflate.h"
#include "Drawing.h"

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wmissing-field-initializers"
#pragma clang diagnostic ignored "-Wsign-compare"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace ecc200::render {

std::string ZlibCompress(std::span<const std::uint8_t> in, bool fast) {
  int length = 0;
  // stb's levels run to 8 (its default) and above: 5 is enough for rows
  // that repeat.
  unsigned char* out = stbi_zlib_compress(const_cast<unsigned char*>(in.data()),
                                          static_cast<int>(in.size()), &length, fast ? 5 : 8);
  if (out == nullptr) {
    throw EncoderError(ErrorCode::RenderFailed, "could not compress the data");
  }
  std::string result(reinterpret_cast<const char*>(out), static_cast<std::size_t>(length));
  std::free(out);
  return result;
}

}  // namespace ecc200::render
