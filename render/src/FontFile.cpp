// SPDX-License-Identifier: Apache-2.0
// Fonts from files, through FreeType, loaded at run time: only a drawing
// whose text is in a named font needs it. Built where FreeType's headers
// are (ECC200_RENDER_FREETYPE); elsewhere (the WebAssembly module) a named
// font is refused.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "Drawing.h"
#include "Font.h"

#if defined(ECC200_RENDER_FREETYPE)
#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#endif

namespace ecc200::render {

#if defined(ECC200_RENDER_FREETYPE)
namespace {

struct FreeType {
  decltype(&FT_Init_FreeType) init;
  decltype(&FT_New_Face) newFace;
  decltype(&FT_Done_Face) doneFace;
  decltype(&FT_Get_Char_Index) charIndex;
  decltype(&FT_Load_Glyph) loadGlyph;
  decltype(&FT_Outline_Decompose) decompose;
  decltype(&FT_Load_Sfnt_Table) loadTable;
  decltype(&FT_Get_Sfnt_Table) table;
  decltype(&FT_Get_Postscript_Name) postscriptName;
  FT_Library library;
};

const FreeType& LoadFreeType() {
  static const std::optional<FreeType> freetype = []() -> std::optional<FreeType> {
    void* lib = dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return std::nullopt;
    FreeType f{};
    bool ok = true;
    const auto bind = [&](auto& fn, const char* name) {
      void* symbol = dlsym(lib, name);
      ok = ok && symbol != nullptr;
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(symbol);
    };
    bind(f.init, "FT_Init_FreeType");
    bind(f.newFace, "FT_New_Face");
    bind(f.doneFace, "FT_Done_Face");
    bind(f.charIndex, "FT_Get_Char_Index");
    bind(f.loadGlyph, "FT_Load_Glyph");
    bind(f.decompose, "FT_Outline_Decompose");
    bind(f.loadTable, "FT_Load_Sfnt_Table");
    bind(f.table, "FT_Get_Sfnt_Table");
    bind(f.postscriptName, "FT_Get_Postscript_Name");
    if (!ok || f.init(&f.library) != 0) return std::nullopt;
    return f;
  }();
  if (!freetype) {
    throw EncoderError(ErrorCode::RenderFailed,
                       "a named font needs FreeType (libfreetype.so.6), which could not be "
                       "loaded; leave the font out for the built-in OCR-B");
  }
  return *freetype;
}

// An outline as the int16 runs of Glyph::path, quadratic curves raised to
// cubic ones.
struct Recorder {
  std::vector<std::int16_t>& out;
  FT_Vector last{0, 0};
  bool open = false;

  void Put(char op, std::initializer_list<FT_Pos> values) {
    out.push_back(op);
    for (const FT_Pos v : values) {
      out.push_back(static_cast<std::int16_t>(std::clamp<FT_Pos>(v, INT16_MIN, INT16_MAX)));
    }
  }
  static int Move(const FT_Vector* to, void* user) {
    auto& r = *static_cast<Recorder*>(user);
    if (r.open) r.out.push_back('Z');
    r.Put('M', {to->x, to->y});
    r.last = *to;
    r.open = true;
    return 0;
  }
  static int Line(const FT_Vector* to, void* user) {
    auto& r = *static_cast<Recorder*>(user);
    r.Put('L', {to->x, to->y});
    r.last = *to;
    return 0;
  }
  static int Conic(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto& r = *static_cast<Recorder*>(user);
    const auto third = [](FT_Pos from, FT_Pos control) { return from + 2 * (control - from) / 3; };
    r.Put('C', {third(r.last.x, c->x), third(r.last.y, c->y), third(to->x, c->x),
                third(to->y, c->y), to->x, to->y});
    r.last = *to;
    return 0;
  }
  static int Cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto& r = *static_cast<Recorder*>(user);
    r.Put('C', {c1->x, c1->y, c2->x, c2->y, to->x, to->y});
    r.last = *to;
    return 0;
  }
};

// A PDF name's characters: letters, digits and a few others.
std::string PdfName(const char* name) {
  std::string out;
  for (const char* p = name; p != nullptr && *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (std::isalnum(c) || c == '-' || c == '_' || c == '+' || c == '.')
      out += static_cast<char>(c);
  }
  return out.empty() ? "Font" : out;
}

std::unique_ptr<Font> Read(const FreeType& ft, const std::string& path) {
  FT_Face opened = nullptr;
  if (ft.newFace(ft.library, path.c_str(), 0, &opened) != 0) {
    BadOption("font " + path + ": not a font file FreeType can read (TrueType or OpenType)");
  }
  const std::unique_ptr<FT_FaceRec_, decltype(ft.doneFace)> held(opened, ft.doneFace);
  FT_Face face = held.get();
  auto font = std::make_unique<Font>();
  Font& f = *font;
  f.name = PdfName(ft.postscriptName(face));
  f.unitsPerEm = face->units_per_EM;
  f.ascent = face->ascender;
  f.descent = face->descender;
  const auto* os2 = static_cast<const TT_OS2*>(ft.table(face, FT_SFNT_OS2));
  f.capHeight = os2 != nullptr && os2->version >= 2 && os2->sCapHeight > 0 ? os2->sCapHeight
                                                                           : f.ascent * 7 / 10;
  // What PDF embeds: the CFF table of an OpenType font, else the file.
  FT_ULong length = 0;
  if (ft.loadTable(face, TTAG_CFF, 0, nullptr, &length) == 0 && length > 0) {
    f.kind = Font::Program::Cff;
    f.programStorage.resize(length);
    ft.loadTable(face, TTAG_CFF, 0, f.programStorage.data(), &length);
  } else if (ft.loadTable(face, 0, 0, nullptr, &length) == 0 && length > 0 && FT_IS_SFNT(face)) {
    f.kind = Font::Program::TrueType;
    f.programStorage.resize(length);
    ft.loadTable(face, 0, 0, f.programStorage.data(), &length);
  } else {
    BadOption("font " + path + ": neither TrueType nor OpenType (PDF could not embed it)");
  }
  if (f.unitsPerEm == 0 || f.unitsPerEm > 16384) {
    BadOption("font " + path + ": " + std::to_string(f.unitsPerEm) + " units an em");
  }
  FT_Outline_Funcs funcs{};
  funcs.move_to = Recorder::Move;
  funcs.line_to = Recorder::Line;
  funcs.conic_to = Recorder::Conic;
  funcs.cubic_to = Recorder::Cubic;
  struct Entry {
    char32_t cp;
    int advance;
    std::size_t start, count;
  };
  std::vector<Entry> entries;
  // ISO/IEC 8859-1, what PDF's WinAnsiEncoding writes as it is.
  for (char32_t cp = 0x20; cp <= 0xFF; ++cp) {
    if (cp >= 0x7F && cp < 0xA0) continue;
    const FT_UInt index = ft.charIndex(face, cp);
    if (index == 0 || ft.loadGlyph(face, index, FT_LOAD_NO_SCALE) != 0) continue;
    const std::size_t start = f.pathStorage.size();
    if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      Recorder recorder{f.pathStorage};
      ft.decompose(&face->glyph->outline, &funcs, &recorder);
      if (recorder.open) f.pathStorage.push_back('Z');
    }
    entries.push_back(
        {cp, static_cast<int>(face->glyph->advance.x), start, f.pathStorage.size() - start});
  }
  if (entries.empty()) BadOption("font " + path + ": no character of ISO/IEC 8859-1");
  for (const Entry& e : entries) {
    f.glyphs.push_back({e.cp, e.advance, std::span(f.pathStorage).subspan(e.start, e.count)});
  }
  f.program = f.programStorage;
  return font;
}

}  // namespace

const Font& FontFile(const std::string& path) {
  const FreeType& ft = LoadFreeType();
  // FreeType's library object is not for several threads at once. A font
  // once read stays for the program's life: drawings made before may point
  // into it, and a program names few fonts.
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<Font>> read;
  std::lock_guard lock(mutex);
  if (const auto it = read.find(path); it != read.end()) return *it->second;
  return *read.emplace(path, Read(ft, path)).first->second;
}

#else

const Font& FontFile(const std::string& path) {
  throw EncoderError(ErrorCode::RenderFailed,
                     "font " + path + ": this build draws text in the built-in OCR-B only");
}

#endif

}  // namespace ecc200::render
