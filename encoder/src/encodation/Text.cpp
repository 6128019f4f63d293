// SPDX-License-Identifier: Apache-2.0
// Text encodation (ISO/IEC 16022, 5.2.6): C40 with the cases swapped, lower
// case in the basic set and capitals in Shift 3.
#include "Encodation.h"

namespace ecc200::internal {

Values TextValues(Char b) { return C40OrTextValues(b, true); }

}  // namespace ecc200::internal
