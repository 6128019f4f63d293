// SPDX-License-Identifier: Apache-2.0
// The C interface over Encode: option handles set through SetOption, every
// exception turned into a status and a message.
#include "ecc200_c.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "CError.h"
#include "CSymbol.h"
#include "ECC200.h"
#include "Explain.h"
#include "Input.h"
#include "ModuleMap.h"
#include "assembly/Limits.h"

// The C values are the C++ enumerators', so they convert by value.
static_assert(ECC200_SCHEME_BASE256 == static_cast<int>(ecc200::Scheme::Base256));
static_assert(ECC200_SCHEME_EDIFACT == static_cast<int>(ecc200::Scheme::Edifact));
static_assert(ECC200_SCHEME_C40 == static_cast<int>(ecc200::Scheme::C40));
static_assert(ECC200_SHAPE_ANY == static_cast<int>(ecc200::Shape::Any));
static_assert(ECC200_SHAPE_RECTANGLE == static_cast<int>(ecc200::Shape::Rectangle));
static_assert(ECC200_ORDER144_COMPAT == static_cast<int>(ecc200::Order144::Compat));
static_assert(ECC200_PROFILE_HEALTHCARE_RETAIL ==
              static_cast<int>(ecc200::Profile::HealthcareRetail));

// The layouts are those of the first release of libecc200.so.1 (ecc200_c.h):
// a field added, removed or widened fails here first.
static_assert(static_cast<int>(ECC200_MODULE_CODEWORD) == ecc200::ModuleRole::Codeword);
static_assert(static_cast<int>(ECC200_MODULE_CORNER_FILL) == ecc200::ModuleRole::CornerFill);
static_assert(static_cast<int>(ECC200_MODULE_CLOCK) == ecc200::ModuleRole::Clock);
static_assert(sizeof(ecc200_error) == sizeof(int) + 256 + 9 * sizeof(int));
static_assert(sizeof(ecc200_features) == 9 * sizeof(int));
static_assert(offsetof(ecc200_segment, end_codeword) == 4 * sizeof(size_t));
static_assert(offsetof(ecc200_note, meaning) == 4 * sizeof(int) + 2 * sizeof(size_t));
static_assert(sizeof(ecc200_module) == 3 * sizeof(int));
static_assert(offsetof(ecc200_text_segment, length) == sizeof(void*) + sizeof(const char*));

namespace {

using ecc200::capi::Fail;

using ecc200::capi::Guard;

// Sets an option by its name and text, as ecc200_options_set.
ecc200_status SetText(ecc200_options* options, const char* name, const std::string& value,
                      ecc200_error* error) {
  if (options == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "options is a null pointer");
  return Guard(error, [&] {
    ecc200::SetOption(options->options, name, value);
    return ECC200_OK;
  });
}

// An enumeration's value by its name, as SetOption takes it.
ecc200_status SetNamed(ecc200_options* options, const char* name, int kind, const char* type,
                       int value, ecc200_error* error) {
  const char* text = ecc200_name(kind, value);
  if (text == nullptr) {
    return Fail(error, ECC200_ERROR_INVALID_OPTION,
                std::string(name) + " " + std::to_string(value) + ": not an " + type);
  }
  return SetText(options, name, text, error);
}

std::string Flag(int on) { return std::to_string(on); }

// A conversion's result as a string of malloc's, for ecc200_string_free.
template <typename Convert>
ecc200_status ConvertedText(const char* input, size_t length, const char* name, char** text,
                            ecc200_error* error, Convert convert) {
  if (text == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "text is a null pointer");
  *text = nullptr;
  if (input == nullptr && length != 0) {
    return Fail(error, ECC200_ERROR_ARGUMENT, std::string(name) + " is a null pointer");
  }
  return Guard(error, [&] {
    const std::string out = convert(std::string_view(input != nullptr ? input : "", length));
    auto* copy = static_cast<char*>(std::malloc(out.size() + 1));
    if (copy == nullptr) throw std::bad_alloc();
    std::memcpy(copy, out.c_str(), out.size() + 1);
    *text = copy;
    return ECC200_OK;
  });
}

// "A<separator>B", or `none` for 0 0.
std::string PairText(int a, int b, char separator, const char* none) {
  return a == 0 && b == 0 ? std::string(none) : std::to_string(a) + separator + std::to_string(b);
}

}  // namespace

extern "C" {

const char* ecc200_version(void) { return ECC200_VERSION_STRING; }

ecc200_options* ecc200_options_new(void) { return new (std::nothrow) ecc200_options{}; }

ecc200_options* ecc200_options_copy(const ecc200_options* options) {
  if (options == nullptr) return ecc200_options_new();
  try {
    return new ecc200_options{*options};
  } catch (...) {
    return nullptr;
  }
}

void ecc200_options_free(ecc200_options* options) { delete options; }

ecc200_status ecc200_options_set(ecc200_options* options, const char* name, const char* value,
                                 ecc200_error* error) {
  if (name == nullptr || value == nullptr) {
    return Fail(error, ECC200_ERROR_ARGUMENT,
                name == nullptr ? "name is a null pointer" : "value is a null pointer");
  }
  return Guard(error, [&] { return SetText(options, name, value, error); });
}

ecc200_status ecc200_options_set_scheme(ecc200_options* options, int scheme, ecc200_error* error) {
  return SetNamed(options, "scheme", ECC200_NAME_SCHEME, "ecc200_scheme", scheme, error);
}

ecc200_status ecc200_options_set_shape(ecc200_options* options, int shape, ecc200_error* error) {
  return SetNamed(options, "shape", ECC200_NAME_SHAPE, "ecc200_shape", shape, error);
}

ecc200_status ecc200_options_set_order144(ecc200_options* options, int order, ecc200_error* error) {
  return SetNamed(options, "order144", ECC200_NAME_ORDER144, "ecc200_order144", order, error);
}

ecc200_status ecc200_options_set_pads(ecc200_options* options, int pads, ecc200_error* error) {
  return SetNamed(options, "pads", ECC200_NAME_PADS, "ecc200_pads", pads, error);
}

ecc200_status ecc200_options_set_profile(ecc200_options* options, int profile,
                                         ecc200_error* error) {
  return SetNamed(options, "profile", ECC200_NAME_PROFILE, "ecc200_profile", profile, error);
}

ecc200_status ecc200_options_set_size(ecc200_options* options, int rows, int cols,
                                      ecc200_error* error) {
  return Guard(error,
               [&] { return SetText(options, "size", PairText(rows, cols, 'x', "auto"), error); });
}

ecc200_status ecc200_options_set_dmre(ecc200_options* options, int on, ecc200_error* error) {
  return Guard(error, [&] { return SetText(options, "dmre", Flag(on), error); });
}

ecc200_status ecc200_options_set_gs1(ecc200_options* options, int on, ecc200_error* error) {
  return Guard(error, [&] { return SetText(options, "gs1", Flag(on), error); });
}

ecc200_status ecc200_options_set_gs_separator(ecc200_options* options, int on,
                                              ecc200_error* error) {
  return Guard(error, [&] { return SetText(options, "gs_separator", Flag(on), error); });
}

ecc200_status ecc200_options_set_eci(ecc200_options* options, int eci, ecc200_error* error) {
  return Guard(error, [&] {
    return SetText(options, "eci", eci == -1 ? std::string("none") : std::to_string(eci), error);
  });
}

ecc200_status ecc200_options_set_reader_init(ecc200_options* options, int on, ecc200_error* error) {
  return Guard(error, [&] { return SetText(options, "reader_init", Flag(on), error); });
}

ecc200_status ecc200_options_set_append(ecc200_options* options, int index, int count,
                                        ecc200_error* error) {
  return Guard(error, [&] {
    return SetText(options, "append", PairText(index, count, '/', "none"), error);
  });
}

ecc200_status ecc200_options_set_file_id(ecc200_options* options, int id1, int id2,
                                         ecc200_error* error) {
  return Guard(error,
               [&] { return SetText(options, "file_id", PairText(id1, id2, ',', "auto"), error); });
}

ecc200_status ecc200_options_add_eci_change(ecc200_options* options, size_t at, int eci,
                                            ecc200_error* error) {
  if (options == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "options is a null pointer");
  return Guard(error, [&] {
    ecc200::EncodeOptions o = options->options;
    o.eciChanges.push_back({at, eci});
    ecc200::internal::CheckOptionRanges(o);
    options->options = std::move(o);
    return ECC200_OK;
  });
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
    case ECC200_NAME_ECI:
      return ecc200::EciCharset(value);
    case ECC200_NAME_PROFILE:
      return value >= 0 && static_cast<std::size_t>(value) <= ecc200::Profiles().size()
                 ? ecc200::ProfileName(static_cast<ecc200::Profile>(value))
                 : nullptr;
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
    case ECC200_NAME_ECI:
      // The character sets have ECIs below 1000.
      for (int eci = 0; eci < 1000; ++eci) {
        const char* title = ecc200::EciCharset(eci);
        const std::string_view t = title != nullptr ? title : "";
        if (title != nullptr && t.size() == n.size() &&
            std::equal(t.begin(), t.end(), n.begin(), [](char a, char b) {
              return std::tolower(static_cast<unsigned char>(a)) ==
                     std::tolower(static_cast<unsigned char>(b));
            }))
          return eci;
      }
      return -1;
    case ECC200_NAME_PROFILE:
      return number(ecc200::ParseProfile(n));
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

using ecc200::capi::Source;

// The caller's options, or the defaults for NULL. The library checks them
// as it encodes.
ecc200::EncodeOptions Convert(const ecc200_options* options) {
  return options != nullptr ? options->options : ecc200::EncodeOptions{};
}

ecc200_status EncodeOne(const void* data, size_t length, bool text, const ecc200_options* options,
                        ecc200_symbol** symbol, ecc200_error* error) {
  if (symbol == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "symbol is a null pointer");
  *symbol = nullptr;
  if (data == nullptr && length != 0) {
    return Fail(error, ECC200_ERROR_ARGUMENT, "data is a null pointer");
  }
  return Guard(error, [&] {
    const ecc200::EncodeOptions cpp = Convert(options);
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
    const ecc200::EncodeOptions cpp = Convert(options);
    // Data that no sequence holds are refused before they are copied or
    // converted, text by its characters.
    const std::string_view input(static_cast<const char*>(data != nullptr ? data : ""), length);
    ecc200::CheckDataSize(text ? ecc200::internal::Utf8Characters(input) : length, cpp, true);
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
    ecc200::CheckDataSize(length, Convert(options), sequence != 0);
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
    source.ExplainOnce();
    const std::vector<ecc200_note>& list = source.notes.at(symbol->index);
    if (list.size() != symbol->symbol.codewords().size()) {
      return Fail(error, ECC200_ERROR_INTERNAL, "the explanation does not match the symbol");
    }
    *notes = list.data();
    *count = list.size();
    return ECC200_OK;
  });
}

ecc200_status ecc200_encode_segments(const ecc200_text_segment* segments, size_t count,
                                     const ecc200_options* options, ecc200_symbol** symbol,
                                     ecc200_error* error) {
  if (symbol == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "symbol is a null pointer");
  *symbol = nullptr;
  if (segments == nullptr && count != 0) {
    return Fail(error, ECC200_ERROR_ARGUMENT, "segments is a null pointer");
  }
  return Guard(error, [&] {
    std::vector<ecc200::TextSegment> parts;
    for (std::size_t k = 0; k < count; ++k) {
      const ecc200_text_segment& g = segments[k];
      if (g.utf8 == nullptr && g.length != 0) {
        return Fail(error, ECC200_ERROR_ARGUMENT,
                    "segment " + std::to_string(k + 1) + ": utf8 is a null pointer");
      }
      parts.push_back({g.eci, std::string_view(g.utf8 != nullptr ? g.utf8 : "", g.length)});
    }
    const ecc200::EncodeOptions cpp = Convert(options);
    ecc200::SegmentedBytes input = ecc200::SegmentsToBytes(parts, cpp);
    ecc200::Symbol encoded = ecc200::Encode(input.bytes, input.options);
    const std::unique_ptr<Source, void (*)(Source*)> source(new Source, Source::Release);
    source->input = std::move(input.bytes);
    source->options = input.options;
    const bool chosen = input.reasons.front() == ecc200::TextBytes::Reason::NotLatin1;
    *symbol = new ecc200_symbol(std::move(encoded), chosen, *source, 0);
    return ECC200_OK;
  });
}

const ecc200_module* ecc200_symbol_module_map(const ecc200_symbol* symbol, size_t* count) {
  if (count != nullptr) *count = 0;
  if (symbol == nullptr) return nullptr;
  try {
    std::call_once(symbol->mapOnce, [&] {
      const std::vector<ecc200::ModuleRole> roles = ecc200::MapModules(symbol->symbol.info());
      std::vector<ecc200_module> map;
      map.reserve(roles.size());
      for (const ecc200::ModuleRole& r : roles) {
        map.push_back({static_cast<int>(r.kind), r.codeword, r.bit});
      }
      symbol->map = std::move(map);
    });
  } catch (...) {
    return nullptr;
  }
  if (count != nullptr) *count = symbol->map.size();
  return symbol->map.data();
}

size_t ecc200_symbol_hint(const ecc200_symbol* symbol, int row, int col, char* buffer,
                          size_t size) {
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  if (symbol == nullptr) return 0;
  try {
    // Explained first: the bytes it keeps are written by the first call.
    const ecc200::ExplainedSymbol& explained = symbol->Explained();
    const std::string hint = ecc200::ModuleHint(explained, row, col, symbol->source->Data());
    if (buffer != nullptr && size > 0) {
      std::size_t n = std::min(hint.size(), size - 1);
      // Cut at the start of a character, never inside one.
      while (n < hint.size() && n > 0 && (static_cast<unsigned char>(hint[n]) & 0xC0) == 0x80) --n;
      std::memcpy(buffer, hint.data(), n);
      buffer[n] = '\0';
    }
    return hint.size();
  } catch (...) {
    return 0;
  }
}

int ecc200_symbol_size_at(size_t index, int* rows, int* cols, int* data_codewords, int* dmre) {
  const bool iso = index < ecc200::SymbolTable.size();
  if (!iso && index - ecc200::SymbolTable.size() >= ecc200::DmreTable.size()) return 0;
  const ecc200::TSymbolInfo& s =
      iso ? ecc200::SymbolTable.entries[index]
          : ecc200::DmreTable.entries[index - ecc200::SymbolTable.size()];
  if (rows != nullptr) *rows = s.rows;
  if (cols != nullptr) *cols = s.cols;
  if (data_codewords != nullptr) *data_codewords = s.dataCW;
  if (dmre != nullptr) *dmre = iso ? 0 : 1;
  return 1;
}

struct ecc200_gs1 {
  std::vector<ecc200::Gs1Field> fields;
};

ecc200_status ecc200_gs1_parse(const char* text, size_t length, ecc200_gs1** fields,
                               ecc200_error* error) {
  if (fields == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "fields is a null pointer");
  *fields = nullptr;
  if (text == nullptr && length != 0) {
    return Fail(error, ECC200_ERROR_ARGUMENT, "text is a null pointer");
  }
  return Guard(error, [&] {
    auto parsed = std::make_unique<ecc200_gs1>();
    parsed->fields = ecc200::ParseGs1(std::string_view(text != nullptr ? text : "", length));
    *fields = parsed.release();
    return ECC200_OK;
  });
}

size_t ecc200_gs1_count(const ecc200_gs1* fields) {
  return fields != nullptr ? fields->fields.size() : 0;
}

const char* ecc200_gs1_ai(const ecc200_gs1* fields, size_t i) {
  return fields != nullptr && i < fields->fields.size() ? fields->fields[i].ai.c_str() : nullptr;
}

const char* ecc200_gs1_data(const ecc200_gs1* fields, size_t i) {
  return fields != nullptr && i < fields->fields.size() ? fields->fields[i].data.c_str() : nullptr;
}

const char* ecc200_gs1_title(const ecc200_gs1* fields, size_t i) {
  return fields != nullptr && i < fields->fields.size() ? fields->fields[i].title.c_str() : nullptr;
}

void ecc200_gs1_free(ecc200_gs1* fields) { delete fields; }

ecc200_status ecc200_digital_link_to_element_string(const char* uri, size_t length, char** text,
                                                    ecc200_error* error) {
  return ConvertedText(uri, length, "uri", text, error,
                       [](std::string_view in) { return ecc200::DigitalLinkToElementString(in); });
}

ecc200_status ecc200_element_string_to_digital_link(const char* element_string, size_t length,
                                                    const char* domain, char** text,
                                                    ecc200_error* error) {
  return ConvertedText(element_string, length, "element_string", text, error,
                       [&](std::string_view in) {
                         return domain != nullptr ? ecc200::ElementStringToDigitalLink(in, domain)
                                                  : ecc200::ElementStringToDigitalLink(in);
                       });
}

void ecc200_string_free(char* text) { std::free(text); }

void ecc200_symbol_free(ecc200_symbol* symbol) { delete symbol; }

}  // extern "C"
