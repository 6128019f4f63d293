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
// Every outcome is checked against what is known independently of the
// planner:
//  - the data codewords decode back to the data (CodewordDecoder, written
//    from ISO/IEC 16022), the data ending where dataUsed() says, and only
//    plain 129 pads after it; an ISO/IEC 15434 05 or 06 message, and only
//    such a message, is written with its macro codeword, and nothing else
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
//    for a size that is no symbol;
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

// The bytes that ASCII writes after the macro codeword, or all of them.
std::span<const std::uint8_t> Payload(std::span<const std::uint8_t> data) {
  if (MacroOf(data) == 0) return data;
  return data.subspan(kMacroHeader, data.size() - kMacroHeader - kMacroTrailer);
}

// Codewords of greedy ASCII, with the macro codeword for a message.
std::size_t AsciiCodewords(std::span<const std::uint8_t> data) {
  const std::span<const std::uint8_t> payload = Payload(data);
  return test::ASCIICodewordCount(TByteArray(payload.data(), payload.size())) +
         (MacroOf(data) != 0 ? 1 : 0);
}
constexpr std::array<Scheme, 7> kSchemes = {Scheme::Auto, Scheme::Ascii,   Scheme::C40,
                                            Scheme::Text, Scheme::X12,     Scheme::Edifact,
                                            Scheme::Base256};

std::string Describe(Scheme scheme, const EncodeOptions& o) {
  static constexpr const char* kShapes[] = {"square", "rectangle", "any"};
  std::string s = std::string(SchemeName(scheme)) + ", " + kShapes[static_cast<int>(o.shape)];
  if (o.rows != 0) s += ", " + std::to_string(o.rows) + " x " + std::to_string(o.cols);
  return s;
}

[[noreturn]] void Finding(Scheme scheme, const EncodeOptions& o, const std::string& what) {
  std::fprintf(stderr, "Encode (%s): %s\n", Describe(scheme, o).c_str(), what.c_str());
  std::abort();
}

// The decoder's letter for the codewords of a scheme.
char Letter(Scheme scheme) {
  switch (scheme) {
    case Scheme::C40: return 'C';
    case Scheme::Text: return 'T';
    case Scheme::X12: return 'X';
    case Scheme::Edifact: return 'E';
    case Scheme::Base256: return 'B';
    default: return 'A';
  }
}

// The symbols the options allow, most preferred first: a forced size alone,
// or the squares, the rectangles, or all thirty by area with the square
// first on a tie (12 x 12 and 8 x 18, 16 x 16 and 8 x 32, 24 x 24 and
// 16 x 36 have the same area).
std::vector<const TSymbolInfo*> Allowed(const EncodeOptions& o) {
  std::vector<const TSymbolInfo*> list;
  for (const TSymbolInfo& s : SymbolTable) {
    const bool square = s.id <= kLastSquare;
    const bool forced = o.rows != 0 || o.cols != 0;
    if (forced ? s.rows == o.rows && s.cols == o.cols
               : o.shape == Shape::Any || square == (o.shape == Shape::Square)) {
      list.push_back(&s);
    }
  }
  std::stable_sort(list.begin(), list.end(), [](const TSymbolInfo* a, const TSymbolInfo* b) {
    return a->rows * a->cols < b->rows * b->cols;
  });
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
  char buf[4];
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
void CheckPlan(Scheme scheme, const EncodeOptions& o, std::span<const std::uint8_t> data,
               const Symbol& symbol, const test::DecodedCodewords& decoded) {
  const std::vector<Segment>& plan = symbol.plan();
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
  std::size_t codeword = decoded.macro != 0 ? 1 : 0;  // the runs follow the header
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const Segment& g = plan[i];
    if (g.begin != byte) fail(i, "does not begin where the last ended, at byte " + std::to_string(byte));
    if (g.firstCodeword != codeword) {
      fail(i, "codewords do not begin where the last ended, at " + std::to_string(codeword));
    }
    if (g.end < g.begin || g.endCodeword < g.firstCodeword) fail(i, "runs backwards");
    // A message's header and trailer bytes ride in the first and last runs
    // without codewords of their own; every other byte takes codewords.
    const std::size_t from = decoded.macro != 0 ? std::max(g.begin, kMacroHeader) : g.begin;
    const std::size_t to = decoded.macro != 0 ? std::min(g.end, data.size() - kMacroTrailer) : g.end;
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
    if (own != 'A' && std::count(decoded.schemes.begin() + static_cast<std::ptrdiff_t>(g.firstCodeword),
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
    const test::DecodedCodewords prefix = test::DecodeDataCodewords(padded);
    if (!prefix.ok) fail(i, "the codewords up to its end do not decode: " + prefix.error);
    if (prefix.dataEnd != g.endCodeword) {
      fail(i, "the codewords up to its end, padded, end the data at " +
                  std::to_string(prefix.dataEnd));
    }
    std::vector<std::uint8_t> expected(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(g.end));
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
                 const Symbol& symbol) {
  const TSymbolInfo& info = symbol.info();
  if (info.id < 1 || info.id > kSymbolCount || !SameEntry(info, SymbolTable[info.id])) {
    Finding(scheme, o, "info() is not the table entry of symbol " + std::to_string(info.id));
  }
  if (symbol.rows() != info.rows || symbol.cols() != info.cols) {
    Finding(scheme, o, "rows() x cols() is not info()'s size");
  }
  if (o.rows != 0 && (symbol.rows() != o.rows || symbol.cols() != o.cols)) {
    Finding(scheme, o, "the forced size gave " + std::to_string(symbol.rows()) + " x " +
                           std::to_string(symbol.cols()));
  }
  const std::vector<const TSymbolInfo*> allowed = Allowed(o);
  if (Rank(allowed, info.id) == allowed.size()) {
    Finding(scheme, o, "symbol " + std::to_string(info.id) + " is not one the options allow");
  }

  // The data codewords, the pads, and the decoder's reading of them.
  const std::span<const std::uint8_t> cw = symbol.dataCodewords();
  if (symbol.codewords().size() != static_cast<std::size_t>(info.dataCW + info.eccCW)) {
    Finding(scheme, o, std::to_string(symbol.codewords().size()) + " codewords");
  }
  if (cw.size() != static_cast<std::size_t>(info.dataCW) || symbol.dataUsed() > cw.size()) {
    Finding(scheme, o, "dataUsed() " + std::to_string(symbol.dataUsed()) + " of " +
                           std::to_string(cw.size()) + " data codewords");
  }
  for (std::size_t k = symbol.dataUsed(); k < cw.size(); ++k) {
    if (cw[k] != kPad) Finding(scheme, o, "codeword " + std::to_string(k) + " after the data is " +
                                              std::to_string(cw[k]) + ", not the pad 129");
  }
  const test::DecodedCodewords decoded = test::DecodeDataCodewords(cw);
  if (!decoded.ok) {
    Finding(scheme, o, "the data codewords do not decode: " + decoded.error + "; codewords " +
                           Hex(cw) + "; decoder schemes " + decoded.schemes);
  }
  if (decoded.bytes.size() != data.size() ||
      !std::equal(decoded.bytes.begin(), decoded.bytes.end(), data.begin())) {
    std::size_t at = 0;
    while (at < data.size() && at < decoded.bytes.size() && data[at] == decoded.bytes[at]) ++at;
    Finding(scheme, o, "the data codewords decode to " + std::to_string(decoded.bytes.size()) +
                           " bytes, not the " + std::to_string(data.size()) +
                           " of the data; first difference at byte " + std::to_string(at) +
                           "; codewords " + Hex(cw) + "; decoder schemes " + decoded.schemes);
  }
  if (decoded.dataEnd != symbol.dataUsed()) {
    Finding(scheme, o, "the decoder finds the data end at codeword " +
                           std::to_string(decoded.dataEnd) + ", dataUsed() is " +
                           std::to_string(symbol.dataUsed()));
  }
  const SymbolFeatures& features = symbol.features();
  if (decoded.macro != MacroOf(data) || features.macro != decoded.macro) {
    Finding(scheme, o, "macro " + std::to_string(decoded.macro) + " in the codewords, " +
                           std::to_string(features.macro) + " in features(), for a message of " +
                           std::to_string(MacroOf(data)));
  }
  if (decoded.gs1 || features.gs1 || !decoded.ecis.empty() || features.eci != -1 ||
      decoded.append.count != 0 || features.append.count != 0 || decoded.readerProgramming ||
      features.readerInit) {
    Finding(scheme, o, "GS1, ECI, structured append or reader programming unasked for");
  }
  CheckPlan(scheme, o, data, symbol, decoded);

  // The check codewords and the modules, by the stages EncodeECC200 runs.
  const TByteArray dataCodewords(cw.data(), cw.size());
  TByteArray stream;
  AddErrorCorrection(dataCodewords, static_cast<std::uint8_t>(info.id), stream);
  if (!std::equal(stream.begin(), stream.end(), symbol.codewords().begin(),
                  symbol.codewords().end())) {
    Finding(scheme, o, "codewords() are not the data codewords with their check codewords");
  }
  TByteArray mapping;
  TByteArray matrix;
  PlaceModules(stream, static_cast<std::uint8_t>(info.id), mapping);
  BuildSymbol(mapping, static_cast<std::uint8_t>(info.id), matrix);
  const TByteArray modules(symbol.modules().data(), symbol.modules().size());
  const std::string fault = test::PatternFault(modules, info);
  if (!fault.empty()) Finding(scheme, o, "modules(): " + fault);
  if (!(modules == matrix)) Finding(scheme, o, "modules() are not the codewords placed");
  for (int r = 0; r < symbol.rows(); ++r) {
    for (int c = 0; c < symbol.cols(); ++c) {
      if (symbol.dark(r, c) != (modules[static_cast<std::size_t>(r * symbol.cols() + c)] != 0)) {
        Finding(scheme, o, "dark(" + std::to_string(r) + ", " + std::to_string(c) +
                               ") is not the module");
      }
    }
  }

  // ASCII alone is a plan for any symbol that holds its codewords.
  const std::size_t ascii = AsciiCodewords(data);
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
      Finding(scheme, o, std::to_string(symbol.dataUsed()) + " codewords where greedy ASCII takes " +
                             std::to_string(ascii));
    }
    if (rank > asciiRank) {
      Finding(scheme, o, "symbol " + std::to_string(info.id) + " where ASCII fits symbol " +
                             std::to_string(allowed[asciiRank]->id));
    }
  }
  if (scheme == Scheme::Ascii) {
    if (rank != asciiRank) {
      Finding(scheme, o, "symbol " + std::to_string(info.id) + " where ASCII first fits " +
                             (asciiRank < allowed.size() ? "symbol " + std::to_string(allowed[asciiRank]->id)
                                                         : std::string("none")));
    }
    // The macro codeword, then EncodeASCII's codewords of the rest for the
    // same symbol, the last of them a pad.
    const int macro = MacroOf(data);
    const std::span<const std::uint8_t> payload = Payload(data);
    TByteArray ascii;
    std::uint8_t symbolNo = 0;
    EncodeASCII(TByteArray(payload.data(), payload.size()), static_cast<std::uint8_t>(info.id),
                false, ascii, symbolNo);
    std::vector<std::uint8_t> expected;
    if (macro != 0) {
      if (ascii[ascii.size() - 1] != kPad) Finding(scheme, o, "no room for the macro codeword");
      expected.push_back(static_cast<std::uint8_t>(macro == 5 ? 236 : 237));
    }
    expected.insert(expected.end(), ascii.begin(), ascii.begin() + (ascii.size() - expected.size()));
    if (symbolNo != info.id || !std::equal(expected.begin(), expected.end(), cw.begin(), cw.end())) {
      Finding(scheme, o, "data codewords " + Hex(cw) + " where EncodeASCII gives " + Hex(expected));
    }
  }
}

// A failure that Encode raised, checked against what must fit.
void CheckFailure(Scheme scheme, const EncodeOptions& o, std::span<const std::uint8_t> data,
                  const EncoderError& e) {
  const bool noSymbol = (o.rows != 0 || o.cols != 0) && FindSymbol(o.rows, o.cols) == nullptr;
  if (noSymbol) {
    if (e.code() != ErrorCode::SizeChoice) Finding(scheme, o, std::string("no symbol, yet \"") + e.what() + "\"");
    return;
  }
  if (e.code() != ErrorCode::Capacity) {
    Finding(scheme, o, std::string("failed with \"") + e.what() + "\", code " +
                           std::to_string(static_cast<int>(e.code())));
  }
  const std::vector<const TSymbolInfo*> allowed = Allowed(o);
  std::size_t largest = 0;
  for (const TSymbolInfo* s : allowed) largest = std::max(largest, static_cast<std::size_t>(s->dataCW));
  const std::size_t ascii = AsciiCodewords(data);
  if ((scheme == Scheme::Auto || scheme == Scheme::Ascii) && ascii <= largest) {
    Finding(scheme, o, "no room, where ASCII alone takes " + std::to_string(ascii) + " of " +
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
  std::size_t largest = 0;
  for (const TSymbolInfo* s : Allowed(o)) largest = std::max(largest, static_cast<std::size_t>(s->dataCW));
  if (data.size() > 2 * largest) {
    Finding(scheme, o, std::to_string(data.size()) + " bytes in " + std::to_string(largest) +
                           " codewords");
  }
  CheckSymbol(scheme, o, data, *symbol);
  return symbol;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::uint8_t head = size > 0 ? bytes[0] : 0;
  EncodeOptions o;
  o.shape = std::array{Shape::Square, Shape::Rectangle, Shape::Any, Shape::Square}[(head >> 3) & 3];
  std::size_t skip = std::min<std::size_t>(size, 1);
  if ((head & 0x60) == 0x60 && size > 1) {
    const int pick = bytes[1] & 31;
    skip = 2;
    if (pick < kSymbolCount) {
      o.rows = SymbolTable[static_cast<std::size_t>(pick) + 1].rows;
      o.cols = SymbolTable[static_cast<std::size_t>(pick) + 1].cols;
    } else if (pick == kSymbolCount) {
      o.rows = 18;  // a rectangle on its side
      o.cols = 8;
    } else {
      o.rows = 11;
      o.cols = 11;
    }
  }
  const std::span<const std::uint8_t> data(bytes + skip, size - skip);

  const int pick = head & 7;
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
    if (!best) Finding(Scheme::Auto, o, std::string("failed where ") + SchemeName(kSchemes[i]) + " fits");
    const std::size_t rank = Rank(allowed, best->info().id);
    const std::size_t otherRank = Rank(allowed, other->info().id);
    if (rank > otherRank) {
      Finding(Scheme::Auto, o, "symbol " + std::to_string(best->info().id) + " where " +
                                   SchemeName(kSchemes[i]) + " fits symbol " +
                                   std::to_string(other->info().id));
    }
    if (rank == otherRank && best->dataUsed() > other->dataUsed()) {
      Finding(Scheme::Auto, o, std::to_string(best->dataUsed()) + " codewords where " +
                                   SchemeName(kSchemes[i]) + " takes " +
                                   std::to_string(other->dataUsed()) + " in the same symbol");
    }
  }
  return 0;
}
