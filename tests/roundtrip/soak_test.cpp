// SPDX-License-Identifier: Apache-2.0
// Round-trip soak: random data of random length and byte values, with every
// size choice and both flags, encoded and read back by libdmtx (and by
// zxing-cpp below 144 x 144) to the exact bytes; data that do not fit must
// fail with the capacity message. Each shard is a CTest test of its own, so
// `ctest -j` runs them side by side, and every input comes from a fixed
// seed: a failure names its shard and input, which give it again.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ECC200.h"
#include "EncodingOracle.h"
#include "SymbolReader.h"

namespace ecc200 {
namespace {

constexpr int kShards = 8;
constexpr int kInputsPerShard = 1000;

// The byte values one input is drawn from; each gives other codewords.
enum class Alphabet { AnyByte, Digits, Ascii, HighBytes, DigitsAndLetters, kCount };

std::uint8_t DrawByte(Alphabet alphabet, std::mt19937& random) {
  auto in = [&random](int low, int high) {
    return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(low, high)(random));
  };
  switch (alphabet) {
    case Alphabet::Digits:
      return in('0', '9');
    case Alphabet::Ascii:
      return in(0, 127);
    case Alphabet::HighBytes:
      return in(128, 255);
    case Alphabet::DigitsAndLetters:
      return random() % 3 == 0 ? in('A', 'Z') : in('0', '9');
    default:
      return in(0, 255);
  }
}

// Bytes per codeword, roughly, for each alphabet.
double BytesPerCodeword(Alphabet alphabet) {
  switch (alphabet) {
    case Alphabet::Digits:
      return 2.0;
    case Alphabet::Ascii:
      return 1.0;
    case Alphabet::HighBytes:
      return 0.5;
    case Alphabet::DigitsAndLetters:
      return 1.3;
    default:
      return 0.67;
  }
}

struct SoakInput {
  TByteArray data;
  std::uint8_t sizeChoice = 0;
  bool rectangular = false;
};

// Input i of a shard. A symbol is picked first (the forced one, or one of
// those searched when the size choice is 0), then a length that fills it
// anywhere from empty to about an eighth too full.
SoakInput DrawInput(int shard, int i) {
  std::seed_seq seed{shard, i};
  std::mt19937 random(seed);
  SoakInput input;
  input.sizeChoice = static_cast<std::uint8_t>(random() % (kSymbolCount + 1));
  input.rectangular = random() % 2 == 1;
  int target = input.sizeChoice;
  if (target == 0) {
    target = input.rectangular
                 ? kLastSquare + 1 + static_cast<int>(random() % (kSymbolCount - kLastSquare))
                 : 1 + static_cast<int>(random() % kLastSquare);
  }
  const auto alphabet = static_cast<Alphabet>(random() % static_cast<unsigned>(Alphabet::kCount));
  const int capacity = SymbolTable[target].dataCW;
  const int codewords = capacity + capacity / 8 + 2;  // an eighth over, rounded down
  const double most = codewords * BytesPerCodeword(alphabet);
  const auto length =
      std::uniform_int_distribution<std::size_t>(0, static_cast<std::size_t>(most))(random);
  input.data.resize(length);
  for (auto& b : input.data) b = DrawByte(alphabet, random);
  return input;
}

class Soak : public testing::TestWithParam<int> {};

TEST_P(Soak, EveryInputReadBackOrRefused) {
  const int shard = GetParam();
  int readByDmtx = 0;
  int readByZXing = 0;
  int refused = 0;
  for (int i = 0; i < kInputsPerShard; ++i) {
    const SoakInput in = DrawInput(shard, i);
    const std::string name = "shard " + std::to_string(shard) + " input " + std::to_string(i) +
                             " (" + std::to_string(in.data.size()) + " bytes, size choice " +
                             std::to_string(in.sizeChoice) +
                             (in.rectangular ? ", rectangular)" : ")");
    const test::Outcome expected = test::ExpectedOutcome(in.data, in.sizeChoice, in.rectangular);
    TByteArray matrix;
    std::int32_t cols = 0;
    std::int32_t rows = 0;
    if (expected.symbolNo == 0) {
      ASSERT_EQ(expected.message, kCapacityMessage) << name;
      try {
        EncodeECC200(in.data, in.sizeChoice, in.rectangular, matrix, cols, rows);
        FAIL() << name << ": encoded data that do not fit";
      } catch (const EncoderError& e) {
        ASSERT_EQ(std::string(e.what()), kCapacityMessage) << name;
      }
      ++refused;
      continue;
    }
    EncodeECC200(in.data, in.sizeChoice, in.rectangular, matrix, cols, rows);
    const TSymbolInfo& s = SymbolTable[expected.symbolNo];
    ASSERT_TRUE(rows == s.rows && cols == s.cols) << name << ": " << rows << " x " << cols;

    const std::vector<std::uint8_t> bytes = test::Bytes(in.data);
    const test::GrayImage image = test::RenderMatrix(matrix, cols, rows, 3, 2);
    ASSERT_EQ(test::DecodeWithDmtx(image), bytes) << name << ", libdmtx";
    ++readByDmtx;
    if (rows != 144) {
      ASSERT_EQ(test::DecodeWithZXing(image), bytes) << name << ", zxing-cpp";
      ++readByZXing;
    }
  }
  std::printf(
      "soak shard %d: %d symbols read by libdmtx, %d by zxing-cpp, %d inputs refused for "
      "capacity\n",
      shard, readByDmtx, readByZXing, refused);
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, testing::Range(0, kShards));

}  // namespace
}  // namespace ecc200
