// Codeword placement into the mapping matrix (ISO/IEC 16022, 5.8 and
// Annex F).
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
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

// The same walk writing straight into the output. A shape that cannot wrap
// is three short runs in three rows, written at once, and only its reference
// position is marked: a sweep only ever looks at reference positions, and no
// later one lands on the other seven modules of such a shape (the kernel
// tests compare every size with the plain placement), while the corner fill
// looks at the bottom-right position, which can only be a reference
// position. The caller checks the stream's length first; every position the
// walk reaches lies inside the matrix.
struct FastPlacement {
  int nrow;
  int ncol;
  TWrap wrap;
  const std::uint8_t* codewords;
  std::uint8_t* out;
  std::uint8_t* marks;  // one byte per position

  bool IsFree(int index) const { return marks[index] == 0; }
  bool IsFree(int row, int col) const { return IsFree(row * ncol + col); }
  void Mark(int index) { marks[index] = 1; }

  // Byte b - 1 of the result is module b of the codeword: its bit b, the
  // most significant first.
  static std::uint64_t Spread(std::uint8_t codeword) {
    const std::uint64_t bits =
        (static_cast<std::uint64_t>(codeword) * 0x0101010101010101u) & 0x0102040810204080u;
    return ((bits + 0x7F7F7F7F7F7F7F7Fu) >> 7) & 0x0101010101010101u;
  }
  std::uint64_t Modules(int k) const { return Spread(codewords[k - 1]); }

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
// GCC 12 follows the corner shapes into matrices narrower than any symbol's
// and warns of a write before the start; no symbol takes that path.
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
  void PlaceModule(int row, int col, int k, int b) {
    wrap.Apply(row, col);
    const int index = row * ncol + col;
    out[index] = static_cast<std::uint8_t>((codewords[k - 1] >> (8 - b)) & 1);
    Mark(index);
  }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

  // A shape at the edge: modules that fall off wrap around. (Here and below
  // the members are read into locals once: every byte stored could alias
  // them as far as the compiler knows.)
  [[gnu::noinline]] void PlaceUtah(int row, int col, int k) {
    const std::uint64_t m = Modules(k);
    const TWrap w = wrap;
    const int width = ncol;
    std::uint8_t* const modules = out;
    std::uint8_t* const marked = marks;
    auto put = [&](int r, int c, std::uint64_t v) {
      if ((r | c) < 0) w.Apply(r, c);
      const int index = r * width + c;
      modules[index] = static_cast<std::uint8_t>(v);
      marked[index] = 1;
    };
    put(row - 2, col - 2, m);
    put(row - 2, col - 1, m >> 8);
    put(row - 1, col - 2, m >> 16);
    put(row - 1, col - 1, m >> 24);
    put(row - 1, col, m >> 32);
    put(row, col - 2, m >> 40);
    put(row, col - 1, m >> 48);
    put(row, col, m >> 56);
  }

  // `count` reference positions from (row, col) in steps of (2 dRow, 2 dCol),
  // all at least two rows and columns in.
  void PlaceRunInside(int row, int col, int dRow, int dCol, int count, int& k) {
    const int width = ncol;
    std::uint8_t* const modules = out;
    std::uint8_t* const marked = marks;
    const std::uint8_t* next = codewords + k - 1;
    int index = row * width + col;  // module 8
    const int step = 2 * (dRow * width + dCol);
    for (; count > 0; --count, index += step) {
      if (marked[index] != 0) continue;
      marked[index] = 1;
      const std::uint64_t m = Spread(*next++);
      std::uint8_t* bottom = modules + index - 2;  // modules 6, 7, 8
      std::uint8_t* middle = bottom - width;       // modules 3, 4, 5
      std::uint8_t* top = middle - width;          // modules 1, 2
      if constexpr (std::endian::native == std::endian::little) {
        const std::uint16_t pairs[3] = {static_cast<std::uint16_t>(m),
                                        static_cast<std::uint16_t>(m >> 16),
                                        static_cast<std::uint16_t>(m >> 40)};
        std::memcpy(top, &pairs[0], 2);
        std::memcpy(middle, &pairs[1], 2);
        middle[2] = static_cast<std::uint8_t>(m >> 32);
        std::memcpy(bottom, &pairs[2], 2);
        bottom[2] = static_cast<std::uint8_t>(m >> 56);
      } else {
        for (int b = 0; b < 2; ++b) top[b] = static_cast<std::uint8_t>(m >> (8 * b));
        for (int b = 0; b < 3; ++b) middle[b] = static_cast<std::uint8_t>(m >> (8 * (b + 2)));
        for (int b = 0; b < 3; ++b) bottom[b] = static_cast<std::uint8_t>(m >> (8 * (b + 5)));
      }
    }
    k = static_cast<int>(next - codewords) + 1;
  }

  void FillCorner() {
    for (int d : {1, 2}) {
      out[(nrow - d) * ncol + ncol - d] = 1;
      Mark((nrow - d) * ncol + ncol - d);
    }
  }
};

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
  bool IsFree(int row, int col) const { return mark[static_cast<std::size_t>(row * ncol + col)] == 0; }
  void PlaceModule(int row, int col, int k, int b) {
    wrap.Apply(row, col);
    const std::size_t index = static_cast<std::size_t>(row * ncol + col);
    mark[index] = 1;
    roles[index] = {ModuleRole::Codeword, static_cast<std::uint16_t>(k), static_cast<std::uint8_t>(b)};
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
        const std::size_t index = static_cast<std::size_t>(row * ncol + col);
        mark[index] = 1;
        roles[index] = {ModuleRole::CornerFill, 0, 0};
      }
    }
  }
};

[[gnu::noinline]] void PlacePlain(const TByteArray& Stream, int nrow, int ncol, TByteArray& Mapping) {
  PlainPlacement p(Stream, nrow, ncol);
  Walk(p);
  Mapping = std::move(p.output);
}

// The largest mapping matrix, 132 x 132 (DMRE's are smaller).
constexpr std::size_t kMaxMapModules = 132 * 132;

}  // namespace

void internal::PlaceCodewords(const TSymbolInfo& s, const TByteArray& Stream, TByteArray& Mapping,
                              TKernel Kernel) {
  const int nrow = s.regionRows * s.regionsVert;
  const int ncol = s.regionCols * s.regionsHoriz;
  CheckKernel(Kernel);

  if (Kernel == TKernel::Plain) {
    PlacePlain(Stream, nrow, ncol, Mapping);
    return;
  }

  if (Stream.size() < static_cast<std::size_t>(s.dataCW + s.eccCW)) ThrowRangeCheck();
  const std::size_t size = static_cast<std::size_t>(nrow * ncol);
  std::array<std::uint8_t, kMaxMapModules> marks;
  if (size > marks.size()) ThrowRangeCheck();
  std::memset(marks.data(), 0, size);
  TByteArray spare;
  TByteArray& output = ResultArray(Mapping, Stream, spare, size, TFill::Zeros);
  FastPlacement p{nrow, ncol, TWrap(nrow, ncol), Stream.data(), output.data(), marks.data()};
  Walk(p);
  Deliver(output, Mapping);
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
      ModuleRole& role = roles[static_cast<std::size_t>(y * s.cols + x)];
      if (c == 0 || r == blockRows - 1) {
        role = {ModuleRole::Finder, 0, 0};
      } else if (r == 0 || c == blockCols - 1) {
        role = {ModuleRole::Clock, 0, 0};
      } else {
        const int row = y / blockRows * s.regionRows + r - 1;
        const int col = x / blockCols * s.regionCols + c - 1;
        role = p.roles[static_cast<std::size_t>(row * s.mapCols + col)];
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
