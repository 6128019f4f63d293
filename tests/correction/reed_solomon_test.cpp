// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "ReedSolomon.h"

namespace ecc200 {
namespace {

// Exponent and logarithm tables on the generator 2, built here as an
// independent way to the field product.
struct LogTables {
  std::array<int, 256> exp{};
  std::array<int, 256> log{};
  LogTables() {
    int x = 1;
    for (int i = 0; i < 255; ++i) {
      exp[i] = x;
      log[x] = i;
      x <<= 1;
      if (x & 0x100) x ^= 0x12D;
    }
  }
  int Mul(int a, int b) const { return a && b ? exp[(log[a] + log[b]) % 255] : 0; }
};

TEST(GaloisField, MatchesLogTableProductForEveryPair) {
  const LogTables t;
  for (int a = 0; a < 256; ++a) {
    ASSERT_EQ(GFAdd(a, a), 0);
    for (int b = 0; b < 256; ++b) {
      ASSERT_EQ(GFMul(a, b), t.Mul(a, b)) << a << " * " << b;
    }
  }
}

TEST(GaloisField, KnownProducts) {
  struct Case {
    std::uint8_t a, b, product;
  };
  const Case cases[] = {
      {2, 128, 45},   {8, 32, 45}, {16, 32, 90}, {128, 128, 114},
      {255, 255, 52}, {7, 1, 7},   {7, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GFMul(c.a, c.b), c.product) << +c.a << " * " << +c.b;
}

// The coefficient of x^1 of (x + 2)(x + 4)(x + 8)(x + 16)(x + 32).
TEST(GaloisField, GeneratorCoefficientSum) {
  std::uint8_t sum = 0;
  sum = GFAdd(sum, GFMul(GFMul(2, 4), GFMul(8, 16)));
  sum = GFAdd(sum, GFMul(GFMul(2, 4), GFMul(8, 32)));
  sum = GFAdd(sum, GFMul(GFMul(2, 4), GFMul(16, 32)));
  sum = GFAdd(sum, GFMul(GFMul(2, 8), GFMul(16, 32)));
  sum = GFAdd(sum, GFMul(GFMul(4, 8), GFMul(16, 32)));
  EXPECT_EQ(sum, 48);
}

const TPloy kG5 = {228, 48, 15, 111, 62, 1};

TEST(PolyMod, Divisions) {
  struct Case {
    const char* name;
    TPloy dividend, divisor, remainder, dividendAfter;
  };
  const Case cases[] = {
      {"check codewords of 12 34 56",
       {0, 0, 0, 0, 0, 186, 164, 142},
       kG5,
       {102, 88, 5, 25, 114},
       {102, 88, 5, 25, 114, 0, 0, 0}},
      {"divisor 1 clears everything", {3, 4, 5}, {1}, {}, {0, 0, 0}},
      {"one entry short: no step", {9, 8, 7, 6, 5}, kG5, {9, 8, 7, 6, 5}, {9, 8, 7, 6, 5}},
      {"divisor's length: one step",
       {0, 0, 0, 0, 0, 1},
       kG5,
       {228, 48, 15, 111, 62},
       {228, 48, 15, 111, 62, 0}},
      {"leading zeros skipped",
       {0, 0, 0, 0, 0, 186, 164, 142, 0, 0},
       kG5,
       {102, 88, 5, 25, 114},
       {102, 88, 5, 25, 114, 0, 0, 0, 0, 0}},
      {"all zeros", TPloy(9), kG5, TPloy(5), TPloy(9)},
  };
  for (const Case& c : cases) {
    TPloy dividend = c.dividend;
    TPloy remainder = {42};
    PolyMod(dividend, c.divisor, remainder);
    EXPECT_EQ(remainder, c.remainder) << c.name;
    EXPECT_EQ(dividend, c.dividendAfter) << c.name;
  }
}

TEST(PolyMod, Failures) {
  struct Case {
    const char* name;
    TPloy dividend, divisor;
    const char* message;
  };
  const Case cases[] = {
      {"last entry 0", {1, 2, 3, 4}, {5, 0}, kNotMonicMessage},
      {"last entry 2", {1, 2, 3, 4}, {5, 2}, kNotMonicMessage},
      {"empty divisor", {1, 2, 3}, {}, kRangeCheckMessage},
      {"dividend shorter than the degree", {1, 2, 3}, kG5, kRangeCheckMessage},
  };
  for (const Case& c : cases) {
    TPloy dividend = c.dividend;
    TPloy remainder = {42};
    try {
      PolyMod(dividend, c.divisor, remainder);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const EncoderError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
    if (c.message == kNotMonicMessage) {
      EXPECT_EQ(dividend, c.dividend) << c.name;
      EXPECT_EQ(remainder, TPloy({42})) << c.name;
    }
  }
}

}  // namespace
}  // namespace ecc200
