// Encodes its argument (or "Hello, world") and prints the symbol on the
// terminal, two characters a module, with a quiet zone of two modules.
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>

#include "ECC200.h"

int main(int argc, char** argv) {
  const std::string text = argc > 1 ? argv[1] : "Hello, world";
  ecc200::TByteArray data(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  ecc200::TByteArray matrix;
  std::int32_t cols = 0;
  std::int32_t rows = 0;
  try {
    ecc200::EncodeECC200(data, 0, false, matrix, cols, rows);
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << '\n';
    return 1;
  }
  const int quiet = 2;
  for (int y = -quiet; y < rows + quiet; ++y) {
    std::string line;
    for (int x = -quiet; x < cols + quiet; ++x) {
      const bool dark = y >= 0 && y < rows && x >= 0 && x < cols && matrix[y * cols + x] == 1;
      line += dark ? "  " : "\u2588\u2588";
    }
    std::cout << line << '\n';
  }
  std::cout << rows << " x " << cols << " modules\n";
  return 0;
}
