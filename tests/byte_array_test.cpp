// SPDX-License-Identifier: Apache-2.0
// Byte arrays hold short contents inside the object and longer ones on the
// heap; copies, moves and growth must not care which.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "ByteArray.h"

namespace ecc200 {
namespace {

ByteArray Pattern(std::size_t n, std::uint8_t seed) {
  ByteArray a(n);
  for (std::size_t i = 0; i < n; ++i) a[i] = static_cast<std::uint8_t>(seed + i * 7);
  return a;
}

// Lengths on both sides of the inline capacity.
const std::size_t kLengths[] = {
    0, 1, 64, 65, ByteArray::kInlineCapacity, ByteArray::kInlineCapacity + 1, 5000};

TEST(ByteArray, CopiesAndMovesKeepTheBytes) {
  for (std::size_t n : kLengths) {
    const ByteArray original = Pattern(n, 3);
    ByteArray copy(original);
    EXPECT_EQ(copy, original) << n;
    ByteArray moved(std::move(copy));
    EXPECT_EQ(moved, original) << n;
    EXPECT_TRUE(copy.empty()) << n;  // NOLINT: a moved-from array is empty
    for (std::size_t m : kLengths) {
      ByteArray target = Pattern(m, 9);
      target = original;
      EXPECT_EQ(target, original) << n << " over " << m;
      ByteArray source = original;
      target = Pattern(m, 9);
      target = std::move(source);
      EXPECT_EQ(target, original) << n << " moved over " << m;
    }
    ByteArray self = original;
    self = *&self;
    EXPECT_EQ(self, original) << n;
  }
}

TEST(ByteArray, GrowthKeepsTheBytesAndAddsZeros) {
  for (std::size_t n : kLengths) {
    for (std::size_t m : kLengths) {
      ByteArray a = Pattern(n, 5);
      a.resize(m);
      ASSERT_EQ(a.size(), m);
      for (std::size_t i = 0; i < m; ++i) {
        ASSERT_EQ(a[i], i < n ? static_cast<std::uint8_t>(5 + i * 7) : 0) << n << " to " << m;
      }
      EXPECT_THROW(a[m], RangeCheckError);
    }
  }
}

TEST(ByteArray, AssignReplacesTheContent) {
  for (std::size_t n : kLengths) {
    for (std::size_t m : kLengths) {
      ByteArray a = Pattern(n, 1);
      a.assign(m, 129);
      EXPECT_EQ(a,
                [&] {
                  ByteArray expected(m);
                  for (auto& b : expected) b = 129;
                  return expected;
                }())
          << n << " to " << m;
      const ByteArray source = Pattern(m, 2);
      a.assign(source.data(), source.size());
      EXPECT_EQ(a, source) << n << " to " << m;
    }
  }
}

}  // namespace
}  // namespace ecc200
