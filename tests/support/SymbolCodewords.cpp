// SPDX-License-Identifier: Apache-2.0
#include "SymbolCodewords.h"

namespace ecc200::test {

std::vector<std::uint8_t> ExtractCodewords(std::span<const std::uint8_t> modules,
                                           const TSymbolInfo& s) {
  if (modules.size() != static_cast<std::size_t>(s.rows) * s.cols) ThrowRangeCheck();
  const std::vector<ModuleRole> roles = MapModules(s);
  std::vector<std::uint8_t> codewords(static_cast<std::size_t>(s.dataCW + s.eccCW));
  for (std::size_t i = 0; i < roles.size(); ++i) {
    if (roles[i].kind != ModuleRole::Codeword || modules[i] == 0) continue;
    codewords[roles[i].codeword - 1u] |= static_cast<std::uint8_t>(0x80u >> (roles[i].bit - 1u));
  }
  return codewords;
}

}  // namespace ecc200::test
