// SPDX-License-Identifier: Apache-2.0
// ANSI X12 encodation (ISO/IEC 16022, 5.2.7): the 40 characters of X12
// segments, three values to a codeword pair as in C40, without shifts.
#include "Encodation.h"

namespace ecc200::internal {

int X12Value(Char b) {
  switch (b) {
    case '\r':
      return 0;
    case '*':
      return 1;
    case '>':
      return 2;
    case ' ':
      return 3;
    default:
      break;
  }
  if (IsDigit(b)) return b - '0' + 4;
  if (b >= 'A' && b <= 'Z') return b - 'A' + 14;
  return -1;
}

}  // namespace ecc200::internal
