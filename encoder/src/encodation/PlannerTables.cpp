// SPDX-License-Identifier: Apache-2.0
// The planner's tables of characters, made once from the schemes' own
// value functions.
#include <array>

#include "PlannerStates.h"

namespace ecc200::internal::planner {

const std::array<CharInfo, 257>& CharTable() {
  static const std::array<CharInfo, 257> table = [] {
    std::array<CharInfo, 257> t{};
    for (Char c = 0; c <= kFnc1; ++c) {
      t[c].c40 = C40Values(c).n;
      t[c].text = TextValues(c).n;
      t[c].x12 = X12Value(c) >= 0;
      t[c].edifact = EdifactValue(c) >= 0;
      t[c].digit = IsDigit(c);
      t[c].ascii = c < 128 || c == kFnc1 ? 1 : 2;
      const Char low = c < kFnc1 ? (c & 0x7F) : 0;
      t[c].classes = static_cast<std::uint8_t>((c >= 128 && c < kFnc1 ? kHighByte : 0) |
                                               (c == '\r' || c == '*' || c == '>' ? kX12Only : 0) |
                                               (low >= 'a' && low <= 'z' ? kLowerCase : 0));
    }
    return t;
  }();
  return table;
}

const Values& ValuesOf(Char b, bool text) {
  static const auto tables = [] {
    std::array<std::array<Values, 257>, 2> t{};
    for (Char c = 0; c <= kFnc1; ++c) {
      t[0][c] = C40Values(c);
      t[1][c] = TextValues(c);
    }
    return t;
  }();
  return tables[text ? 1 : 0][b];
}

}  // namespace ecc200::internal::planner
