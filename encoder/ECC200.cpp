#include "ECC200.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "ReedSolomon.h"

namespace ecc200 {

namespace {

// ---------------------------------------------------------------------------
// The symbol table's own rules, checked once, at compile time.

constexpr bool SymbolTableIsConsistent() {
  int expectedId = 1;
  for (const TSymbolInfo& s : SymbolTable) {
    if (s.id != expectedId++) return false;
    if (s.mapRows != s.regionRows * s.regionsVert) return false;
    if (s.mapCols != s.regionCols * s.regionsHoriz) return false;
    // Every data region has a one-module border on each side.
    if (s.rows != s.mapRows + 2 * s.regionsVert) return false;
    if (s.cols != s.mapCols + 2 * s.regionsHoriz) return false;
    if (s.dataCW != s.blocks * s.dataPerBlock + s.blocks2 * s.dataPerBlock2) return false;
    if (s.eccCW != s.blocks * s.eccPerBlock + s.blocks2 * s.eccPerBlock2) return false;
    if (s.blocks < 1) return false;
    // One generator serves every block of a symbol.
    if (s.blocks2 != 0 && s.eccPerBlock2 != s.eccPerBlock) return false;
    // The mapping matrix holds the codewords' bits; four sizes have four
    // modules more, which the corner fill of the placement takes.
    const int spare = s.mapRows * s.mapCols - 8 * (s.dataCW + s.eccCW);
    const bool fourSpare = s.id == 2 || s.id == 4 || s.id == 6 || s.id == 8;
    if (spare != (fourSpare ? 4 : 0)) return false;
    // Block positions in BuildSymbol rely on even region sizes.
    if (s.regionRows % 2 != 0 || s.regionCols % 2 != 0) return false;
    // EncodeASCII pads the codewords in its working buffer.
    if (static_cast<std::size_t>(s.dataCW) > kWorkingBufferSize) return false;
    // BuildSymbol copies region rows in 8-byte pieces and top edges from a
    // pattern 144 modules wide.
    if (s.cols > 144) return false;
    if (s.regionCols < 8 || s.regionCols > 24) return false;
  }
  return true;
}
static_assert(SymbolTableIsConsistent(), "SymbolTable breaks its own rules");

void CheckSizeChoice(std::uint8_t SizeChoice) {
  if (SizeChoice > kSymbolCount) throw EncoderError(kSizeChoiceMessage);
}

// A kernel this processor cannot run is the caller's mistake, not the data's.
void CheckKernel(TKernel Kernel) {
  if (!KernelSupported(Kernel)) {
    throw EncoderError(std::string("kernel not supported here: ") + KernelName(Kernel));
  }
}

// The array a stage builds its result in, `length` bytes: the caller's
// variable itself, unless the stage still reads that variable as its input;
// then `spare`, which Deliver moves across when the result is complete. A
// stage asks for it only when nothing can fail any more, so that a failing
// stage leaves the caller's variable as it was. Building in place spares a
// copy of the whole array (and, for a large one, an allocation). The bytes
// are 0, or unspecified for a stage that writes every one of them.
enum class TFill { Zeros, Overwritten };

TByteArray& ResultArray(TByteArray& Result, const TByteArray& Input, TByteArray& spare,
                        std::size_t length, TFill fill) {
  TByteArray& array = &Result == &Input ? spare : Result;
  if (fill == TFill::Zeros) {
    array.assign(length, 0);
  } else {
    array.assign_for_overwrite(length);
  }
  return array;
}

void Deliver(TByteArray& built, TByteArray& Result) {
  if (&built != &Result) Result = std::move(built);
}

// ---------------------------------------------------------------------------
// Stage 1 helpers: ASCII encodation values (ISO/IEC 16022, 5.2.3).

constexpr unsigned kPad = 129;
constexpr unsigned kDigitPairBase = 130;
constexpr unsigned kUpperShift = 235;

constexpr bool IsDigit(std::uint8_t b) { return b >= '0' && b <= '9'; }

// The first symbol in search order whose dataCW is at least n; throws the
// capacity failure when there is none, or when a forced symbol is too small.
std::uint8_t ChooseSymbol(std::size_t n, std::uint8_t SizeChoice, bool Rectangular) {
  if (SizeChoice != 0) {
    if (n > static_cast<std::size_t>(SymbolTable[SizeChoice].dataCW)) {
      throw EncoderError(kCapacityMessage);
    }
    return SizeChoice;
  }
  const int first = Rectangular ? kLastSquare + 1 : 1;
  const int last = Rectangular ? kSymbolCount : kLastSquare;
  for (int no = first; no <= last; ++no) {
    if (static_cast<std::size_t>(SymbolTable[no].dataCW) >= n) {
      return static_cast<std::uint8_t>(no);
    }
  }
  throw EncoderError(kCapacityMessage);
}

// ---------------------------------------------------------------------------
// Stage 2 helpers: generator polynomials g_E(x) = (x + 2)(x + 2^2)...(x + 2^E)
// over GF(256), coefficient of x^0 first, one for every E in the table.

constexpr std::uint8_t kGen5[] = {228, 48, 15, 111, 62, 1};
constexpr std::uint8_t kGen7[] = {23, 68, 144, 134, 240, 92, 254, 1};
constexpr std::uint8_t kGen10[] = {28, 24, 185, 166, 223, 248, 116, 255, 110, 61, 1};
constexpr std::uint8_t kGen11[] = {175, 138, 205, 12, 194, 168, 39, 245, 60, 97, 120, 1};
constexpr std::uint8_t kGen12[] = {41, 153, 158, 91, 61, 42, 142, 213, 97, 178, 100, 242, 1};
constexpr std::uint8_t kGen14[] = {156, 97, 192, 252, 95, 9, 157, 119, 138, 45, 18, 186, 83, 185, 1};
constexpr std::uint8_t kGen18[] = {83, 195, 100, 39, 188, 75, 66, 61, 241, 213, 109, 129, 94, 254, 225, 48, 90, 188, 1};
constexpr std::uint8_t kGen20[] = {15, 195, 244, 9, 233, 71, 168, 2, 188, 160, 153, 145, 253, 79, 108, 82, 27, 174, 186, 172, 1};
constexpr std::uint8_t kGen24[] = {52, 190, 88, 205, 109, 39, 176, 21, 155, 197, 251, 223, 155, 21, 5, 172, 254, 124, 12, 181, 184, 96, 50, 193, 1};
constexpr std::uint8_t kGen28[] = {211, 231, 43, 97, 71, 96, 103, 174, 37, 151, 170, 53, 75, 34, 249, 121, 17, 138, 110, 213, 141, 136, 120, 151, 233, 168, 93, 255, 1};
constexpr std::uint8_t kGen36[] = {245, 127, 242, 218, 130, 250, 162, 181, 102, 120, 84, 179, 220, 251, 80, 182, 229, 18, 2, 4, 68, 33, 101, 137, 95, 119, 115, 44, 175, 184, 59, 25, 225, 98, 81, 112, 1};
constexpr std::uint8_t kGen42[] = {77, 193, 137, 31, 19, 38, 22, 153, 247, 105, 122, 2, 245, 133, 242, 8, 175, 95, 100, 9, 167, 105, 214, 111, 57, 121, 21, 1, 253, 57, 54, 101, 248, 202, 69, 50, 150, 177, 226, 5, 9, 5, 1};
constexpr std::uint8_t kGen48[] = {245, 132, 172, 223, 96, 32, 117, 22, 238, 133, 238, 231, 205, 188, 237, 87, 191, 106, 16, 147, 118, 23, 37, 90, 170, 205, 131, 88, 120, 100, 66, 138, 186, 240, 82, 44, 176, 87, 187, 147, 160, 175, 69, 213, 92, 253, 225, 19, 1};
constexpr std::uint8_t kGen56[] = {175, 9, 223, 238, 12, 17, 220, 208, 100, 29, 175, 170, 230, 192, 215, 235, 150, 159, 36, 223, 38, 200, 132, 54, 228, 146, 218, 234, 117, 203, 29, 232, 144, 238, 22, 150, 201, 117, 62, 207, 164, 13, 137, 245, 127, 67, 247, 28, 155, 43, 203, 107, 233, 53, 143, 46, 1};
constexpr std::uint8_t kGen62[] = {242, 93, 169, 50, 144, 210, 39, 118, 202, 188, 201, 189, 143, 108, 196, 37, 185, 112, 134, 230, 245, 63, 197, 190, 250, 106, 185, 221, 175, 64, 114, 71, 161, 44, 147, 6, 27, 218, 51, 63, 87, 10, 40, 130, 188, 17, 163, 31, 176, 170, 4, 107, 232, 7, 94, 166, 224, 124, 86, 47, 11, 204, 1};
constexpr std::uint8_t kGen68[] = {220, 228, 173, 89, 251, 149, 159, 56, 89, 33, 147, 244, 154, 36, 73, 127, 213, 136, 248, 180, 234, 197, 158, 177, 68, 122, 93, 213, 15, 160, 227, 236, 66, 139, 153, 185, 202, 167, 179, 25, 220, 232, 96, 210, 231, 136, 223, 239, 181, 241, 59, 52, 172, 25, 49, 232, 211, 189, 64, 54, 108, 153, 132, 63, 96, 103, 82, 186, 1};

// The generators as the block division reads them.
constexpr TBlockDivisor kGenerators[] = {
    MakeBlockDivisor(kGen5, 5),   MakeBlockDivisor(kGen7, 7),   MakeBlockDivisor(kGen10, 10),
    MakeBlockDivisor(kGen11, 11), MakeBlockDivisor(kGen12, 12), MakeBlockDivisor(kGen14, 14),
    MakeBlockDivisor(kGen18, 18), MakeBlockDivisor(kGen20, 20), MakeBlockDivisor(kGen24, 24),
    MakeBlockDivisor(kGen28, 28), MakeBlockDivisor(kGen36, 36), MakeBlockDivisor(kGen42, 42),
    MakeBlockDivisor(kGen48, 48), MakeBlockDivisor(kGen56, 56), MakeBlockDivisor(kGen62, 62),
    MakeBlockDivisor(kGen68, 68),
};

// The generator of the given degree.
const TBlockDivisor& GeneratorPolynomial(int degree) {
  for (const TBlockDivisor& g : kGenerators) {
    if (g.degree == degree) return g;
  }
  ThrowRangeCheck();
}

}  // namespace

// ---------------------------------------------------------------------------
// Stage 1: ASCII encodation and symbol choice.

void EncodeASCII(const TByteArray& Data, std::uint8_t SizeChoice, bool Rectangular,
                 TByteArray& Codewords, std::uint8_t& SymbolNo) {
  CheckSizeChoice(SizeChoice);

  // Codewords are gathered in a fixed buffer first; a store past its end is
  // the range failure, raised before any symbol is looked at.
  std::array<std::uint8_t, kWorkingBufferSize> buffer;
  std::size_t n = 0;
  auto store = [&](unsigned codeword) {
    if (n >= buffer.size()) ThrowRangeCheck();
    buffer[n++] = static_cast<std::uint8_t>(codeword);
  };

  // Greedy, one byte of look-ahead: a digit pair, a byte below 128, or an
  // upper shift followed by the byte less 128 (stored as byte - 127).
  const std::size_t length = Data.size();
  const std::uint8_t* bytes = Data.data();
  for (std::size_t i = 0; i < length;) {
    const std::uint8_t b = bytes[i];
    if (i + 1 < length && IsDigit(b) && IsDigit(bytes[i + 1])) {
      store(kDigitPairBase + 10u * (b - '0') + (bytes[i + 1] - '0'));
      i += 2;
    } else if (b < 128) {
      store(b + 1u);
      i += 1;
    } else {
      store(kUpperShift);
      store(b - 127u);
      i += 1;
    }
  }

  const std::uint8_t symbol = ChooseSymbol(n, SizeChoice, Rectangular);

  // Pad codewords fill the rest; every pad is 129, none is randomised.
  // Data has been read to the end, so Codewords may even be the same array.
  const std::size_t dataCW = static_cast<std::size_t>(SymbolTable[symbol].dataCW);
  std::memset(buffer.data() + n, kPad, dataCW - n);  // the buffer holds every dataCW
  Codewords.assign(buffer.data(), dataCW);
  SymbolNo = symbol;
}

// ---------------------------------------------------------------------------
// Stage 2: check codewords by block, interleaved.

void AddErrorCorrection(const TByteArray& Data, std::uint8_t SymbolNo, TByteArray& Stream,
                        TKernel Kernel) {
  const TSymbolInfo& s = SymbolTable[SymbolNo];
  const int E = s.eccPerBlock;
  const int n = s.blocks + s.blocks2;
  const TBlockDivisor& generator = GeneratorPolynomial(E);
  if (Data.size() < static_cast<std::size_t>(s.dataCW)) ThrowRangeCheck();
  CheckKernel(Kernel);

  TByteArray spare;
  TByteArray& stream = ResultArray(Stream, Data, spare, static_cast<std::size_t>(s.dataCW + s.eccCW),
                                   TFill::Overwritten);
  std::uint8_t* codewords = stream.data();
  std::memcpy(codewords, Data.data(), static_cast<std::size_t>(s.dataCW));

  // Block b takes every n-th data codeword from position b, its first at the
  // highest power; its check codeword p goes to position dataCW + p * n + b.
  // The first group's blocks, then the second's (144 x 144 only).
  std::uint8_t* checks = codewords + s.dataCW;
  BlockRemainders(Kernel, generator, codewords, s.dataPerBlock, n, checks, s.blocks);
  if (s.blocks2 > 0) {
    BlockRemainders(Kernel, generator, codewords + s.blocks, s.dataPerBlock2, n, checks + s.blocks,
                    s.blocks2);
  }
  Deliver(stream, Stream);
}

void AddErrorCorrection(const TByteArray& Data, std::uint8_t SymbolNo, TByteArray& Stream) {
  AddErrorCorrection(Data, SymbolNo, Stream, FastestKernel());
}

// ---------------------------------------------------------------------------
// Stage 3: module placement (ISO/IEC 16022, Annex F).

namespace {

// The wrap-around rules: a position above the top edge or left of the left
// edge continues at the opposite edge, shifted as the standard gives.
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

  // The 2 x 2 block reads dark, light over light, dark.
  if (p.IsFree(nrow - 1, ncol - 1)) {
    p.SetDark(nrow - 1, ncol - 1);
    p.SetDark(nrow - 2, ncol - 2);
  }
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
  void SetDark(int row, int col) {
    output[row * ncol + col] = 1;
    mark[row * ncol + col] = 1;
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

  void SetDark(int row, int col) {
    out[row * ncol + col] = 1;
    Mark(row * ncol + col);
  }
};

[[gnu::noinline]] void PlacePlain(const TByteArray& Stream, int nrow, int ncol, TByteArray& Mapping) {
  PlainPlacement p(Stream, nrow, ncol);
  Walk(p);
  Mapping = std::move(p.output);
}

// The largest mapping matrix, 132 x 132.
constexpr std::size_t kMaxMapModules = 132 * 132;

}  // namespace

void PlaceModules(const TByteArray& Stream, std::uint8_t SymbolNo, TByteArray& Mapping,
                  TKernel Kernel) {
  const TSymbolInfo& s = SymbolTable[SymbolNo];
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

void PlaceModules(const TByteArray& Stream, std::uint8_t SymbolNo, TByteArray& Mapping) {
  PlaceModules(Stream, SymbolNo, Mapping, FastestKernel());
}

// ---------------------------------------------------------------------------
// Stage 4: symbol assembly.

namespace {

// A top edge as wide as the widest symbol: dark on even columns.
constexpr std::array<std::uint8_t, 144> kClockTrack = [] {
  std::array<std::uint8_t, 144> track{};
  for (std::size_t x = 0; x < track.size(); x += 2) track[x] = 1;
  return track;
}();

// Copies one row of a data region, 8 to 24 bytes, in 8-byte pieces that may
// overlap, short enough to stay inline.
inline void CopyRun(std::uint8_t* to, const std::uint8_t* from, int n) {
  std::memcpy(to, from, 8);
  if (n > 16) std::memcpy(to + 8, from + 8, 8);
  std::memcpy(to + n - 8, from + n - 8, 8);
}

}  // namespace

void BuildSymbol(const TByteArray& Mapping, std::uint8_t SymbolNo, TByteArray& Symbol) {
  const TSymbolInfo& s = SymbolTable[SymbolNo];
  const int blockRows = s.regionRows + 2;
  const int blockCols = s.regionCols + 2;
  const int W = s.cols - 2 * s.regionsHoriz;  // mapping matrix row length
  if (Mapping.size() < static_cast<std::size_t>(s.regionRows * s.regionsVert * W)) {
    ThrowRangeCheck();
  }

  // Row by row. Every block starts at an even row and column and has even
  // sides, so all blocks' borders read alike: the top edge (clock track)
  // dark on even columns, the bottom edge (finder pattern) solid, the left
  // edge solid, the right edge dark on odd rows; and where the edges cross,
  // these rules agree.
  TByteArray spare;
  TByteArray& symbol = ResultArray(Symbol, Mapping, spare, static_cast<std::size_t>(s.rows * s.cols),
                                   TFill::Overwritten);
  std::uint8_t* out = symbol.data();
  const std::uint8_t* mapping = Mapping.data();
  for (int v = 0; v < s.regionsVert; ++v) {
    std::uint8_t* top = out + v * blockRows * s.cols;
    std::memcpy(top, kClockTrack.data(), static_cast<std::size_t>(s.cols));
    for (int r = 0; r < s.regionRows; ++r) {
      const int y = v * blockRows + 1 + r;
      std::uint8_t* row = out + y * s.cols;
      const std::uint8_t* source = mapping + (v * s.regionRows + r) * W;
      for (int h = 0; h < s.regionsHoriz; ++h) {
        std::uint8_t* block = row + h * blockCols;
        block[0] = 1;
        CopyRun(block + 1, source + h * s.regionCols, s.regionCols);
        block[blockCols - 1] = static_cast<std::uint8_t>(y & 1);
      }
    }
    std::memset(top + (blockRows - 1) * s.cols, 1, static_cast<std::size_t>(s.cols));
  }
  Deliver(symbol, Symbol);
}

// ---------------------------------------------------------------------------
// Entry point.

void EncodeECC200(const TByteArray& Data, std::uint8_t SizeChoice, bool Rectangular,
                  TByteArray& Matrix, std::int32_t& ColCount, std::int32_t& RowCount,
                  TKernel Kernel) {
  CheckSizeChoice(SizeChoice);
  CheckKernel(Kernel);

  TByteArray codewords;
  std::uint8_t symbolNo = 0;
  EncodeASCII(Data, SizeChoice, Rectangular, codewords, symbolNo);

  TByteArray stream;
  AddErrorCorrection(codewords, symbolNo, stream, Kernel);

  TByteArray mapping;
  PlaceModules(stream, symbolNo, mapping, Kernel);

  // The last stage builds the matrix straight into the caller's variable:
  // it makes all its checks before it touches its result, and the data are
  // no longer read.
  BuildSymbol(mapping, symbolNo, Matrix);
  ColCount = SymbolTable[symbolNo].cols;
  RowCount = SymbolTable[symbolNo].rows;
}

void EncodeECC200(const TByteArray& Data, std::uint8_t SizeChoice, bool Rectangular,
                  TByteArray& Matrix, std::int32_t& ColCount, std::int32_t& RowCount) {
  EncodeECC200(Data, SizeChoice, Rectangular, Matrix, ColCount, RowCount, FastestKernel());
}

}  // namespace ecc200
