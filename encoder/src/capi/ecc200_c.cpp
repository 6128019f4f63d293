// The C interface over Encode: options checked and converted, every
// exception turned into a status and a message.
#include "ecc200_c.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CError.h"
#include "ECC200.h"
#include "Explain.h"
#include "assembly/Limits.h"

// The C values are the C++ enumerators', so they convert by value.
static_assert(ECC200_SCHEME_BASE256 == static_cast<int>(ecc200::Scheme::Base256));
static_assert(ECC200_SCHEME_EDIFACT == static_cast<int>(ecc200::Scheme::Edifact));
static_assert(ECC200_SCHEME_C40 == static_cast<int>(ecc200::Scheme::C40));
static_assert(ECC200_SHAPE_ANY == static_cast<int>(ecc200::Shape::Any));
static_assert(ECC200_SHAPE_RECTANGLE == static_cast<int>(ecc200::Shape::Rectangle));
static_assert(ECC200_ORDER144_COMPAT == static_cast<int>(ecc200::Order144::Compat));

namespace ecc200::capi {

// What symbols were made from, to explain them when asked: the input (bytes,
// or UTF-8 text), the options and whether they were a sequence; the
// explanation made once for all its symbols.
struct Source {
  std::string input;
  bool text = false;
  EncodeOptions options;
  bool sequence = false;
  std::once_flag once;
  std::vector<std::vector<ecc200_note>> notes;  // one list a symbol
  std::vector<std::string> meanings;            // what the notes point into
  // The symbols made from it, and their maker while it makes them: the
  // last to let go deletes it.
  std::atomic<int> holders{1};

  Source* Hold() {
    holders.fetch_add(1, std::memory_order_relaxed);
    return this;
  }
  static void Release(Source* source) {
    if (source->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete source;
  }

  // The bytes to encode, and the options with the text's ECI; eciChosen
  // when the text needed UTF-8 under ECI 26.
  std::string Bytes(EncodeOptions& o, bool* eciChosen = nullptr) const {
    return Bytes(input, o, eciChosen);
  }
  std::string Bytes(std::string_view data, EncodeOptions& o, bool* eciChosen = nullptr) const {
    o = options;
    if (!text) return std::string(data);
    TextBytes converted = TextToBytes(data, options.eci);
    o.eci = converted.eci;
    if (eciChosen != nullptr) *eciChosen = converted.reason == TextBytes::Reason::NotLatin1;
    return std::move(converted.bytes);
  }

  void Explain() {
    EncodeOptions o;
    const std::string bytes = Bytes(o);
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    std::vector<ExplainedSymbol> explained;
    if (sequence) {
      explained = ExplainSequence(data, o);
    } else {
      explained.push_back(ecc200::Explain(data, o));
    }
    std::vector<std::vector<ecc200_note>> all(explained.size());
    std::vector<std::string> words;
    for (std::size_t s = 0; s < explained.size(); ++s) {
      const ExplainedSymbol& e = explained[s];
      for (std::size_t k = 0; k < e.notes.size(); ++k) {
        const CodewordNote& n = e.notes[k];
        words.push_back(Meaning(e, k, data));
        all[s].push_back(ecc200_note{static_cast<int>(n.role), static_cast<int>(n.kind),
                                     static_cast<int>(n.scheme), n.block, n.begin, n.end, nullptr});
      }
    }
    std::size_t w = 0;
    for (std::vector<ecc200_note>& list : all) {
      for (ecc200_note& note : list) note.meaning = words[w++].c_str();
    }
    meanings = std::move(words);  // moving a vector keeps its strings where they are
    notes = std::move(all);
  }
};

}  // namespace ecc200::capi

struct ecc200_symbol {
  ecc200::Symbol symbol;
  std::vector<ecc200_segment> plan;
  ecc200_features features;
  ecc200::capi::Source* source;  // shared by the symbols of a sequence
  std::size_t index = 0;         // in the source's sequence

  ecc200_symbol(ecc200::Symbol s, bool eciChosen, ecc200::capi::Source& from, std::size_t k)
      : symbol(std::move(s)), source(from.Hold()), index(k) {
    for (const ecc200::Segment& g : symbol.plan()) {
      plan.push_back({static_cast<int>(g.scheme), g.begin, g.end, g.firstCodeword, g.endCodeword});
    }
    const ecc200::SymbolFeatures& f = symbol.features();
    features = {f.gs1 ? 1 : 0,
                f.eci,
                f.append.index,
                f.append.count,
                f.append.fileId1,
                f.append.fileId2,
                f.readerInit ? 1 : 0,
                f.macro,
                eciChosen || f.eciChosen ? 1 : 0};
  }
  ~ecc200_symbol() { ecc200::capi::Source::Release(source); }
  ecc200_symbol(const ecc200_symbol&) = delete;
  ecc200_symbol& operator=(const ecc200_symbol&) = delete;
};

// The layouts are those of the first release of libecc200.so.1 (ecc200_c.h):
// a field added, removed or widened fails here first.
static_assert(sizeof(ecc200_options) == 16 * sizeof(int));
static_assert(sizeof(ecc200_error) == sizeof(int) + 256 + 9 * sizeof(int));
static_assert(sizeof(ecc200_features) == 9 * sizeof(int));
static_assert(offsetof(ecc200_segment, end_codeword) == 4 * sizeof(size_t));
static_assert(offsetof(ecc200_note, meaning) == 4 * sizeof(int) + 2 * sizeof(size_t));

namespace {

using ecc200::capi::Fail;

bool InRange(int value, int first, int last) { return value >= first && value <= last; }

}  // namespace

extern "C" {

const char* ecc200_version(void) { return ECC200_VERSION_STRING; }

void ecc200_options_init(ecc200_options* options) {
  if (options == nullptr) return;
  *options = ecc200_options{};
  options->scheme = ECC200_SCHEME_AUTO;
  options->shape = ECC200_SHAPE_SQUARE;
  options->order144 = ECC200_ORDER144_ISO;
}

const char* ecc200_name(int kind, int value) {
  const auto in = [&](const auto& values) {
    return value >= 0 && static_cast<std::size_t>(value) < std::size(values);
  };
  switch (kind) {
    case ECC200_NAME_SCHEME:
      return in(ecc200::kAllSchemes) ? ecc200::SchemeName(static_cast<ecc200::Scheme>(value))
                                     : nullptr;
    case ECC200_NAME_SHAPE:
      return in(ecc200::kAllShapes) ? ecc200::ShapeName(static_cast<ecc200::Shape>(value))
                                    : nullptr;
    case ECC200_NAME_ORDER144:
      return in(ecc200::kAllOrders144) ? ecc200::Order144Name(static_cast<ecc200::Order144>(value))
                                       : nullptr;
    case ECC200_NAME_PADS:
      return in(ecc200::kAllPads) ? ecc200::PadsName(static_cast<ecc200::Pads>(value)) : nullptr;
    default:
      return nullptr;
  }
}

int ecc200_value_of(int kind, const char* name) {
  if (name == nullptr) return -1;
  const std::string_view n(name);
  const auto number = [](const auto& parsed) { return parsed ? static_cast<int>(*parsed) : -1; };
  switch (kind) {
    case ECC200_NAME_SCHEME:
      return number(ecc200::ParseScheme(n));
    case ECC200_NAME_SHAPE:
      return number(ecc200::ParseShape(n));
    case ECC200_NAME_ORDER144:
      return number(ecc200::ParseOrder144(n));
    case ECC200_NAME_PADS:
      return number(ecc200::ParsePads(n));
    default:
      return -1;
  }
}

const char* ecc200_status_text(int status) {
  switch (status) {
    case ECC200_OK:
      return "ok";
    case ECC200_ERROR_CAPACITY:
      return "the data do not fit the symbol";
    case ECC200_ERROR_SIZE_CHOICE:
      return "no symbol has that size";
    case ECC200_ERROR_RANGE_CHECK:
      return "an index outside its array (a fault of the library)";
    case ECC200_ERROR_INTEGER_OVERFLOW:
      return "an integer overflow";
    case ECC200_ERROR_NOT_MONIC:
      return "a divisor whose leading coefficient is not 1";
    case ECC200_ERROR_KERNEL_UNSUPPORTED:
      return "a SIMD kernel this processor cannot run";
    case ECC200_ERROR_INVALID_OPTION:
      return "options out of range or that contradict each other";
    case ECC200_ERROR_GS1:
      return "a GS1 element string that breaks GS1's rules";
    case ECC200_ERROR_CHARSET:
      return "text that is not UTF-8, or that the ECI's character set lacks";
    case ECC200_ERROR_RENDER_FAILED:
      return "a drawing library failed or is missing";
    case ECC200_ERROR_ARGUMENT:
      return "a null pointer where one is needed";
    case ECC200_ERROR_OUT_OF_MEMORY:
      return "out of memory";
    case ECC200_ERROR_INTERNAL:
      return "an internal failure";
    default:
      return "unknown status";
  }
}

}  // extern "C"

namespace {

using ecc200::capi::Guard;
using ecc200::capi::Source;

// Checks the caller's options and converts them into *cpp; a sequence
// numbers its symbols itself, so takes file ids without append_count.
ecc200_status Convert(const ecc200_options* options, bool sequence, ecc200::EncodeOptions& cpp,
                      ecc200_error* error) {
  ecc200_options defaults;
  ecc200_options_init(&defaults);
  const ecc200_options& o = options != nullptr ? *options : defaults;
  // The enumerations are checked here; the encoder checks the numbers.
  if (!InRange(o.scheme, ECC200_SCHEME_AUTO, ECC200_SCHEME_BASE256)) {
    return Fail(error, ECC200_ERROR_INVALID_OPTION, "scheme: not an ecc200_scheme");
  }
  if (!InRange(o.shape, ECC200_SHAPE_SQUARE, ECC200_SHAPE_ANY)) {
    return Fail(error, ECC200_ERROR_INVALID_OPTION, "shape: not an ecc200_shape");
  }
  if (!InRange(o.order144, ECC200_ORDER144_ISO, ECC200_ORDER144_COMPAT)) {
    return Fail(error, ECC200_ERROR_INVALID_OPTION, "order144: not an ecc200_order144");
  }
  if (!InRange(o.pads, ECC200_PADS_ISO, ECC200_PADS_PLAIN)) {
    return Fail(error, ECC200_ERROR_INVALID_OPTION, "pads: not an ecc200_pads");
  }
  // The tool refuses --file-id without --append too: a file id alone would
  // be dropped without a word.
  if (!sequence && o.append_count == 0 && (o.append_file_id1 != 0 || o.append_file_id2 != 0)) {
    return Fail(error, ECC200_ERROR_INVALID_OPTION,
                "append_file_id1/2: a file id needs a structured-append sequence (append_count)");
  }
  if (o.has_eci == 0 && o.eci != 0) {
    return Fail(error, ECC200_ERROR_INVALID_OPTION,
                "eci " + std::to_string(o.eci) + " without has_eci: set has_eci to write an ECI");
  }
  // -1 is the C++ options' "no ECI", which has_eci says here: with has_eci,
  // every number below 0 is out of range.
  if (o.has_eci != 0 && o.eci < 0) {
    return Fail(error, ECC200_ERROR_INVALID_OPTION,
                "ECI " + std::to_string(o.eci) + ": ECI numbers run from 0 to 999999");
  }
  cpp.scheme = static_cast<ecc200::Scheme>(o.scheme);
  cpp.shape = static_cast<ecc200::Shape>(o.shape);
  cpp.rows = o.rows;
  cpp.cols = o.cols;
  cpp.dmre = o.dmre != 0;
  cpp.order144 = static_cast<ecc200::Order144>(o.order144);
  cpp.pads = static_cast<ecc200::Pads>(o.pads);
  cpp.gs1 = o.gs1 != 0;
  cpp.gsSeparator = o.gs_separator != 0;
  cpp.eci = o.has_eci != 0 ? o.eci : -1;
  cpp.readerInit = o.reader_init != 0;
  cpp.append = {o.append_index, o.append_count, o.append_file_id1, o.append_file_id2};
  return ECC200_OK;
}

ecc200_status EncodeOne(const void* data, size_t length, bool text, const ecc200_options* options,
                        ecc200_symbol** symbol, ecc200_error* error) {
  if (symbol == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "symbol is a null pointer");
  *symbol = nullptr;
  if (data == nullptr && length != 0) {
    return Fail(error, ECC200_ERROR_ARGUMENT, "data is a null pointer");
  }
  return Guard(error, [&] {
    ecc200::EncodeOptions cpp;
    if (const ecc200_status s = Convert(options, false, cpp, error); s != ECC200_OK) return s;
    // Encoded where the caller's bytes are: kept (for explaining) only
    // once they have made a symbol, so that data too long are refused
    // without a copy.
    const std::string_view input(static_cast<const char*>(data != nullptr ? data : ""), length);
    ecc200::Symbol encoded =
        text ? ecc200::EncodeText(input, cpp)
             : ecc200::Encode(
                   std::span(reinterpret_cast<const std::uint8_t*>(input.data()), length), cpp);
    const std::unique_ptr<Source, void (*)(Source*)> source(new Source, Source::Release);
    source->input.assign(input);
    source->text = text;
    source->options = cpp;
    *symbol = new ecc200_symbol(std::move(encoded), false, *source, 0);
    return ECC200_OK;
  });
}

ecc200_status EncodeMany(const void* data, size_t length, bool text, const ecc200_options* options,
                         ecc200_symbol*** symbols, size_t* count, ecc200_error* error) {
  if (symbols == nullptr || count == nullptr) {
    if (symbols != nullptr) *symbols = nullptr;
    if (count != nullptr) *count = 0;
    return Fail(error, ECC200_ERROR_ARGUMENT,
                symbols == nullptr ? "symbols is a null pointer" : "count is a null pointer");
  }
  *symbols = nullptr;
  *count = 0;
  if (data == nullptr && length != 0) {
    return Fail(error, ECC200_ERROR_ARGUMENT, "data is a null pointer");
  }
  return Guard(error, [&] {
    ecc200::EncodeOptions cpp;
    if (const ecc200_status s = Convert(options, true, cpp, error); s != ECC200_OK) return s;
    // Data that no sequence holds are refused before they are copied or
    // converted.
    const std::string_view input(static_cast<const char*>(data != nullptr ? data : ""), length);
    const std::size_t longest = ecc200::internal::LongestData(cpp, true);
    if (length > (text ? ecc200::internal::kUtf8BytesPerByte : 1) * longest) {
      ecc200::internal::ThrowTooLong(text ? length / ecc200::internal::kUtf8BytesPerByte : length,
                                     cpp, true);
    }
    const std::unique_ptr<Source, void (*)(Source*)> source(new Source, Source::Release);
    source->text = text;
    source->options = cpp;
    source->sequence = true;
    bool eciChosen = false;
    ecc200::EncodeOptions o;
    const std::string bytes = source->Bytes(input, o, &eciChosen);
    std::vector<ecc200::Symbol> encoded = ecc200::EncodeSequence(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), o);
    std::vector<std::unique_ptr<ecc200_symbol>> made;
    for (std::size_t k = 0; k < encoded.size(); ++k) {
      made.push_back(std::make_unique<ecc200_symbol>(std::move(encoded[k]), eciChosen, *source, k));
    }
    source->input.assign(input);
    auto array = std::make_unique<ecc200_symbol*[]>(made.size() + 1);
    for (std::size_t k = 0; k < made.size(); ++k) array[k] = made[k].release();
    array[made.size()] = nullptr;
    *count = made.size();
    *symbols = array.release();
    return ECC200_OK;
  });
}

}  // namespace

extern "C" {

ecc200_status ecc200_encode(const void* data, size_t length, const ecc200_options* options,
                            ecc200_symbol** symbol, ecc200_error* error) {
  return EncodeOne(data, length, false, options, symbol, error);
}

ecc200_status ecc200_encode_text(const char* utf8, size_t length, const ecc200_options* options,
                                 ecc200_symbol** symbol, ecc200_error* error) {
  return EncodeOne(utf8, length, true, options, symbol, error);
}

ecc200_status ecc200_encode_sequence(const void* data, size_t length, const ecc200_options* options,
                                     ecc200_symbol*** symbols, size_t* count, ecc200_error* error) {
  return EncodeMany(data, length, false, options, symbols, count, error);
}

ecc200_status ecc200_check_size(size_t length, int sequence, const ecc200_options* options,
                                ecc200_error* error) {
  return Guard(error, [&] {
    ecc200::EncodeOptions cpp;
    if (const ecc200_status s = Convert(options, sequence != 0, cpp, error); s != ECC200_OK) {
      return s;
    }
    ecc200::CheckDataSize(length, cpp, sequence != 0);
    return ECC200_OK;
  });
}

ecc200_status ecc200_encode_text_sequence(const char* utf8, size_t length,
                                          const ecc200_options* options, ecc200_symbol*** symbols,
                                          size_t* count, ecc200_error* error) {
  return EncodeMany(utf8, length, true, options, symbols, count, error);
}

void ecc200_sequence_free(ecc200_symbol** symbols) {
  if (symbols == nullptr) return;
  for (ecc200_symbol** s = symbols; *s != nullptr; ++s) delete *s;
  delete[] symbols;
}

int ecc200_symbol_eci(const ecc200_symbol* symbol) {
  return symbol != nullptr ? symbol->symbol.features().eci : -1;
}

int ecc200_symbol_rows(const ecc200_symbol* symbol) {
  return symbol != nullptr ? symbol->symbol.rows() : 0;
}

int ecc200_symbol_cols(const ecc200_symbol* symbol) {
  return symbol != nullptr ? symbol->symbol.cols() : 0;
}

const unsigned char* ecc200_symbol_modules(const ecc200_symbol* symbol) {
  return symbol != nullptr ? symbol->symbol.modules().data() : nullptr;
}

const unsigned char* ecc200_symbol_codewords(const ecc200_symbol* symbol, size_t* count,
                                             size_t* data_count) {
  const std::span<const std::uint8_t> all =
      symbol != nullptr ? symbol->symbol.codewords() : std::span<const std::uint8_t>{};
  if (count != nullptr) *count = all.size();
  if (data_count != nullptr) {
    *data_count = symbol != nullptr ? symbol->symbol.dataCodewords().size() : 0;
  }
  return all.empty() ? nullptr : all.data();
}

size_t ecc200_symbol_data_used(const ecc200_symbol* symbol) {
  return symbol != nullptr ? symbol->symbol.dataUsed() : 0;
}

const ecc200_segment* ecc200_symbol_plan(const ecc200_symbol* symbol, size_t* count) {
  if (count != nullptr) *count = symbol != nullptr ? symbol->plan.size() : 0;
  return symbol != nullptr && !symbol->plan.empty() ? symbol->plan.data() : nullptr;
}

const ecc200_features* ecc200_symbol_features(const ecc200_symbol* symbol) {
  return symbol != nullptr ? &symbol->features : nullptr;
}

ecc200_status ecc200_symbol_explain(const ecc200_symbol* symbol, const ecc200_note** notes,
                                    size_t* count, ecc200_error* error) {
  if (notes != nullptr) *notes = nullptr;
  if (count != nullptr) *count = 0;
  if (symbol == nullptr || notes == nullptr || count == nullptr) {
    return Fail(error, ECC200_ERROR_ARGUMENT,
                symbol == nullptr  ? "symbol is a null pointer"
                : notes == nullptr ? "notes is a null pointer"
                                   : "count is a null pointer");
  }
  return Guard(error, [&] {
    Source& source = *symbol->source;
    // Threads may ask side by side: the first explains, the others wait.
    std::call_once(source.once, [&] { source.Explain(); });
    const std::vector<ecc200_note>& list = source.notes.at(symbol->index);
    if (list.size() != symbol->symbol.codewords().size()) {
      return Fail(error, ECC200_ERROR_INTERNAL, "the explanation does not match the symbol");
    }
    *notes = list.data();
    *count = list.size();
    return ECC200_OK;
  });
}

void ecc200_symbol_free(ecc200_symbol* symbol) { delete symbol; }

}  // extern "C"
