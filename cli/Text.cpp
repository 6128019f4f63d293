// SPDX-License-Identifier: Apache-2.0
#include "Text.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "CommandLine.h"
#include "Encoding.h"
#include "ToolError.h"

namespace ecc200::cli {
namespace {

// Longer text than this converts to more bytes than any symbol holds (no
// character set here takes fewer than a byte for three of UTF-8): it goes
// to the encoder as it is, which refuses it, unconverted and unchecked.
constexpr std::size_t kLongestText = std::size_t{3} * (4 * 1558 + 16);

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Describe(int eci) {
  const char* set = EciCharset(eci);
  return std::to_string(eci) + (set != nullptr ? std::string(", ") + set : std::string());
}

std::string ReasonText(const TextBytes& text) {
  switch (text.reason) {
    case TextBytes::Reason::Latin1:
      return "none: ISO/IEC 8859-1, the default, holds the text";
    case TextBytes::Reason::NotLatin1:
      return Describe(text.eci) + ": the text has characters outside ISO/IEC 8859-1";
    case TextBytes::Reason::Given:
      return Describe(text.eci) + ", as given";
  }
  return "";
}

}  // namespace

std::string Unescape(std::string_view text, bool binary) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    const std::size_t at = i;
    const auto bad = [&](const std::string& why) -> ToolError {
      const std::string_view shown = text.substr(at, std::min<std::size_t>(text.size() - at, 8));
      return ToolError(kExitUsage, "--esc: bad escape '" + std::string(shown) + "' at byte " +
                                       std::to_string(at + 1) + ": " + why);
    };
    if (i + 1 == text.size()) {
      throw ToolError(kExitUsage, "--esc: a lone '\\' at the end of the text (write \\\\ for one)");
    }
    const char kind = text[++i];
    constexpr std::string_view simple =
        "0Eabtnvfre"
        "GR\\";
    constexpr char values[] = {0, 4, 7, 8, 9, 10, 11, 12, 13, 27, 29, 30, '\\'};
    if (const std::size_t k = simple.find(kind); k != std::string_view::npos) {
      out += values[k];
      continue;
    }
    int digits = 0, base = 0;
    long limit = 0;
    switch (kind) {
      case 'x':
        digits = 2, base = 16, limit = 0xFF;
        break;
      case 'd':
        digits = 3, base = 10, limit = 255;
        break;
      case 'o':
        digits = 3, base = 8, limit = 0377;
        break;
      case 'u':
        digits = 4, base = 16, limit = 0xFFFF;
        break;
      case 'U':
        digits = 6, base = 16, limit = 0x10FFFF;
        break;
      default:
        throw bad("unknown escape");
    }
    long value = 0;
    for (int d = 0; d < digits; ++d) {
      const char c = i + 1 < text.size() ? text[i + 1] : '\0';
      const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : std::isxdigit(static_cast<unsigned char>(c))
                        ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                        : 99;
      if (v >= base) {
        throw bad("\\" + std::string(1, kind) + " takes " + std::to_string(digits) +
                  (base == 16   ? " hex"
                   : base == 10 ? " decimal"
                                : " octal") +
                  " digits");
      }
      value = value * base + v;
      ++i;
    }
    if (value > limit) throw bad("above " + std::to_string(limit));
    if (value >= 0xD800 && value <= 0xDFFF) throw bad("a surrogate is no character");
    if (binary && value <= 0xFF && kind != 'u' && kind != 'U') {
      out += static_cast<char>(value);
    } else {
      AppendUtf8(out, static_cast<char32_t>(value));
    }
  }
  return out;
}

TData PrepareData(std::string_view input, bool hasMain, const TOptions& o,
                  TGbkConverter* converter) {
  TData data;
  data.options = o.encode;
  if (input.size() > kInputLimit || input.size() > kLongestText) {
    data.bytes = std::string(input);  // refused by the encoder whatever its bytes
    return data;
  }
  // In bytes (a file, --binary), \xHH and the like are bytes.
  const bool bytes = o.binary || o.file.has_value();
  const std::string main = o.esc ? Unescape(input, bytes) : std::string(input);
  if (converter != nullptr) {
    data.bytes = converter->Convert(main);
    return data;
  }
  if (bytes) {
    data.bytes = main;
    if (o.encode.eci >= 0)
      data.eciInfo = "ECI:             " + Describe(o.encode.eci) +
                     ", as given (the bytes are not converted)\n";
    return data;
  }
  if (const std::size_t bad = InvalidUtf8At(main); bad != std::string_view::npos) {
    throw ToolError(kExitData, "byte " + std::to_string(bad + 1) +
                                   " of the input is not valid UTF-8 (give --binary to encode "
                                   "bytes as they are)");
  }
  std::vector<std::string> texts;
  std::vector<TextSegment> segments;
  if (hasMain) segments.push_back({o.encode.eci, main});
  for (const auto& [eci, text] : o.segments) {
    texts.push_back(o.esc ? Unescape(text, false) : text);
  }
  for (std::size_t k = 0; k < texts.size(); ++k)
    segments.push_back({o.segments[k].first, texts[k]});
  try {
    if (segments.size() == 1) {
      const TextBytes text = TextToBytes(segments.front().text, segments.front().eci);
      data.bytes = text.bytes;
      data.options.eci = text.eci;
      // Plain ASCII without an ECI is not worth a line.
      const bool ascii = std::all_of(main.begin(), main.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      if (text.eci >= 0 || !ascii) data.eciInfo = "ECI:             " + ReasonText(text) + "\n";
      return data;
    }
    EncodeOptions base = o.encode;
    base.eci = -1;
    SegmentedBytes s = SegmentsToBytes(segments, base);
    data.bytes = std::move(s.bytes);
    data.options = std::move(s.options);
    for (std::size_t k = 0; k < segments.size(); ++k) {
      TextBytes t;
      t.eci = k == 0 ? data.options.eci : data.options.eciChanges[k - 1].eci;
      t.reason = s.reasons[k];
      if (k > 0 && t.reason == TextBytes::Reason::Latin1) t.reason = TextBytes::Reason::Given;
      const std::size_t from = k == 0 ? 0 : data.options.eciChanges[k - 1].at;
      data.eciInfo += "segment " + std::to_string(k + 1) + ":       ECI " + ReasonText(t) +
                      " (from byte " + std::to_string(from + 1) + ")\n";
    }
  } catch (const EncoderError& e) {
    Rethrow(e);
  }
  return data;
}

namespace {

// The code point of a valid UTF-8 character of n bytes.
char32_t CodePoint(std::string_view c) {
  const auto b = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(c[i]));
  };
  switch (c.size()) {
    case 2:
      return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3:
      return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    default:
      return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
  }
}

// Characters that a file name shows otherwise than it is, or not at all:
// the C1 controls, the soft hyphen, zero-width and joining characters, the
// marks and embeddings that turn text right to left (U+202E makes
// "\u202Egnp.exe" look like "exe.png"), the line and paragraph separators,
// the byte order mark, and the interlinear annotations and noncharacters
// at the end of the BMP.
bool Deceptive(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0xAD || c == 0x061C || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
         (c >= 0xFFF9 && c <= 0xFFFB) || c == 0xFFFE || c == 0xFFFF;
}

}  // namespace

std::string NameFromLine(std::string_view line) {
  std::string name;
  for (std::size_t i = 0; i < line.size() && name.size() < kMaxNameBytes;) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    // A whole UTF-8 character, or '_' for anything else that is unsafe.
    std::size_t n = 1;
    if (c >= 0x80) {
      n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
      if (n == 0 || i + n > line.size() ||
          InvalidUtf8At(line.substr(i, n)) != std::string_view::npos) {
        name += '_';
        ++i;
        continue;
      }
      if (Deceptive(CodePoint(line.substr(i, n)))) {
        name += '_';
        i += n;
        continue;
      }
      if (name.size() + n > kMaxNameBytes) break;
      name += line.substr(i, n);
      i += n;
      continue;
    }
    const bool safe = std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '+' || c == ',' ||
                      c == '=' || c == '@';
    name += safe && !(c == '.' && name.empty()) ? static_cast<char>(c) : '_';
    ++i;
  }
  return name.empty() ? std::string("_") : name;
}

}  // namespace ecc200::cli
