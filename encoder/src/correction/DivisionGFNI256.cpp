// SPDX-License-Identifier: Apache-2.0
// The sum of powers with GF2P8AFFINEQB in 16- and 32-byte vectors, for
// processors with GFNI and AVX2 but no AVX-512. Compiled with -mgfni -mavx2
// (see encoder/CMakeLists.txt): the processor is asked at run time
// (ReedSolomon.cpp), so nothing here may be called from elsewhere but
// Remainder.
#include "Kernels.h"

#if defined(ECC200_X86_KERNELS)
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace ecc200::internal {

namespace gfni256 {

using Widest = __m256i;

#include "ReedSolomonPowers.inc"

}  // namespace gfni256

}  // namespace ecc200::internal

#endif  // x86
