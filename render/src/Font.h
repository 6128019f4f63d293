// SPDX-License-Identifier: Apache-2.0
// The font of human-readable text: each character's advance and outline in
// font units (y up), and the font program that PDF embeds.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ecc200::render {

struct Glyph {
  char32_t cp = 0;
  int advance = 0;                     // font units
  std::span<const std::int16_t> path;  // 'M' x y, 'L' x y, 'C' x1 y1 x2 y2 x y, 'Z'
};

struct Font {
  // What PDF embeds: a CFF program (FontFile3 /Type1C) or a TrueType font
  // file (FontFile2).
  enum class Program : std::uint8_t { Cff, TrueType };

  std::string name;  // PostScript name, as PDF gives it
  int unitsPerEm = 1000;
  int ascent = 0;   // above the baseline, font units
  int descent = 0;  // below it, negative
  int capHeight = 0;
  std::vector<Glyph> glyphs;  // by code point, ascending
  Program kind = Program::Cff;
  std::span<const std::uint8_t> program;  // what PDF embeds

  // A font read from a file owns what the spans above point into.
  std::vector<std::int16_t> pathStorage;
  std::vector<std::uint8_t> programStorage;

  Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The glyph of a character, or nullptr when the font has none.
  const Glyph* Find(char32_t cp) const;
  // The width of a line, in font units.
  double Width(std::u32string_view line) const;
};

// OCR-B, built in (scripts/gen-font-table.py): the characters of ISO/IEC
// 8859-1 it has, which hold every character of a GS1 element string.
const Font& BuiltinFont();

// A TrueType or OpenType font file, read through FreeType
// (libfreetype.so.6, loaded when first needed), its characters of ISO/IEC
// 8859-1; kept for the program's life once read. EncoderError(InvalidOption) for a file that is
// not a font FreeType reads, RenderFailed where FreeType is missing.
const Font& FontFile(const std::string& path);

// Calls move(x, y), line(x, y), curve(x1, y1, x2, y2, x, y) and close() for
// a glyph's outline, in font units.
template <typename Sink>
void ForEachSegment(const Glyph& g, Sink&& sink) {
  const std::span<const std::int16_t> p = g.path;
  for (std::size_t k = 0; k < p.size();) {
    switch (p[k]) {
      case 'M':
        sink.Move(p[k + 1], p[k + 2]);
        k += 3;
        break;
      case 'L':
        sink.Line(p[k + 1], p[k + 2]);
        k += 3;
        break;
      case 'C':
        sink.Curve(p[k + 1], p[k + 2], p[k + 3], p[k + 4], p[k + 5], p[k + 6]);
        k += 7;
        break;
      default:  // 'Z'
        sink.Close();
        k += 1;
        break;
    }
  }
}

}  // namespace ecc200::render
