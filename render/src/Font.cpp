// SPDX-License-Identifier: Apache-2.0
// The built-in font, from its generated table.
#include "Font.h"

#include <algorithm>

namespace ecc200::render {
namespace {

struct OcrBGlyph {
  char32_t cp;
  int advance;
  int start;
  int count;
};

#include "fonts/OcrB.inc"

constexpr int kSpaceAdvance = kOcrBUnitsPerEm * 2 / 5;

}  // namespace

const Glyph* Font::Find(char32_t cp) const {
  const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), cp,
                                   [](const Glyph& g, char32_t c) { return g.cp < c; });
  return it != glyphs.end() && it->cp == cp ? &*it : nullptr;
}

double Font::Width(std::u32string_view line) const {
  double width = 0;
  for (const char32_t c : line) {
    if (const Glyph* g = Find(c)) width += g->advance;
  }
  return width;
}

const Font& BuiltinFont() {
  static const Font& font = *[] {
    auto* made = new Font;  // never freed: a font for the program's life
    Font& f = *made;
    f.name = "OCRB-Regular";
    f.unitsPerEm = kOcrBUnitsPerEm;
    f.ascent = kOcrBAscent;
    f.descent = kOcrBDescent;
    f.capHeight = kOcrBCapHeight;
    for (const OcrBGlyph& g : kOcrBGlyphs) {
      // OCR-B's space is a whole cell wide, as every character: between
      // an AI and its data that reads (and pdftotext takes it) as a gap
      // between columns. Lines set it narrower, and PDF's /Widths say so.
      f.glyphs.push_back(
          {g.cp, g.cp == U' ' ? kSpaceAdvance : g.advance,
           std::span<const std::int16_t>(kOcrBPaths + g.start, static_cast<std::size_t>(g.count))});
    }
    f.program = std::span<const std::uint8_t>(kOcrBCff, sizeof kOcrBCff);
    return made;
  }();
  return font;
}

}  // namespace ecc200::render
