// Codeword notes in words, for pictures, listings and tooltips.
#include "Explain.h"

#include <cstdio>
#include <string>

namespace ecc200 {

const char* SchemeTitle(Scheme scheme) {
  switch (scheme) {
    case Scheme::Ascii: return "ASCII";
    case Scheme::C40: return "C40";
    case Scheme::Text: return "Text";
    case Scheme::X12: return "X12";
    case Scheme::Edifact: return "EDIFACT";
    case Scheme::Base256: return "Base256";
    case Scheme::Auto: break;
  }
  return "auto";
}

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

}  // namespace

const char* RoleName(CodewordNote::Role role) {
  switch (role) {
    case CodewordNote::Role::Data: return "data";
    case CodewordNote::Role::Pad: return "pad";
    case CodewordNote::Role::Check: return "check";
  }
  return "?";
}

std::string Meaning(const ExplainedSymbol& explained, std::size_t k,
                    std::span<const std::uint8_t> data) {
  using Kind = CodewordNote::Kind;
  const CodewordNote& n = explained.notes.at(k);
  const SymbolFeatures& f = explained.symbol.features();
  const std::size_t end = std::min(n.end, data.size());
  const std::span<const std::uint8_t> bytes =
      n.begin < end ? data.subspan(n.begin, end - n.begin) : std::span<const std::uint8_t>();
  switch (n.kind) {
    case Kind::Value: {
      if (n.scheme == Scheme::Ascii && bytes.size() == 2) {
        return "digits " + std::string(bytes.begin(), bytes.end());
      }
      return std::string(SchemeTitle(n.scheme)) + " " + Quoted(bytes);
    }
    case Kind::Latch: return std::string("latch to ") + SchemeTitle(n.scheme);
    case Kind::Unlatch: return std::string("unlatch from ") + SchemeTitle(n.scheme) + " to ASCII";
    case Kind::UpperShift: return "upper shift for " + Quoted(bytes);
    case Kind::Fnc1: return k == 0 || (f.append.count != 0 && k == 4) ? "FNC1, GS1 data" : "FNC1, field separator";
    case Kind::Length: return "Base256 length";
    case Kind::Eci: return "ECI " + std::to_string(n.block);
    case Kind::StructuredAppend:
      return "structured append, symbol " + std::to_string(f.append.index) + " of " +
             std::to_string(f.append.count) + ", file id " + std::to_string(f.append.fileId1) +
             "," + std::to_string(f.append.fileId2);
    case Kind::ReaderProgramming: return "reader programming";
    case Kind::Macro: return "macro 0" + std::to_string(f.macro);
    case Kind::Pad: return "pad";
    case Kind::Check: return "check, block " + std::to_string(n.block);
  }
  return "";
}

}  // namespace ecc200
