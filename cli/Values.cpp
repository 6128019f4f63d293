#include "Values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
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

const TSymbolInfo& ParseSize(const std::string& text) {
  if (AllDigits(text)) {
    const int no = SmallNumber(text);
    if (no < 1 || no > kSymbolCount) {
      throw ToolError(kExitUsage, "--size " + text + ": symbol numbers run from 1 to 30");
    }
    return SymbolTable[static_cast<std::size_t>(no)];
  }
  const auto x = text.find_first_of("xX");
  const int rows = x == std::string::npos ? -1 : SmallNumber(text.substr(0, x));
  const int cols = x == std::string::npos ? -1 : SmallNumber(text.substr(x + 1));
  if (rows < 0 || cols < 0) {
    throw ToolError(kExitUsage, "--size " + text +
                                    ": expected a symbol number 1 to 30 or ROWSxCOLS such as 8x18");
  }
  if (const TSymbolInfo* info = FindSymbol(rows, cols)) return *info;
  throw ToolError(kExitUsage, "--size " + text + ": no ECC200 symbol has " + std::to_string(rows) +
                                  " rows and " + std::to_string(cols) + " columns");
}

namespace {

// "A<sep>B" as two small numbers, or nothing.
std::optional<std::pair<int, int>> NumberPair(const std::string& text, char separator) {
  const auto at = text.find(separator);
  if (at == std::string::npos) return std::nullopt;
  const int a = SmallNumber(text.substr(0, at));
  const int b = SmallNumber(text.substr(at + 1));
  if (a < 0 || b < 0) return std::nullopt;
  return std::pair{a, b};
}

}  // namespace

std::pair<int, int> ParseAppend(const std::string& text) {
  const auto pair = NumberPair(text, '/');
  if (!pair || pair->second < 2 || pair->second > 16 || pair->first < 1 ||
      pair->first > pair->second) {
    throw ToolError(kExitUsage, "--append " + text +
                                    ": expected I/N, symbol I of a sequence of N, 2 <= N <= 16");
  }
  return *pair;
}

std::pair<int, int> ParseFileId(const std::string& text) {
  const auto pair = NumberPair(text, ',');
  if (!pair || pair->first < 1 || pair->first > 254 || pair->second < 1 || pair->second > 254) {
    throw ToolError(kExitUsage, "--file-id " + text + ": expected A,B, each from 1 to 254");
  }
  return *pair;
}

Colour ParseColour(const std::string& option, const std::string& text) {
  try {
    return ecc200::ParseColour(text, option);
  } catch (const EncoderError& e) {
    throw ToolError(kExitUsage, e.what());
  }
}

double ParseLength(const std::string& option, const std::string& text) {
  static const std::pair<const char*, double> kUnits[] = {
      {"mm", 1.0}, {"in", 25.4}, {"mil", 0.0254}, {"", 1.0}};
  for (const auto& [unit, mm] : kUnits) {
    const std::size_t n = std::char_traits<char>::length(unit);
    if (text.size() <= n || text.compare(text.size() - n, n, unit) != 0) continue;
    const std::string number = text.substr(0, text.size() - n);
    double value = 0;
    // Plain decimals, as the other numbers: no exponent, no inf or nan.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::fixed);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
      break;
    // The library checks the range (CheckStyle), named as the tool names
    // it; its 0 is "none", which a length given is not.
    if (value == 0) throw ToolError(kExitUsage, option + " " + text + ": a length above 0");
    return value * mm;
  }
  throw ToolError(kExitUsage,
                  option + " " + text + ": expected a length such as 0.5mm, 0.02in or 20mil");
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

double ParseDots(const std::string& text) {
  char* end = nullptr;
  const double dots = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(dots > 0)) {
    throw ToolError(kExitUsage, "--dots " + text +
                                    ": expected the diameter of a dot as a fraction of the "
                                    "module, above 0 and at most 1 (such as 0.8)");
  }
  return dots;
}

}  // namespace ecc200::cli
