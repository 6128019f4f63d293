// SPDX-License-Identifier: Apache-2.0
// PNG without libpng, for the WebAssembly build: the same 1-bit palette
// image as Png.cpp writes, chunk by chunk, its image data through
// ZlibCompress (Deflate.h).
#include <cmath>

#include "Deflate.h"
#include "Drawing.h"

namespace ecc200::render {
namespace {

// The CRC-32 table, made on first use rather than stored: 1 KB that does not
// compress, in a module meant to download quickly.
const std::uint32_t* CrcTable() {
  static std::uint32_t table[256];
  static bool made = false;
  if (!made) {
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    made = true;
  }
  return table;
}

void PutU32(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v >> 24);
  out += static_cast<char>(v >> 16);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v);
}

// A chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::string& out, const char (&type)[5], std::string_view data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.append(type, 4);
  out.append(data);
  const std::uint32_t* table = CrcTable();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = start; i < out.size(); ++i)
    crc = table[(crc ^ static_cast<std::uint8_t>(out[i])) & 0xFF] ^ (crc >> 8);
  PutU32(out, crc ^ 0xFFFFFFFFu);
}

}  // namespace

std::string WritePNG(int width, int height, const RenderOptions& o, int dpi,
                     const RowSource& rows) {
  std::vector<std::uint8_t> row((static_cast<std::size_t>(width) + 7) / 8);
  // Every pixel row behind filter type 0 (none), as Png.cpp writes them.
  std::vector<std::uint8_t> raw;
  raw.reserve((row.size() + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    rows(y, row);
    raw.push_back(0);
    raw.insert(raw.end(), row.begin(), row.end());
  }

  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  PutU32(header, static_cast<std::uint32_t>(width));
  PutU32(header, static_cast<std::uint32_t>(height));
  header +=
      std::string("\x01\x03\x00\x00\x00", 5);  // 1 bit, palette, deflate, no filter, no interlace
  PutChunk(out, "IHDR", header);
  // Entry 0 the light modules and the quiet zone, 1 the dark modules.
  const Paint paint = PaintOf(o);
  const char palette[6] = {static_cast<char>(paint.light.r), static_cast<char>(paint.light.g),
                           static_cast<char>(paint.light.b), static_cast<char>(paint.dark.r),
                           static_cast<char>(paint.dark.g),  static_cast<char>(paint.dark.b)};
  PutChunk(out, "PLTE", std::string_view(palette, 6));
  if (paint.light.a != 255 || paint.dark.a != 255) {
    const char alpha[2] = {static_cast<char>(paint.light.a), static_cast<char>(paint.dark.a)};
    PutChunk(out, "tRNS", std::string_view(alpha, 2));
  }
  if (dpi > 0) {
    const auto perMetre = static_cast<std::uint32_t>(std::lround(dpi / 0.0254));
    std::string phys;
    PutU32(phys, perMetre);
    PutU32(phys, perMetre);
    phys += '\x01';  // the unit is the metre
    PutChunk(out, "pHYs", phys);
  }
  PutChunk(out, "IDAT", ZlibCompress(raw, true));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace ecc200::render
