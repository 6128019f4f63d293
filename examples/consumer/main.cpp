// SPDX-License-Identifier: Apache-2.0
// Prints the symbol of a text as `ecc200 --format matrix TEXT` does: one
// line of 0 and 1 a row, top row first. With --ascii first, the symbol of
// ASCII encodation alone (`ecc200 --encodation ascii`), by EncodeECC200.
#include <ecc200/ECC200.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <string_view>

void PrintMatrix(std::string_view text) {
  // UTF-8 text, as the tool takes it: Latin-1, or UTF-8 under ECI 26.
  const ecc200::Symbol symbol = ecc200::EncodeText(text);  // the smallest square, every scheme
  for (int r = 0; r < symbol.rows(); ++r) {
    for (int c = 0; c < symbol.cols(); ++c) std::cout << (symbol.dark(r, c) ? '1' : '0');
    std::cout << '\n';
  }
}

void PrintAsciiMatrix(std::string_view text) {
  const ecc200::TByteArray data(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  ecc200::TByteArray matrix;
  std::int32_t cols = 0, rows = 0;
  ecc200::EncodeECC200(data, /*SizeChoice=*/0, /*Rectangular=*/false, matrix, cols, rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) std::cout << int{matrix[r * cols + c]};
    std::cout << '\n';
  }
}

int main(int argc, char** argv) {
  const bool ascii = argc == 3 && std::strcmp(argv[1], "--ascii") == 0;
  if (argc != 2 && !ascii) {
    std::cerr << "usage: " << argv[0] << " [--ascii] TEXT\n";
    return 2;
  }
  try {
    if (ascii) {
      PrintAsciiMatrix(argv[2]);
    } else {
      PrintMatrix(argv[1]);
    }
  } catch (const ecc200::EncoderError& e) {  // thrown in libecc200.so, caught here
    std::cerr << "error: " << e.what() << '\n';
    return e.code() == ecc200::ErrorCode::Capacity ? 1 : 2;
  }
  return 0;
}
