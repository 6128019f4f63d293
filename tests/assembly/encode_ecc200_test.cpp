// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ECC200.h"

namespace ecc200 {
namespace {

TByteArray FromString(const std::string& s) {
  return TByteArray(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

TEST(EncodeECC200, SymbolSizes) {
  struct Case {
    std::string input;
    std::uint8_t sizeChoice;
    bool rectangular;
    std::int32_t rows, cols;
  };
  const Case cases[] = {
      {"", 0, false, 10, 10},
      {"A1", 0, true, 8, 18},
      {"A1", 3, true, 14, 14},  // a forced size overrides the flag
      {"A1", 24, false, 144, 144},
      {std::string(1558, 'A'), 0, false, 144, 144},
      {"Hello, world", 0, false, 16, 16},
  };
  for (const Case& c : cases) {
    const TByteArray data = FromString(c.input);
    TByteArray matrix;
    std::int32_t cols = -1;
    std::int32_t rows = -1;
    EncodeECC200(data, c.sizeChoice, c.rectangular, matrix, cols, rows);
    EXPECT_EQ(rows, c.rows) << c.input.substr(0, 16);
    EXPECT_EQ(cols, c.cols) << c.input.substr(0, 16);
    EXPECT_EQ(matrix.size(), static_cast<std::size_t>(rows * cols));
    EXPECT_EQ(data, FromString(c.input)) << "input changed";
  }
}

TEST(EncodeECC200, WorkedExample) {
  TByteArray matrix;
  std::int32_t cols = 0;
  std::int32_t rows = 0;
  EncodeECC200(FromString("123456"), 0, false, matrix, cols, rows);
  std::string bits;
  for (auto m : matrix) bits += static_cast<char>('0' + m);
  EXPECT_EQ(bits,
            "1010101010"
            "1100101101"
            "1100000100"
            "1100011101"
            "1100001000"
            "1000001111"
            "1110110000"
            "1111011001"
            "1001110100"
            "1111111111");
}

TEST(EncodeECC200, RectangleTopRowComesFirst) {
  TByteArray matrix;
  std::int32_t cols = 0;
  std::int32_t rows = 0;
  EncodeECC200(FromString("A1"), 0, true, matrix, cols, rows);
  for (int x = 0; x < 18; ++x) EXPECT_EQ(matrix[x], x % 2 == 0) << x;     // clock track
  for (std::size_t y = 0; y < 8; ++y) EXPECT_EQ(matrix[y * 18], 1) << y;  // finder pattern
}

TEST(EncodeECC200, FailureLeavesResultsAsTheyWere) {
  struct Case {
    const char* name;
    std::string input;
    std::uint8_t sizeChoice;
  };
  const Case cases[] = {
      {"too long", std::string(1559, 'A'), 0},
      {"beyond the working buffer", std::string(6000, 'A'), 0},
      {"size choice 31", "A", 31},
  };
  for (const Case& c : cases) {
    TByteArray matrix = {1, 2, 3};
    std::int32_t cols = 77;
    std::int32_t rows = 88;
    EXPECT_THROW(EncodeECC200(FromString(c.input), c.sizeChoice, false, matrix, cols, rows),
                 std::runtime_error)
        << c.name;
    EXPECT_EQ(matrix, TByteArray({1, 2, 3})) << c.name;
    EXPECT_EQ(cols, 77) << c.name;
    EXPECT_EQ(rows, 88) << c.name;
  }
}

// A stage may be given one array as both its input and its result; it then
// must read the input whole before it replaces it. Small arrays live inside
// the object, large ones on the heap: both kinds.
TEST(EncodeECC200, ResultMayBeTheInput) {
  for (const std::string& text : {std::string("Hello, world"), std::string(1558, 'A')}) {
    const TByteArray data = FromString(text);
    TByteArray codewords, stream, mapping, symbol;
    std::uint8_t no = 0;
    EncodeASCII(data, 0, false, codewords, no);
    AddErrorCorrection(codewords, no, stream);
    PlaceModules(stream, no, mapping);
    BuildSymbol(mapping, no, symbol);

    TByteArray a = data;
    std::uint8_t aliasNo = 0;
    EncodeASCII(a, 0, false, a, aliasNo);
    EXPECT_EQ(a, codewords) << text.size();
    AddErrorCorrection(a, no, a);
    EXPECT_EQ(a, stream) << text.size();
    for (TKernel kernel : {TKernel::Plain, FastestKernel()}) {
      TByteArray b = stream;
      PlaceModules(b, no, b, kernel);
      EXPECT_EQ(b, mapping) << text.size() << " " << KernelName(kernel);
    }
    a = mapping;
    BuildSymbol(a, no, a);
    EXPECT_EQ(a, symbol) << text.size();

    std::int32_t cols = 0;
    std::int32_t rows = 0;
    a = data;
    EncodeECC200(a, 0, false, a, cols, rows);
    EXPECT_EQ(a, symbol) << text.size();
  }
}

}  // namespace
}  // namespace ecc200
