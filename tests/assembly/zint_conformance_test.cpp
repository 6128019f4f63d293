// SPDX-License-Identifier: Apache-2.0
// Bit for bit with zint: the same data, encoded by zint's library and by
// ours in the same size, give the same matrix on every one of the 48 sizes
// (30 of ISO/IEC 16022, 18 DMRE), pads, check codewords, placement and
// patterns included. The data are chosen so that both encoders must write
// the same codewords: where two encodations are equally short, encoders may
// choose either, and then only a reader can judge them (the decoder tests).
// 144 x 144 is compared in the order zint writes, our compatible order.
#include <gtest/gtest.h>
#include <zint.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ECC200.h"
#include "SymbolCodewords.h"

namespace ecc200 {
namespace {

struct ZintOptions {
  int inputMode = DATA_MODE;
  int eci = 0;
  int appendIndex = 0, appendCount = 0;
  std::string appendId = "";
  bool readerInit = false;
};

// zint's symbol of data in the size its option_2 numbers `version` (1-24
// the squares, 25-30 the rectangles, 31-48 DMRE), row by row, 1 dark; its
// rows and cols; nothing when zint refuses.
struct ZintMatrix {
  int rows = 0, cols = 0;
  std::vector<std::uint8_t> modules;
};

std::optional<ZintMatrix> ZintEncode(const std::string& data, int version, const ZintOptions& o) {
  const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(),
                                                                    ZBarcode_Delete);
  symbol->symbology = BARCODE_DATAMATRIX;
  symbol->option_2 = version;
  symbol->option_3 = version > 30 ? DM_DMRE : DM_SQUARE;
  symbol->input_mode = o.inputMode;
  symbol->eci = o.eci;
  if (o.readerInit) symbol->output_options |= READER_INIT;
  if (o.appendCount != 0) {
    symbol->structapp.index = o.appendIndex;
    symbol->structapp.count = o.appendCount;
    snprintf(symbol->structapp.id, sizeof symbol->structapp.id, "%s", o.appendId.c_str());
  }
  const int status =
      ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                      static_cast<int>(data.size()));
  if (status >= ZINT_ERROR) return std::nullopt;
  ZintMatrix m{symbol->rows, symbol->width, {}};
  for (int r = 0; r < m.rows; ++r) {
    for (int c = 0; c < m.cols; ++c) {
      m.modules.push_back((symbol->encoded_data[r][c / 8] >> (c % 8)) & 1);
    }
  }
  return m;
}

// Every size in zint's numbering: ours in the same order.
std::vector<const TSymbolInfo*> Sizes() {
  std::vector<const TSymbolInfo*> sizes;
  for (const TSymbolInfo& s : SymbolTable) sizes.push_back(&s);
  for (const TSymbolInfo& s : DmreTable) sizes.push_back(&s);
  return sizes;
}

// Compares the two matrices of data in size number `version`; true when
// both encoders wrote one and they agree.
bool SameMatrix(const std::string& data, int version, EncodeOptions ours, const ZintOptions& z,
                const std::string& what) {
  const TSymbolInfo& size = *Sizes()[static_cast<std::size_t>(version - 1)];
  const std::optional<ZintMatrix> theirs = ZintEncode(data, version, z);
  if (!theirs) {
    ADD_FAILURE() << what << ": zint refused it in " << size.rows << "x" << size.cols;
    return false;
  }
  if (theirs->rows != size.rows || theirs->cols != size.cols) {
    ADD_FAILURE() << what << ": zint's version " << version << " is " << theirs->rows << "x"
                  << theirs->cols << ", not " << size.rows << "x" << size.cols;
    return false;
  }
  ours.rows = size.rows;
  ours.cols = size.cols;
  ours.order144 = Order144::Compat;
  const Symbol symbol = Encode(data, ours);
  if (!std::ranges::equal(symbol.modules(), theirs->modules)) {
    // The codewords both matrices hold say where they part.
    const auto list = [&](std::span<const std::uint8_t> modules) {
      std::string text;
      for (const int c : test::ExtractCodewords(modules, size)) {
        text += ' ';
        text += std::to_string(c);
      }
      return text;
    };
    ADD_FAILURE() << what << ": the matrices of " << size.rows << "x" << size.cols
                  << " differ\n  ours:" << list(symbol.modules())
                  << "\n  zint:" << list(theirs->modules);
    return false;
  }
  return true;
}

TEST(ZintConformance, DigitsOfEveryLengthInEverySize) {
  // Digits are pairs in ASCII, the fewest codewords there are: from one
  // digit (zint refuses empty data) to the size's capacity, every length of
  // the last 80 (every count of pads up to 40, odd and even) and every
  // ninth below them (zint's encoder, the slower, takes most of the time).
  for (int version = 1; version <= 48; ++version) {
    const TSymbolInfo& size = *Sizes()[static_cast<std::size_t>(version - 1)];
    const int full = 2 * size.dataCW;
    for (int length = 1; length <= full; length += length < full - 80 ? 9 : 1) {
      const std::string digits = [&] {
        std::string d;
        for (int k = 0; k < length; ++k) d += static_cast<char>('0' + (k * 7 + 3) % 10);
        return d;
      }();
      if (!SameMatrix(digits, version, {}, {}, std::to_string(length) + " digits")) break;
    }
  }
}

TEST(ZintConformance, FeaturesInEverySize) {
  struct Case {
    const char* name;
    std::string data;
    EncodeOptions ours;
    ZintOptions zint;
  };
  EncodeOptions eci;
  eci.eci = 26;
  EncodeOptions gs1;
  gs1.gs1 = true;
  EncodeOptions append;
  append.append = {2, 3, 17, 201};
  EncodeOptions init;
  init.readerInit = true;
  const std::vector<Case> cases = {
      {"a single letter", "A", {}, {}},
      // Eight bytes above 127: 16 codewords with upper shifts, 10 in Base256.
      {"a Base256 run", "\xc4\xd6\xdc\xe4\xf6\xfc\xdf\xe9", {}, {}},
      {"ECI 26 text", "\xc3\x84\xc3\x96\xc3\x9c\xc3\xa4\xc3\xb6\xc3\xbc", eci, {.eci = 26}},
      // Fixed-length fields of digits only: FNC1 first, then digit pairs.
      {"a GS1 element string", "[01]09521234543213[17]251231", gs1, {.inputMode = GS1_MODE}},
      {"a structured-append symbol",
       "7",
       append,
       {.appendIndex = 2, .appendCount = 3, .appendId = "017201"}},
      {"a reader-programming symbol", "7", init, {.readerInit = true}},
  };
  for (const Case& c : cases) {
    for (int version = 1; version <= 48; ++version) {
      const TSymbolInfo& size = *Sizes()[static_cast<std::size_t>(version - 1)];
      EncodeOptions o = c.ours;
      o.rows = size.rows;
      o.cols = size.cols;
      std::optional<Symbol> symbol;
      try {
        symbol = Encode(c.data, o);
      } catch (const EncoderError&) {
        continue;  // the smallest sizes do not hold the longer data
      }
      // A Base256 run that fills the symbol to its last codeword may have
      // the length 0, "to the end of the symbol" (ISO/IEC 16022, 5.2.9.1),
      // which we write and zint does not; readers take both.
      if (symbol->dataUsed() == static_cast<std::size_t>(size.dataCW) &&
          symbol->plan().back().scheme == Scheme::Base256) {
        continue;
      }
      SameMatrix(c.data, version, c.ours, c.zint, c.name);
    }
  }
}

}  // namespace
}  // namespace ecc200
