// Byte arrays with checked indexing, and the failures the encoder raises.
//
// Every index into an encoder array is compared with the array's bounds; an
// index outside raises RangeCheckError. Failures carry a message and nothing
// else; what() is the message as UTF-8 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace ecc200 {

// The messages, exactly as the program shows them.
inline constexpr const char* kCapacityMessage = "数据超出二维码容量！";
inline constexpr const char* kNotMonicMessage = "除式必须是首一多项式！";
inline constexpr const char* kRangeCheckMessage = "Range check error";
inline constexpr const char* kIntegerOverflowMessage = "Integer overflow";

// Base of every failure the encoder raises.
class EncoderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An index outside its array.
class RangeCheckError : public EncoderError {
 public:
  RangeCheckError() : EncoderError(kRangeCheckMessage) {}
};

[[noreturn]] void ThrowRangeCheck();

// A growable array of unsigned bytes, indexed from 0, that knows its length.
// operator[] checks the index on every access; data() gives the raw storage
// to loops that have checked their bounds once beforehand.
class ByteArray {
 public:
  ByteArray() = default;
  explicit ByteArray(std::size_t length) : bytes_(length, 0) {}
  ByteArray(std::initializer_list<std::uint8_t> values) : bytes_(values) {}
  ByteArray(const std::uint8_t* first, std::size_t length) : bytes_(first, first + length) {}

  std::size_t size() const noexcept { return bytes_.size(); }
  bool empty() const noexcept { return bytes_.empty(); }
  std::uint8_t* data() noexcept { return bytes_.data(); }
  const std::uint8_t* data() const noexcept { return bytes_.data(); }

  // A negative int index converts to a huge size_t and fails the check too.
  std::uint8_t& operator[](std::size_t i) {
    if (i >= bytes_.size()) ThrowRangeCheck();
    return bytes_[i];
  }
  const std::uint8_t& operator[](std::size_t i) const {
    if (i >= bytes_.size()) ThrowRangeCheck();
    return bytes_[i];
  }

  void resize(std::size_t length) { bytes_.resize(length, 0); }

  auto begin() noexcept { return bytes_.begin(); }
  auto end() noexcept { return bytes_.end(); }
  auto begin() const noexcept { return bytes_.begin(); }
  auto end() const noexcept { return bytes_.end(); }

  friend bool operator==(const ByteArray&, const ByteArray&) = default;

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace ecc200
