// Tests that run once for each SIMD kernel, skipped where this processor
// cannot run the kernel. Header-only.
#pragma once

#include <gtest/gtest.h>

#include "ECC200.h"

namespace ecc200::test {

class SupportedKernel : public ::testing::TestWithParam<TKernel> {
 protected:
  void SetUp() override {
    if (!KernelSupported(GetParam())) {
      GTEST_SKIP() << KernelName(GetParam()) << " is not available on this processor";
    }
  }
};

}  // namespace ecc200::test
