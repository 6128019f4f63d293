#include "ByteArray.h"

namespace ecc200 {

void ThrowRangeCheck() { throw RangeCheckError(); }

}  // namespace ecc200
