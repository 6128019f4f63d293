// SPDX-License-Identifier: Apache-2.0
// ZlibCompress through zlib.
#include <zlib.h>

#include "Deflate.h"
#include "Drawing.h"

namespace ecc200::render {

std::string ZlibCompress(std::span<const std::uint8_t> in, bool fast) {
  uLongf length = compressBound(static_cast<uLong>(in.size()));
  std::string out(length, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, in.data(),
                static_cast<uLong>(in.size()),
                fast ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw EncoderError(ErrorCode::RenderFailed, "zlib could not compress the data");
  }
  out.resize(length);
  return out;
}

}  // namespace ecc200::render
