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
  const ecc200::Symbol& symbol = m_explained.symbol;
  if (ACol < 0 || ACol >= symbol.cols() || ARow < 0 || ARow >= symbol.rows()) return {};
  const ecc200::ModuleRole& module =
      m_explained.modules[static_cast<std::size_t>(ARow) * symbol.cols() + ACol];
  switch (module.kind) {
    case ecc200::ModuleRole::Finder: return QStringLiteral("finder pattern");
    case ecc200::ModuleRole::Clock: return QStringLiteral("clock track");
    case ecc200::ModuleRole::CornerFill: return QStringLiteral("corner fill");
    case ecc200::ModuleRole::Codeword: break;
  }
  // Codewords are counted from 1 in the map, from 0 in the notes.
  const std::size_t k = module.codeword - 1u;
  const ecc200::CodewordNote& note = m_explained.notes[k];
  // One pass over the pattern: a meaning that holds "%1" stays as it is.
  return QStringLiteral("%1 %2: %3, %4\nbit %5 of 8 (most significant first)")
      .arg(QLatin1String(ecc200::RoleName(note.role)), QString::number(module.codeword),
           QString::number(symbol.codewords()[k]),
           QString::fromStdString(ecc200::Meaning(m_explained, k, m_data)),
           QString::number(module.bit));
}
