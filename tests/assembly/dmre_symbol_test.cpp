// SPDX-License-Identifier: Apache-2.0
// Whole DMRE symbols (ISO/IEC 21471): read back by zxing-cpp, equal module
// for module to zint's, and chosen by Encode by area.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ECC200.h"
#include "SymbolReader.h"
#include "ZintSymbol.h"

namespace ecc200 {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

EncodeOptions Forced(const TSymbolInfo& s) {
  EncodeOptions options;
  options.rows = s.rows;
  options.cols = s.cols;
  return options;
}

bool Fits(std::span<const std::uint8_t> data, const EncodeOptions& options) {
  try {
    (void)Encode(data, options);
    return true;
  } catch (const EncoderError& e) {
    if (e.code() != ErrorCode::Capacity) throw;
    return false;
  }
}

// Each size twice: nearly empty (pads), and filled with the longest prefix of
// mixed bytes (digits, upper and lower case, bytes above 127) that it holds,
// which leaves at most a codeword or two. zxing-cpp must give the bytes back.
TEST(DmreSymbols, EverySizeReadBackByZXing) {
  std::mt19937 random(21471);
  std::vector<std::uint8_t> mixed(300);
  for (auto& b : mixed) {
    const unsigned kind = random() % 4;
    b = static_cast<std::uint8_t>(kind == 0   ? '0' + random() % 10
                                  : kind == 1 ? 'A' + random() % 26
                                  : kind == 2 ? 'a' + random() % 26
                                              : 128 + random() % 128);
  }
  for (const TSymbolInfo& s : DmreTable) {
    std::size_t low = 0, high = mixed.size();
    while (low < high) {
      const std::size_t mid = (low + high + 1) / 2;
      if (Fits(std::span(mixed).first(mid), Forced(s)))
        low = mid;
      else
        high = mid - 1;
    }
    const std::vector<std::uint8_t> full(mixed.begin(),
                                         mixed.begin() + static_cast<std::ptrdiff_t>(low));
    for (const std::vector<std::uint8_t>& data : {Bytes("A"), full}) {
      const Symbol symbol = Encode(data, Forced(s));
      ASSERT_EQ(symbol.info().id, s.id);
      ASSERT_EQ(symbol.rows(), s.rows);
      ASSERT_EQ(symbol.cols(), s.cols);
      ASSERT_EQ(symbol.modules().size(), static_cast<std::size_t>(s.rows * s.cols));
      if (data.size() > 1) {
        EXPECT_GE(symbol.dataUsed() + 2, static_cast<std::size_t>(s.dataCW)) << s.id;
      }
      EXPECT_EQ(test::ReadSymbol(symbol, test::Reader::ZXing), data)
          << s.rows << "x" << s.cols << ", " << data.size() << " bytes";
    }
  }
}

// Digits only: pairs of ASCII digits are the fewest codewords in every
// encoder, so zint and we write the same codewords, and the symbols must
// agree in every module: check codewords, placement (the row wrap of 26 x 40
// and 26 x 48 too) and patterns. The symbols are full, or one codeword short:
// a first pad is 129 in both, while further pads are 129 in ours and
// randomised in zint's.
TEST(DmreSymbols, EqualToZintModuleForModule) {
  if (!test::ZintAvailable()) GTEST_SKIP() << "no zint program";
  for (const TSymbolInfo& s : DmreTable) {
    for (int digits : {2 * s.dataCW, 2 * s.dataCW - 1, 2 * s.dataCW - 2}) {
      std::string text;
      for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + (i * 7 + s.id) % 10);
      EncodeOptions options = Forced(s);
      options.scheme = Scheme::Ascii;
      const Symbol ours = Encode(text, options);
      const auto zint =
          test::ZintModules(Bytes(text), "--dmre --vers=" + std::to_string(s.id), s.rows, s.cols);
      ASSERT_TRUE(zint.has_value()) << s.rows << "x" << s.cols;
      EXPECT_TRUE(
          std::equal(ours.modules().begin(), ours.modules().end(), zint->begin(), zint->end()))
          << s.rows << "x" << s.cols << ", " << digits << " digits";
    }
  }
}

// Data of n codewords (2n digits) in the symbol Encode chooses.
std::string ChosenSize(int codewords, Shape shape, bool dmre) {
  EncodeOptions options;
  options.shape = shape;
  options.dmre = dmre;
  const Symbol s = Encode(std::string(static_cast<std::size_t>(2 * codewords), '7'), options);
  return std::to_string(s.rows()) + "x" + std::to_string(s.cols());
}

// With dmre the automatic choice takes the smallest area among all the
// shapes allowed; on a tie a square, then an ISO/IEC 16022 rectangle, then
// the smaller capacity.
TEST(DmreSymbols, EncodeChoosesTheSmallestArea) {
  struct Case {
    int codewords;
    Shape shape;
    bool dmre;
    const char* size;
  };
  const Case cases[] = {
      {18, Shape::Rectangle, false, "12x36"},  // without dmre, as before
      {49, Shape::Rectangle, false, "16x48"},
      {17, Shape::Rectangle, true, "8x48"},   // 384 modules against 12 x 36's 432
      {22, Shape::Rectangle, true, "12x36"},  // 432 against 8 x 64's 512
      {33, Shape::Rectangle, true, "20x36"},  // 720
      {38, Shape::Rectangle, true, "20x36"},  // 720, not 8 x 96 (768, 38 codewords)
      {45, Shape::Rectangle, true, "16x48"},  // 768
      {63, Shape::Rectangle, true, "26x40"},  // 1040 against 12 x 88's 1056
      {64, Shape::Rectangle, true, "26x40"},
      {71, Shape::Rectangle, true, "22x48"},  // 1056: 12 x 88 holds 64 only
      {80, Shape::Rectangle, true, "24x48"},  // 1152: 8 x 144 holds 63 only
      {118, Shape::Rectangle, true, "26x64"},
      {50, Shape::Any, true, "20x44"},  // 880 against 32 x 32's 1024
      {62, Shape::Any, true, "32x32"},  // 1024: the square before 16 x 64
      {18, Shape::Any, true, "18x18"},
      {50, Shape::Square, true, "32x32"},  // dmre adds rectangles only
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChosenSize(c.codewords, c.shape, c.dmre), c.size)
        << c.codewords << " codewords, dmre " << c.dmre;
  }
}

TEST(DmreSymbols, CapacityAndForcedSizes) {
  EncodeOptions rect;
  rect.shape = Shape::Rectangle;
  rect.dmre = true;
  EXPECT_FALSE(Fits(Bytes(std::string(std::size_t{2} * 119, '7')), rect));
  rect.dmre = false;
  EXPECT_FALSE(Fits(Bytes(std::string(std::size_t{2} * 50, '7')), rect));
  // A forced DMRE size needs no dmre option.
  const Symbol forced = Encode("12345", Forced(DmreTable[46]));
  EXPECT_EQ(forced.info().id, 46);
  try {
    EncodeOptions options;
    options.rows = 8;
    options.cols = 50;
    (void)Encode("1", options);
    ADD_FAILURE() << "8 x 50 accepted";
  } catch (const EncoderError& e) {
    EXPECT_EQ(e.code(), ErrorCode::SizeChoice);
  }
}

}  // namespace
}  // namespace ecc200
