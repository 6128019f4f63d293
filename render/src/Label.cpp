// SPDX-License-Identifier: Apache-2.0
// The symbol's human-readable text, captions and label: what the lines say
// and where the parts go.
#include "Label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ecc200::render {
namespace {

constexpr double kMmPerPoint = 25.4 / 72;
constexpr double kLinePitch = 1.25;  // baseline to baseline, in ems
constexpr double kTextGap = 0.3;     // between the quiet zone and the text, in ems

// A character that the font cannot show, as text it can.
std::u32string Escaped(char32_t cp, bool byte) {
  char text[16];
  if (byte) {
    std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned>(cp));
  } else {
    std::snprintf(text, sizeof text, "\\u{%X}", static_cast<unsigned>(cp));
  }
  return {text, text + std::char_traits<char>::length(text)};
}

// The next character of UTF-8 at data[k], or nothing where the bytes are
// not UTF-8 (k then moves by one byte).
std::optional<char32_t> NextUtf8(std::span<const std::uint8_t> data, std::size_t& k) {
  const std::uint8_t b = data[k];
  const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (length == 0 || k + length > data.size()) {
    ++k;
    return std::nullopt;
  }
  char32_t cp = length == 1 ? b : b & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((data[k + i] & 0xC0) != 0x80) {
      ++k;
      return std::nullopt;
    }
    cp = (cp << 6) | (data[k + i] & 0x3F);
  }
  static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++k;
    return std::nullopt;
  }
  k += static_cast<std::size_t>(length);
  return cp;
}

// Splits text at spaces into words (runs of spaces are one break).
std::vector<std::u32string> Words(const std::u32string& text) {
  std::vector<std::u32string> words;
  std::u32string word;
  for (const char32_t c : text) {
    if (c == U' ') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::u32string FromUtf8(std::string_view text, const Font& font) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                            text.size());
  std::u32string out;
  for (std::size_t k = 0; k < bytes.size();) {
    const std::size_t at = k;
    const std::optional<char32_t> cp = NextUtf8(bytes, k);
    if (!cp) {
      out += Escaped(bytes[at], true);
    } else if (*cp < 0x20 || (*cp >= 0x7F && *cp < 0xA0) || font.Find(*cp) == nullptr) {
      out += Escaped(*cp, *cp < 0x80);  // a character, unless ASCII's controls
    } else {
      out += *cp;
    }
  }
  return out;
}

// Greedy lines of words joined by a space, each at most `width` font
// units, a word wider than that on a line of its own.
std::vector<std::u32string> Wrap(const std::vector<std::u32string>& words, const Font& font,
                                 double width) {
  std::vector<std::u32string> lines;
  for (const std::u32string& word : words) {
    if (!lines.empty() && font.Width(lines.back() + U' ' + word) <= width + 1e-9) {
      lines.back() += U' ' + word;
    } else {
      lines.push_back(word);
    }
  }
  return lines;
}

std::string ToUtf8(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) {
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
  return out;
}

std::string Mm(double mm) { return Number(mm, 1); }

}  // namespace

bool HasComposition(const RenderOptions& o) {
  return o.hri != Hri::None || !o.captions.empty() || o.labelWidth > 0;
}

std::vector<std::u32string> HriWords(const SymbolData& symbol, const Font& font) {
  const std::span<const std::uint8_t> data = symbol.bytes;
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  std::vector<std::u32string> words;
  if (symbol.gs1 || symbol.digitalLink) {
    // GS1 General Specifications, 4.15: each AI in parentheses, then its
    // data; lines break between elements, never inside one. A Digital
    // Link URI shows the element string it carries.
    const std::string elements =
        symbol.digitalLink ? DigitalLinkToElementString(text) : std::string(text);
    for (const Gs1Field& field : ParseGs1(elements)) {
      words.push_back(FromUtf8("(" + field.ai + ") " + field.data, font));
    }
    return words;
  }
  const int eci = symbol.eci;
  std::u32string shown;
  if (eci == 26) {
    shown = FromUtf8(text, font);
  } else {
    // Without an ECI the bytes are ISO/IEC 8859-1 (ECI 3); in any other
    // character set only ASCII is shown as it is.
    const bool latin1 = eci < 0 || eci == 1 || eci == 3;
    for (const std::uint8_t b : data) {
      const bool shows = b >= 0x20 && b != 0x7F && (b < 0x80 || (latin1 && b >= 0xA0));
      if (shows && font.Find(b) != nullptr) {
        shown += static_cast<char32_t>(b);
      } else {
        shown += Escaped(b, true);
      }
    }
  }
  return Words(shown);
}

Composition Compose(const SymbolData* symbol, int gridWidth, int gridHeight, double xdim,
                    const RenderOptions& o) {
  Composition c;
  c.font = o.font.empty() ? &BuiltinFont() : &FontFile(o.font);
  const Font& font = *c.font;
  const double emMm =
      o.fontSize > 0 ? o.fontSize * kMmPerPoint : std::max(6.0, 20 * xdim) * kMmPerPoint;
  c.em = emMm / xdim;
  const double units = c.em / font.unitsPerEm;  // modules a font unit
  const double symbolW = gridWidth, symbolH = gridHeight;
  const Hri place = o.hri == Hri::None ? Hri::Below : o.hri;
  const bool beside = place == Hri::Right;
  const double gap = kTextGap * c.em;
  const double margin = o.labelWidth > 0 ? o.labelMargin / xdim : 0;

  std::vector<std::vector<std::u32string>> paragraphs;
  for (const std::string& caption : o.captions)
    paragraphs.push_back(Words(FromUtf8(caption, font)));
  if (o.hri != Hri::None && symbol != nullptr) paragraphs.push_back(HriWords(*symbol, font));
  double widest = 0;  // the widest word, in font units
  for (const auto& words : paragraphs) {
    for (const std::u32string& w : words) widest = std::max(widest, font.Width(w));
  }
  // The width the lines may take, in font units.
  double room = beside ? widest : std::max(widest, symbolW / units);
  if (o.labelWidth > 0) {
    const double inside = o.labelWidth / xdim - 2 * margin;
    room = (beside ? inside - symbolW - gap : inside) / units;
  }
  // Regulated healthcare packs show each element on a line of its own, as
  // EU FMD and DSCSA labels set the product code, the serial number and
  // the rest: lines there break at every element.
  const bool elementALine = o.profile == Profile::Healthcare ||
                            o.profile == Profile::HealthcareDistribution ||
                            o.profile == Profile::HealthcareRetail;
  std::vector<std::u32string> lines;
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    const bool hri = o.hri != Hri::None && symbol != nullptr && p + 1 == paragraphs.size();
    for (std::u32string& line : Wrap(paragraphs[p], font, hri && elementALine ? 0 : room)) {
      lines.push_back(std::move(line));
    }
  }
  double textW = 0;
  for (const std::u32string& line : lines) textW = std::max(textW, font.Width(line) * units);
  const double textH = static_cast<double>(lines.size()) * kLinePitch * c.em;
  const double textGap = lines.empty() ? 0 : gap;
  const double contentW = beside ? symbolW + textGap + textW : std::max(symbolW, textW);
  const double contentH = beside ? std::max(symbolH, textH) : symbolH + textGap + textH;

  double left = 0, top = 0;
  if (o.labelWidth > 0) {
    c.width = o.labelWidth / xdim;
    c.height = o.labelHeight / xdim;
    if (contentW > c.width - 2 * margin + 1e-6 || contentH > c.height - 2 * margin + 1e-6) {
      // What would fit: the parts laid out without a label, and the margins.
      RenderOptions natural = o;
      natural.labelWidth = natural.labelHeight = 0;
      const Composition n = Compose(symbol, gridWidth, gridHeight, xdim, natural);
      BadOption("label " + Mm(o.labelWidth) + "x" + Mm(o.labelHeight) + "mm: the symbol" +
                (lines.empty() ? " needs " : " and its text need ") +
                Mm(std::ceil((n.width + 2 * margin) * xdim * 10) / 10) + "x" +
                Mm(std::ceil((n.height + 2 * margin) * xdim * 10) / 10) + "mm with margins of " +
                Number(o.labelMargin, 2) + "mm");
    }
    left = (c.width - contentW) / 2;
    top = (c.height - contentH) / 2;
  } else {
    // As much light beyond the text as between it and the quiet zone.
    c.width = contentW + (beside ? textGap : 0);
    c.height = contentH + (beside ? 0 : textGap);
    if (place == Hri::Above) top = textGap;
  }
  const double ascent = font.capHeight * units;  // the lines' capitals and figures
  double textTop = top;
  if (beside) {
    c.gridX = left;
    c.gridY = top + (contentH - symbolH) / 2;
    textTop = top + (contentH - textH) / 2;
  } else if (place == Hri::Above) {
    c.gridX = left + (contentW - symbolW) / 2;
    c.gridY = top + textH + textGap;
  } else {
    c.gridX = left + (contentW - symbolW) / 2;
    c.gridY = top;
    textTop = top + symbolH + textGap;
  }
  for (std::size_t k = 0; k < lines.size(); ++k) {
    TextLine line;
    const double w = font.Width(lines[k]) * units;
    line.x = beside ? left + symbolW + textGap : left + (contentW - w) / 2;
    line.baseline =
        textTop + static_cast<double>(k) * kLinePitch * c.em + (kLinePitch - 1) / 2 * c.em + ascent;
    line.text = std::move(lines[k]);
    c.plainText += ToUtf8(line.text) + "\n";
    c.lines.push_back(std::move(line));
  }
  return c;
}

std::string TextLines(const Composition& c) { return c.plainText; }

std::string TurnMatrix(const Composition& c, int rotate) {
  if (rotate == 90) return "0 1 -1 0 " + Number(c.height) + " 0";
  if (rotate == 180) return "-1 0 0 -1 " + Number(c.width) + " " + Number(c.height);
  return "0 -1 1 0 0 " + Number(c.width);
}

}  // namespace ecc200::render
