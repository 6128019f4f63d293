// SPDX-License-Identifier: Apache-2.0
// Writes the symbol of a text as a file for print, drawn in memory by the
// renderer: label TEXT OUT.png|.svg|.pdf|.eps, 0.5 mm a module for a
// 300 dpi printer. Prints the X-dimension reached.
#include <ecc200/ECC200.h>
#include <ecc200/Render.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

std::string DrawLabel(std::string_view text, ecc200::Format format) {
  const ecc200::Symbol symbol = ecc200::Encode(text);
  const ecc200::RenderOptions options{.format = format, .xdim = 0.5, .dpi = 300};
  const ecc200::RenderSize size = ecc200::Measure(symbol.rows(), symbol.cols(), options);
  std::printf("%.4f mm a module, %.2f x %.2f mm\n", size.xdim, size.widthMm, size.heightMm);
  return ecc200::Render(symbol, options);  // the file's bytes, in memory
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " TEXT OUT.png|.svg|.pdf|.eps\n";
    return 2;
  }
  const std::string out = argv[2];
  const std::string extension = out.substr(out.rfind('.') + 1);
  ecc200::Format format = ecc200::Format::PNG;
  for (ecc200::Format f : {ecc200::Format::SVG, ecc200::Format::PDF, ecc200::Format::EPS}) {
    if (extension == ecc200::FormatName(f)) format = f;
  }
  try {
    std::ofstream(out, std::ios::binary) << DrawLabel(argv[1], format);
  } catch (const ecc200::EncoderError& e) {
    std::cerr << "error: " << e.what() << '\n';
    return e.code() == ecc200::ErrorCode::Capacity ? 1 : 2;
  }
  return 0;
}
