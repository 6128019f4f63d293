// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: PolyMod on any dividend and divisor.
//
// Input: bytes 0 and 1 (little-endian) give the divisor's length, taken
// modulo the bytes that follow plus one; that many bytes are the divisor,
// the rest the dividend, coefficient of x^0 first.
//
// An empty divisor, or a dividend shorter than the divisor's degree, is the
// range failure; a divisor whose last entry is not 1 the not-monic failure;
// either leaves the dividend and the remainder variable as they were.
// Otherwise the remainder has the divisor's degree in entries and
//   dividend == quotient * divisor + remainder,
// with the quotient from a long division here and both products taken
// from exponent and logarithm tables on the element 2, not from GFMul. The
// dividend is left holding the remainder below zeros; the divisor is
// unchanged.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ByteArray.h"
#include "ReedSolomon.h"

namespace {

using Poly = std::vector<std::uint8_t>;

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "PolyMod: %s\n", what.c_str());
  std::abort();
}

// GF(256) modulo 0x12D by tables: 2^i for i from 0 to 509, and i for 2^i.
struct TableField {
  std::array<std::uint8_t, 510> exp{};
  std::array<int, 256> log{};
  TableField() {
    unsigned x = 1;
    for (int i = 0; i < 255; ++i) {
      exp[i] = exp[i + 255] = static_cast<std::uint8_t>(x);
      log[x] = i;
      x <<= 1;
      if (x & 0x100u) x ^= 0x12Du;
    }
  }
  std::uint8_t Mul(std::uint8_t a, std::uint8_t b) const {
    return a == 0 || b == 0 ? 0 : exp[log[a] + log[b]];
  }
};
const TableField kField;

// Quotient of the long division of dividend by a monic divisor of degree d.
Poly Quotient(Poly dividend, const Poly& divisor) {
  const std::size_t d = divisor.size() - 1;
  if (dividend.size() <= d) return {};
  Poly quotient(dividend.size() - d);
  for (std::size_t i = dividend.size(); i-- > d;) {
    const std::uint8_t t = dividend[i];
    quotient[i - d] = t;
    for (std::size_t j = 0; j <= d; ++j) dividend[i - d + j] ^= kField.Mul(divisor[j], t);
  }
  return quotient;
}

// quotient * divisor + remainder, with as many entries as length says.
Poly Recombine(const Poly& quotient, const Poly& divisor, const Poly& remainder,
               std::size_t length) {
  Poly sum(length);
  for (std::size_t i = 0; i < quotient.size(); ++i) {
    for (std::size_t j = 0; j < divisor.size(); ++j)
      sum[i + j] ^= kField.Mul(quotient[i], divisor[j]);
  }
  for (std::size_t k = 0; k < remainder.size(); ++k) sum[k] ^= remainder[k];
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using namespace ecc200;
  if (size < 2) return 0;
  const std::size_t rest = size - 2;
  const std::size_t divisorLength = (bytes[0] | std::size_t{bytes[1]} << 8) % (rest + 1);
  const Poly divisor(bytes + 2, bytes + 2 + divisorLength);
  const Poly dividend(bytes + 2 + divisorLength, bytes + size);

  TPloy dividendArray(dividend.data(), dividend.size());
  const TPloy divisorArray(divisor.data(), divisor.size());
  const TPloy untouched{5, 5};
  TPloy remainderArray = untouched;

  std::string due;
  if (!divisor.empty() && divisor.back() != 1) {
    due = kNotMonicMessage;
  } else if (divisor.empty() || dividend.size() < divisor.size() - 1) {
    due = kRangeCheckMessage;
  }

  try {
    PolyMod(dividendArray, divisorArray, remainderArray);
  } catch (const EncoderError& e) {
    if (e.what() != due)
      Finding(std::string("failed with \"") + e.what() + "\" where \"" + due + "\" was due");
    if (remainderArray != untouched) Finding("remainder set on failure");
    if (dividendArray != TPloy(dividend.data(), dividend.size()))
      Finding("dividend changed on failure");
    return 0;
  }
  if (!due.empty()) Finding("succeeded where \"" + due + "\" was due");

  const std::size_t d = divisor.size() - 1;
  if (divisorArray != TPloy(divisor.data(), divisor.size())) Finding("divisor changed");
  if (remainderArray.size() != d)
    Finding("remainder of " + std::to_string(remainderArray.size()) + " entries");
  const Poly remainder(remainderArray.begin(), remainderArray.end());
  if (Recombine(Quotient(dividend, divisor), divisor, remainder, dividend.size()) != dividend) {
    Finding("dividend != quotient * divisor + remainder");
  }
  if (dividendArray.size() != dividend.size()) Finding("dividend resized");
  for (std::size_t k = 0; k < dividendArray.size(); ++k) {
    if (dividendArray[k] != (k < d ? remainder[k] : 0))
      Finding("dividend entry " + std::to_string(k) + " after the division");
  }
  return 0;
}
