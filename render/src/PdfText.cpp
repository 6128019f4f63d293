// SPDX-License-Identifier: Apache-2.0
// Text in PDF as text: the built-in font embedded as its CFF program
// (FontFile3 /Type1C, PDF 1.2), a simple font in WinAnsiEncoding, whose
// codes 32 to 126 and 160 to 255 are the characters of ISO/IEC 8859-1 with
// those numbers (ISO 32000-1, Annex D), the only ones the font has glyphs for.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "Deflate.h"
#include "Label.h"

namespace ecc200::render {
namespace {

constexpr int kFirstChar = 32, kLastChar = 255;

// A line as a PDF string: ( ) and \ escaped, bytes outside ASCII in octal.
std::string PdfString(const std::u32string& text) {
  std::string out = "(";
  for (const char32_t c : text) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (c <= 0xFF) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(c));
      out += octal;
    }
  }
  return out + ")";
}

// The box of every glyph's outline, in font units.
struct Box {
  int left = INT_MAX, bottom = INT_MAX, right = INT_MIN, top = INT_MIN;
};
Box BoundingBox(const Font& font) {
  Box box;
  for (const Glyph& g : font.glyphs) {
    struct Extent {
      Box& b;
      void Add(int x, int y) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.bottom = std::min(b.bottom, y);
        b.top = std::max(b.top, y);
      }
      void Move(int x, int y) { Add(x, y); }
      void Line(int x, int y) { Add(x, y); }
      void Curve(int x1, int y1, int x2, int y2, int x, int y) {
        Add(x1, y1);
        Add(x2, y2);
        Add(x, y);
      }
      void Close() {}
    } extent{box};
    ForEachSegment(g, extent);
  }
  return box;
}

}  // namespace

std::string PdfText(const Composition& c, const std::string& name) {
  std::string out = "BT\n/" + name + " 1 Tf\n";
  const std::string em = Number(c.em, 6);
  for (const TextLine& line : c.lines) {
    out += em + " 0 0 -" + em + " " + Number(line.x, 6) + " " + Number(line.baseline, 6) + " Tm " +
           PdfString(line.text) + " Tj\n";
  }
  return out + "ET\n";
}

int AddPdfFont(const Font& font, const std::function<int(const std::string&)>& add) {
  const auto ref = [](int object) { return std::to_string(object) + " 0 R"; };
  std::string widths = "[";
  for (int code = kFirstChar; code <= kLastChar; ++code) {
    const Glyph* g = font.Find(static_cast<char32_t>(code));
    if (code > kFirstChar) widths += ' ';
    widths += std::to_string(g ? g->advance * 1000 / font.unitsPerEm : 0);
  }
  widths += "]";
  const Box box = BoundingBox(font);
  const auto scaled = [&](int v) { return std::to_string(v * 1000 / font.unitsPerEm); };
  const std::string program = ZlibCompress(font.program, false);
  const bool trueType = font.kind == Font::Program::TrueType;
  // FontFile2 says the file's length before compression (Length1).
  std::string file = trueType ? "<< /Length1 " + std::to_string(font.program.size()) + " /Length "
                              : "<< /Subtype /Type1C /Length ";
  file += std::to_string(program.size()) + " /Filter /FlateDecode >>\nstream\n";
  file += program;
  file += "\nendstream";
  const int fileObject = add(file);
  std::string descriptor = "<< /Type /FontDescriptor /FontName /";
  descriptor += font.name;
  descriptor += " /Flags 32 /FontBBox [" + scaled(box.left) + " " + scaled(box.bottom) + " " +
                scaled(box.right) + " " + scaled(box.top) + "] /ItalicAngle 0 /Ascent " +
                scaled(font.ascent) + " /Descent " + scaled(font.descent) + " /CapHeight " +
                scaled(font.capHeight) + " /StemV 80 " +
                (trueType ? "/FontFile2 " : "/FontFile3 ") + ref(fileObject) + " >>";
  const int descriptorObject = add(descriptor);
  std::string dict = trueType ? "<< /Type /Font /Subtype /TrueType /BaseFont /"
                              : "<< /Type /Font /Subtype /Type1 /BaseFont /";
  dict += font.name;
  dict += " /FirstChar " + std::to_string(kFirstChar) + " /LastChar " + std::to_string(kLastChar);
  dict += " /Widths " + widths + " /Encoding /WinAnsiEncoding /FontDescriptor " +
          ref(descriptorObject) + " >>";
  return add(dict);
}

}  // namespace ecc200::render
