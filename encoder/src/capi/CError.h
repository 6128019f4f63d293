// SPDX-License-Identifier: Apache-2.0
// Shared by the C interfaces of the encoder and of the renderer: statuses
// from the library's error codes, the caller's error filled in, and every
// exception turned into a status.
#pragma once

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "ByteArray.h"
#include "ecc200_c.h"

namespace ecc200::capi {

constexpr ecc200_status StatusOf(ErrorCode code) {
  switch (code) {
    case ErrorCode::Capacity:
      return ECC200_ERROR_CAPACITY;
    case ErrorCode::SizeChoice:
      return ECC200_ERROR_SIZE_CHOICE;
    case ErrorCode::RangeCheck:
      return ECC200_ERROR_RANGE_CHECK;
    case ErrorCode::IntegerOverflow:
      return ECC200_ERROR_INTEGER_OVERFLOW;
    case ErrorCode::NotMonic:
      return ECC200_ERROR_NOT_MONIC;
    case ErrorCode::KernelUnsupported:
      return ECC200_ERROR_KERNEL_UNSUPPORTED;
    case ErrorCode::InvalidOption:
      return ECC200_ERROR_INVALID_OPTION;
    case ErrorCode::Gs1:
      return ECC200_ERROR_GS1;
    case ErrorCode::Charset:
      return ECC200_ERROR_CHARSET;
    case ErrorCode::RenderFailed:
      return ECC200_ERROR_RENDER_FAILED;
  }
  return ECC200_ERROR_INTERNAL;
}
static_assert(StatusOf(ErrorCode::RenderFailed) == static_cast<int>(ErrorCode::RenderFailed) + 1);

// Fills in the caller's error, the message cut to fit without splitting a
// UTF-8 character, and the figures (none: every one -1).
inline ecc200_status Fail(ecc200_error* error, ecc200_status status, std::string_view message,
                          const ErrorFigures& figures = {}) {
  if (error != nullptr) {
    error->code = status;
    std::size_t n = std::min(message.size(), sizeof error->message - 1);
    if (n < message.size()) {
      // Back off over continuation bytes (10xxxxxx) to the start of the
      // character that did not fit whole.
      while (n > 0 && (static_cast<unsigned char>(message[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(error->message, message.data(), n);
    error->message[n] = '\0';
    error->needed = figures.needed;
    error->needed_at_least = figures.needed >= 0 && figures.neededAtLeast ? 1 : 0;
    error->capacity = figures.capacity;
    error->symbol_rows = figures.symbolRows;
    error->symbol_cols = figures.symbolCols;
    error->asked_rows = figures.askedRows;
    error->asked_cols = figures.askedCols;
    error->row = figures.row;
    error->col = figures.col;
  }
  return status;
}

// Runs body, which returns ECC200_OK or a status it has reported through
// Fail, and turns whatever it throws into a status: the encoder's failures
// in English first, with their figures (the detail, then the encoder's own
// message in brackets, where they differ), and the figures as numbers.
// On success the caller's error is cleared.
template <class Body>
ecc200_status Guard(ecc200_error* error, Body&& body) noexcept {
  try {
    const ecc200_status status = body();
    return status == ECC200_OK ? Fail(error, ECC200_OK, "") : status;
  } catch (const EncoderError& e) {
    try {
      const std::string message =
          e.detail().empty() ? std::string(e.what()) : e.detail() + " (" + e.what() + ")";
      return Fail(error, StatusOf(e.code()), message, e.figures());
    } catch (...) {
      return Fail(error, StatusOf(e.code()), e.what(), e.figures());
    }
  } catch (const std::bad_alloc&) {
    return Fail(error, ECC200_ERROR_OUT_OF_MEMORY, "out of memory");
  } catch (const std::exception& e) {
    return Fail(error, ECC200_ERROR_INTERNAL, e.what());
  } catch (...) {
    return Fail(error, ECC200_ERROR_INTERNAL, "unknown failure");
  }
}

}  // namespace ecc200::capi
