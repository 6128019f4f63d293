// SPDX-License-Identifier: Apache-2.0
// The README's value interface (its first block): the block's #include
// lines stand where the mark is at the top, the rest in the function.
// @README includes@
#include <cstdint>
#include <span>
#include <string_view>

void draw(int x, int y, bool dark);

void ValueInterface(std::span<const std::uint8_t> bytes, std::string_view text) {
  // @README@
}
