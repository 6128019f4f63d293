// SPDX-License-Identifier: Apache-2.0
// Draws the window's icon: a 10 x 10 ECC200 symbol of "ECC" at 3 pixels a
// module on 32 x 32 pixels, with a one-pixel light margin. Writes a PNG.
#include <QImage>
#include <cstdio>

#include "ECC200.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  constexpr int kSize = 32;
  constexpr int kScale = 3;
  constexpr int kMargin = 1;
  const ecc200::TByteArray data{'E', 'C', 'C'};
  ecc200::TByteArray matrix;
  std::int32_t cols = 0;
  std::int32_t rows = 0;
  ecc200::EncodeECC200(data, 0, false, matrix, cols, rows);
  if (cols * kScale + 2 * kMargin != kSize || rows * kScale + 2 * kMargin != kSize) {
    std::fprintf(stderr, "unexpected symbol size %dx%d\n", cols, rows);
    return 1;
  }
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (matrix[r * cols + c] == 1)
        for (int y = 0; y < kScale; ++y)
          for (int x = 0; x < kScale; ++x)
            image.setPixel(kMargin + c * kScale + x, kMargin + r * kScale + y, qRgb(0, 0, 0));
  return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
