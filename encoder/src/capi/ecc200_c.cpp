// The C interface over Encode: options checked and converted, every
// exception turned into a status and a message.
#include "ecc200_c.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "CError.h"
#include "ECC200.h"

// The C values are the C++ enumerators', so they convert by value.
static_assert(ECC200_SCHEME_BASE256 == static_cast<int>(ecc200::Scheme::Base256));
static_assert(ECC200_SCHEME_EDIFACT == static_cast<int>(ecc200::Scheme::Edifact));
static_assert(ECC200_SCHEME_C40 == static_cast<int>(ecc200::Scheme::C40));
static_assert(ECC200_SHAPE_ANY == static_cast<int>(ecc200::Shape::Any));
static_assert(ECC200_SHAPE_RECTANGLE == static_cast<int>(ecc200::Shape::Rectangle));
static_assert(ECC200_ORDER144_COMPAT == static_cast<int>(ecc200::Order144::Compat));

struct ecc200_symbol {
  ecc200::Symbol symbol;
};

namespace {

using ecc200::capi::Fail;
using ecc200::capi::StatusOf;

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

const char* ecc200_status_text(int status) {
  switch (status) {
    case ECC200_OK: return "ok";
    case ECC200_ERROR_CAPACITY: return "the data do not fit the symbol";
    case ECC200_ERROR_SIZE_CHOICE: return "no symbol has that size";
    case ECC200_ERROR_RANGE_CHECK: return "an index outside its array (a fault of the library)";
    case ECC200_ERROR_INTEGER_OVERFLOW: return "an integer overflow";
    case ECC200_ERROR_NOT_MONIC: return "a divisor whose leading coefficient is not 1";
    case ECC200_ERROR_KERNEL_UNSUPPORTED: return "a SIMD kernel this processor cannot run";
    case ECC200_ERROR_INVALID_OPTION: return "options out of range or that contradict each other";
    case ECC200_ERROR_GS1: return "a GS1 element string that breaks GS1's rules";
    case ECC200_ERROR_CHARSET: return "text that is not UTF-8, or that the ECI's character set lacks";
    case ECC200_ERROR_RENDER_FAILED: return "a drawing library failed or is missing";
    case ECC200_ERROR_ARGUMENT: return "a null pointer where one is needed";
    case ECC200_ERROR_OUT_OF_MEMORY: return "out of memory";
    case ECC200_ERROR_INTERNAL: return "an internal failure";
    default: return "unknown status";
  }
}

}  // extern "C"

namespace {

// Checks the caller's options and arguments, converts the options, and runs
// encode(options) into *symbol, every failure as a status.
template <class Encode>
ecc200_status Run(const void* data, size_t length, const ecc200_options* options,
                  ecc200_symbol** symbol, ecc200_error* error, Encode encode) {
  if (symbol == nullptr) return Fail(error, ECC200_ERROR_ARGUMENT, "symbol is a null pointer");
  *symbol = nullptr;
  if (data == nullptr && length != 0) {
    return Fail(error, ECC200_ERROR_ARGUMENT, "data is a null pointer");
  }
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
  if (o.append_count == 0 && (o.append_file_id1 != 0 || o.append_file_id2 != 0)) {
    return Fail(error, ECC200_ERROR_INVALID_OPTION,
                "append_file_id1/2: a file id needs a structured-append sequence (append_count)");
  }

  ecc200::EncodeOptions cpp;
  cpp.scheme = static_cast<ecc200::Scheme>(o.scheme);
  cpp.shape = static_cast<ecc200::Shape>(o.shape);
  cpp.rows = o.rows;
  cpp.cols = o.cols;
  cpp.dmre = o.dmre != 0;
  cpp.order144 = static_cast<ecc200::Order144>(o.order144);
  cpp.pads = static_cast<ecc200::Pads>(o.pads);
  cpp.gs1 = o.gs1 != 0;
  cpp.gsSeparator = o.gs_separator != 0;
  if (o.has_eci == 0 && o.eci != 0) {
    return Fail(error, ECC200_ERROR_INVALID_OPTION,
                "eci " + std::to_string(o.eci) + " without has_eci: set has_eci to write an ECI");
  }
  cpp.eci = o.has_eci != 0 ? o.eci : -1;
  cpp.readerInit = o.reader_init != 0;
  cpp.append = {o.append_index, o.append_count, o.append_file_id1, o.append_file_id2};

  try {
    *symbol = new ecc200_symbol{encode(cpp)};
  } catch (const ecc200::EncoderError& e) {
    // The encoder's message, then its figures in English.
    return Fail(error, StatusOf(e.code()),
                e.detail().empty() ? std::string(e.what())
                                   : std::string(e.what()) + " (" + e.detail() + ")");
  } catch (const std::bad_alloc&) {
    return Fail(error, ECC200_ERROR_OUT_OF_MEMORY, "out of memory");
  } catch (const std::exception& e) {
    return Fail(error, ECC200_ERROR_INTERNAL, e.what());
  } catch (...) {
    return Fail(error, ECC200_ERROR_INTERNAL, "unknown failure");
  }
  return Fail(error, ECC200_OK, "");
}

}  // namespace

extern "C" {

ecc200_status ecc200_encode(const void* data, size_t length, const ecc200_options* options,
                            ecc200_symbol** symbol, ecc200_error* error) {
  return Run(data, length, options, symbol, error, [&](const ecc200::EncodeOptions& o) {
    return ecc200::Encode(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data),
                                                        length),
                          o);
  });
}

ecc200_status ecc200_encode_text(const char* utf8, size_t length, const ecc200_options* options,
                                 ecc200_symbol** symbol, ecc200_error* error) {
  return Run(utf8, length, options, symbol, error, [&](const ecc200::EncodeOptions& o) {
    return ecc200::EncodeText(std::string_view(utf8 != nullptr ? utf8 : "", length), o);
  });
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

void ecc200_symbol_free(ecc200_symbol* symbol) { delete symbol; }

}  // extern "C"
