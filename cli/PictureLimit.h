// SPDX-License-Identifier: Apache-2.0
// A bound on the explain PNG, checked before anything is drawn: cairo holds
// the whole picture in memory, four bytes a pixel.
#pragma once

#include <cstdint>

#include "CommandLine.h"
#include "ECC200.h"

namespace ecc200::cli {

inline constexpr std::int64_t kMaxExplainPixels = 50'000'000;  // 50 megapixels, 200 MB
inline constexpr int kMaxExplainSide = 32767;                  // cairo's own limit

struct TPictureSize {
  std::int64_t width, height;  // pixels
};

// The size of the explain PNG of e drawn in style, as the renderer measures
// it without drawing (MeasureExplained): the symbol with its quiet zone (at
// least 1), and beside it the legend and the plan; 12 pixels a module at
// least.
TPictureSize ExplainPictureSize(const ExplainedSymbol& e, const TStyle& style);

// Throws ToolError(kExitUsage), naming the limit and a --module that fits,
// when the picture would pass kMaxExplainPixels or kMaxExplainSide.
void CheckExplainPictureSize(const ExplainedSymbol& e, const TStyle& style);

}  // namespace ecc200::cli
