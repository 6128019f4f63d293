#include "PictureLimit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ToolError.h"

namespace ecc200::cli {
namespace {

// The longest line of the legend and the plan, in characters, with its
// indent: "144 x 144: 1558 data, 1558 pad, 620 check codewords" and
// "Base256 bytes 1000-1558, codewords 1000-1558" stay below it.
constexpr double kWidestLine = 54;
constexpr int kSchemes = 6;

bool Fits(const TPictureSize& size) {
  return size.width <= kMaxExplainSide && size.height <= kMaxExplainSide &&
         size.width * size.height <= kMaxExplainPixels;
}

}  // namespace

TPictureSize ExplainPictureSize(const ExplainedSymbol& e, const TStyle& style) {
  const Symbol& s = e.symbol;
  const double rows = s.rows(), cols = s.cols();
  const double quiet = std::max(style.quiet, 1);
  const double scale = std::max(style.module, 12);
  const double font = std::max(1.0, rows / 18.0);
  const double line = font * 1.4;
  // The title, the legend (schemes, header, pad, a hue for each block, the
  // finder), "plan:" and a line for each segment of the plan.
  const double lines = 1 + kSchemes + 2 + (s.info().blocks + s.info().blocks2) + 1 + 1 +
                       static_cast<double>(s.plan().size());
  const double width = cols + 2 * quiet + font + kWidestLine * 0.6 * font + font;
  const double height = std::max(rows + 2 * quiet, quiet + font + line * (lines + 0.6));
  return {static_cast<std::int64_t>(std::ceil(width * scale)),
          static_cast<std::int64_t>(std::ceil(height * scale))};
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
