// SPDX-License-Identifier: Apache-2.0
// Codeword notes in words, for pictures, listings and tooltips.
#include "Explain.h"

#include <cstdio>
#include <string>
#include <vector>

namespace ecc200 {

namespace {

// Bytes as text: printable ASCII as it is, CR as \r, others as \xHH.
std::string Quoted(std::span<const std::uint8_t> bytes) {
  std::string text = "'";
  for (std::uint8_t b : bytes) {
    if (b == '\r') {
      text += "\\r";
    } else if (b >= 32 && b < 127 && b != '\\' && b != '\'') {
      text += static_cast<char>(b);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      text += hex;
    }
  }
  return text + "'";
}

// The characters a codeword carries: quoted runs of bytes, FNC1 by name
// ("FNC1 '21'").
std::string Carried(std::span<const std::uint16_t> chars) {
  std::string text;
  std::vector<std::uint8_t> run;
  const auto flush = [&] {
    if (run.empty()) return;
    if (!text.empty()) text += ' ';
    text += Quoted(run);
    run.clear();
  };
  for (const std::uint16_t c : chars) {
    if (c == kFnc1Character) {
      flush();
      if (!text.empty()) text += ' ';
      text += "FNC1";
    } else {
      run.push_back(static_cast<std::uint8_t>(c));
    }
  }
  flush();
  return text.empty() ? "''" : text;
}

}  // namespace

const char* RoleName(CodewordNote::Role role) {
  switch (role) {
    case CodewordNote::Role::Data:
      return "data";
    case CodewordNote::Role::Pad:
      return "pad";
    case CodewordNote::Role::Check:
      return "check";
  }
  return "?";
}

std::string Meaning(const ExplainedSymbol& explained, std::size_t k,
                    std::span<const std::uint8_t> data) {
  using Kind = CodewordNote::Kind;
  const CodewordNote& n = explained.notes.at(k);
  const SymbolFeatures& f = explained.symbol.features();
  // The characters the codeword carries; the caller's bytes where the
  // explanation does not have them.
  std::span<const std::uint16_t> chars;
  std::vector<std::uint16_t> fromData;
  const std::vector<std::uint16_t>& all = explained.characters;
  if (n.charBegin < n.charEnd && n.charEnd <= all.size()) {
    chars = std::span(all).subspan(n.charBegin, n.charEnd - n.charBegin);
  } else if (all.empty()) {
    const std::size_t end = std::min(n.end, data.size());
    if (n.begin < end) {
      const auto part = data.subspan(n.begin, end - n.begin);
      fromData.assign(part.begin(), part.end());
    }
    chars = fromData;
  }
  switch (n.kind) {
    case Kind::Value: {
      if (n.scheme == Scheme::Ascii && chars.size() == 2) {
        return std::string("digits ") + static_cast<char>(chars[0]) + static_cast<char>(chars[1]);
      }
      return std::string(SchemeTitle(n.scheme)) + " " + Carried(chars);
    }
    case Kind::Latch:
      return std::string("latch to ") + SchemeTitle(n.scheme);
    case Kind::Unlatch:
      return std::string("unlatch from ") + SchemeTitle(n.scheme) + " to ASCII";
    case Kind::UpperShift:
      return "upper shift for " + Carried(chars);
    case Kind::Fnc1:
      return k == 0 || (f.append.count != 0 && k == 4) ? "FNC1, GS1 data" : "FNC1, field separator";
    case Kind::Length:
      return "Base256 length";
    case Kind::Eci:
      return "ECI " + std::to_string(n.block);
    case Kind::StructuredAppend:
      return "structured append, symbol " + std::to_string(f.append.index) + " of " +
             std::to_string(f.append.count) + ", file id " + std::to_string(f.append.fileId1) +
             "," + std::to_string(f.append.fileId2);
    case Kind::ReaderProgramming:
      return "reader programming";
    case Kind::Macro:
      return "macro 0" + std::to_string(f.macro);
    case Kind::Pad: {
      // The first pad is 129; a randomised one never is.
      const std::uint8_t value = explained.symbol.codewords()[k];
      return value == 129 ? "pad" : "pad, randomised " + std::to_string(value);
    }
    case Kind::Check:
      return "check, block " + std::to_string(n.block);
  }
  return "";
}

std::string ModuleHint(const ExplainedSymbol& explained, int row, int col,
                       std::span<const std::uint8_t> data) {
  const Symbol& symbol = explained.symbol;
  if (col < 0 || col >= symbol.cols() || row < 0 || row >= symbol.rows()) return {};
  const ModuleRole& module = explained.modules[static_cast<std::size_t>(row) * symbol.cols() + col];
  switch (module.kind) {
    case ModuleRole::Finder:
      return "finder pattern";
    case ModuleRole::Clock:
      return "clock track";
    case ModuleRole::CornerFill:
      return "corner fill";
    case ModuleRole::Codeword:
      break;
  }
  // Codewords are counted from 1 in the map, from 0 in the notes.
  const std::size_t k = module.codeword - 1u;
  return std::string(RoleName(explained.notes[k].role)) + " " + std::to_string(module.codeword) +
         ": " + std::to_string(symbol.codewords()[k]) + ", " + Meaning(explained, k, data) +
         "\nbit " + std::to_string(module.bit) + " of 8 (most significant first)";
}

}  // namespace ecc200
