#include "ByteArray.h"

namespace ecc200 {

void ThrowRangeCheck() { throw RangeCheckError(); }

// Out of line, so that the copy is the library's memcpy whatever the caller
// knows about the length.
ByteArray::ByteArray(const std::uint8_t* first, std::size_t length) {
  Reserve(length);
  if (length != 0) std::memcpy(data_, first, length);
  size_ = length;
}

}  // namespace ecc200
