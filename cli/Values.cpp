// SPDX-License-Identifier: Apache-2.0
#include "Values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>

#include "ToolError.h"

namespace ecc200::cli {

std::optional<long> ParseDecimal(const std::string& text, long first, long last) {
  const auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
  if (text.empty() || !std::all_of(text.begin(), text.end(), digit)) return std::nullopt;
  const std::size_t start = std::min(text.find_first_not_of('0'), text.size() - 1);
  long number = -1;
  if (text.size() - start <= 9)
    std::from_chars(text.data() + start, text.data() + text.size(), number);
  if (number < first || number > last) return std::nullopt;
  return number;
}

namespace {

bool AllDigits(const std::string& s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A decimal number of at most four digits, or -1.
int SmallNumber(const std::string& s) {
  if (s.size() > 4) return -1;
  return static_cast<int>(ParseDecimal(s, 0, 9999).value_or(-1));
}

}  // namespace

std::string SizeName(const std::string& text) {
  if (!AllDigits(text)) return text;
  const int no = SmallNumber(text);
  if (no < 1 || no > kSymbolCount) {
    throw ToolError(kExitUsage, "--size " + text + ": symbol numbers run from 1 to 30");
  }
  const TSymbolInfo& s = SymbolTable[static_cast<std::size_t>(no)];
  return std::to_string(s.rows) + "x" + std::to_string(s.cols);
}

Format LibraryFormat(TFormat format) {
  switch (format) {
    case TFormat::PNG:
      return Format::PNG;
    case TFormat::SVG:
      return Format::SVG;
    case TFormat::PDF:
      return Format::PDF;
    case TFormat::EPS:
      return Format::EPS;
    case TFormat::PBM:
      return Format::PBM;
    case TFormat::Text:
      return Format::Text;
    case TFormat::Matrix:
    case TFormat::Codewords:
      break;
  }
  return Format::Matrix;
}

std::optional<TFormat> FormatOfPath(const std::string& path) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return std::nullopt;
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  // .txt is Text's, the first of the formats written so.
  for (const TFormat f :
       {TFormat::PNG, TFormat::SVG, TFormat::PBM, TFormat::PDF, TFormat::EPS, TFormat::Text}) {
    if (ext == FormatExtension(f)) return f;
  }
  return std::nullopt;
}

const char* FormatExtension(TFormat format) {
  switch (format) {
    case TFormat::PNG:
      return ".png";
    case TFormat::SVG:
      return ".svg";
    case TFormat::PBM:
      return ".pbm";
    case TFormat::PDF:
      return ".pdf";
    case TFormat::EPS:
      return ".eps";
    case TFormat::Text:
    case TFormat::Matrix:
    case TFormat::Codewords:
      return ".txt";
  }
  return "";
}

std::pair<int, std::string> ParseSegment(const std::string& text) {
  const auto comma = text.find(',');
  const std::string number = text.substr(0, comma);
  const bool ok = comma != std::string::npos && AllDigits(number) && number.size() <= 6;
  if (!ok) {
    throw ToolError(kExitUsage, "--seg " + text + ": expected N,TEXT with an ECI N 0 to 999999");
  }
  return {std::stoi(number), text.substr(comma + 1)};
}

}  // namespace ecc200::cli
