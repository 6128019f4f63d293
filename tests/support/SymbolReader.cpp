// SPDX-License-Identifier: Apache-2.0
#include "SymbolReader.h"

#include <ZXing/ReadBarcode.h>
#include <dmtx.h>

#include <memory>

namespace ecc200::test {

GrayImage RenderMatrix(const TByteArray& matrix, int cols, int rows, int scale, int quiet) {
  GrayImage image;
  image.width = (cols + 2 * quiet) * scale;
  image.height = (rows + 2 * quiet) * scale;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 255);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      if (matrix[static_cast<std::size_t>(r) * cols + c] == 0) continue;
      for (int dy = 0; dy < scale; ++dy) {
        const int y = (r + quiet) * scale + dy;
        for (int dx = 0; dx < scale; ++dx) {
          const int x = (c + quiet) * scale + dx;
          image.pixels[static_cast<std::size_t>(y) * image.width + x] = 0;
        }
      }
    }
  }
  return image;
}

std::optional<std::vector<std::uint8_t>> DecodeWithDmtx(const GrayImage& image) {
  // libdmtx takes a non-const buffer but only reads it.
  std::vector<unsigned char> pixels(image.pixels.begin(), image.pixels.end());
  std::unique_ptr<DmtxImage, void (*)(DmtxImage*)> img(
      dmtxImageCreate(pixels.data(), image.width, image.height, DmtxPack8bppK),
      [](DmtxImage* p) { dmtxImageDestroy(&p); });
  if (!img) return std::nullopt;
  std::unique_ptr<DmtxDecode, void (*)(DmtxDecode*)> dec(
      dmtxDecodeCreate(img.get(), 1), [](DmtxDecode* p) { dmtxDecodeDestroy(&p); });
  if (!dec) return std::nullopt;
  DmtxRegion* region = dmtxRegionFindNext(dec.get(), nullptr);
  if (region == nullptr) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> bytes;
  if (DmtxMessage* msg = dmtxDecodeMatrixRegion(dec.get(), region, DmtxUndefined)) {
    bytes.emplace(msg->output, msg->output + msg->outputIdx);
    dmtxMessageDestroy(&msg);
  }
  dmtxRegionDestroy(&region);
  return bytes;
}

std::optional<std::vector<std::uint8_t>> DecodeWithZXing(const GrayImage& image) {
  ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::DataMatrix);
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return std::nullopt;
  const auto& bytes = result.bytes();
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> Bytes(const TByteArray& array) {
  return std::vector<std::uint8_t>(array.begin(), array.end());
}

std::optional<std::vector<std::uint8_t>> ReadSymbol(const Symbol& symbol, Reader reader) {
  TByteArray matrix;
  matrix.assign(symbol.modules().data(), symbol.modules().size());
  std::optional<std::vector<std::uint8_t>> bytes;
  for (int scale : {4, 3, 5}) {
    const GrayImage image = RenderMatrix(matrix, symbol.cols(), symbol.rows(), scale);
    bytes = reader == Reader::Dmtx ? DecodeWithDmtx(image) : DecodeWithZXing(image);
    if (bytes) break;
  }
  return bytes;
}

}  // namespace ecc200::test
