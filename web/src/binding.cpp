// The WebAssembly face of the library, for web/package/index.js: plain C
// functions over the C++ API, numbers in and out, bytes through the module's
// memory. The JavaScript side writes its input straight into the buffer
// that ecc_buffer() hands out and reads results from the pointers these
// functions return, so a call costs no conversion to text and no copy
// beyond the one out of memory.
//
// Results live here until the next call that makes results of their kind:
// the symbols of the last encode (ecc_encode), the last explanation
// (ecc_explain) and the last drawing or text (ecc_output). The JavaScript
// side counts the encodes, so that it knows when it must encode again to
// read more of a symbol than it copied.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "ECC200.h"
#include "Explain.h"
#include "Render.h"
#include "ecc200_c.h"

using namespace ecc200;

namespace {

std::vector<std::uint8_t> g_buffer(4096);
std::vector<Symbol> g_symbols;
bool g_eciChosen = false;

ExplainedSymbol g_explained;
std::string g_explainedData;  // the bytes explained, converted as encoded

std::string g_output;
std::vector<std::uint8_t> g_out;   // a symbol's modules and codewords together
std::vector<std::int32_t> g_ints;  // the numbers a call returns, by pointer

// The last failure: code, figures, then the message's bytes in g_error.
std::int32_t g_errorInts[12];
std::string g_error;

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The message a person reads: English, with the figures where there are.
std::string EnglishMessage(const EncoderError& e) {
  switch (e.code()) {
    case ErrorCode::Capacity:
      return e.detail().empty() ? "the data do not fit the symbol"
                                : "the data do not fit: " + e.detail();
    case ErrorCode::SizeChoice:
      return e.detail().empty() ? "the size names no symbol" : e.detail();
    case ErrorCode::NotMonic:
      return "the divisor must be a monic polynomial";
    default:
      return e.detail().empty() ? e.what() : std::string(e.what()) + " (" + e.detail() + ")";
  }
}

void Fail(int code, const std::string& message, const ErrorFigures& f = {}) {
  const std::int32_t ints[12] = {code,
                                 f.needed,
                                 f.neededAtLeast,
                                 f.capacity,
                                 f.symbolRows,
                                 f.symbolCols,
                                 f.askedRows,
                                 f.askedCols,
                                 f.row,
                                 f.col,
                                 0,
                                 0};
  std::memcpy(g_errorInts, ints, sizeof ints);
  g_error = message;
}

// Runs body; a failure is kept for ecc_error() and makes the result -1.
template <typename Body>
int Guard(Body body) {
  try {
    return body();
  } catch (const EncoderError& e) {
    Fail(static_cast<int>(e.code()), EnglishMessage(e), e.figures());
  } catch (const std::bad_alloc&) {
    Fail(101, "out of memory");
  } catch (const std::exception& e) {
    Fail(102, e.what());
  }
  return -1;
}

// Flags of ecc_encode's `flags`.
enum : int {
  kText = 1,      // the input is UTF-8 text (EncodeText), not bytes
  kSequence = 2,  // EncodeSequence
  kDmre = 4,
  kGs1 = 8,
  kReaderInit = 16,
  kPadsPlain = 32,
  kOrderCompat = 64,
  kGsSeparator = 128,
};

EncodeOptions Options(int flags, int scheme, int shape, int rows, int cols, int eci, int index,
                      int count, int id1, int id2) {
  EncodeOptions o;
  o.scheme = static_cast<Scheme>(scheme);
  o.shape = static_cast<Shape>(shape);
  o.rows = rows;
  o.cols = cols;
  o.dmre = (flags & kDmre) != 0;
  o.gs1 = (flags & kGs1) != 0;
  o.gsSeparator = (flags & kGsSeparator) != 0;
  o.readerInit = (flags & kReaderInit) != 0;
  o.pads = (flags & kPadsPlain) ? Pads::Plain : Pads::Iso;
  o.order144 = (flags & kOrderCompat) ? Order144::Compat : Order144::Iso;
  o.eci = eci;
  o.append = {index, count, id1, id2};
  return o;
}

Colour ColourOf(std::uint32_t rgba) {
  return {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
          static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
}

}  // namespace

extern "C" {

// A buffer of at least n bytes for the next call's input; the pointer holds
// until the next ecc_buffer().
EMSCRIPTEN_KEEPALIVE std::uint8_t* ecc_buffer(std::size_t n) {
  if (g_buffer.size() < n) g_buffer.resize(n + n / 2);
  return g_buffer.data();
}

EMSCRIPTEN_KEEPALIVE const char* ecc_version() { return ecc200_version(); }

// The last failure: {code, needed, neededAtLeast, capacity, symbolRows,
// symbolCols, askedRows, askedCols, row, col, messagePointer, messageLength},
// the code as ErrorCode (101 out of memory, 102 anything else).
EMSCRIPTEN_KEEPALIVE const std::int32_t* ecc_error() {
  g_errorInts[10] = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(g_error.data()));
  g_errorInts[11] = static_cast<std::int32_t>(g_error.size());
  return g_errorInts;
}

// Encodes the n bytes of the buffer; the number of symbols made, or -1.
EMSCRIPTEN_KEEPALIVE int ecc_encode(std::size_t n, int flags, int scheme, int shape, int rows,
                                    int cols, int eci, int index, int count, int id1, int id2) {
  return Guard([&] {
    const EncodeOptions o = Options(flags, scheme, shape, rows, cols, eci, index, count, id1, id2);
    const std::string_view input(reinterpret_cast<const char*>(g_buffer.data()), n);
    g_symbols.clear();
    g_eciChosen = false;
    if (!(flags & kSequence)) {
      g_symbols.push_back((flags & kText) ? EncodeText(input, o)
                                          : Encode(std::span(g_buffer.data(), n), o));
      g_eciChosen = g_symbols.back().features().eciChosen;
    } else if (flags & kText) {
      const TextBytes text = TextToBytes(input, o.eci);
      EncodeOptions t = o;
      t.eci = text.eci;
      g_symbols = EncodeSequence(Bytes(text.bytes), t);
      g_eciChosen = text.reason == TextBytes::Reason::NotLatin1;
    } else {
      g_symbols = EncodeSequence(std::span(g_buffer.data(), n), o);
    }
    return static_cast<int>(g_symbols.size());
  });
}

// 0 when data of n bytes (or a text of n characters) may fit what the
// options allow, -1 with the capacity failure when they cannot: asked
// before long data are written into the module's memory.
EMSCRIPTEN_KEEPALIVE int ecc_check_size(std::size_t n, int flags, int scheme, int shape, int rows,
                                        int cols, int eci, int index, int count, int id1, int id2) {
  return Guard([&] {
    CheckDataSize(n, Options(flags, scheme, shape, rows, cols, eci, index, count, id1, id2),
                  (flags & kSequence) != 0);
    return 0;
  });
}

// Symbol i of the last encode: {rows, cols, pointer, codewordCount,
// dataCodewords, dataUsed}, where pointer holds the rows * cols modules
// and then the codewords, for the JavaScript side to copy out at once.
EMSCRIPTEN_KEEPALIVE const std::int32_t* ecc_symbol(int i) {
  const Symbol& s = g_symbols.at(static_cast<std::size_t>(i));
  g_out.resize(s.modules().size() + s.codewords().size());
  std::memcpy(g_out.data(), s.modules().data(), s.modules().size());
  std::memcpy(g_out.data() + s.modules().size(), s.codewords().data(), s.codewords().size());
  static std::int32_t ints[6];
  ints[0] = s.rows();
  ints[1] = s.cols();
  ints[2] = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(g_out.data()));
  ints[3] = static_cast<std::int32_t>(s.codewords().size());
  ints[4] = static_cast<std::int32_t>(s.info().dataCW);
  ints[5] = static_cast<std::int32_t>(s.dataUsed());
  return ints;
}

// Symbol i's features: {gs1, eci, appendIndex, appendCount, fileId1,
// fileId2, readerInit, macro, eciChosen}, then its plan: the number of
// segments, and {scheme, begin, end, firstCodeword, endCodeword} each.
EMSCRIPTEN_KEEPALIVE const std::int32_t* ecc_details(int i) {
  const Symbol& s = g_symbols.at(static_cast<std::size_t>(i));
  const SymbolFeatures& f = s.features();
  g_ints.assign({f.gs1, f.eci, f.append.index, f.append.count, f.append.fileId1, f.append.fileId2,
                 f.readerInit, f.macro, g_eciChosen, static_cast<std::int32_t>(s.plan().size())});
  for (const Segment& g : s.plan()) {
    g_ints.insert(g_ints.end(),
                  {static_cast<std::int32_t>(g.scheme), static_cast<std::int32_t>(g.begin),
                   static_cast<std::int32_t>(g.end), static_cast<std::int32_t>(g.firstCodeword),
                   static_cast<std::int32_t>(g.endCodeword)});
  }
  return g_ints.data();
}

// Explains symbol i of what ecc_encode makes of the same input and options
// (the buffer written again): the codeword count, or -1.
EMSCRIPTEN_KEEPALIVE int ecc_explain(int i, std::size_t n, int flags, int scheme, int shape,
                                     int rows, int cols, int eci, int index, int count, int id1,
                                     int id2) {
  return Guard([&] {
    EncodeOptions o = Options(flags, scheme, shape, rows, cols, eci, index, count, id1, id2);
    std::string input(reinterpret_cast<const char*>(g_buffer.data()), n);
    if (flags & kText) {
      TextBytes text = TextToBytes(input, o.eci);
      o.eci = text.eci;
      input = std::move(text.bytes);
    }
    if (flags & kSequence) {
      std::vector<ExplainedSymbol> all = ExplainSequence(Bytes(input), o);
      g_explained = std::move(all.at(static_cast<std::size_t>(i)));
    } else {
      g_explained = Explain(Bytes(input), o);
    }
    g_explainedData = std::move(input);
    return static_cast<int>(g_explained.notes.size());
  });
}

// The codewords of the last explanation: {role, begin, end, meaningOffset,
// meaningLength} each, the meanings one after the other in ecc_output.
EMSCRIPTEN_KEEPALIVE const std::int32_t* ecc_explained_codewords() {
  g_ints.clear();
  g_output.clear();
  for (std::size_t k = 0; k < g_explained.notes.size(); ++k) {
    const CodewordNote& note = g_explained.notes[k];
    const std::string meaning = Meaning(g_explained, k, Bytes(g_explainedData));
    g_ints.insert(g_ints.end(),
                  {static_cast<std::int32_t>(note.role), static_cast<std::int32_t>(note.begin),
                   static_cast<std::int32_t>(note.end), static_cast<std::int32_t>(g_output.size()),
                   static_cast<std::int32_t>(meaning.size())});
    g_output += meaning;
  }
  return g_ints.data();
}

// The tooltip of module (row, col) of the last explanation, into
// ecc_output; its length.
EMSCRIPTEN_KEEPALIVE int ecc_hint(int row, int col) {
  g_output = ModuleHint(g_explained, row, col, Bytes(g_explainedData));
  return static_cast<int>(g_output.size());
}

// The picture of the last explanation as SVG into ecc_output; its length, or -1.
EMSCRIPTEN_KEEPALIVE int ecc_explained_svg(int module, int quiet) {
  return Guard([&] {
    RenderOptions o;
    o.format = Format::SVG;
    o.module = module;
    o.quiet = quiet;
    g_output = RenderExplained(g_explained, Bytes(g_explainedData), o);
    return static_cast<int>(g_output.size());
  });
}

// Draws the n modules in the buffer (1 dark), a rows x cols symbol, in
// `format` (as Render.h's Format) into ecc_output; its length, or -1. The
// renderer refuses n other than rows * cols. Colours are 0xRRGGBBAA; xdim
// and dots 0 for none.
EMSCRIPTEN_KEEPALIVE int ecc_render(std::size_t n, int rows, int cols, int format, int module,
                                    double xdim, int dpi, int quiet, std::uint32_t fg,
                                    std::uint32_t bg, int reverse, int rotate, double dots) {
  return Guard([&] {
    if (n > g_buffer.size()) throw std::length_error("ecc_render: more modules than the buffer");
    RenderOptions o;
    o.format = static_cast<Format>(format);
    o.module = module;
    o.xdim = xdim;
    o.dpi = dpi;
    o.quiet = quiet;
    o.fg = ColourOf(fg);
    o.bg = ColourOf(bg);
    o.reverse = reverse != 0;
    o.rotate = rotate;
    o.dots = dots;
    g_output = Render(std::span(g_buffer.data(), n), rows, cols, o);
    return static_cast<int>(g_output.size());
  });
}

EMSCRIPTEN_KEEPALIVE const char* ecc_output() { return g_output.data(); }

}  // extern "C"
