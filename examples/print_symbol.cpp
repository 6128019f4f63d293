// SPDX-License-Identifier: Apache-2.0
// Encodes its argument (or "Hello, world") and prints the symbol on the
// terminal, two characters a module, with a quiet zone of two modules, then
// the plan the encoder chose.
#include <iostream>
#include <string>

#include "ECC200.h"

int main(int argc, char** argv) {
  const std::string text = argc > 1 ? argv[1] : "Hello, world";
  ecc200::Symbol symbol;
  try {
    symbol = ecc200::Encode(text);  // every scheme, the smallest square
  } catch (const ecc200::EncoderError& e) {
    std::cerr << "error: " << e.what() << '\n';
    return e.code() == ecc200::ErrorCode::Capacity ? 1 : 2;
  }
  const int quiet = 2;
  for (int y = -quiet; y < symbol.rows() + quiet; ++y) {
    std::string line;
    for (int x = -quiet; x < symbol.cols() + quiet; ++x) {
      const bool inside = y >= 0 && y < symbol.rows() && x >= 0 && x < symbol.cols();
      line += inside && symbol.dark(y, x) ? "  " : "\u2588\u2588";
    }
    std::cout << line << '\n';
  }
  std::cout << symbol.rows() << " x " << symbol.cols() << " modules, " << symbol.dataUsed()
            << " of " << symbol.info().dataCW << " data codewords:";
  for (const ecc200::Segment& s : symbol.plan()) {
    std::cout << ' ' << ecc200::SchemeName(s.scheme) << " [" << s.begin << ", " << s.end << ')';
  }
  std::cout << '\n';
  return 0;
}
