// SPDX-License-Identifier: Apache-2.0
#include "PictureLimit.h"

#include <string>

#include "Render.h"
#include "ToolError.h"

namespace ecc200::cli {
namespace {

bool Fits(const TPictureSize& size) {
  return size.width <= kMaxExplainSide && size.height <= kMaxExplainSide &&
         size.width * size.height <= kMaxExplainPixels;
}

}  // namespace

TPictureSize ExplainPictureSize(const ExplainedSymbol& e, const TStyle& style) {
  const PictureSize size = MeasureExplained(e, style);
  return {size.width, size.height};
}

void CheckExplainPictureSize(const ExplainedSymbol& e, const TStyle& style) {
  const TPictureSize size = ExplainPictureSize(e, style);
  if (Fits(size)) return;
  std::string message = "--explain: the PNG would be up to " + std::to_string(size.width) + " x " +
                        std::to_string(size.height) + " pixels, above the limit of " +
                        std::to_string(kMaxExplainPixels / 1'000'000) + " megapixels (" +
                        std::to_string(kMaxExplainSide) + " a side); ";
  TStyle smaller = style;
  while (smaller.module > 1 && !Fits(ExplainPictureSize(e, smaller))) --smaller.module;
  if (Fits(ExplainPictureSize(e, smaller))) {
    message += "--module " + std::to_string(smaller.module) + " fits, or write SVG (-o NAME.svg)";
  } else {
    message += "no --module fits: write SVG (-o NAME.svg)";
  }
  throw ToolError(kExitUsage, message);
}

}  // namespace ecc200::cli
