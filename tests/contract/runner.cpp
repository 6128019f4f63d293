// SPDX-License-Identifier: Apache-2.0
// The table of cases through the C++ interface: SetOption for every option,
// then CheckDataSize, EncodeText / Encode / EncodeSequence, Render. Reads
// the case stream of tests/contract/cases.py on standard input and prints
// one outcome a case, as cases.py describes.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ECC200.h"
#include "Render.h"
#include "Sheet.h"

namespace {

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(by, start);
    parts.push_back(text.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

std::string ToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 15];
  }
  return hex;
}

// "HEX*N HEX*N": the data.
std::string Data(const std::string& field) {
  std::string data;
  for (const std::string& piece : Split(field, ' ')) {
    const std::size_t star = piece.rfind('*');
    const std::string bytes = FromHex(piece.substr(0, star));
    const std::size_t count = std::stoull(piece.substr(star + 1));
    data.reserve(data.size() + bytes.size() * count);
    for (std::size_t k = 0; k < count; ++k) data += bytes;
  }
  return data;
}

// "name:T=HEX ...": each name and value text.
std::vector<std::pair<std::string, std::string>> Options(const std::string& field) {
  std::vector<std::pair<std::string, std::string>> options;
  if (field == "-") return options;
  for (const std::string& item : Split(field, ' ')) {
    const std::size_t colon = item.find(':');
    const std::size_t equals = item.find('=');
    options.emplace_back(item.substr(0, colon), FromHex(item.substr(equals + 1)));
  }
  return options;
}

std::string SymbolText(const ecc200::Symbol& s) {
  std::string hex;
  int nibble = 0, bits = 0;
  for (const std::uint8_t m : s.modules()) {
    nibble = nibble << 1 | (m != 0);
    if (++bits == 4) {
      hex += "0123456789abcdef"[nibble];
      nibble = bits = 0;
    }
  }
  if (bits != 0) hex += "0123456789abcdef"[nibble << (4 - bits)];
  const ecc200::SymbolFeatures& f = s.features();
  std::string append = "-";
  if (f.append.count != 0) {
    append = std::to_string(f.append.index) + "/" + std::to_string(f.append.count) + "/" +
             std::to_string(f.append.fileId1) + "," + std::to_string(f.append.fileId2);
  }
  return std::to_string(s.rows()) + "x" + std::to_string(s.cols()) + ":" + hex + ":" +
         std::to_string(f.eci) + ":" + append;
}

const char* CodeName(ecc200::ErrorCode code) {
  static constexpr const char* kNames[] = {
      "capacity",           "size_choice",    "range_check", "integer_overflow", "not_monic",
      "kernel_unsupported", "invalid_option", "gs1",         "charset",          "render_failed"};
  return kNames[static_cast<int>(code)];
}

std::string Figures(const ecc200::ErrorFigures& f) {
  std::string text;
  const auto add = [&](const char* name, const std::string& value) {
    text += (text.empty() ? "" : " ") + std::string(name) + "=" + value;
  };
  const auto size = [](int rows, int cols) {
    return std::to_string(rows) + "x" + std::to_string(cols);
  };
  if (f.needed >= 0) add("needed", std::to_string(f.needed));
  if (f.needed >= 0) add("at_least", f.neededAtLeast ? "1" : "0");
  if (f.capacity >= 0) add("capacity", std::to_string(f.capacity));
  if (f.symbolRows >= 0) add("symbol", size(f.symbolRows, f.symbolCols));
  if (f.askedRows >= 0) add("asked", size(f.askedRows, f.askedCols));
  return text;
}

// The characters of UTF-8 text, at most: every byte that starts one.
std::size_t Characters(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// A sheet's layout option (SetSheetOption), among the drawing's.
bool IsSheetOption(const std::string& name) {
  for (const char* n : {"sheet", "label", "rows", "cols", "margin", "gap", "crop_marks"}) {
    if (name == n) return true;
  }
  return false;
}

std::string Run(const std::string& input, const std::string& data, const std::string& encodeField,
                const std::string& renderField) {
  ecc200::EncodeOptions options;
  for (const auto& [name, value] : Options(encodeField)) ecc200::SetOption(options, name, value);
  ecc200::RenderOptions render;
  ecc200::SheetOptions sheet;
  bool onSheet = false;
  const auto renderOptions = Options(renderField);
  for (const auto& [name, value] : renderOptions) {
    // A label's size is a sheet's cell too, as the tool's --label is; it
    // makes no sheet alone.
    if (name == "label") ecc200::SetSheetOption(sheet, name, value);
    if (IsSheetOption(name) && name != "label") {
      ecc200::SetSheetOption(sheet, name, value);
      onSheet = true;
    } else {
      ecc200::SetOption(render, name, value);
    }
  }

  const bool text = input.rfind("text", 0) == 0;
  const bool sequence = input.find("-seq") != std::string::npos;
  ecc200::CheckDataSize(text ? Characters(data) : data.size(), options, sequence);
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
  std::vector<ecc200::Symbol> symbols;
  if (sequence && text) {
    const ecc200::TextBytes converted = ecc200::TextToBytes(data, options.eci);
    options.eci = converted.eci;
    symbols = ecc200::EncodeSequence(
        std::span(reinterpret_cast<const std::uint8_t*>(converted.bytes.data()),
                  converted.bytes.size()),
        options);
  } else if (sequence) {
    symbols = ecc200::EncodeSequence(bytes, options);
  } else {
    symbols.push_back(text ? ecc200::EncodeText(data, options) : ecc200::Encode(bytes, options));
  }
  std::string line = "ok\t";
  for (std::size_t k = 0; k < symbols.size(); ++k) {
    line += (k ? " " : "") + SymbolText(symbols[k]);
  }
  line += "\t";
  if (onSheet) {
    std::string pdf;
    ecc200::SheetWriter writer(render, sheet, [&](std::string_view b) { pdf += b; });
    writer.Add(symbols.front(), bytes);
    writer.Finish();
    return line + ToHex(pdf);
  }
  line += renderOptions.empty() ? "-" : ToHex(ecc200::Render(symbols.front(), render));
  return line;
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::vector<std::string> f = Split(line, '\t');
    if (f.size() != 5) {
      std::cout << f[0] << "\tbroken\tnot five fields\n";
      continue;
    }
    std::string outcome;
    try {
      outcome = Run(f[1], Data(f[2]), f[3], f[4]);
    } catch (const ecc200::EncoderError& e) {
      outcome = std::string("error\t") + CodeName(e.code()) + "\t" + Figures(e.figures());
    } catch (const std::exception& e) {
      outcome = std::string("broken\t") + e.what();
    }
    std::cout << f[0] << "\t" << outcome << "\n" << std::flush;
  }
  return 0;
}
