// SPDX-License-Identifier: Apache-2.0
// Byte arrays with checked indexing, and the failures the encoder raises.
//
// Every index into an encoder array is compared with the array's bounds; an
// index outside raises RangeCheckError. Failures carry a message, what() as
// UTF-8 text, and a code that says which failure it is, for callers that
// act on it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include "Export.h"

namespace ecc200 {

// The messages, exactly as the program shows them.
inline constexpr const char* kCapacityMessage = "数据超出二维码容量！";
inline constexpr const char* kNotMonicMessage = "除式必须是首一多项式！";
inline constexpr const char* kRangeCheckMessage = "Range check error";
inline constexpr const char* kIntegerOverflowMessage = "Integer overflow";
// A size choice above 30, which names no symbol.
inline constexpr const char* kSizeChoiceMessage = "符号尺寸选择必须在 0 到 30 之间！";

// Which failure an EncoderError is.
enum class ErrorCode : std::uint8_t {
  Capacity,    // the data do not fit the symbol, or any symbol
  SizeChoice,  // a size that names no symbol
  RangeCheck,  // an index outside its array
  IntegerOverflow,
  NotMonic,           // a divisor whose leading coefficient is not 1
  KernelUnsupported,  // a SIMD kernel this processor cannot run
  InvalidOption,      // options out of range or that contradict each other
  Gs1,                // a GS1 element string that breaks GS1's rules
  Charset,            // text that is not UTF-8, or that an ECI's character set lacks
  RenderFailed,       // a drawing library failed or is missing (Render.h)
};

// The numbers behind a failure, where the encoder knows them; -1 where not.
struct ErrorFigures {
  int needed = -1;             // Capacity: data codewords the data need
  bool neededAtLeast = false;  // needed is a lower bound (the data were not planned in full)
  int capacity = -1;           // Capacity: data codewords of the largest symbol allowed
  int symbolRows = -1;         // Capacity: that symbol's size
  int symbolCols = -1;
  int askedRows = -1;  // SizeChoice: the size asked for
  int askedCols = -1;
  int row = -1;  // RangeCheck from Symbol::dark(): the coordinates asked for
  int col = -1;
};

// Base of every failure the encoder raises. what() is the message the
// encoder has always given (Chinese for capacity and size); detail() says
// the same in English with the figures, where there are figures.
class ECC200_API EncoderError : public std::runtime_error {
 public:
  EncoderError(ErrorCode code, const std::string& message)
      : std::runtime_error(message), code_(code) {}
  EncoderError(ErrorCode code, const std::string& message, const ErrorFigures& figures,
               std::string detail)
      : std::runtime_error(message), code_(code), figures_(figures), detail_(std::move(detail)) {}
  ErrorCode code() const noexcept { return code_; }
  const ErrorFigures& figures() const noexcept { return figures_; }
  // "the data need 1,602 data codewords; the largest square symbol, 144x144,
  // holds 1,558"; empty when there are no figures.
  const std::string& detail() const noexcept { return detail_; }

 private:
  ErrorCode code_;
  ErrorFigures figures_;
  std::string detail_;
};

// An index outside its array.
class ECC200_API RangeCheckError : public EncoderError {
 public:
  RangeCheckError() : EncoderError(ErrorCode::RangeCheck, kRangeCheckMessage) {}
  RangeCheckError(const ErrorFigures& figures, std::string detail)
      : EncoderError(ErrorCode::RangeCheck, kRangeCheckMessage, figures, std::move(detail)) {}
};

[[noreturn]] ECC200_API void ThrowRangeCheck();

// A growable array of unsigned bytes, indexed from 0, that knows its length.
// operator[] checks the index on every access; data() gives the raw storage
// to loops that have checked their bounds once beforehand. New bytes are 0.
// Arrays of up to kInlineCapacity bytes live inside the object itself, so
// that small symbols are encoded without touching the heap; longer ones are
// allocated. Moving an array keeps its bytes, not necessarily their address.
class ECC200_API ByteArray {
 public:
  static constexpr std::size_t kInlineCapacity = 256;

  ByteArray() noexcept {}
  explicit ByteArray(std::size_t length) {
    Reserve(length);
    if (length != 0) std::memset(data_, 0, length);
    size_ = length;
  }
  ByteArray(std::initializer_list<std::uint8_t> values)
      : ByteArray(values.begin(), values.size()) {}
  ByteArray(const std::uint8_t* first, std::size_t length);
  ByteArray(const ByteArray& other) : ByteArray(other.data_, other.size_) {}
  ByteArray(ByteArray&& other) noexcept { TakeFrom(other); }
  ByteArray& operator=(const ByteArray& other) {
    if (this != &other) *this = ByteArray(other);
    return *this;
  }
  ByteArray& operator=(ByteArray&& other) noexcept {
    if (this != &other) {
      Release();
      TakeFrom(other);
    }
    return *this;
  }
  ~ByteArray() { Release(); }

  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  std::uint8_t* data() noexcept { return data_; }
  const std::uint8_t* data() const noexcept { return data_; }

  // A negative int index converts to a huge size_t and fails the check too.
  std::uint8_t& operator[](std::size_t i) {
    if (i >= size_) ThrowRangeCheck();
    return data_[i];
  }
  const std::uint8_t& operator[](std::size_t i) const {
    if (i >= size_) ThrowRangeCheck();
    return data_[i];
  }

  // Replaces the content with `length` bytes of `value`, in the storage the
  // array already has when that is large enough. When new storage cannot be
  // had, the array stays as it was.
  void assign(std::size_t length, std::uint8_t value) {
    assign_for_overwrite(length);
    if (length != 0) std::memset(data_, value, length);
  }

  // Makes the array `length` bytes long with unspecified content, for a
  // caller that writes every byte next; storage is reused as by assign.
  void assign_for_overwrite(std::size_t length) {
    if (length > capacity_) {
      std::uint8_t* fresh = new std::uint8_t[length];
      Release();
      data_ = fresh;
      capacity_ = length;
    }
    size_ = length;
  }

  // Replaces the content with a copy of `length` bytes from `first`, which
  // must not lie in this array.
  void assign(const std::uint8_t* first, std::size_t length);

  void resize(std::size_t length) {
    if (length > capacity_) {
      ByteArray grown;
      grown.Reserve(std::max(length, 2 * capacity_));
      std::memcpy(grown.data_, data_, size_);
      grown.size_ = size_;
      *this = std::move(grown);
    }
    if (length > size_) std::memset(data_ + size_, 0, length - size_);
    size_ = length;
  }

  std::uint8_t* begin() noexcept { return data_; }
  std::uint8_t* end() noexcept { return data_ + size_; }
  const std::uint8_t* begin() const noexcept { return data_; }
  const std::uint8_t* end() const noexcept { return data_ + size_; }

  friend bool operator==(const ByteArray& a, const ByteArray& b) {
    return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data_, b.data_, a.size_) == 0);
  }

 private:
  bool IsInline() const noexcept { return data_ == inline_; }

  // Room for `length` bytes in an empty array.
  void Reserve(std::size_t length) {
    if (length > capacity_) {
      data_ = new std::uint8_t[length];
      capacity_ = length;
    }
  }
  void Release() noexcept {
    if (!IsInline()) delete[] data_;
    data_ = inline_;
    size_ = 0;
    capacity_ = kInlineCapacity;
  }
  // Takes other's bytes; other is left empty.
  void TakeFrom(ByteArray& other) noexcept {
    if (other.IsInline()) {
      // Whole blocks of fixed size copy without a call; the bytes past the
      // end are never read as array elements.
      if (other.size_ <= 64) {
        std::memcpy(inline_, other.inline_, 64);
      } else {
        std::memcpy(inline_, other.inline_, kInlineCapacity);
      }
    } else {
      data_ = other.data_;
      capacity_ = other.capacity_;
      other.data_ = other.inline_;
      other.capacity_ = kInlineCapacity;
    }
    size_ = other.size_;
    other.size_ = 0;
  }

  std::uint8_t* data_ = inline_;
  std::size_t size_ = 0;
  std::size_t capacity_ = kInlineCapacity;
  std::uint8_t inline_[kInlineCapacity];
};

}  // namespace ecc200
