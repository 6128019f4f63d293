// SPDX-License-Identifier: Apache-2.0
// Text as UTF-8 turned into the bytes of an ECI's character set (AIM's ECI
// assignments), by glibc's iconv: the one part of the library that needs
// more than the C++ standard library, and only the C library at that.
// Where glibc's tables are a vendor's (code pages 932 and 950, for
// instance), the tables the ECIs name are followed instead (kDepartures,
// ForeignBytes); the npm package (web/package/charsets.js) follows them too,
// and scripts/compare-charsets.mjs holds the two to each other.
//
// Built with ECC200_NO_ICONV (the WebAssembly build, where iconv's tables
// would be most of the module), the library converts to the Unicode forms,
// US-ASCII and ISO/IEC 8859-1 itself and refuses the other sets as a system
// without a converter for them does; the caller converts those.
#if !defined(ECC200_NO_ICONV)
#include <iconv.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "Encode.h"
#include "text/Text.h"

namespace ecc200 {

namespace {

struct CharsetEntry {
  int eci;
  const char* iconvName;  // as glibc's iconv names it
  const char* title;      // as people know it
};

// AIM's assignments 0 to 35 (14 and 19 reserved), 170, and 899 for bytes.
constexpr CharsetEntry kCharsets[] = {
    {0, "CP437", "Code page 437"},
    {1, "ISO-8859-1", "ISO/IEC 8859-1"},
    {2, "CP437", "Code page 437"},
    {3, "ISO-8859-1", "ISO/IEC 8859-1"},
    {4, "ISO-8859-2", "ISO/IEC 8859-2"},
    {5, "ISO-8859-3", "ISO/IEC 8859-3"},
    {6, "ISO-8859-4", "ISO/IEC 8859-4"},
    {7, "ISO-8859-5", "ISO/IEC 8859-5"},
    {8, "ISO-8859-6", "ISO/IEC 8859-6"},
    {9, "ISO-8859-7", "ISO/IEC 8859-7"},
    {10, "ISO-8859-8", "ISO/IEC 8859-8"},
    {11, "ISO-8859-9", "ISO/IEC 8859-9"},
    {12, "ISO-8859-10", "ISO/IEC 8859-10"},
    {13, "ISO-8859-11", "ISO/IEC 8859-11"},
    {15, "ISO-8859-13", "ISO/IEC 8859-13"},
    {16, "ISO-8859-14", "ISO/IEC 8859-14"},
    {17, "ISO-8859-15", "ISO/IEC 8859-15"},
    {18, "ISO-8859-16", "ISO/IEC 8859-16"},
    {20, "SHIFT_JIS", "Shift JIS"},
    {21, "CP1250", "Windows-1250"},
    {22, "CP1251", "Windows-1251"},
    {23, "CP1252", "Windows-1252"},
    {24, "CP1256", "Windows-1256"},
    {25, "UTF-16BE", "UTF-16BE"},
    {26, "UTF-8", "UTF-8"},
    {27, "ASCII", "US-ASCII"},
    {28, "BIG5", "Big5"},
    {29, "GB2312", "GB 2312"},
    {30, "EUC-KR", "EUC-KR"},
    {31, "GBK", "GBK"},
    {32, "GB18030", "GB 18030"},
    {33, "UTF-16LE", "UTF-16LE"},
    {34, "UTF-32BE", "UTF-32BE"},
    {35, "UTF-32LE", "UTF-32LE"},
    {170, "ASCII", "ISO/IEC 646 Invariant"},
    {899, nullptr, "8-bit binary"},
};

const CharsetEntry* Find(int eci) {
  for (const CharsetEntry& e : kCharsets) {
    if (e.eci == eci) return &e;
  }
  return nullptr;
}

[[noreturn]] void Refuse(const std::string& message) {
  throw EncoderError(ErrorCode::Charset, message);
}

// The length of the well-formed UTF-8 character at text[at] (no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0; its code point.
std::size_t CharacterAt(std::string_view text, std::size_t at, char32_t& code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char b = byte(0);
  std::size_t n = 0;
  if (b < 0x80) {
    code = b;
    return 1;
  }
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
    code = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    code = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    code = b & 0x07;
  } else {
    return 0;
  }
  if (at + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(k) & 0x3F);
  }
  if ((n == 3 && code < 0x800) || (n == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  return n;
}

std::string CodePointName(char32_t code) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
  return name;
}

// Whether every character of the (valid) UTF-8 text is below U+0100.
bool AllLatin1(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b >= 0xC4) return false;  // lead bytes of U+0100 and above
  }
  return true;
}

#if defined(ECC200_NO_ICONV)
// The sets every code point has a rule for: ECI 25-27, 33-35 and
// ISO/IEC 8859-1; `at` is where a character the set lacks starts, or npos.
bool ConvertByRule(std::string_view utf8, int eci, std::string& out, std::size_t& at) {
  const auto put = [&](char32_t c, int bytes, bool big) {
    for (int k = 0; k < bytes; ++k) {
      const int shift = 8 * (big ? bytes - 1 - k : k);
      out += static_cast<char>((c >> shift) & 0xFF);
    }
  };
  at = std::string_view::npos;
  if (eci == 26) {
    out = std::string(utf8);
    return true;
  }
  char32_t code = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = CharacterAt(utf8, i, code);
    switch (eci) {
      case 1:
      case 3:
      case 27:
      case 170:
        if (code > (eci == 27 || eci == 170 ? 0x7Fu : 0xFFu)) {
          at = i;
          return true;
        }
        out += static_cast<char>(code);
        break;
      case 25:
      case 33:
        if (code >= 0x10000) {
          const char32_t v = code - 0x10000;
          put(0xD800 + (v >> 10), 2, eci == 25);
          put(0xDC00 + (v & 0x3FF), 2, eci == 25);
        } else {
          put(code, 2, eci == 25);
        }
        break;
      case 34:
      case 35:
        put(code, 4, eci == 34);
        break;
      default:
        return false;
    }
    i += n;
  }
  return true;
}
#endif

// Where the text has a character that the set lacks though the converter
// takes it, or npos. Shift JIS's single bytes are JIS X 0201's: 0x5C is
// YEN SIGN and 0x7E OVERLINE, so that a backslash or a tilde written there
// would be read as those. ISO/IEC 646's invariant set is ASCII without
// # $ @ [ \ ] ^ ` { | } ~, the characters its national versions replace.
// glibc's iconv drops the tag characters U+E0000 to U+E007F (F3 A0 80 80 to
// F3 A0 81 BF in UTF-8) without a word when the set has none: only the
// Unicode forms and GB 18030 have them.
std::size_t LackedAt(std::string_view utf8, int eci) {
  std::size_t lacked = std::string_view::npos;
  if (eci == 20) lacked = utf8.find_first_of("\\~");
  if (eci == 170) {
    for (std::size_t i = 0; i < utf8.size() && lacked == std::string_view::npos; ++i) {
      const unsigned char c = static_cast<unsigned char>(utf8[i]);
      if (c >= 0x80 ||
          std::string_view("#$@[\\]^`{|}~").find(static_cast<char>(c)) != std::string_view::npos) {
        lacked = i;
      }
    }
  }
  const bool tags = eci == 25 || eci == 26 || eci == 32 || (eci >= 33 && eci <= 35) || eci == 899;
  if (!tags) {
    for (std::size_t at = utf8.find("\xF3\xA0"); at < lacked; at = utf8.find("\xF3\xA0", at + 1)) {
      if (at + 2 < utf8.size() && (utf8[at + 2] == '\x80' || utf8[at + 2] == '\x81')) lacked = at;
    }
  }
  return lacked;
}

// The character at byte `at`, which the set lacks, named and placed.
[[noreturn]] void RefuseCharacter(std::string_view utf8, std::size_t at,
                                  const CharsetEntry& charset) {
  std::size_t index = 1;
  for (std::size_t i = 0; i < at; ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++index;
  }
  char32_t code = 0;
  const std::size_t n = CharacterAt(utf8, at, code);
  Refuse("character " + std::to_string(index) + " (" + CodePointName(code) + " '" +
         std::string(utf8.substr(at, n)) + "', byte " + std::to_string(at + 1) +
         " of the text) is not in " + charset.title + " (ECI " + std::to_string(charset.eci) + ")");
}

[[noreturn]] void RefuseCharset(const CharsetEntry& charset) {
  Refuse("ECI " + std::to_string(charset.eci) + ": this system cannot convert text to " +
         charset.title);
}

#if defined(ECC200_NO_ICONV)
std::string Convert(std::string_view utf8, const CharsetEntry& charset) {
  std::string out;
  std::size_t at = 0;
  if (!ConvertByRule(utf8, charset.eci, out, at)) RefuseCharset(charset);
  if (at != std::string_view::npos) RefuseCharacter(utf8, at, charset);
  return out;
}
#else
// Where glibc's tables depart from those the ECIs name: a character that
// the named table converts otherwise (to `bytes`) or lacks (nullptr). Each
// ECI's together.
struct Departure {
  int eci;
  char32_t code;
  const char* bytes;
};

constexpr Departure kDepartures[] = {
    // Shift JIS: JIS X 0208 (Unicode's JIS0208.TXT) has the cent, pound and
    // not signs at 0x8191, 0x8192 and 0x81CA; glibc also writes the
    // fullwidth forms there, as code page 932 reads those bytes.
    {20, 0xFFE0, nullptr},
    {20, 0xFFE1, nullptr},
    {20, 0xFFE2, nullptr},
    // Big5 as Unicode's BIG5.TXT maps it, where glibc has code page 950's
    // characters: BIG5.TXT's characters for those bytes, ...
    {28, 0x00A2, "\xA2\x46"},  // ¢ (glibc: ￠)
    {28, 0x00A3, "\xA2\x47"},  // £ (￡)
    {28, 0x00A5, "\xA2\x44"},  // ¥ (￥)
    {28, 0x2022, "\xA1\x45"},  // • (‧)
    {28, 0x203E, "\xA1\xC2"},  // ‾ (¯)
    {28, 0x223C, "\xA1\xE3"},  // ∼ (～)
    {28, 0x2609, "\xA1\xF3"},  // ☉ (⊙)
    {28, 0x2641, "\xA1\xF2"},  // ♁ (⊕)
    {28, 0xFF0F, "\xA2\x41"},  // ／ (∕; glibc writes ／ as 0xA1FE)
    {28, 0xFF3C, "\xA2\x42"},  // ＼ (﹨; glibc writes ＼ as 0xA240)
    {28, 0xFF64, "\xA1\x4E"},  // ､ (﹑)
    // ... and 950's, which Big5 lacks, and its euro sign (0xA3E1). BIG5.TXT
    // leaves 0xA15A, 0xA1C3 and 0xA1C5 out; glibc's ╴ ￣ ˍ there, which
    // Big5 decoders read, are kept.
    {28, 0x00AF, nullptr},
    {28, 0x2027, nullptr},
    {28, 0x20AC, nullptr},
    {28, 0x2215, nullptr},
    {28, 0x2295, nullptr},
    {28, 0x2299, nullptr},
    {28, 0xFE51, nullptr},
    {28, 0xFE68, nullptr},
    {28, 0xFF5E, nullptr},
    {28, 0xFFE0, nullptr},
    {28, 0xFFE1, nullptr},
    {28, 0xFFE5, nullptr},
    // KS X 1001 has no WON SIGN, which glibc writes as the FULLWIDTH WON
    // SIGN of 0xA3DC (read back as that).
    {30, 0x20A9, nullptr},
    // GB 18030 (its tables of 2005 and 2022) keeps 0xFE51, 0xFE52, 0xFE53,
    // 0xFE6C, 0xFE76 and 0xFE91 for private-use characters and gives the six
    // ideographs that glibc writes there four bytes, by the rule for the
    // planes above the Basic Multilingual Plane.
    {32, 0xE816, "\xFE\x51"},
    {32, 0xE817, "\xFE\x52"},
    {32, 0xE818, "\xFE\x53"},
    {32, 0xE831, "\xFE\x6C"},
    {32, 0xE83B, "\xFE\x76"},
    {32, 0xE855, "\xFE\x91"},
    {32, 0x20087, "\x95\x32\x90\x31"},
    {32, 0x20089, "\x95\x32\x90\x33"},
    {32, 0x200CC, "\x95\x32\x97\x30"},
    {32, 0x215D7, "\x95\x36\xB9\x37"},
    {32, 0x2298F, "\x96\x30\xBA\x35"},
    {32, 0x241FE, "\x96\x35\xB6\x30"},
};

// Bytes that glibc writes for a character the named table lacks. Big5,
// GB 2312, EUC-KR and GBK have ASCII for their single bytes: glibc's 0x80
// for U+0080 (Big5) and the C1 controls (EUC-KR), which a reader would take
// for the first byte of a pair, and GBK's 0x80 for the euro sign, which is
// code page 936's, are not theirs. Big5 has no characters in 0xC6A1 to
// 0xC8FE (user-defined in code page 950; other Big5 tables place other
// characters there) nor from 0xF9D6 on (ETEN's extensions).
bool ForeignBytes(int eci, std::string_view bytes) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  if (eci >= 28 && eci <= 31 && bytes.size() == 1 && byte(0) >= 0x80) return true;
  if (eci == 28 && bytes.size() == 2) {
    const unsigned pair = (byte(0) << 8) | byte(1);
    return (pair >= 0xC6A1 && pair <= 0xC8FE) || pair >= 0xF9D6;
  }
  return false;
}

// Whether the ECI's text goes through the departures and the check of the
// bytes, one character at a time.
bool Departs(int eci) { return eci == 20 || (eci >= 28 && eci <= 32); }

class Converter {
 public:
  explicit Converter(const CharsetEntry& charset) : cd_(iconv_open(charset.iconvName, "UTF-8")) {
    // (iconv_t)-1 is how iconv_open fails.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (cd_ == reinterpret_cast<iconv_t>(-1)) RefuseCharset(charset);
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Appends the text converted; 0, or iconv's errno where it stops (`left`
  // bytes of the text unconverted). `whole`: the end of the text, where a
  // set with shift states would return to its initial one (the sets taken
  // a character at a time have none).
  int Append(std::string_view utf8, std::string& out, std::size_t& left, bool whole) {
    // No character set here takes more than four bytes a UTF-8 byte.
    const std::size_t start = out.size();
    out.resize(start + 4 * utf8.size() + 4);
    char* in = const_cast<char*>(utf8.data());
    left = utf8.size();
    char* to = out.data() + start;
    std::size_t toLeft = out.size() - start;
    constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
    const bool done = iconv(cd_, &in, &left, &to, &toLeft) != kFailed &&
                      (!whole || iconv(cd_, nullptr, nullptr, &to, &toLeft) != kFailed);
    const int error = done ? 0 : errno;
    out.resize(out.size() - toLeft);
    return error;
  }

 private:
  iconv_t cd_;
};

std::string Convert(std::string_view utf8, const CharsetEntry& charset) {
  Converter converter(charset);
  std::string out;
  out.reserve(utf8.size() + 4);
  const auto fail = [&](int error, std::size_t at) {
    if (error != EILSEQ && error != EINVAL) {
      Refuse("ECI " + std::to_string(charset.eci) + ": converting to " + charset.title + " failed");
    }
    RefuseCharacter(utf8, at, charset);
  };
  std::size_t left = 0;
  if (!Departs(charset.eci)) {
    if (const int error = converter.Append(utf8, out, left, true)) fail(error, utf8.size() - left);
    return out;
  }
  const auto first = std::find_if(std::begin(kDepartures), std::end(kDepartures),
                                  [&](const Departure& d) { return d.eci == charset.eci; });
  const auto last = std::find_if(first, std::end(kDepartures),
                                 [&](const Departure& d) { return d.eci != charset.eci; });
  char32_t code = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = CharacterAt(utf8, i, code);
    const auto departure =
        std::find_if(first, last, [&](const Departure& d) { return d.code == code; });
    if (departure != last) {
      if (departure->bytes == nullptr) RefuseCharacter(utf8, i, charset);
      out += departure->bytes;
    } else {
      const std::size_t start = out.size();
      if (const int error = converter.Append(utf8.substr(i, n), out, left, false)) fail(error, i);
      if (ForeignBytes(charset.eci, std::string_view(out).substr(start))) {
        RefuseCharacter(utf8, i, charset);
      }
    }
    i += n;
  }
  return out;
}
#endif

}  // namespace

const char* EciCharset(int eci) {
  const CharsetEntry* entry = Find(eci);
  return entry != nullptr ? entry->title : nullptr;
}

std::size_t InvalidUtf8At(std::string_view text) {
  char32_t code = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = CharacterAt(text, i, code);
    if (n == 0) return i;
    i += n;
  }
  return std::string_view::npos;
}

TextBytes TextToBytes(std::string_view utf8, int eci) {
  TextBytes result;
  if (internal::IsOwnBytes(utf8, eci)) {
    result.bytes.assign(utf8);
    result.reason = TextBytes::Reason::Latin1;
    return result;
  }
  if (const std::size_t bad = InvalidUtf8At(utf8); bad != std::string_view::npos) {
    Refuse("byte " + std::to_string(bad + 1) + " of the text is not valid UTF-8");
  }
  if (eci < 0) {
    // The default interpretation, ISO/IEC 8859-1, when it holds the text;
    // else UTF-8, marked as such.
    if (AllLatin1(utf8)) {
      // U+0000 to U+00FF are Latin-1's bytes: the two-byte characters
      // (lead byte C2 or C3) folded into one, no converter needed.
      result.bytes.reserve(utf8.size());
      for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
          result.bytes += static_cast<char>(b);
        } else {
          result.bytes += static_cast<char>(((b & 0x1F) << 6) | (utf8[++i] & 0x3F));
        }
      }
      result.reason = TextBytes::Reason::Latin1;
    } else {
      result.bytes = std::string(utf8);
      result.eci = 26;
      result.reason = TextBytes::Reason::NotLatin1;
    }
    return result;
  }
  const CharsetEntry* charset = Find(eci);
  if (charset == nullptr) {
    Refuse("ECI " + std::to_string(eci) +
           " names no character set that text can be converted to: encode its bytes instead");
  }
  result.eci = eci;
  result.reason = TextBytes::Reason::Given;
  if (const std::size_t at = LackedAt(utf8, eci); at != std::string_view::npos) {
    RefuseCharacter(utf8, at, *charset);
  }
  result.bytes = charset->iconvName == nullptr ? std::string(utf8) : Convert(utf8, *charset);
  return result;
}

}  // namespace ecc200
