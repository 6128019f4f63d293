// SPDX-License-Identifier: Apache-2.0
// Codeword placement into the mapping matrix (ISO/IEC 16022, 5.8 and
// Annex F).
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <mutex>
#include <vector>

#include "ModuleMap.h"
#include "Stages.h"

namespace ecc200 {

using namespace internal;

namespace {

// The wrap-around rules: a position above the top edge or left of the left
// edge continues at the opposite edge, shifted as the standard gives. The
// shift of a column's wrap can carry the row past the bottom edge (DMRE
// 26 x 40 and 26 x 48, whose mapping matrices are 24 rows high and 36 or 44
// wide: 4 rows down); the row then continues at the top, as readers of those
// sizes take it. No size of ISO/IEC 16022 gets there.
struct TWrap {
  int nrow;
  int ncol;
  int colShift;  // for a row above the top: 4 - ((nrow + 4) mod 8)
  int rowShift;  // for a column left of the left edge: 4 - ((ncol + 4) mod 8)

  TWrap(int rows, int cols)
      : nrow(rows), ncol(cols), colShift(4 - ((rows + 4) % 8)), rowShift(4 - ((cols + 4) % 8)) {}

  void Apply(int& row, int& col) const {
    if (row < 0) {
      row += nrow;
      col += colShift;
    }
    if (col < 0) {
      col += ncol;
      row += rowShift;
      if (row >= nrow) row -= nrow;
    }
  }
};

// The normal shape: modules 1 to 8 of codeword k around the reference
// position (row, col), which takes module 8.
template <class Placement>
void PlaceUtahModules(Placement& p, int row, int col, int k) {
  p.PlaceModule(row - 2, col - 2, k, 1);
  p.PlaceModule(row - 2, col - 1, k, 2);
  p.PlaceModule(row - 1, col - 2, k, 3);
  p.PlaceModule(row - 1, col - 1, k, 4);
  p.PlaceModule(row - 1, col, k, 5);
  p.PlaceModule(row, col - 2, k, 6);
  p.PlaceModule(row, col - 1, k, 7);
  p.PlaceModule(row, col, k, 8);
}

// The four corner shapes, at fixed positions.
template <class Placement>
[[gnu::noinline]] void PlaceCorner1(Placement& p, int k) {
  const int nrow = p.nrow;
  const int ncol = p.ncol;
  p.PlaceModule(nrow - 1, 0, k, 1);
  p.PlaceModule(nrow - 1, 1, k, 2);
  p.PlaceModule(nrow - 1, 2, k, 3);
  p.PlaceModule(0, ncol - 2, k, 4);
  p.PlaceModule(0, ncol - 1, k, 5);
  p.PlaceModule(1, ncol - 1, k, 6);
  p.PlaceModule(2, ncol - 1, k, 7);
  p.PlaceModule(3, ncol - 1, k, 8);
}
template <class Placement>
[[gnu::noinline]] void PlaceCorner2(Placement& p, int k) {
  const int nrow = p.nrow;
  const int ncol = p.ncol;
  p.PlaceModule(nrow - 3, 0, k, 1);
  p.PlaceModule(nrow - 2, 0, k, 2);
  p.PlaceModule(nrow - 1, 0, k, 3);
  p.PlaceModule(0, ncol - 4, k, 4);
  p.PlaceModule(0, ncol - 3, k, 5);
  p.PlaceModule(0, ncol - 2, k, 6);
  p.PlaceModule(0, ncol - 1, k, 7);
  p.PlaceModule(1, ncol - 1, k, 8);
}
template <class Placement>
[[gnu::noinline]] void PlaceCorner3(Placement& p, int k) {
  const int nrow = p.nrow;
  const int ncol = p.ncol;
  p.PlaceModule(nrow - 3, 0, k, 1);
  p.PlaceModule(nrow - 2, 0, k, 2);
  p.PlaceModule(nrow - 1, 0, k, 3);
  p.PlaceModule(0, ncol - 2, k, 4);
  p.PlaceModule(0, ncol - 1, k, 5);
  p.PlaceModule(1, ncol - 1, k, 6);
  p.PlaceModule(2, ncol - 1, k, 7);
  p.PlaceModule(3, ncol - 1, k, 8);
}
template <class Placement>
[[gnu::noinline]] void PlaceCorner4(Placement& p, int k) {
  const int nrow = p.nrow;
  const int ncol = p.ncol;
  p.PlaceModule(nrow - 1, 0, k, 1);
  p.PlaceModule(nrow - 1, ncol - 1, k, 2);
  p.PlaceModule(0, ncol - 3, k, 3);
  p.PlaceModule(0, ncol - 2, k, 4);
  p.PlaceModule(0, ncol - 1, k, 5);
  p.PlaceModule(1, ncol - 3, k, 6);
  p.PlaceModule(1, ncol - 2, k, 7);
  p.PlaceModule(1, ncol - 1, k, 8);
}

// Half of x, rounded down or up, for either sign (C++20 shifts of negative
// numbers are arithmetic).
constexpr int HalfDown(int x) { return x >> 1; }
constexpr int HalfUp(int x) { return (x + 1) >> 1; }

// One diagonal sweep over the positions (row + 2 i dRow, col + 2 i dCol),
// i = 0 .. steps - 1. A shape starts at every free position from `first` on;
// those from insideFirst to insideEnd lie at least two rows and columns in,
// where a shape cannot wrap, and go to the placement as one run.
template <int dRow, int dCol, class Placement>
inline void Sweep(Placement& p, int row, int col, int first, int steps, int insideFirst,
                  int insideEnd, int& k) {
  const int a = first;
  const int b = std::clamp(insideFirst, a, std::max(a, steps));
  const int c = std::clamp(insideEnd, b, std::max(b, steps));
  for (int i = a; i < b; ++i) {
    const int r = row + 2 * dRow * i;
    const int q = col + 2 * dCol * i;
    if (p.IsFree(r, q)) p.PlaceUtah(r, q, k++);
  }
  if (b < c) p.PlaceRunInside(row + 2 * dRow * b, col + 2 * dCol * b, dRow, dCol, c - b, k);
  for (int i = c; i < steps; ++i) {
    const int r = row + 2 * dRow * i;
    const int q = col + 2 * dCol * i;
    if (p.IsFree(r, q)) p.PlaceUtah(r, q, k++);
  }
}

// The walk: diagonal sweeps, alternately up-right and down-left, each
// starting a shape only at a reference position inside the matrix that
// nothing has filled yet; then the corner fill where no codeword reaches the
// bottom-right corner. Each sweep's length, and the part of it where shapes
// start, are worked out once before it runs.
template <class Placement>
void Walk(Placement& p) {
  const int nrow = p.nrow;
  const int ncol = p.ncol;
  int k = 1;
  int row = 4;
  int col = 0;
  do {
    if (row == nrow && col == 0) PlaceCorner1(p, k++);
    if (row == nrow - 2 && col == 0 && ncol % 4 != 0) PlaceCorner2(p, k++);
    if (row == nrow - 2 && col == 0 && ncol % 8 == 4) PlaceCorner3(p, k++);
    if (row == nrow + 4 && col == 2 && ncol % 8 == 0) PlaceCorner4(p, k++);

    // Up and to the right: on while the next position has row >= 0 and
    // col < ncol; shapes where row < nrow and col >= 0.
    int steps = 1 + std::max(0, std::min(HalfDown(row), HalfDown(ncol - 1 - col)));
    int first = std::max(std::max(0, HalfUp(row - nrow + 1)), HalfUp(-col));
    Sweep<-1, +1>(p, row, col, first, steps, HalfUp(2 - col), HalfDown(row - 2) + 1, k);
    row += -2 * steps + 1;
    col += 2 * steps + 3;

    // Down and to the left: on while the next position has row < nrow and
    // col >= 0; shapes where row >= 0 and col < ncol.
    steps = 1 + std::max(0, std::min(HalfDown(nrow - 1 - row), HalfDown(col)));
    first = std::max(std::max(0, HalfUp(-row)), HalfUp(col - ncol + 1));
    Sweep<+1, -1>(p, row, col, first, steps, HalfUp(2 - row), HalfDown(col - 2) + 1, k);
    row += 2 * steps + 3;
    col += -2 * steps + 1;
  } while (row < nrow || col < ncol);

  // Where no codeword reached the bottom-right corner, the 2 x 2 block there
  // reads dark, light over light, dark.
  if (p.IsFree(nrow - 1, ncol - 1)) p.FillCorner();
}

// Every module on its own: bits from the bit table (bit b of codeword k at
// entry (k - 1) * 8 + b - 1), a mark array of what is filled.
struct PlainPlacement {
  int nrow;
  int ncol;
  TWrap wrap;
  TByteArray bits;
  TByteArray output;
  TByteArray mark;

  PlainPlacement(const TByteArray& Stream, int rows, int cols)
      : nrow(rows),
        ncol(cols),
        wrap(rows, cols),
        bits(Stream.size() * 8),
        output(static_cast<std::size_t>(rows * cols)),
        mark(static_cast<std::size_t>(rows * cols)) {
    for (std::size_t k = 0; k < Stream.size(); ++k) {
      for (int b = 1; b <= 8; ++b) bits[k * 8 + b - 1] = (Stream[k] >> (8 - b)) & 1;
    }
  }
  bool IsFree(int row, int col) const { return mark[row * ncol + col] == 0; }
  void PlaceModule(int row, int col, int k, int b) {
    wrap.Apply(row, col);
    mark[row * ncol + col] = 1;
    output[row * ncol + col] = bits[(k - 1) * 8 + b - 1];
  }
  void PlaceUtah(int row, int col, int k) { PlaceUtahModules(*this, row, col, k); }
  void PlaceRunInside(int row, int col, int dRow, int dCol, int count, int& k) {
    for (int i = 0; i < count; ++i, row += 2 * dRow, col += 2 * dCol) {
      if (IsFree(row, col)) PlaceUtah(row, col, k++);
    }
  }
  void FillCorner() {
    for (int d : {1, 2}) {
      output[(nrow - d) * ncol + ncol - d] = 1;
      mark[(nrow - d) * ncol + ncol - d] = 1;
    }
  }
};

// The walk of one size recorded once, for the placement of every stream of
// that size: where each codeword's eight modules go, and the modules no
// codeword takes. Most shapes lie whole inside the matrix as the normal shape
// does, three short runs in three rows that module 8's position gives; those
// are placed first, by their column from left to right, each run of three
// written as four bytes: the fourth, the module right of the run, belongs to
// a shape further right (or to an edge shape or the corner) that is written
// later. Shapes whose right neighbour column would be past the edge, wrapped
// shapes and the corner shapes follow with all eight positions.
struct TPlacementPlan {
  struct Normal {
    std::uint16_t at;        // module 8's index
    std::uint16_t codeword;  // from 0
  };
  struct Edge {
    std::uint16_t codeword;
    std::array<std::uint16_t, 8> modules;  // modules 1 to 8
  };

  int nrow = 0;
  int ncol = 0;
  std::size_t codewords = 0;  // how many the walk places
  std::vector<Normal> normals;
  std::vector<Edge> edges;
  std::vector<std::uint16_t> dark;   // the corner fill's dark modules
  std::vector<std::uint16_t> light;  // the other modules no codeword takes
};

// The walk writing down positions: module b of codeword k, and the corner
// fill.
struct RecordPlacement {
  int nrow;
  int ncol;
  TWrap wrap;
  std::vector<std::array<std::uint16_t, 8>> modules;  // codeword k at k - 1
  std::vector<std::uint8_t> mark;                     // 1 taken, 2 corner fill

  RecordPlacement(int rows, int cols)
      : nrow(rows), ncol(cols), wrap(rows, cols), mark(static_cast<std::size_t>(rows * cols)) {}
  bool IsFree(int row, int col) const {
    return mark[static_cast<std::size_t>(row) * ncol + col] == 0;
  }
  void PlaceModule(int row, int col, int k, int b) {
    wrap.Apply(row, col);
    const int index = row * ncol + col;
    mark[static_cast<std::size_t>(index)] = 1;
    if (modules.size() < static_cast<std::size_t>(k)) modules.resize(static_cast<std::size_t>(k));
    modules[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(b - 1)] =
        static_cast<std::uint16_t>(index);
  }
  void PlaceUtah(int row, int col, int k) { PlaceUtahModules(*this, row, col, k); }
  void PlaceRunInside(int row, int col, int dRow, int dCol, int count, int& k) {
    for (int i = 0; i < count; ++i, row += 2 * dRow, col += 2 * dCol) {
      if (IsFree(row, col)) PlaceUtah(row, col, k++);
    }
  }
  void FillCorner() {
    for (int d : {1, 2}) mark[static_cast<std::size_t>((nrow - d) * ncol + ncol - d)] = 2;
  }
};

TPlacementPlan MakePlan(int nrow, int ncol) {
  RecordPlacement r(nrow, ncol);
  Walk(r);
  TPlacementPlan plan;
  plan.nrow = nrow;
  plan.ncol = ncol;
  plan.codewords = r.modules.size();
  for (std::size_t k = 0; k < r.modules.size(); ++k) {
    const std::array<std::uint16_t, 8>& m = r.modules[k];
    const int at = m[7];
    const std::array<int, 8> normal = {at - 2 * ncol - 2,
                                       at - 2 * ncol - 1,
                                       at - ncol - 2,
                                       at - ncol - 1,
                                       at - ncol,
                                       at - 2,
                                       at - 1,
                                       at};
    bool isNormal = at % ncol + 1 < ncol;
    for (std::size_t b = 0; b < 8; ++b) isNormal = isNormal && m[b] == normal[b];
    if (isNormal) {
      plan.normals.push_back({m[7], static_cast<std::uint16_t>(k)});
    } else {
      plan.edges.push_back({static_cast<std::uint16_t>(k), m});
    }
  }
  // By column, keeping the walk's order within one: a counting sort, the
  // key being below ncol (and far less code than std::stable_sort).
  {
    std::vector<std::size_t> start(static_cast<std::size_t>(ncol) + 1, 0);
    for (const TPlacementPlan::Normal& n : plan.normals) ++start[n.at % ncol + 1];
    for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    std::vector<TPlacementPlan::Normal> sorted(plan.normals.size());
    for (const TPlacementPlan::Normal& n : plan.normals) sorted[start[n.at % ncol]++] = n;
    plan.normals = std::move(sorted);
  }
  for (std::size_t i = 0; i < r.mark.size(); ++i) {
    if (r.mark[i] == 2) plan.dark.push_back(static_cast<std::uint16_t>(i));
    if (r.mark[i] == 0) plan.light.push_back(static_cast<std::uint16_t>(i));
  }
  return plan;
}

// The plans of all sizes by symbol number, made on first use of a size.
// A size whose mapping matrix is not its number's has none.
constexpr int kPlanCount = kFirstDmre + kDmreCount;
struct TPlans {
  TPlacementPlan plans[kPlanCount];
  std::atomic<bool> ready[kPlanCount];
  std::mutex making;
};
TPlans gPlans;

const TPlacementPlan* PlanFor(const TSymbolInfo& s, int nrow, int ncol) {
  if (s.id < 1 || s.id >= kPlanCount) return nullptr;
  const TSymbolInfo& known = s.id < kFirstDmre ? SymbolTable[static_cast<std::size_t>(s.id)]
                                               : DmreTable[static_cast<std::size_t>(s.id)];
  if (known.mapRows != nrow || known.mapCols != ncol) return nullptr;
  std::atomic<bool>& ready = gPlans.ready[s.id];
  TPlacementPlan& plan = gPlans.plans[s.id];
  if (!ready.load(std::memory_order_acquire)) {
    const std::lock_guard<std::mutex> lock(gPlans.making);
    if (!ready.load(std::memory_order_relaxed)) {
      plan = MakePlan(nrow, ncol);
      ready.store(true, std::memory_order_release);
    }
  }
  return &plan;
}

// Byte b - 1 of kModules[c] is module b of codeword c: its bit 8 - b.
constexpr std::array<std::uint64_t, 256> kModules = [] {
  std::array<std::uint64_t, 256> modules{};
  for (unsigned c = 0; c < 256; ++c) {
    for (unsigned b = 0; b < 8; ++b)
      modules[c] |= static_cast<std::uint64_t>((c >> (7 - b)) & 1u) << (8 * b);
  }
  return modules;
}();

// A stream placed by its size's plan; every module of the output is written.
// The three runs of a normal shape go as a 2-byte and two 4-byte stores of
// kModules' entry where its bytes lie in memory in module order
// (little-endian processors), a byte a module elsewhere.
template <bool kWordStores>
void PlaceByPlan(const TPlacementPlan& plan, const std::uint8_t* codewords, std::uint8_t* out) {
  const std::ptrdiff_t width = plan.ncol;
  for (const TPlacementPlan::Normal& shape : plan.normals) {
    const std::uint64_t m = kModules[codewords[shape.codeword]];
    std::uint8_t* bottom = out + shape.at - 2;  // modules 6, 7, 8
    std::uint8_t* middle = bottom - width;      // modules 3, 4, 5
    std::uint8_t* top = middle - width;         // modules 1, 2
    if constexpr (kWordStores) {
      const std::uint16_t pair = static_cast<std::uint16_t>(m);
      const std::uint32_t three[2] = {static_cast<std::uint32_t>(m >> 16),
                                      static_cast<std::uint32_t>(m >> 40)};
      std::memcpy(top, &pair, 2);
      std::memcpy(middle, &three[0], 4);
      std::memcpy(bottom, &three[1], 4);
    } else {
      for (int b = 0; b < 2; ++b) top[b] = static_cast<std::uint8_t>(m >> (8 * b));
      for (int b = 0; b < 3; ++b) middle[b] = static_cast<std::uint8_t>(m >> (8 * (b + 2)));
      for (int b = 0; b < 3; ++b) bottom[b] = static_cast<std::uint8_t>(m >> (8 * (b + 5)));
    }
  }
  for (const TPlacementPlan::Edge& shape : plan.edges) {
    const std::uint64_t m = kModules[codewords[shape.codeword]];
    for (std::size_t b = 0; b < 8; ++b)
      out[shape.modules[b]] = static_cast<std::uint8_t>(m >> (8 * b));
  }
  for (std::uint16_t i : plan.dark) out[i] = 1;
  for (std::uint16_t i : plan.light) out[i] = 0;
}

// The walk recorded: the role of every module of the mapping matrix instead
// of its value.
struct MapPlacement {
  int nrow;
  int ncol;
  TWrap wrap;
  std::vector<ModuleRole> roles;
  std::vector<std::uint8_t> mark;

  MapPlacement(int rows, int cols)
      : nrow(rows),
        ncol(cols),
        wrap(rows, cols),
        roles(static_cast<std::size_t>(rows * cols)),
        mark(static_cast<std::size_t>(rows * cols)) {}
  bool IsFree(int row, int col) const {
    return mark[static_cast<std::size_t>(row) * ncol + col] == 0;
  }
  void PlaceModule(int row, int col, int k, int b) {
    wrap.Apply(row, col);
    const std::size_t index = static_cast<std::size_t>(row) * ncol + col;
    mark[index] = 1;
    roles[index] = {ModuleRole::Codeword, static_cast<std::uint16_t>(k),
                    static_cast<std::uint8_t>(b)};
  }
  void PlaceUtah(int row, int col, int k) { PlaceUtahModules(*this, row, col, k); }
  void PlaceRunInside(int row, int col, int dRow, int dCol, int count, int& k) {
    for (int i = 0; i < count; ++i, row += 2 * dRow, col += 2 * dCol) {
      if (IsFree(row, col)) PlaceUtah(row, col, k++);
    }
  }
  void FillCorner() {
    for (int row = nrow - 2; row < nrow; ++row) {
      for (int col = ncol - 2; col < ncol; ++col) {
        const std::size_t index = static_cast<std::size_t>(row) * ncol + col;
        mark[index] = 1;
        roles[index] = {ModuleRole::CornerFill, 0, 0};
      }
    }
  }
};

[[gnu::noinline]] void PlacePlain(const TByteArray& Stream, int nrow, int ncol,
                                  TByteArray& Mapping) {
  PlainPlacement p(Stream, nrow, ncol);
  Walk(p);
  Mapping = std::move(p.output);
}

// A stream placed by the plan of its size, or by the walk where the size
// has none.
template <bool kWordStores>
void PlaceFromPlan(const TSymbolInfo& s, const TByteArray& Stream, TByteArray& Mapping) {
  const int nrow = s.regionRows * s.regionsVert;
  const int ncol = s.regionCols * s.regionsHoriz;
  if (Stream.size() < static_cast<std::size_t>(s.dataCW) + s.eccCW) ThrowRangeCheck();
  const TPlacementPlan* plan = PlanFor(s, nrow, ncol);
  if (plan == nullptr || plan->codewords > Stream.size()) {
    PlacePlain(Stream, nrow, ncol, Mapping);
    return;
  }
  TByteArray spare;
  TByteArray& output = ResultArray(Mapping, Stream, spare, static_cast<std::size_t>(nrow) * ncol,
                                   TFill::Overwritten);
  PlaceByPlan<kWordStores>(*plan, Stream.data(), output.data());
  Deliver(output, Mapping);
}

}  // namespace

void internal::PlaceCodewords(const TSymbolInfo& s, const TByteArray& Stream, TByteArray& Mapping,
                              TKernel Kernel) {
  CheckKernel(Kernel);

#if defined(__x86_64__) || defined(__i386__)
  // Plain walks the placement itself, the reference the kernels are checked
  // against. Where there are no kernels (WebAssembly, other processors),
  // Plain places by the plan as well.
  if (Kernel == TKernel::Plain) {
    PlacePlain(Stream, s.regionRows * s.regionsVert, s.regionCols * s.regionsHoriz, Mapping);
    return;
  }
#endif

  PlaceFromPlan<std::endian::native == std::endian::little>(s, Stream, Mapping);
}

void internal::PlaceCodewordsBytewise(const TSymbolInfo& s, const TByteArray& Stream,
                                      TByteArray& Mapping) {
  PlaceFromPlan<false>(s, Stream, Mapping);
}

std::vector<ModuleRole> MapModules(const TSymbolInfo& s) {
  MapPlacement p(s.mapRows, s.mapCols);
  Walk(p);
  // The mapping matrix cut into its regions, each framed as AssembleSymbol
  // frames it: finder pattern on the left and bottom edges, clock track on
  // the top and right edges.
  const int blockRows = s.regionRows + 2;
  const int blockCols = s.regionCols + 2;
  std::vector<ModuleRole> roles(static_cast<std::size_t>(s.rows * s.cols));
  for (int y = 0; y < s.rows; ++y) {
    const int r = y % blockRows;
    for (int x = 0; x < s.cols; ++x) {
      const int c = x % blockCols;
      ModuleRole& role = roles[static_cast<std::size_t>(y) * s.cols + x];
      if (c == 0 || r == blockRows - 1) {
        role = {ModuleRole::Finder, 0, 0};
      } else if (r == 0 || c == blockCols - 1) {
        role = {ModuleRole::Clock, 0, 0};
      } else {
        const int row = y / blockRows * s.regionRows + r - 1;
        const int col = x / blockCols * s.regionCols + c - 1;
        role = p.roles[static_cast<std::size_t>(row) * s.mapCols + col];
      }
    }
  }
  return roles;
}

void PlaceModules(const TByteArray& Stream, std::uint8_t SymbolNo, TByteArray& Mapping,
                  TKernel Kernel) {
  PlaceCodewords(SymbolTable[SymbolNo], Stream, Mapping, Kernel);
}

void PlaceModules(const TByteArray& Stream, std::uint8_t SymbolNo, TByteArray& Mapping) {
  PlaceModules(Stream, SymbolNo, Mapping, FastestKernel());
}
}  // namespace ecc200
