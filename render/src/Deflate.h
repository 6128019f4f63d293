// SPDX-License-Identifier: Apache-2.0
// The renderer's one compressor: bytes to a zlib stream (RFC 1950, deflate
// inside), for PNG's image data and PDF's content stream. Natively zlib
// (DeflateZlib.cpp); in the WebAssembly build, where there is no zlib,
// stb_image_write's compressor (DeflateStb.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace ecc200::render {

// `fast`: the quickest level that still finds the repeats of a symbol's
// pixel rows; otherwise the library's default. Throws
// EncoderError(ErrorCode::RenderFailed) when the compressor fails.
std::string ZlibCompress(std::span<const std::uint8_t> in, bool fast);

}  // namespace ecc200::render
