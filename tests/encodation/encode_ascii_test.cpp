// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ECC200.h"

namespace ecc200 {
namespace {

TByteArray FromString(const std::string& s) {
  return TByteArray(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

std::vector<std::uint8_t> Pads(std::vector<std::uint8_t> head, std::size_t total) {
  head.resize(total, 129);
  return head;
}

TEST(EncodeASCII, Codewords) {
  struct Case {
    std::string input;
    std::uint8_t sizeChoice;
    bool rectangular;
    std::vector<std::uint8_t> codewords;
    int symbolNo;
  };
  const Case cases[] = {
      {"", 0, false, {129, 129, 129}, 1},
      {"A1", 0, false, {66, 50, 129}, 1},      // last digit alone
      {"12345", 0, false, {142, 164, 54}, 1},  // exact fit
      {"123456", 0, false, {142, 164, 186}, 1},
      {"0123456789", 0, false, {131, 153, 175, 197, 219}, 2},
      {"a12", 0, false, {98, 142, 129}, 1},
      {"1a2", 0, false, {50, 98, 51}, 1},
      {"Hello, world", 0, false, {73, 102, 109, 109, 112, 45, 33, 120, 112, 115, 109, 101}, 4},
      {std::string(1, '\0'), 0, false, {1, 129, 129}, 1},
      {"\x7f", 0, false, {128, 129, 129}, 1},
      {"\x80", 0, false, {235, 1, 129}, 1},
      {"\xff", 0, false, {235, 128, 129}, 1},
      {"\xe9", 0, false, {235, 106, 129}, 1},
      {"\xc2\xeb", 0, false, {235, 67, 235, 108, 129}, 2},  // one GBK character
      {"A1", 0, true, {66, 50, 129, 129, 129}, 25},
      {"A1", 5, false, Pads({66, 50}, 18), 5},
      {"A1", 5, true, Pads({66, 50}, 18), 5},  // forced size wins
      {std::string(1558, 'A'), 0, false, std::vector<std::uint8_t>(1558, 66), 24},
      {std::string(49, 'A'), 0, true, std::vector<std::uint8_t>(49, 66), 30},
      {std::string(6, 'A'), 0, true, Pads(std::vector<std::uint8_t>(6, 66), 10), 26},
  };
  for (const Case& c : cases) {
    TByteArray codewords;
    std::uint8_t symbolNo = 0;
    EncodeASCII(FromString(c.input), c.sizeChoice, c.rectangular, codewords, symbolNo);
    EXPECT_EQ(std::vector<std::uint8_t>(codewords.begin(), codewords.end()), c.codewords)
        << "input of " << c.input.size() << " bytes: " << c.input.substr(0, 20);
    EXPECT_EQ(symbolNo, c.symbolNo) << c.input.substr(0, 20);
  }
}

TEST(EncodeASCII, SmallestSquareForEveryCapacity) {
  // n letters need exactly n codewords; each capacity is an exact fit and
  // one more letter moves to the next symbol.
  for (int no = 1; no < kLastSquare; ++no) {
    const int capacity = SymbolTable[no].dataCW;
    TByteArray codewords;
    std::uint8_t symbolNo = 0;
    EncodeASCII(FromString(std::string(capacity, 'x')), 0, false, codewords, symbolNo);
    EXPECT_EQ(symbolNo, no);
    EncodeASCII(FromString(std::string(capacity + 1, 'x')), 0, false, codewords, symbolNo);
    EXPECT_EQ(symbolNo, no + 1);
  }
}

TEST(EncodeASCII, Failures) {
  struct Case {
    const char* name;
    std::string input;
    std::uint8_t sizeChoice;
    bool rectangular;
    std::string message;
  };
  const std::string kSizeChoiceRefused = "符号尺寸选择必须在 0 到 30 之间！";
  const Case cases[] = {
      {"1559 letters", std::string(1559, 'A'), 0, false, kCapacityMessage},
      {"50 letters in a rectangle", std::string(50, 'A'), 0, true, kCapacityMessage},
      {"forced symbol too small", "ABCD", 1, false, kCapacityMessage},
      {"5001 letters fill the buffer", std::string(5001, 'A'), 0, false, kCapacityMessage},
      {"5002 letters overrun it", std::string(5002, 'A'), 0, false, kRangeCheckMessage},
      {"10002 digits are 5001 pairs", std::string(10002, '7'), 0, false, kCapacityMessage},
      {"upper shift at the last place", std::string(5000, 'A') + "\x80", 0, false,
       kRangeCheckMessage},
      {"size choice 31", "A", 31, false, kSizeChoiceRefused},
      {"size choice 255", "A", 255, false, kSizeChoiceRefused},
  };
  for (const Case& c : cases) {
    TByteArray codewords = {7};
    std::uint8_t symbolNo = 0;
    try {
      EncodeASCII(FromString(c.input), c.sizeChoice, c.rectangular, codewords, symbolNo);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const EncoderError& e) {
      EXPECT_EQ(e.what(), c.message) << c.name;
    }
    EXPECT_EQ(codewords, TByteArray({7})) << c.name << ": codewords touched";
  }
}

}  // namespace
}  // namespace ecc200
