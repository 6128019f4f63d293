// SPDX-License-Identifier: Apache-2.0
// libFuzzer target: Encode on any bytes, with every scheme, every shape and
// now and then a forced symbol size.
//
// Input: byte 0 holds the options. Bits 0-2 are the scheme (0 Auto, 1 ASCII,
// 2 C40, 3 Text, 4 X12, 5 EDIFACT, 6 Base256), or 7 for all seven schemes
// on the same data, compared with each other. Bits 3-4 are the shape
// (0 Square, 1 Rectangle, 2 Any, 3 Square). When bits 5 and 6 are both set,
// byte 1 forces a size: 0 to 29 the table's symbols in order, 30 and 31 a
// rows x cols that is no symbol. The rest is the data.
//
// When bit 7 of byte 0 is set, an option byte follows (after the size byte,
// whose low six bits then pick 0 to 31 as above, 32 to 49 the DMRE sizes 31
// to 48, 50 to 63 a rows x cols that is no symbol): bit 0 dmre, bit 1 the
// compatible order of 144 x 144, bit 2 readerInit; bits 3-4 an ECI number
// from the next 1, 2 or 3 bytes (3 bytes reach past both ends of the range);
// bits 5-6 structured append: 1 the next byte holds index - 1 and count - 1
// (count 1 or index > count is no sequence) with derived file ids, 2 the
// same then two bytes of file ids (0 derived, 255 out of range), 3
// EncodeSequence with two bytes of file ids; bit 7 plain pads. Then the data.
//
// Every outcome is checked against what is known independently of the
// planner:
//  - the data codewords decode back to the data (CodewordDecoder, written
//    from ISO/IEC 16022), the data ending where dataUsed() says, and only
//    the pads after it that the options ask for (ISO/IEC 16022's randomised
//    ones by default); an ISO/IEC 15434 05 or 06 message, and only such a
//    message, is written with its macro codeword (unless reader programming
//    or structured append takes the first codeword), and nothing else
//    the options did not ask for is in the symbol;
//  - the plan covers the data in order and its codeword runs follow each
//    other from the end of the header (the macro codeword) up to dataUsed();
//    every run's codewords decode to the bytes before its end, in its own
//    scheme (ASCII where the scheme latches or ends);
//  - the symbol is its table entry, its stream carries the check codewords
//    of its data codewords, and its modules are those codewords placed, with
//    the finder pattern and clock tracks of every region;
//  - ASCII alone (after the macro codeword, for a message) is one valid
//    plan, so Auto never takes more codewords than greedy ASCII, never a
//    later symbol than ASCII fits, and never fails where ASCII fits; forced
//    ASCII gives exactly EncodeASCII's codewords (after the macro codeword);
//  - no scheme gets more than two bytes into a codeword, so longer data fail
//    with ErrorCode::Capacity, the only failure besides ErrorCode::SizeChoice
//    for a size that is no symbol and ErrorCode::InvalidOption for options
//    out of range or in contradiction (reader programming with structured
//    append), which are never taken;
//  - the header the options ask for is read back: the ECI number once, where
//    the data begin; reader programming; structured append's position and
//    file id, the given one or one derived from the data alone (1 to 254,
//    the same for every position);
//  - a DMRE symbol, which the mandated stages do not build, is checked on
//    its own: its check codewords are those of one Reed-Solomon block, and
//    its modules hold its codewords where MapModules puts them, inside the
//    finder patterns and clock tracks of every region; 144 x 144 in the
//    compatible order carries the ISO check codewords, in another order;
//  - a sequence is one symbol exactly when Encode fits the data, or else 2 to
//    16 symbols that read back, in order, to the data, numbered 1 to count
//    and all with one file id; Auto and ASCII run out of symbols only when
//    ASCII could not fill sixteen;
//  - with all seven schemes, any other scheme's symbol is a plan Auto could
//    have chosen: Auto's symbol comes no later, and on the same symbol Auto
//    takes no more codewords.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "CodewordDecoder.h"
#include "ECC200.h"
#include "EncodingOracle.h"
#include "ecc200/ModuleMap.h"

namespace {

using namespace ecc200;

constexpr std::uint8_t kPad = 129;

// ISO/IEC 15434: "[)>" RS "05" GS (or "06") ... RS EOT, written as the macro
// codeword 236 (or 237) and the bytes between header and trailer.
constexpr std::size_t kMacroHeader = 7;
constexpr std::size_t kMacroTrailer = 2;

// 5 or 6 when data are such a message, else 0.
int MacroOf(std::span<const std::uint8_t> data) {
  if (data.size() < kMacroHeader + kMacroTrailer) return 0;
  const std::uint8_t head[] = {'[', ')', '>', 0x1e, '0', 0, 0x1d};
  for (std::size_t i = 0; i < kMacroHeader; ++i) {
    if (i != 5 && data[i] != head[i]) return 0;
  }
  if (data[5] != '5' && data[5] != '6') return 0;
  if (data[data.size() - 2] != 0x1e || data[data.size() - 1] != 0x04) return 0;
  return data[5] - '0';
}

// The macro the symbol takes: none with reader programming or structured
// append, which want the first codeword as the macro does.
int MacroOf(const EncodeOptions& o, std::span<const std::uint8_t> data) {
  return o.readerInit || o.append.count != 0 ? 0 : MacroOf(data);
}

test::PadRule PadRule(const EncodeOptions& o) {
  return o.pads == Pads::Plain ? test::PadRule::Plain : test::PadRule::Iso;
}

// The bytes that ASCII writes after the macro codeword, or all of them.
std::span<const std::uint8_t> Payload(const EncodeOptions& o, std::span<const std::uint8_t> data) {
  if (MacroOf(o, data) == 0) return data;
  return data.subspan(kMacroHeader, data.size() - kMacroHeader - kMacroTrailer);
}

// Codewords before the data: structured append (4), reader programming,
// the macro codeword, and ECI (241 and 1 to 3 for the number).
std::size_t HeaderCodewords(const EncodeOptions& o, std::span<const std::uint8_t> data) {
  std::size_t n = MacroOf(o, data) != 0 ? 1 : 0;
  if (o.append.count != 0) n += 4;
  if (o.readerInit) n += 1;
  if (o.eci >= 0) n += o.eci < 127 ? 2 : o.eci < 16383 ? 3 : 4;
  return n;
}

// Codewords of greedy ASCII, after the header.
std::size_t AsciiCodewords(const EncodeOptions& o, std::span<const std::uint8_t> data) {
  const std::span<const std::uint8_t> payload = Payload(o, data);
  return test::ASCIICodewordCount(TByteArray(payload.data(), payload.size())) +
         HeaderCodewords(o, data);
}

// Options that Encode must take: an ECI number 0 to 999999 (or -1), a
// sequence of 2 to 16 numbered from 1, file ids 0 to 254, and no reader
// programming in a sequence.
bool OptionsValid(const EncodeOptions& o) {
  const StructuredAppend& a = o.append;
  if (o.eci < -1 || o.eci > 999999) return false;
  if ((a.index != 0 || a.count != 0) &&
      (a.count < 2 || a.count > 16 || a.index < 1 || a.index > a.count)) {
    return false;
  }
  if (a.fileId1 < 0 || a.fileId1 > 254 || a.fileId2 < 0 || a.fileId2 > 254) return false;
  // A file id is two parts of 1 to 254, or 0 0 for one derived from the
  // data, and belongs to a symbol of a sequence.
  if ((a.fileId1 == 0) != (a.fileId2 == 0)) return false;
  if (a.count == 0 && a.fileId1 != 0) return false;
  return !(o.readerInit && a.count != 0);
}

const TSymbolInfo& Entry(int id) {
  return id <= kSymbolCount ? SymbolTable[static_cast<std::size_t>(id)]
                            : DmreTable[static_cast<std::size_t>(id)];
}

// Check codewords of one Reed-Solomon block: GF(256) with the field
// polynomial 301, generator roots 2^1 to 2^n.
std::vector<std::uint8_t> BlockCheck(std::span<const std::uint8_t> data, std::size_t n) {
  static const auto field = [] {
    std::pair<std::array<int, 255>, std::array<int, 256>> t{};
    int x = 1;
    for (int i = 0; i < 255; ++i) {
      t.first[static_cast<std::size_t>(i)] = x;
      t.second[static_cast<std::size_t>(x)] = i;
      x <<= 1;
      if (x & 256) x ^= 301;
    }
    return t;
  }();
  const auto mul = [](int a, int b) {
    if (a == 0 || b == 0) return 0;
    return field.first[static_cast<std::size_t>(
        (field.second[static_cast<std::size_t>(a)] + field.second[static_cast<std::size_t>(b)]) %
        255)];
  };
  std::vector<int> g{1};  // highest power first
  for (std::size_t i = 1; i <= n; ++i) {
    const int root = field.first[i % 255];
    std::vector<int> next(g.size() + 1, 0);
    for (std::size_t j = 0; j < next.size(); ++j) {
      if (j < g.size()) next[j] ^= g[j];
      if (j > 0) next[j] ^= mul(root, g[j - 1]);
    }
    g = std::move(next);
  }
  std::vector<int> rem(n, 0);
  for (std::uint8_t d : data) {
    const int f = d ^ rem[0];
    for (std::size_t j = 0; j + 1 < n; ++j) rem[j] = rem[j + 1] ^ mul(f, g[j + 1]);
    rem[n - 1] = mul(f, g[n]);
  }
  return {rem.begin(), rem.end()};
}
constexpr std::array<Scheme, 7> kSchemes = {Scheme::Auto,   Scheme::Ascii, Scheme::C40,
                                            Scheme::Text,   Scheme::X12,   Scheme::Edifact,
                                            Scheme::Base256};

std::string Describe(Scheme scheme, const EncodeOptions& o) {
  static constexpr const char* kShapes[] = {"square", "rectangle", "any"};
  std::string s = std::string(SchemeName(scheme)) + ", " + kShapes[static_cast<int>(o.shape)];
  if (o.rows != 0) s += ", " + std::to_string(o.rows) + " x " + std::to_string(o.cols);
  if (o.dmre) s += ", dmre";
  if (o.order144 == Order144::Compat) s += ", 144 compat";
  if (o.eci != -1) s += ", ECI " + std::to_string(o.eci);
  if (o.readerInit) s += ", reader programming";
  if (o.pads == Pads::Plain) s += ", plain pads";
  const StructuredAppend& a = o.append;
  if (a.index != 0 || a.count != 0 || a.fileId1 != 0 || a.fileId2 != 0) {
    s += ", append " + std::to_string(a.index) + "/" + std::to_string(a.count) + " id " +
         std::to_string(a.fileId1) + " " + std::to_string(a.fileId2);
  }
  return s;
}

[[noreturn]] void Finding(Scheme scheme, const EncodeOptions& o, const std::string& what) {
  std::fprintf(stderr, "Encode (%s): %s\n", Describe(scheme, o).c_str(), what.c_str());
  std::abort();
}

// The decoder's letter for the codewords of a scheme.
char Letter(Scheme scheme) {
  switch (scheme) {
    case Scheme::C40:
      return 'C';
    case Scheme::Text:
      return 'T';
    case Scheme::X12:
      return 'X';
    case Scheme::Edifact:
      return 'E';
    case Scheme::Base256:
      return 'B';
    default:
      return 'A';
  }
}

// The symbols the options allow, most preferred first: a forced size alone
// (DMRE too), or the squares, the rectangles (with dmre the DMRE ones too),
// or all of them, by area. On a tie the square goes first (12 x 12 and
// 8 x 18, 16 x 16 and 8 x 32, 24 x 24 and 16 x 36), then the rectangle of
// the thirty (16 x 48 before 8 x 96 and 12 x 64), then the fewer data
// codewords (8 x 96 before 12 x 64, 12 x 88 before 22 x 48).
std::vector<const TSymbolInfo*> Allowed(const EncodeOptions& o) {
  std::vector<const TSymbolInfo*> list;
  const bool forced = o.rows != 0 || o.cols != 0;
  const auto consider = [&](const TSymbolInfo& s) {
    const bool square = s.id <= kLastSquare;
    const bool dmre = s.id > kSymbolCount;
    if (forced ? s.rows == o.rows && s.cols == o.cols
               : (!dmre || o.dmre) &&
                     (o.shape == Shape::Any || square == (o.shape == Shape::Square))) {
      list.push_back(&s);
    }
  };
  for (const TSymbolInfo& s : SymbolTable) consider(s);
  for (const TSymbolInfo& s : DmreTable) consider(s);
  const auto key = [](const TSymbolInfo* s) {
    return std::array{s->rows * s->cols,
                      s->id <= kLastSquare    ? 0
                      : s->id <= kSymbolCount ? 1
                                              : 2,
                      s->dataCW};
  };
  std::stable_sort(list.begin(), list.end(),
                   [&](const TSymbolInfo* a, const TSymbolInfo* b) { return key(a) < key(b); });
  return list;
}

// Position of the symbol numbered id in the order of preference.
std::size_t Rank(const std::vector<const TSymbolInfo*>& allowed, int id) {
  for (std::size_t i = 0; i < allowed.size(); ++i) {
    if (allowed[i]->id == id) return i;
  }
  return allowed.size();
}

bool SameEntry(const TSymbolInfo& a, const TSymbolInfo& b) {
  return a.id == b.id && a.rows == b.rows && a.cols == b.cols && a.regionRows == b.regionRows &&
         a.regionCols == b.regionCols && a.regionsVert == b.regionsVert &&
         a.regionsHoriz == b.regionsHoriz && a.mapRows == b.mapRows && a.mapCols == b.mapCols &&
         a.dataCW == b.dataCW && a.eccCW == b.eccCW && a.dataPerBlock == b.dataPerBlock &&
         a.eccPerBlock == b.eccPerBlock && a.blocks == b.blocks &&
         a.dataPerBlock2 == b.dataPerBlock2 && a.eccPerBlock2 == b.eccPerBlock2 &&
         a.blocks2 == b.blocks2;
}

std::string Hex(std::span<const std::uint8_t> bytes, std::size_t limit = 48) {
  std::string s;
  char buf[8];  // " 255" and the terminator
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    std::snprintf(buf, sizeof buf, "%s%u", i ? " " : "", bytes[i]);
    s += buf;
  }
  if (bytes.size() > limit) s += " ...";
  return s;
}

// The plan: runs in input order over [0, size) with their codewords one
// after another up to dataUsed(), each in its scheme or, for a forced
// scheme, in ASCII; the codewords of every run in the decoder's scheme for
// it, and the codewords up to each run's end decode to the bytes up to it.
// A symbol of a sequence holds data from offset on, and its plan says so.
void CheckPlan(Scheme scheme, const EncodeOptions& o, std::span<const std::uint8_t> data,
               const Symbol& symbol, const test::DecodedCodewords& decoded, std::size_t offset) {
  std::vector<Segment> plan = symbol.plan();
  for (Segment& g : plan) {
    if (g.begin < offset || g.end < offset) {
      Finding(scheme, o,
              "plan segment at byte " + std::to_string(g.begin) + " before the part at " +
                  std::to_string(offset));
    }
    g.begin -= offset;
    g.end -= offset;
  }
  const auto fail = [&](std::size_t i, const std::string& what) {
    const Segment& g = plan[i];
    Finding(scheme, o,
            "plan segment " + std::to_string(i) + " of " + std::to_string(plan.size()) + " (" +
                SchemeName(g.scheme) + ", bytes " + std::to_string(g.begin) + "-" +
                std::to_string(g.end) + ", codewords " + std::to_string(g.firstCodeword) + "-" +
                std::to_string(g.endCodeword) + "): " + what + "; decoder schemes " +
                decoded.schemes);
  };
  if (plan.empty()) {
    if (!data.empty() || symbol.dataUsed() != 0) Finding(scheme, o, "empty plan");
    return;
  }
  std::size_t byte = 0;
  std::size_t codeword = HeaderCodewords(o, data);  // the runs follow the header
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const Segment& g = plan[i];
    if (g.begin != byte)
      fail(i, "does not begin where the last ended, at byte " + std::to_string(byte));
    if (g.firstCodeword != codeword) {
      fail(i, "codewords do not begin where the last ended, at " + std::to_string(codeword));
    }
    if (g.end < g.begin || g.endCodeword < g.firstCodeword) fail(i, "runs backwards");
    // A message's header and trailer bytes ride in the first and last runs
    // without codewords of their own; every other byte takes codewords.
    const std::size_t from = decoded.macro != 0 ? std::max(g.begin, kMacroHeader) : g.begin;
    const std::size_t to =
        decoded.macro != 0 ? std::min(g.end, data.size() - kMacroTrailer) : g.end;
    if (!data.empty() && g.end == g.begin) fail(i, "holds no bytes");
    if (from < to && g.endCodeword == g.firstCodeword) fail(i, "takes no codewords");
    if (scheme != Scheme::Auto && g.scheme != scheme && g.scheme != Scheme::Ascii) {
      fail(i, "is neither the forced scheme nor ASCII");
    }
    if (g.scheme == Scheme::Auto) fail(i, "has no scheme");
    if (g.endCodeword > symbol.dataUsed()) fail(i, "runs past dataUsed()");
    // A run's own scheme, with ASCII for its latch (and where it ends in
    // ASCII at the end of the symbol); never another scheme.
    const char own = Letter(g.scheme);
    for (std::size_t k = g.firstCodeword; k < g.endCodeword; ++k) {
      const char got = decoded.schemes[k];
      if (got != own && got != 'A') {
        fail(i, "codeword " + std::to_string(k) + " decodes in scheme " + got);
      }
    }
    if (own != 'A' &&
        std::count(decoded.schemes.begin() + static_cast<std::ptrdiff_t>(g.firstCodeword),
                   decoded.schemes.begin() + static_cast<std::ptrdiff_t>(g.endCodeword),
                   own) == 0) {
      fail(i, "has no codeword in its scheme");
    }
    byte = g.end;
    codeword = g.endCodeword;
  }
  if (byte != data.size()) fail(plan.size() - 1, "the data end at " + std::to_string(data.size()));
  if (codeword != symbol.dataUsed()) {
    fail(plan.size() - 1, "dataUsed() is " + std::to_string(symbol.dataUsed()));
  }
  // The codewords up to a run's end, padded to the symbol's data codewords,
  // are the data up to its end: the end-of-data rules of C40, Text, X12 and
  // EDIFACT depend on the codewords left in the symbol, so the prefix keeps
  // its place in the symbol. Decoding every prefix costs the square of the
  // plan's length; at most 32 runs' ends, spread over the plan, are decoded.
  // The decoder restores a message's trailer at the end of any prefix.
  const std::span<const std::uint8_t> cw = symbol.dataCodewords();
  const std::size_t step = std::max<std::size_t>(1, plan.size() / 32);
  for (std::size_t i = 0; i < plan.size(); i += step) {
    const Segment& g = plan[i];
    std::vector<std::uint8_t> padded(cw.size(), kPad);
    std::copy(cw.begin(), cw.begin() + static_cast<std::ptrdiff_t>(g.endCodeword), padded.begin());
    const test::DecodedCodewords prefix = test::DecodeDataCodewords(padded, test::PadRule::Plain);
    if (!prefix.ok) fail(i, "the codewords up to its end do not decode: " + prefix.error);
    if (prefix.dataEnd != g.endCodeword) {
      fail(i, "the codewords up to its end, padded, end the data at " +
                  std::to_string(prefix.dataEnd));
    }
    std::vector<std::uint8_t> expected(data.begin(),
                                       data.begin() + static_cast<std::ptrdiff_t>(g.end));
    if (decoded.macro != 0 && g.end < data.size()) {
      expected.insert(expected.end(), data.end() - kMacroTrailer, data.end());
    }
    if (prefix.bytes != expected) {
      fail(i, "the codewords up to its end decode to " + std::to_string(prefix.bytes.size()) +
                  " bytes, not the " + std::to_string(expected.size()) + " of the data up to it");
    }
  }
}

// A symbol that Encode returned, checked on its own.
void CheckSymbol(Scheme scheme, const EncodeOptions& o, std::span<const std::uint8_t> data,
                 const Symbol& symbol, std::size_t offset = 0) {
  const TSymbolInfo& info = symbol.info();
  if (info.id < 1 || info.id > TDmreTable::kLastId || !SameEntry(info, Entry(info.id))) {
    Finding(scheme, o, "info() is not the table entry of symbol " + std::to_string(info.id));
  }
  if (symbol.rows() != info.rows || symbol.cols() != info.cols) {
    Finding(scheme, o, "rows() x cols() is not info()'s size");
  }
  if (o.rows != 0 && (symbol.rows() != o.rows || symbol.cols() != o.cols)) {
    Finding(scheme, o,
            "the forced size gave " + std::to_string(symbol.rows()) + " x " +
                std::to_string(symbol.cols()));
  }
  const std::vector<const TSymbolInfo*> allowed = Allowed(o);
  if (Rank(allowed, info.id) == allowed.size()) {
    Finding(scheme, o, "symbol " + std::to_string(info.id) + " is not one the options allow");
  }

  // The data codewords, the pads, and the decoder's reading of them.
  const std::span<const std::uint8_t> cw = symbol.dataCodewords();
  if (symbol.codewords().size() != static_cast<std::size_t>(info.dataCW) + info.eccCW) {
    Finding(scheme, o, std::to_string(symbol.codewords().size()) + " codewords");
  }
  if (cw.size() != static_cast<std::size_t>(info.dataCW) || symbol.dataUsed() > cw.size()) {
    Finding(scheme, o,
            "dataUsed() " + std::to_string(symbol.dataUsed()) + " of " + std::to_string(cw.size()) +
                " data codewords");
  }
  // The decoder checks every pad against the rule the options ask for.
  const test::DecodedCodewords decoded = test::DecodeDataCodewords(cw, PadRule(o));
  if (!decoded.ok) {
    Finding(scheme, o,
            "the data codewords do not decode: " + decoded.error + "; codewords " + Hex(cw) +
                "; decoder schemes " + decoded.schemes);
  }
  if (decoded.bytes.size() != data.size() ||
      !std::equal(decoded.bytes.begin(), decoded.bytes.end(), data.begin())) {
    std::size_t at = 0;
    while (at < data.size() && at < decoded.bytes.size() && data[at] == decoded.bytes[at]) ++at;
    Finding(scheme, o,
            "the data codewords decode to " + std::to_string(decoded.bytes.size()) +
                " bytes, not the " + std::to_string(data.size()) +
                " of the data; first difference at byte " + std::to_string(at) + "; codewords " +
                Hex(cw) + "; decoder schemes " + decoded.schemes);
  }
  if (decoded.dataEnd != symbol.dataUsed()) {
    Finding(scheme, o,
            "the decoder finds the data end at codeword " + std::to_string(decoded.dataEnd) +
                ", dataUsed() is " + std::to_string(symbol.dataUsed()));
  }
  const SymbolFeatures& features = symbol.features();
  if (decoded.macro != MacroOf(o, data) || features.macro != decoded.macro) {
    Finding(scheme, o,
            "macro " + std::to_string(decoded.macro) + " in the codewords, " +
                std::to_string(features.macro) + " in features(), for a message of " +
                std::to_string(MacroOf(o, data)));
  }
  if (decoded.gs1 || features.gs1) Finding(scheme, o, "GS1 unasked for");
  // The ECI applies from the first byte of the data (after a macro's header).
  std::vector<std::pair<std::size_t, int>> ecis;
  if (o.eci >= 0) ecis.emplace_back(decoded.macro != 0 ? kMacroHeader : 0, o.eci);
  if (decoded.ecis != ecis || features.eci != o.eci) {
    Finding(scheme, o,
            std::to_string(decoded.ecis.size()) + " ECIs in the codewords (the first " +
                (decoded.ecis.empty() ? std::string("none")
                                      : std::to_string(decoded.ecis[0].second) + " at byte " +
                                            std::to_string(decoded.ecis[0].first)) +
                "), ECI " + std::to_string(features.eci) + " in features()");
  }
  if (decoded.readerProgramming != o.readerInit || features.readerInit != o.readerInit) {
    Finding(scheme, o,
            "reader programming in the codewords " + std::to_string(decoded.readerProgramming) +
                ", in features() " + std::to_string(features.readerInit));
  }
  const StructuredAppend& a = o.append;
  const auto& got = decoded.append;
  const StructuredAppend& told = features.append;
  // Without a sequence, features() may keep file ids given in the options.
  if (got.index != a.index || got.count != a.count || told.index != a.index ||
      told.count != a.count ||
      (a.count != 0 && (told.fileId1 != got.fileId1 || told.fileId2 != got.fileId2)) ||
      (a.count != 0 && ((a.fileId1 != 0 && got.fileId1 != a.fileId1) ||
                        (a.fileId2 != 0 && got.fileId2 != a.fileId2) || got.fileId1 < 1 ||
                        got.fileId1 > 254 || got.fileId2 < 1 || got.fileId2 > 254))) {
    Finding(scheme, o,
            "structured append " + std::to_string(got.index) + "/" + std::to_string(got.count) +
                " id " + std::to_string(got.fileId1) + " " + std::to_string(got.fileId2) +
                " in the codewords, " + std::to_string(told.index) + "/" +
                std::to_string(told.count) + " id " + std::to_string(told.fileId1) + " " +
                std::to_string(told.fileId2) + " in features()");
  }
  CheckPlan(scheme, o, data, symbol, decoded, offset);

  const TByteArray modules(symbol.modules().data(), symbol.modules().size());
  const std::string fault = test::PatternFault(modules, info);
  if (!fault.empty()) Finding(scheme, o, "modules(): " + fault);
  const std::span<const std::uint8_t> check = symbol.checkCodewords();
  if (info.id > kSymbolCount) {
    // DMRE, which the mandated stages do not build: one block, and the
    // modules hold the codewords where the map puts them.
    const std::vector<std::uint8_t> expected = BlockCheck(cw, static_cast<std::size_t>(info.eccCW));
    if (!std::equal(expected.begin(), expected.end(), check.begin(), check.end())) {
      Finding(scheme, o,
              "check codewords " + Hex(check) + " where the block's are " + Hex(expected));
    }
    const std::vector<ModuleRole> roles = MapModules(info);
    if (roles.size() != modules.size())
      Finding(scheme, o, "a map of " + std::to_string(roles.size()) + " modules");
    std::vector<std::uint8_t> read(symbol.codewords().size(), 0);
    for (std::size_t k = 0; k < roles.size(); ++k) {
      if (roles[k].kind != ModuleRole::Codeword) continue;
      if (roles[k].codeword < 1 || roles[k].codeword > read.size() || roles[k].bit < 1 ||
          roles[k].bit > 8) {
        Finding(scheme, o,
                "module " + std::to_string(k) + " maps to codeword " +
                    std::to_string(roles[k].codeword) + " bit " + std::to_string(roles[k].bit));
      }
      if (modules[k] != 0)
        read[roles[k].codeword - 1u] |= static_cast<std::uint8_t>(0x80u >> (roles[k].bit - 1));
    }
    if (!std::equal(read.begin(), read.end(), symbol.codewords().begin(),
                    symbol.codewords().end())) {
      Finding(scheme, o, "the modules read back as " + Hex(read) + ", not the codewords");
    }
  } else {
    // The check codewords and the modules, by the stages EncodeECC200 runs.
    const TByteArray dataCodewords(cw.data(), cw.size());
    TByteArray stream;
    AddErrorCorrection(dataCodewords, static_cast<std::uint8_t>(info.id), stream);
    if (info.blocks + info.blocks2 == 1) {
      // BlockCheck itself, against the stage.
      const std::vector<std::uint8_t> own = BlockCheck(cw, static_cast<std::size_t>(info.eccCW));
      if (!std::equal(own.begin(), own.end(), stream.begin() + info.dataCW, stream.end())) {
        Finding(scheme, o, "BlockCheck differs from AddErrorCorrection");
      }
    }
    if (o.order144 == Order144::Compat && info.id == kLastSquare) {
      // The compatible order: the data codewords, then the same check
      // codewords as the ISO order, in another order.
      std::vector<std::uint8_t> iso(stream.begin() + info.dataCW, stream.end());
      std::vector<std::uint8_t> compat(check.begin(), check.end());
      std::sort(iso.begin(), iso.end());
      std::sort(compat.begin(), compat.end());
      if (!std::equal(stream.begin(), stream.begin() + info.dataCW, cw.begin(), cw.end()) ||
          iso != compat) {
        Finding(scheme, o, "144 x 144, compatible order: not the ISO codewords reordered");
      }
      stream = TByteArray(symbol.codewords().data(), symbol.codewords().size());
    } else if (!std::equal(stream.begin(), stream.end(), symbol.codewords().begin(),
                           symbol.codewords().end())) {
      Finding(scheme, o, "codewords() are not the data codewords with their check codewords");
    }
    TByteArray mapping;
    TByteArray matrix;
    PlaceModules(stream, static_cast<std::uint8_t>(info.id), mapping);
    BuildSymbol(mapping, static_cast<std::uint8_t>(info.id), matrix);
    if (!(modules == matrix)) Finding(scheme, o, "modules() are not the codewords placed");
  }
  for (int r = 0; r < symbol.rows(); ++r) {
    for (int c = 0; c < symbol.cols(); ++c) {
      if (symbol.dark(r, c) != (modules[static_cast<std::size_t>(r) * symbol.cols() + c] != 0)) {
        Finding(scheme, o,
                "dark(" + std::to_string(r) + ", " + std::to_string(c) + ") is not the module");
      }
    }
  }

  // ASCII alone is a plan for any symbol that holds its codewords.
  const std::size_t ascii = AsciiCodewords(o, data);
  std::size_t asciiRank = allowed.size();
  for (std::size_t i = 0; i < allowed.size(); ++i) {
    if (ascii <= static_cast<std::size_t>(allowed[i]->dataCW)) {
      asciiRank = i;
      break;
    }
  }
  const std::size_t rank = Rank(allowed, info.id);
  if (scheme == Scheme::Auto) {
    if (symbol.dataUsed() > ascii) {
      Finding(scheme, o,
              std::to_string(symbol.dataUsed()) + " codewords where greedy ASCII takes " +
                  std::to_string(ascii));
    }
    if (rank > asciiRank) {
      Finding(scheme, o,
              "symbol " + std::to_string(info.id) + " where ASCII fits symbol " +
                  std::to_string(allowed[asciiRank]->id));
    }
  }
  if (scheme == Scheme::Ascii) {
    if (rank != asciiRank) {
      Finding(scheme, o,
              "symbol " + std::to_string(info.id) + " where ASCII first fits " +
                  (asciiRank < allowed.size() ? "symbol " + std::to_string(allowed[asciiRank]->id)
                                              : std::string("none")));
    }
    // The header, then EncodeASCII's codewords of the rest (for the same
    // symbol, its last ones pads where the header goes; for DMRE, which
    // EncodeASCII does not know, in a square of its choice).
    const std::size_t header = HeaderCodewords(o, data);
    const std::span<const std::uint8_t> payload = Payload(o, data);
    const bool iso = info.id <= kSymbolCount;
    TByteArray ascii;
    std::uint8_t symbolNo = 0;
    EncodeASCII(TByteArray(payload.data(), payload.size()),
                static_cast<std::uint8_t>(iso ? info.id : 0), false, ascii, symbolNo);
    const std::size_t used = symbol.dataUsed();
    bool same = used >= header && ascii.size() >= used - header &&
                (ascii.size() == used - header || ascii[used - header] == kPad) &&
                std::equal(cw.begin() + static_cast<std::ptrdiff_t>(header),
                           cw.begin() + static_cast<std::ptrdiff_t>(used), ascii.begin());
    if (iso) {
      same = same && symbolNo == info.id && ascii.size() == cw.size();
      for (std::size_t k = ascii.size() - std::min(header, ascii.size()); k < ascii.size(); ++k) {
        if (ascii[k] != kPad) Finding(scheme, o, "no room for the header");
      }
    }
    if (!same) {
      Finding(scheme, o,
              "data codewords " + Hex(cw) + " where EncodeASCII gives " +
                  Hex(std::span<const std::uint8_t>(ascii.begin(), ascii.size())) + " after " +
                  std::to_string(header) + " header codewords");
    }
  }
}

// A failure that Encode raised, checked against what must fit.
void CheckFailure(Scheme scheme, const EncodeOptions& o, std::span<const std::uint8_t> data,
                  const EncoderError& e) {
  const bool noSymbol = (o.rows != 0 || o.cols != 0) && FindSymbol(o.rows, o.cols) == nullptr;
  const bool valid = OptionsValid(o);
  if (noSymbol) {
    if (e.code() != ErrorCode::SizeChoice && (valid || e.code() != ErrorCode::InvalidOption)) {
      Finding(scheme, o, std::string("no symbol, yet \"") + e.what() + "\"");
    }
    return;
  }
  const std::vector<const TSymbolInfo*> allowed = Allowed(o);
  std::size_t largest = 0;
  for (const TSymbolInfo* s : allowed)
    largest = std::max(largest, static_cast<std::size_t>(s->dataCW));
  if (!valid) {
    // Data too long may be refused before the options are looked at.
    if (e.code() != ErrorCode::InvalidOption &&
        (e.code() != ErrorCode::Capacity || data.size() <= 2 * largest)) {
      Finding(scheme, o, std::string("options out of range, yet \"") + e.what() + "\"");
    }
    return;
  }
  if (e.code() != ErrorCode::Capacity) {
    Finding(scheme, o,
            std::string("failed with \"") + e.what() + "\", code " +
                std::to_string(static_cast<int>(e.code())));
  }
  const std::size_t ascii = AsciiCodewords(o, data);
  if ((scheme == Scheme::Auto || scheme == Scheme::Ascii) && ascii <= largest) {
    Finding(scheme, o,
            "no room, where ASCII alone takes " + std::to_string(ascii) + " of " +
                std::to_string(largest) + " codewords");
  }
}

// Encodes and checks; the symbol, or nothing on a failure.
std::optional<Symbol> Run(Scheme scheme, EncodeOptions o, std::span<const std::uint8_t> data) {
  o.scheme = scheme;
  std::optional<Symbol> symbol;
  try {
    symbol = Encode(data, o);
  } catch (const EncoderError& e) {
    CheckFailure(scheme, o, data, e);
    return std::nullopt;
  }
  const bool noSymbol = (o.rows != 0 || o.cols != 0) && FindSymbol(o.rows, o.cols) == nullptr;
  if (noSymbol) Finding(scheme, o, "a symbol for a size that is no symbol");
  if (!OptionsValid(o)) Finding(scheme, o, "a symbol for options out of range");
  std::size_t largest = 0;
  for (const TSymbolInfo* s : Allowed(o))
    largest = std::max(largest, static_cast<std::size_t>(s->dataCW));
  if (data.size() > 2 * largest) {
    Finding(scheme, o,
            std::to_string(data.size()) + " bytes in " + std::to_string(largest) + " codewords");
  }
  CheckSymbol(scheme, o, data, *symbol);
  // A derived file id comes from the data alone: another position, in
  // another scheme, has the same.
  if (o.append.count != 0 && (o.append.fileId1 == 0 || o.append.fileId2 == 0)) {
    EncodeOptions other = o;
    other.scheme = scheme == Scheme::Ascii ? Scheme::Auto : Scheme::Ascii;
    other.append.index = o.append.index % o.append.count + 1;
    try {
      const Symbol again = Encode(data, other);
      const StructuredAppend& a = symbol->features().append;
      const StructuredAppend& b = again.features().append;
      if (a.fileId1 != b.fileId1 || a.fileId2 != b.fileId2) {
        Finding(scheme, o,
                "file id " + std::to_string(a.fileId1) + " " + std::to_string(a.fileId2) +
                    ", and " + std::to_string(b.fileId1) + " " + std::to_string(b.fileId2) +
                    " for the same data at position " + std::to_string(other.append.index));
      }
    } catch (const EncoderError& e) {
      CheckFailure(other.scheme, other, data, e);
    }
  }
  return symbol;
}

// EncodeSequence: one symbol where Encode fits, else the data in order over
// 2 to 16 symbols of one file id; and with Auto or ASCII, Capacity only
// where sixteen symbols could not hold the data in ASCII. A sequence
// repeats any refusal of Encode but Capacity; its parts refuse reader
// programming.
void RunSequence(Scheme scheme, EncodeOptions o, std::span<const std::uint8_t> data) {
  o.scheme = scheme;
  std::optional<Symbol> one;
  std::optional<ErrorCode> oneCode;
  // The file id is the sequence's: a symbol of its own takes none, and a
  // sequence refuses one with a part 0 and the other not, or above 254.
  EncodeOptions single = o;
  single.append.fileId1 = single.append.fileId2 = 0;
  const StructuredAppend& id = o.append;
  const bool badId = (id.fileId1 == 0) != (id.fileId2 == 0) || id.fileId1 > 254 || id.fileId2 > 254;
  try {
    one = Encode(data, single);
  } catch (const EncoderError& e) {
    oneCode = e.code();
    CheckFailure(scheme, single, data, e);
  }
  std::vector<Symbol> sequence;
  try {
    sequence = EncodeSequence(data, o);
    if (badId) Finding(scheme, o, "EncodeSequence takes a file id with one part 0");
  } catch (const EncoderError& e) {
    if (badId && e.code() == ErrorCode::InvalidOption) return;
    if (one)
      Finding(scheme, o,
              std::string("EncodeSequence fails (\"") + e.what() + "\") where Encode fits");
    if (*oneCode != ErrorCode::Capacity) {
      if (e.code() != *oneCode)
        Finding(scheme, o,
                std::string("EncodeSequence: \"") + e.what() + "\" where Encode refuses otherwise");
      return;
    }
    if (e.code() == ErrorCode::InvalidOption && o.readerInit) return;
    if (e.code() != ErrorCode::Capacity)
      Finding(scheme, o, std::string("EncodeSequence: \"") + e.what() + "\"");
    // Each part but the last stops where one more byte takes more than the
    // symbol's codewords, so takes at least all but one in ASCII (with no
    // RS, no part is a message of its own). A failure means sixteen full
    // parts and more, and ASCII needs about sixteen symbols' codewords.
    if ((scheme == Scheme::Auto || scheme == Scheme::Ascii) &&
        std::find(data.begin(), data.end(), 0x1e) == data.end()) {
      EncodeOptions part = o;
      part.append.count = 2;
      std::size_t largest = 0;
      for (const TSymbolInfo* s : Allowed(o))
        largest = std::max(largest, static_cast<std::size_t>(s->dataCW));
      const std::size_t header = HeaderCodewords(part, {});
      const std::size_t ascii = AsciiCodewords(EncodeOptions{}, data);
      if (largest > header + 2 && ascii + 16 < 16 * (largest - header - 2)) {
        Finding(scheme, o,
                "EncodeSequence runs out of symbols for " + std::to_string(ascii) +
                    " ASCII codewords, " + std::to_string(largest - header) + " a symbol");
      }
    }
    return;
  }
  if (sequence.empty() || sequence.size() > 16) {
    Finding(scheme, o, "a sequence of " + std::to_string(sequence.size()) + " symbols");
  }
  if (sequence.size() == 1) {
    if (!one) Finding(scheme, o, "one symbol in the sequence where Encode fails");
    if (!std::equal(one->codewords().begin(), one->codewords().end(),
                    sequence[0].codewords().begin(), sequence[0].codewords().end())) {
      Finding(scheme, o, "the one symbol of the sequence is not Encode's");
    }
    CheckSymbol(scheme, o, data, sequence[0]);
    return;
  }
  if (one)
    Finding(scheme, o, std::to_string(sequence.size()) + " symbols where one holds the data");
  std::size_t at = 0;
  for (std::size_t k = 0; k < sequence.size(); ++k) {
    const test::DecodedCodewords decoded =
        test::DecodeDataCodewords(sequence[k].dataCodewords(), PadRule(o));
    const std::size_t n = decoded.bytes.size();
    if (!decoded.ok || n == 0 || n > data.size() - at ||
        !std::equal(decoded.bytes.begin(), decoded.bytes.end(),
                    data.begin() + static_cast<std::ptrdiff_t>(at))) {
      Finding(scheme, o,
              "symbol " + std::to_string(k + 1) + " of " + std::to_string(sequence.size()) +
                  " does not read back as the " + (n == 0 ? "next" : std::to_string(n)) +
                  " bytes from byte " + std::to_string(at) +
                  (decoded.ok ? "" : ": " + decoded.error));
    }
    EncodeOptions part = o;
    part.append.index = static_cast<int>(k + 1);
    part.append.count = static_cast<int>(sequence.size());
    CheckSymbol(scheme, part, data.subspan(at, n), sequence[k], at);
    const StructuredAppend& first = sequence[0].features().append;
    const StructuredAppend& a = sequence[k].features().append;
    if (a.fileId1 != first.fileId1 || a.fileId2 != first.fileId2) {
      Finding(scheme, o,
              "symbol " + std::to_string(k + 1) + " has file id " + std::to_string(a.fileId1) +
                  " " + std::to_string(a.fileId2) + ", symbol 1 " + std::to_string(first.fileId1) +
                  " " + std::to_string(first.fileId2));
    }
    at += n;
  }
  if (at != data.size()) {
    Finding(scheme, o,
            "the sequence holds " + std::to_string(at) + " of " + std::to_string(data.size()) +
                " bytes");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::uint8_t head = size > 0 ? bytes[0] : 0;
  EncodeOptions o;
  o.shape = std::array{Shape::Square, Shape::Rectangle, Shape::Any, Shape::Square}[(head >> 3) & 3];
  std::size_t skip = std::min<std::size_t>(size, 1);
  const bool extended = (head & 0x80) != 0;
  const auto take = [&]() -> int { return skip < size ? bytes[skip++] : 0; };
  if ((head & 0x60) == 0x60 && size > 1) {
    const int pick = take() & (extended ? 63 : 31);
    if (pick < kSymbolCount) {
      o.rows = SymbolTable[static_cast<std::size_t>(pick) + 1].rows;
      o.cols = SymbolTable[static_cast<std::size_t>(pick) + 1].cols;
    } else if (pick == kSymbolCount) {
      o.rows = 18;  // a rectangle on its side
      o.cols = 8;
    } else if (pick > kSymbolCount + 1 && pick < kSymbolCount + 2 + kDmreCount) {
      o.rows = DmreTable[static_cast<std::size_t>(pick - 1)].rows;
      o.cols = DmreTable[static_cast<std::size_t>(pick - 1)].cols;
    } else if (pick == kSymbolCount + 1) {
      o.rows = 11;
      o.cols = 11;
    } else {
      o.rows = 8;  // between DMRE widths
      o.cols = 40;
    }
  }
  bool sequence = false;
  if (extended && skip < size) {
    const int options = take();
    o.dmre = (options & 1) != 0;
    o.order144 = (options & 2) != 0 ? Order144::Compat : Order144::Iso;
    o.readerInit = (options & 4) != 0;
    o.pads = (options & 128) != 0 ? Pads::Plain : Pads::Iso;
    // 0 to 255 (one and two codewords), to 65535 (three), or -8 to 1000007.
    const int eciBytes = (options >> 3) & 3;
    int eci = 0;
    for (int k = 0; k < eciBytes; ++k) eci = eci << 8 | take();
    if (eciBytes == 3) eci = eci % 1000016 - 8;
    if (eciBytes != 0) o.eci = eci;
    const int append = (options >> 5) & 3;
    if (append == 1 || append == 2) {
      const int position = take();
      o.append.index = (position >> 4) + 1;
      o.append.count = (position & 15) + 1;
    }
    if (append >= 2) {
      o.append.fileId1 = std::min(take(), 255);
      o.append.fileId2 = std::min(take(), 255);
    }
    sequence = append == 3;
  }
  const std::span<const std::uint8_t> data(bytes + skip, size - skip);

  const int pick = head & 7;
  if (sequence) {
    RunSequence(kSchemes[static_cast<std::size_t>(pick % 7)], o, data);
    return 0;
  }
  if (pick < 7) {
    Run(kSchemes[static_cast<std::size_t>(pick)], o, data);
    return 0;
  }
  // Every scheme's symbol is a plan that Auto could have chosen.
  const std::optional<Symbol> best = Run(Scheme::Auto, o, data);
  const std::vector<const TSymbolInfo*> allowed = Allowed(o);
  for (std::size_t i = 1; i < kSchemes.size(); ++i) {
    const std::optional<Symbol> other = Run(kSchemes[i], o, data);
    if (!other) continue;
    o.scheme = Scheme::Auto;
    if (!best)
      Finding(Scheme::Auto, o, std::string("failed where ") + SchemeName(kSchemes[i]) + " fits");
    const std::size_t rank = Rank(allowed, best->info().id);
    const std::size_t otherRank = Rank(allowed, other->info().id);
    if (rank > otherRank) {
      Finding(Scheme::Auto, o,
              "symbol " + std::to_string(best->info().id) + " where " + SchemeName(kSchemes[i]) +
                  " fits symbol " + std::to_string(other->info().id));
    }
    if (rank == otherRank && best->dataUsed() > other->dataUsed()) {
      Finding(Scheme::Auto, o,
              std::to_string(best->dataUsed()) + " codewords where " + SchemeName(kSchemes[i]) +
                  " takes " + std::to_string(other->dataUsed()) + " in the same symbol");
    }
  }
  return 0;
}
