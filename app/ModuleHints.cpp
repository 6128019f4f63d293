// SPDX-License-Identifier: Apache-2.0
#include "ModuleHints.h"

#include <algorithm>
#include <utility>

std::shared_ptr<const TModuleHints> TModuleHints::ForShown(std::span<const std::uint8_t> Data,
                                                           std::span<const std::uint8_t> Matrix,
                                                           std::int32_t ColCount,
                                                           std::int32_t RowCount) {
  // ASCII alone with plain pads gives the codewords of EncodeECC200, whose
  // symbol the grid shows; only an ISO/IEC 15434 05 or 06 message differs
  // (the explanation writes it as a macro), and the comparison below
  // catches that.
  ecc200::EncodeOptions options;
  options.scheme = ecc200::Scheme::Ascii;
  options.pads = ecc200::Pads::Plain;
  ecc200::ExplainedSymbol explained;
  try {
    explained = ecc200::Explain(Data, options);
  } catch (const ecc200::EncoderError&) {
    return nullptr;
  }
  const ecc200::Symbol& symbol = explained.symbol;
  if (symbol.cols() != ColCount || symbol.rows() != RowCount ||
      !std::ranges::equal(symbol.modules(), Matrix))
    return nullptr;
  return std::make_shared<const TModuleHints>(std::move(explained), Data);
}

TModuleHints::TModuleHints(ecc200::ExplainedSymbol Explained, std::span<const std::uint8_t> Data)
    : m_explained(std::move(Explained)), m_data(Data.begin(), Data.end()) {}

QString TModuleHints::Hint(int ACol, int ARow) const {
  return QString::fromStdString(ecc200::ModuleHint(m_explained, ARow, ACol, m_data));
}
