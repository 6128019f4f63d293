// SPDX-License-Identifier: Apache-2.0
// What each module of the shown symbol is, in the words of the encoder's own
// explanation, for the grid's tooltips:
//
//   data 3: 142, digits 12
//   bit 5 of 8 (most significant first)
//
// names bit 5 of codeword 3, a data codeword of value 142 that holds the
// digits "12". Modules outside the codewords are "finder pattern", "clock
// track" or "corner fill".
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "ECC200.h"

class TModuleHints {
 public:
  // The hints of the symbol that the grid shows, Matrix (ColCount x
  // RowCount, 1 dark), drawn from Data. Null when the encoder's explanation
  // of Data is not that very symbol (or cannot be made): no hint is better
  // than a wrong one.
  static std::shared_ptr<const TModuleHints> ForShown(std::span<const std::uint8_t> Data,
                                                      std::span<const std::uint8_t> Matrix,
                                                      std::int32_t ColCount, std::int32_t RowCount);

  TModuleHints(ecc200::ExplainedSymbol Explained, std::span<const std::uint8_t> Data);

  const ecc200::ExplainedSymbol& Explained() const { return m_explained; }
  // The hint of the module at column ACol and row ARow; empty outside the
  // symbol.
  QString Hint(int ACol, int ARow) const;

 private:
  ecc200::ExplainedSymbol m_explained;
  std::vector<std::uint8_t> m_data;  // the bytes explained, for the meanings
};
