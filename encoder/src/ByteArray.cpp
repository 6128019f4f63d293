// SPDX-License-Identifier: Apache-2.0
#include "ByteArray.h"

namespace ecc200 {

void ThrowRangeCheck() { throw RangeCheckError(); }

// Copies are out of line, so that they use the library's memcpy whatever the
// caller knows about the length.
ByteArray::ByteArray(const std::uint8_t* first, std::size_t length) { assign(first, length); }

void ByteArray::assign(const std::uint8_t* first, std::size_t length) {
  if (length > capacity_) {
    std::uint8_t* fresh = new std::uint8_t[length];
    Release();
    data_ = fresh;
    capacity_ = length;
  }
  if (length != 0) std::memcpy(data_, first, length);
  size_ = length;
}

}  // namespace ecc200
