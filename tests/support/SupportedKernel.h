// SPDX-License-Identifier: Apache-2.0
// Tests that run once for each SIMD kernel, skipped where this processor
// cannot run the kernel, and tests of the block division that run once for
// each kernel as the library chooses its code and once for each piece of
// that code forced on every call (correction/ForcedDivision.h). Header-only.
#pragma once

#include <gtest/gtest.h>

#include <bitset>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ECC200.h"
#include "correction/ForcedDivision.h"

namespace ecc200::test {

class SupportedKernel : public ::testing::TestWithParam<TKernel> {
 protected:
  void SetUp() override {
    if (!KernelSupported(GetParam())) {
      GTEST_SKIP() << KernelName(GetParam()) << " is not available on this processor";
    }
  }
};

// A kernel named in the calls, as the library dispatches it, or a division
// forced for them all (the kernel named is then Plain, and the division
// decides).
struct KernelRun {
  TKernel kernel = TKernel::Plain;
  std::optional<internal::TDivision> forced;
};

// The SIMD kernels, then every division but Plain, which is the reference.
inline std::vector<KernelRun> AllKernelRuns() {
  std::vector<KernelRun> runs;
  for (TKernel k : kAllKernels) {
    if (k != TKernel::Plain) runs.push_back({k, std::nullopt});
  }
  for (internal::TDivision d : internal::kAllDivisions) {
    if (d != internal::TDivision::Plain) runs.push_back({TKernel::Plain, d});
  }
  return runs;
}

inline void PrintTo(const KernelRun& run, std::ostream* os) {
  *os << (run.forced ? std::string("forced ") + internal::DivisionName(*run.forced)
                     : std::string(KernelName(run.kernel)));
}

inline std::string KernelRunName(const ::testing::TestParamInfo<KernelRun>& info) {
  return info.param.forced ? std::string("forced_") + internal::DivisionName(*info.param.forced)
                           : std::string(KernelName(info.param.kernel));
}

// Skipped where the processor lacks what the run needs. A forced run holds
// its division for the whole test and writes one line to the test log,
//   kernel avx2: forced, ran at degrees 5, 7, 10-12 (TestName)
//   kernel gfni256: skipped, no GFNI (TestName)
// the degrees being those at which the division itself divided.
class KernelRuns : public ::testing::TestWithParam<KernelRun> {
 protected:
  void SetUp() override {
    const KernelRun& run = GetParam();
    if (!run.forced) {
      if (!KernelSupported(run.kernel)) {
        GTEST_SKIP() << KernelName(run.kernel) << " is not available on this processor";
      }
      return;
    }
    const std::string missing = internal::MissingFeatures(*run.forced);
    if (!missing.empty()) {
      std::printf("kernel %s: skipped, no %s (%s)\n", internal::DivisionName(*run.forced),
                  missing.c_str(), TestName());
      GTEST_SKIP() << internal::DivisionName(*run.forced) << " needs " << missing
                   << ", which this processor lacks";
    }
    forced_.emplace(*run.forced);
  }

  void TearDown() override {
    if (!forced_) return;
    std::printf("kernel %s: forced, ran at degrees %s (%s)\n",
                internal::DivisionName(forced_->Division()), Ranges(forced_->Degrees()).c_str(),
                TestName());
    forced_.reset();
  }

  TKernel Kernel() const { return GetParam().kernel; }

  // Runs f with PolyMod dividing, whatever this test forces.
  template <class F>
  static void AsReference(F f) {
    const internal::ForcedDivision plain(internal::TDivision::Plain);
    f();
  }

  // A forced division has divided at exactly these degrees so far; GFNI
  // divisions only where every divisor was a generator with a table.
  void ExpectDividedAt(const std::bitset<kMaxBlockDegree + 1>& degrees) const {
    if (forced_) {
      EXPECT_EQ(Ranges(forced_->Degrees()), Ranges(degrees))
          << internal::DivisionName(forced_->Division());
    }
  }

  bool ForcedGfni() const {
    return forced_ && (forced_->Division() == internal::TDivision::GFNI512 ||
                       forced_->Division() == internal::TDivision::GFNI256);
  }

 private:
  static const char* TestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  // "5, 7, 10-12"; "none".
  static std::string Ranges(const std::bitset<kMaxBlockDegree + 1>& degrees) {
    std::string text;
    for (int E = 0; E <= kMaxBlockDegree; ++E) {
      if (!degrees[E]) continue;
      int last = E;
      while (last < kMaxBlockDegree && degrees[last + 1]) ++last;
      if (!text.empty()) text += ", ";
      text += std::to_string(E);
      if (last > E) text += '-' + std::to_string(last);
      E = last;
    }
    return text.empty() ? "none" : text;
  }

  std::optional<internal::ForcedDivision> forced_;
};

}  // namespace ecc200::test
