// SPDX-License-Identifier: Apache-2.0
// PNG and PBM: the grid's pixel rows as they are, or with text and a label
// the whole drawn into a bitmap first (the glyphs filled at the print
// resolution, a pixel dark where its centre lies inside), then turned.
#include <algorithm>
#include <cmath>

#include "Drawing.h"
#include "Label.h"

namespace ecc200::render {
namespace {

// The outlines' edges in pixels, curves flattened, filled by the nonzero
// rule at each pixel's centre.
class Filler {
 public:
  explicit Filler(double scale) : scale_(scale) {}
  void Move(double x, double y) {
    Close();
    start_ = last_ = {x * scale_, y * scale_};
  }
  void Line(double x, double y) { Edge({x * scale_, y * scale_}); }
  void Curve(double x1, double y1, double x2, double y2, double x, double y) {
    const Point p0 = last_, p1{x1 * scale_, y1 * scale_}, p2{x2 * scale_, y2 * scale_},
                p3{x * scale_, y * scale_};
    const double length = std::hypot(p1.x - p0.x, p1.y - p0.y) +
                          std::hypot(p2.x - p1.x, p2.y - p1.y) +
                          std::hypot(p3.x - p2.x, p3.y - p2.y);
    const int steps = std::clamp(static_cast<int>(length / 2), 2, 64);
    for (int k = 1; k <= steps; ++k) {
      const double t = static_cast<double>(k) / steps, u = 1 - t;
      Edge({u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
            u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
    }
  }
  void Close() {
    if (last_.x != start_.x || last_.y != start_.y) Edge(start_);
  }

  void Fill(Bitmap& bitmap) {
    Close();
    std::vector<std::pair<double, int>> crossings;
    for (int y = 0; y < bitmap.height; ++y) {
      const double cy = y + 0.5;
      crossings.clear();
      for (const auto& [a, b] : edges_) {
        if ((a.y <= cy) == (b.y <= cy)) continue;
        const double x = a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y);
        crossings.emplace_back(x, b.y > a.y ? 1 : -1);
      }
      std::sort(crossings.begin(), crossings.end());
      int winding = 0;
      for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
        winding += crossings[k].second;
        if (winding == 0) continue;
        // The pixels whose centres lie between this crossing and the next.
        const int from = std::max(0, static_cast<int>(std::ceil(crossings[k].first - 0.5)));
        const int to =
            std::min(bitmap.width, static_cast<int>(std::ceil(crossings[k + 1].first - 0.5)));
        for (int x = from; x < to; ++x) bitmap.Set(x, y);
      }
    }
  }

 private:
  struct Point {
    double x, y;
  };
  void Edge(Point p) {
    edges_.emplace_back(last_, p);
    last_ = p;
  }
  double scale_;
  Point start_{0, 0}, last_{0, 0};
  std::vector<std::pair<Point, Point>> edges_;
};

// The bitmap turned clockwise by 90, 180 or 270 degrees.
Bitmap Turned(const Bitmap& in, int rotate) {
  if (rotate == 0) return in;
  const bool across = rotate != 180;
  Bitmap out(across ? in.height : in.width, across ? in.width : in.height);
  for (int y = 0; y < in.height; ++y) {
    for (int x = 0; x < in.width; ++x) {
      if (!in.Get(x, y)) continue;
      if (rotate == 90) {
        out.Set(in.height - 1 - y, x);
      } else if (rotate == 180) {
        out.Set(in.width - 1 - x, in.height - 1 - y);
      } else {
        out.Set(y, in.width - 1 - x);
      }
    }
  }
  return out;
}

Bitmap Compose(const Grid& grid, const RenderOptions& o, const RenderSize& size,
               const Composition& c) {
  const int dots = size.dots;
  Bitmap bitmap(static_cast<int>(std::lround(c.width * dots)),
                static_cast<int>(std::lround(c.height * dots)));
  const int left = static_cast<int>(std::lround(c.gridX * dots));
  const int top = static_cast<int>(std::lround(c.gridY * dots));
  const std::vector<PixelSpan> shape = ModuleShape(dots, o.dots);
  std::vector<std::uint8_t> row((static_cast<std::size_t>(grid.width) * dots + 7) / 8);
  for (int y = 0; y < grid.height; ++y) {
    for (int k = 0; k < dots; ++k) {
      if (k == 0 || o.dots > 0) PackPixelRow(grid, y, dots, shape[k], false, row);
      const int py = top + y * dots + k;
      if (py < 0 || py >= bitmap.height) continue;
      for (int x = 0; x < grid.width * dots; ++x) {
        const int px = left + x;
        if (px >= 0 && px < bitmap.width && ((row[x >> 3] >> (7 - (x & 7))) & 1))
          bitmap.Set(px, py);
      }
    }
  }
  Filler filler(dots);
  ForEachTextSegment(c, filler);
  filler.Fill(bitmap);
  return Turned(bitmap, o.rotate);
}

}  // namespace

std::string DrawPNG(const Grid& grid, const RenderOptions& o, const RenderSize& size,
                    const Composition* composition) {
  const int dots = size.dots;
  if (composition != nullptr) {
    const Bitmap bitmap = Compose(grid, o, size, *composition);
    return WritePNG(bitmap.width, bitmap.height, o, size.dpi,
                    [&](int y, std::vector<std::uint8_t>& row) {
                      std::copy_n(bitmap.Row(y), bitmap.stride, row.begin());
                    });
  }
  const std::vector<PixelSpan> shape = ModuleShape(dots, o.dots);
  const bool round = o.dots > 0;
  return WritePNG(grid.width * dots, grid.height * dots, o, size.dpi,
                  [&](int py, std::vector<std::uint8_t>& row) {
                    const int k = py % dots;
                    if (k == 0 || round) PackPixelRow(grid, py / dots, dots, shape[k], false, row);
                  });
}

std::string DrawPBM(const Grid& grid, const RenderOptions& o, const RenderSize& size,
                    const Composition* composition) {
  if (composition != nullptr) {
    const Bitmap bitmap = Compose(grid, o, size, *composition);
    std::string out =
        "P4\n" + std::to_string(bitmap.width) + " " + std::to_string(bitmap.height) + "\n";
    out.append(reinterpret_cast<const char*>(bitmap.bits.data()), bitmap.bits.size());
    return out;
  }
  const int width = grid.width * size.dots;
  std::vector<std::uint8_t> row((static_cast<std::size_t>(width) + 7) / 8);
  std::string out =
      "P4\n" + std::to_string(width) + " " + std::to_string(grid.height * size.dots) + "\n";
  out.reserve(out.size() + row.size() * grid.height * size.dots);
  const std::vector<PixelSpan> shape = ModuleShape(size.dots, o.dots);
  for (int y = 0; y < grid.height; ++y) {
    for (int k = 0; k < size.dots; ++k) {
      if (k == 0 || o.dots > 0) PackPixelRow(grid, y, size.dots, shape[k], o.reverse, row);
      out.append(reinterpret_cast<const char*>(row.data()), row.size());
    }
  }
  return out;
}

}  // namespace ecc200::render
