// SPDX-License-Identifier: Apache-2.0
// The two orders of the check codewords of 144 x 144: ISO/IEC 16022's, which
// libdmtx reads, and the one most encoders write (zint's) and zxing-cpp
// reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ECC200.h"
#include "Stages.h"
#include "SymbolCodewords.h"
#include "SymbolReader.h"
#include "ZintSymbol.h"

namespace ecc200 {
namespace {

const TSymbolInfo& k144 = SymbolTable[kLastSquare];

EncodeOptions Options(Order144 order, int size = 0) {
  EncodeOptions options;
  options.order144 = order;
  options.rows = size;
  options.cols = size;
  return options;
}

std::vector<std::uint8_t> RandomBytes(std::mt19937& random, std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

bool SameModules(const Symbol& ours, const TByteArray& theirs) {
  return std::equal(ours.modules().begin(), ours.modules().end(), theirs.begin(), theirs.end());
}

// Each reader takes its order: libdmtx the standard's, zxing-cpp the
// compatible one, from the automatic choice and from a forced size alike.
TEST(Order144, EachReaderReadsItsOrder) {
  std::mt19937 random(144);
  const std::vector<std::uint8_t> bytes = RandomBytes(random, 1500);
  for (int size : {0, 144}) {
    const Symbol iso = Encode(bytes, Options(Order144::Iso, size));
    const Symbol compat = Encode(bytes, Options(Order144::Compat, size));
    ASSERT_EQ(compat.rows(), 144);
    EXPECT_EQ(compat.info().id, kLastSquare);
    EXPECT_EQ(test::ReadSymbol(iso, test::Reader::Dmtx), bytes) << size;
    EXPECT_EQ(test::ReadSymbol(compat, test::Reader::ZXing), bytes) << size;
  }
}

// The order moves check codewords of 144 x 144 only: the same data codewords,
// the same check codewords in another order; every other size (chosen or
// forced, square, rectangle or DMRE) is the same in both.
TEST(Order144, MovesOnlyTheCheckCodewordsOf144) {
  std::mt19937 random(145);
  const std::vector<std::uint8_t> bytes = RandomBytes(random, 1200);
  const Symbol iso = Encode(bytes, Options(Order144::Iso, 144));
  const Symbol compat = Encode(bytes, Options(Order144::Compat, 144));
  EXPECT_TRUE(std::ranges::equal(iso.dataCodewords(), compat.dataCodewords()));
  EXPECT_FALSE(std::ranges::equal(iso.checkCodewords(), compat.checkCodewords()));
  std::vector<std::uint8_t> a(iso.checkCodewords().begin(), iso.checkCodewords().end());
  std::vector<std::uint8_t> b(compat.checkCodewords().begin(), compat.checkCodewords().end());
  std::ranges::sort(a);
  std::ranges::sort(b);
  EXPECT_EQ(a, b);
  const std::vector<std::uint8_t> codewords(compat.codewords().begin(), compat.codewords().end());
  EXPECT_EQ(test::ExtractCodewords(compat.modules(), k144), codewords);

  const struct {
    int rows, cols;
    std::size_t length;
  } others[] = {{0, 0, 1000}, {132, 132, 1000}, {52, 52, 150}, {16, 48, 20}, {26, 40, 60}};
  for (const auto& other : others) {
    const std::vector<std::uint8_t> part(bytes.begin(),
                                         bytes.begin() + static_cast<std::ptrdiff_t>(other.length));
    EncodeOptions options = Options(Order144::Iso);
    options.rows = other.rows;
    options.cols = other.cols;
    const Symbol one = Encode(part, options);
    options.order144 = Order144::Compat;
    const Symbol two = Encode(part, options);
    EXPECT_NE(one.rows(), 144);
    EXPECT_TRUE(std::ranges::equal(one.modules(), two.modules()))
        << other.rows << "x" << other.cols;
  }
}

// zint writes the compatible order: with the data codewords equal, its
// symbol and ours agree in every module. 3116 digits are 1558 digit pairs in
// any encoder; for other data zint's own data codewords, read out of its
// symbol, go through our check codewords, placement and assembly.
TEST(Order144, CompatEqualsZintModuleForModule) {
  if (!test::ZintAvailable()) GTEST_SKIP() << "no zint program";
  std::string digits;
  for (int i = 0; i < 3116; ++i) digits += static_cast<char>('0' + (i * 7 + i / 10) % 10);
  EncodeOptions options = Options(Order144::Compat, 144);
  options.scheme = Scheme::Ascii;
  const Symbol ours = Encode(digits, options);
  const std::vector<std::uint8_t> digitBytes(digits.begin(), digits.end());
  const auto zintDigits = test::ZintModules(digitBytes, "--vers=24", 144, 144);
  ASSERT_TRUE(zintDigits.has_value());
  EXPECT_TRUE(SameModules(ours, *zintDigits));
  options.order144 = Order144::Iso;
  EXPECT_FALSE(SameModules(Encode(digits, options), *zintDigits));

  std::mt19937 random(146);
  for (std::size_t length : {40u, 900u, 1500u}) {
    const std::vector<std::uint8_t> bytes = RandomBytes(random, length);
    const auto zint = test::ZintModules(bytes, "--vers=24", 144, 144);
    ASSERT_TRUE(zint.has_value()) << length;
    const std::vector<std::uint8_t> codewords =
        test::ExtractCodewords({zint->data(), zint->size()}, k144);
    TByteArray data;
    data.assign(codewords.data(), static_cast<std::size_t>(k144.dataCW));
    for (TKernel kernel : {TKernel::Plain, FastestKernel()}) {
      TByteArray stream, mapping, symbol;
      internal::ComputeCheckCodewords(k144, data, stream, kernel, Order144::Compat);
      internal::PlaceCodewords(k144, stream, mapping, kernel);
      internal::AssembleSymbol(k144, mapping, symbol);
      EXPECT_EQ(symbol, *zint) << length << " bytes, " << KernelName(kernel);
    }
  }
}

}  // namespace
}  // namespace ecc200
