// Shared by the C interfaces of the encoder and of the renderer: statuses
// from the library's error codes, and the caller's error filled in.
#pragma once

#include <algorithm>
#include <cstring>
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
// UTF-8 character.
inline ecc200_status Fail(ecc200_error* error, ecc200_status status, std::string_view message) {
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
  }
  return status;
}

}  // namespace ecc200::capi
