// SPDX-License-Identifier: Apache-2.0
// The library's conversion of every character, for comparing with another
// converter (scripts/compare-charsets.mjs, the npm package's):
//   charset_dump ECI...
// For each ECI a line "eci N DENSE", then a line "CODE BYTES" (both
// hexadecimal) for each character that TextToBytes converts; a character
// not listed is refused. The characters are every one below DENSE but the
// surrogates, then every 0x1000th from DENSE up and U+10FFFF. DENSE is
// U+10000 (the Basic Multilingual Plane), or U+30000 for the double-byte
// sets (ECI 20 and 28 to 32), the CJK ideographs of the two planes above
// included. A refusal is an
// exception, and threads throwing at once slow each other down many times
// over here: to use more cores, run one process for each few ECIs.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ecc200/Encode.h"

namespace {

bool DoubleByte(int eci) { return eci == 20 || (eci >= 28 && eci <= 32); }

std::vector<char32_t> Characters(char32_t dense) {
  std::vector<char32_t> codes;
  for (char32_t c = 0; c < dense; ++c) {
    if (c < 0xD800 || c > 0xDFFF) codes.push_back(c);
  }
  for (char32_t c = dense; c < 0x110000; c += 0x1000) codes.push_back(c);
  codes.push_back(0x10FFFF);
  return codes;
}

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

}  // namespace

std::string Dump(int eci) {
  const char32_t dense = DoubleByte(eci) ? 0x30000 : 0x10000;
  char line[32];
  std::snprintf(line, sizeof line, "eci %d %X\n", eci, static_cast<unsigned>(dense));
  std::string out = line;
  for (const char32_t c : Characters(dense)) {
    std::string bytes;
    try {
      bytes = ecc200::TextToBytes(Utf8(c), eci).bytes;
    } catch (const ecc200::EncoderError&) {
      continue;
    }
    std::snprintf(line, sizeof line, "%X ", static_cast<unsigned>(c));
    out += line;
    for (const char b : bytes) {
      std::snprintf(line, sizeof line, "%02X", static_cast<unsigned char>(b));
      out += line;
    }
    out += '\n';
  }
  return out;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: charset_dump ECI...\n");
    return 2;
  }
  for (int a = 1; a < argc; ++a) std::fputs(Dump(std::atoi(argv[a])).c_str(), stdout);
  return 0;
}
