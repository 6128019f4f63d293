// SPDX-License-Identifier: Apache-2.0
// Reed-Solomon check codewords by block, interleaved (ISO/IEC 16022, 5.7),
// over the block division of ReedSolomon.cpp, and the generator
// polynomials that every division uses.
#include <cstring>

#include "GaloisField.h"
#include "Kernels.h"
#include "Stages.h"

namespace ecc200 {

using namespace internal;

namespace {

// The generator polynomials of the ISO/IEC 16022 sizes (Annex E), x^0
// first.
constexpr std::uint8_t kGen5[] = {228, 48, 15, 111, 62, 1};
constexpr std::uint8_t kGen7[] = {23, 68, 144, 134, 240, 92, 254, 1};
constexpr std::uint8_t kGen10[] = {28, 24, 185, 166, 223, 248, 116, 255, 110, 61, 1};
constexpr std::uint8_t kGen11[] = {175, 138, 205, 12, 194, 168, 39, 245, 60, 97, 120, 1};
constexpr std::uint8_t kGen12[] = {41, 153, 158, 91, 61, 42, 142, 213, 97, 178, 100, 242, 1};
constexpr std::uint8_t kGen14[] = {156, 97, 192, 252, 95, 9,   157, 119,
                                   138, 45, 18,  186, 83, 185, 1};
constexpr std::uint8_t kGen18[] = {83,  195, 100, 39,  188, 75, 66, 61,  241, 213,
                                   109, 129, 94,  254, 225, 48, 90, 188, 1};
constexpr std::uint8_t kGen20[] = {15,  195, 244, 9,   233, 71, 168, 2,   188, 160, 153,
                                   145, 253, 79,  108, 82,  27, 174, 186, 172, 1};
constexpr std::uint8_t kGen24[] = {52, 190, 88,  205, 109, 39, 176, 21,  155, 197, 251, 223, 155,
                                   21, 5,   172, 254, 124, 12, 181, 184, 96,  50,  193, 1};
constexpr std::uint8_t kGen28[] = {211, 231, 43,  97,  71,  96,  103, 174, 37,  151,
                                   170, 53,  75,  34,  249, 121, 17,  138, 110, 213,
                                   141, 136, 120, 151, 233, 168, 93,  255, 1};
constexpr std::uint8_t kGen36[] = {245, 127, 242, 218, 130, 250, 162, 181, 102, 120, 84,  179, 220,
                                   251, 80,  182, 229, 18,  2,   4,   68,  33,  101, 137, 95,  119,
                                   115, 44,  175, 184, 59,  25,  225, 98,  81,  112, 1};
constexpr std::uint8_t kGen42[] = {77,  193, 137, 31,  19,  38,  22,  153, 247, 105, 122,
                                   2,   245, 133, 242, 8,   175, 95,  100, 9,   167, 105,
                                   214, 111, 57,  121, 21,  1,   253, 57,  54,  101, 248,
                                   202, 69,  50,  150, 177, 226, 5,   9,   5,   1};
constexpr std::uint8_t kGen48[] = {245, 132, 172, 223, 96,  32,  117, 22,  238, 133, 238, 231, 205,
                                   188, 237, 87,  191, 106, 16,  147, 118, 23,  37,  90,  170, 205,
                                   131, 88,  120, 100, 66,  138, 186, 240, 82,  44,  176, 87,  187,
                                   147, 160, 175, 69,  213, 92,  253, 225, 19,  1};
constexpr std::uint8_t kGen56[] = {
    175, 9,   223, 238, 12,  17,  220, 208, 100, 29,  175, 170, 230, 192, 215, 235, 150, 159, 36,
    223, 38,  200, 132, 54,  228, 146, 218, 234, 117, 203, 29,  232, 144, 238, 22,  150, 201, 117,
    62,  207, 164, 13,  137, 245, 127, 67,  247, 28,  155, 43,  203, 107, 233, 53,  143, 46,  1};
constexpr std::uint8_t kGen62[] = {242, 93,  169, 50,  144, 210, 39,  118, 202, 188, 201, 189, 143,
                                   108, 196, 37,  185, 112, 134, 230, 245, 63,  197, 190, 250, 106,
                                   185, 221, 175, 64,  114, 71,  161, 44,  147, 6,   27,  218, 51,
                                   63,  87,  10,  40,  130, 188, 17,  163, 31,  176, 170, 4,   107,
                                   232, 7,   94,  166, 224, 124, 86,  47,  11,  204, 1};
constexpr std::uint8_t kGen68[] = {
    220, 228, 173, 89,  251, 149, 159, 56,  89,  33,  147, 244, 154, 36,  73, 127, 213, 136,
    248, 180, 234, 197, 158, 177, 68,  122, 93,  213, 15,  160, 227, 236, 66, 139, 153, 185,
    202, 167, 179, 25,  220, 232, 96,  210, 231, 136, 223, 239, 181, 241, 59, 52,  172, 25,
    49,  232, 211, 189, 64,  54,  108, 153, 132, 63,  96,  103, 82,  186, 1};

// The same generators multiplied out at compile time: they must agree with
// the typed ones.
template <int E, std::size_t N>
constexpr bool BuiltEquals(const std::uint8_t (&typed)[N]) {
  constexpr auto built = GeneratorCoefficients<E>();
  if (N != built.size()) return false;
  for (std::size_t k = 0; k < N; ++k) {
    if (typed[k] != built[k]) return false;
  }
  return true;
}
static_assert(BuiltEquals<5>(kGen5) && BuiltEquals<7>(kGen7) && BuiltEquals<10>(kGen10) &&
                  BuiltEquals<11>(kGen11) && BuiltEquals<12>(kGen12) && BuiltEquals<14>(kGen14) &&
                  BuiltEquals<18>(kGen18) && BuiltEquals<20>(kGen20) && BuiltEquals<24>(kGen24) &&
                  BuiltEquals<28>(kGen28) && BuiltEquals<36>(kGen36) && BuiltEquals<42>(kGen42) &&
                  BuiltEquals<48>(kGen48) && BuiltEquals<56>(kGen56) && BuiltEquals<62>(kGen62) &&
                  BuiltEquals<68>(kGen68),
              "a typed generator polynomial differs from the product of its roots");

// The degrees that only DMRE sizes have (ISO/IEC 21471), built from their
// roots.
template <int E>
constexpr TBlockDivisor BuiltDivisor() {
  constexpr auto g = GeneratorCoefficients<E>();
  return MakeBlockDivisor(g.data(), E);
}

// The generators as the block division reads them.
constexpr TBlockDivisor kGenerators[] = {
    MakeBlockDivisor(kGen5, 5),   MakeBlockDivisor(kGen7, 7),   MakeBlockDivisor(kGen10, 10),
    MakeBlockDivisor(kGen11, 11), MakeBlockDivisor(kGen12, 12), MakeBlockDivisor(kGen14, 14),
    MakeBlockDivisor(kGen18, 18), MakeBlockDivisor(kGen20, 20), MakeBlockDivisor(kGen24, 24),
    MakeBlockDivisor(kGen28, 28), MakeBlockDivisor(kGen36, 36), MakeBlockDivisor(kGen42, 42),
    MakeBlockDivisor(kGen48, 48), MakeBlockDivisor(kGen56, 56), MakeBlockDivisor(kGen62, 62),
    MakeBlockDivisor(kGen68, 68), BuiltDivisor<15>(),           BuiltDivisor<22>(),
    BuiltDivisor<27>(),           BuiltDivisor<32>(),           BuiltDivisor<34>(),
    BuiltDivisor<38>(),           BuiltDivisor<41>(),           BuiltDivisor<46>(),
    BuiltDivisor<50>(),
};

constexpr bool HasGenerator(int degree) {
  for (const TBlockDivisor& g : kGenerators) {
    if (g.degree == degree) return true;
  }
  return false;
}

// Every size of both tables finds the generator of its degree, within what
// the block division takes.
template <class Table>
constexpr bool GeneratorsCover(const Table& table) {
  for (const TSymbolInfo& s : table) {
    if (!HasGenerator(s.eccPerBlock) || s.eccPerBlock > kMaxBlockDegree) return false;
  }
  return true;
}
static_assert(GeneratorsCover(SymbolTable) && GeneratorsCover(DmreTable),
              "a symbol size without its generator polynomial");

// The generator of the given degree.
const TBlockDivisor& GeneratorPolynomial(int degree) {
  const TBlockDivisor* g = GeneratorOfDegree(degree);
  if (g == nullptr) ThrowRangeCheck();
  return *g;
}

}  // namespace

const TBlockDivisor* internal::GeneratorOfDegree(int E) {
  for (const TBlockDivisor& g : kGenerators) {
    if (g.degree == E) return &g;
  }
  return nullptr;
}

void internal::ComputeCheckCodewords(const TSymbolInfo& s, const TByteArray& Data,
                                     TByteArray& Stream, TKernel Kernel, Order144 order) {
  const int E = s.eccPerBlock;
  const int n = s.blocks + s.blocks2;
  const TBlockDivisor& generator = GeneratorPolynomial(E);
  if (Data.size() < static_cast<std::size_t>(s.dataCW)) ThrowRangeCheck();
  CheckKernel(Kernel);

  TByteArray spare;
  TByteArray& stream = ResultArray(
      Stream, Data, spare, static_cast<std::size_t>(s.dataCW) + s.eccCW, TFill::Overwritten);
  std::uint8_t* codewords = stream.data();
  std::memcpy(codewords, Data.data(), static_cast<std::size_t>(s.dataCW));

  // Block b takes every n-th data codeword from position b, its first at the
  // highest power; its check codeword p goes to position dataCW + p * n + b.
  // The first group's blocks, then the second's (144 x 144 only). In the
  // compatible order of 144 x 144 each round of n check codewords starts
  // with the second group's two blocks (8 and 9) instead, and blocks 0 to 7
  // follow: check codeword p of block b at dataCW + p * n + (b + 2) mod 10.
  const bool secondFirst = order == Order144::Compat && s.blocks2 > 0;
  std::uint8_t* checks = codewords + s.dataCW;
  BlockRemainders(Kernel, generator, codewords, s.dataPerBlock, n,
                  checks + (secondFirst ? s.blocks2 : 0), s.blocks);
  if (s.blocks2 > 0) {
    BlockRemainders(Kernel, generator, codewords + s.blocks, s.dataPerBlock2, n,
                    checks + (secondFirst ? 0 : s.blocks), s.blocks2);
  }
  Deliver(stream, Stream);
}

void AddErrorCorrection(const TByteArray& Data, std::uint8_t SymbolNo, TByteArray& Stream,
                        TKernel Kernel) {
  ComputeCheckCodewords(SymbolTable[SymbolNo], Data, Stream, Kernel);
}

void AddErrorCorrection(const TByteArray& Data, std::uint8_t SymbolNo, TByteArray& Stream) {
  AddErrorCorrection(Data, SymbolNo, Stream, FastestKernel());
}
}  // namespace ecc200
