// SPDX-License-Identifier: Apache-2.0
// C40 encodation (ISO/IEC 16022, 5.2.5): capitals, digits and space in one
// value each; every other byte through a shift set, and bytes above 127
// behind the upper shift.
#include "Encodation.h"

namespace ecc200::internal {

namespace {

// Shift 2: the punctuation of Table 5 and the upper shift.
constexpr std::uint8_t kShift2 = 1;
constexpr std::uint8_t kShift3 = 2;
constexpr std::uint8_t kFnc1Value = 27;
constexpr std::uint8_t kUpperShiftValue = 30;

}  // namespace

// The values of a byte below 128 in C40 or Text. The two sets differ only in
// which letters are basic: capitals in C40, lower case in Text, whose Shift 3
// set holds the capitals instead (Table 6).
static Values BasicOrShifted(std::uint8_t b, bool text) {
  const std::uint8_t basicFirst = text ? 'a' : 'A';
  if (b == ' ') return {{3}, 1};
  if (IsDigit(b)) return {{static_cast<std::uint8_t>(b - '0' + 4)}, 1};
  if (b >= basicFirst && b < basicFirst + 26)
    return {{static_cast<std::uint8_t>(b - basicFirst + 14)}, 1};
  if (b < 32) return {{kShift1, b}, 2};
  if (b >= 33 && b <= 47) return {{kShift2, static_cast<std::uint8_t>(b - 33)}, 2};
  if (b >= 58 && b <= 64) return {{kShift2, static_cast<std::uint8_t>(b - 58 + 15)}, 2};
  if (b >= 91 && b <= 95) return {{kShift2, static_cast<std::uint8_t>(b - 91 + 22)}, 2};
  if (!text) return {{kShift3, static_cast<std::uint8_t>(b - 96)}, 2};  // 96 to 127
  // Text's Shift 3: ` then the capitals, then { | } ~ DEL.
  if (b == '`') return {{kShift3, 0}, 2};
  if (b >= 'A' && b <= 'Z') return {{kShift3, static_cast<std::uint8_t>(b - 'A' + 1)}, 2};
  return {{kShift3, static_cast<std::uint8_t>(b - 123 + 27)}, 2};  // 123 to 127
}

// A byte above 127: Shift 2, Upper Shift, then the values of the byte - 128.
Values C40OrTextValues(Char b, bool text) {
  if (b == kFnc1) return {{kShift2, kFnc1Value}, 2};
  if (b < 128) return BasicOrShifted(static_cast<std::uint8_t>(b), text);
  const Values low = BasicOrShifted(static_cast<std::uint8_t>(b - 128), text);
  Values v{{kShift2, kUpperShiftValue}, 2};
  for (int i = 0; i < low.n; ++i) v.v[v.n++] = low.v[i];
  return v;
}

Values C40Values(Char b) { return C40OrTextValues(b, false); }

}  // namespace ecc200::internal
