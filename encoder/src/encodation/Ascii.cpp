// ASCII encodation (ISO/IEC 16022, 5.2.3) and the mandated first stage,
// EncodeASCII: greedy ASCII codewords and the choice of the smallest symbol.
#include <array>
#include <cstring>

#include "Encodation.h"
#include "Stages.h"

namespace ecc200 {

using internal::CheckSizeChoice;

namespace {

using internal::kPad;

// The first symbol in search order whose dataCW is at least n; throws the
// capacity failure when there is none, or when a forced symbol is too small.
std::uint8_t ChooseSymbol(std::size_t n, std::uint8_t SizeChoice, bool Rectangular) {
  if (SizeChoice != 0) {
    if (n > static_cast<std::size_t>(SymbolTable[SizeChoice].dataCW)) {
      throw EncoderError(ErrorCode::Capacity, kCapacityMessage);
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
  throw EncoderError(ErrorCode::Capacity, kCapacityMessage);
}
}  // namespace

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
  internal::EncodeAsciiRun(Data.data(), Data.size(), store);

  const std::uint8_t symbol = ChooseSymbol(n, SizeChoice, Rectangular);

  // Pad codewords fill the rest; every pad is 129, none is randomised.
  // Data has been read to the end, so Codewords may even be the same array.
  const std::size_t dataCW = static_cast<std::size_t>(SymbolTable[symbol].dataCW);
  std::memset(buffer.data() + n, kPad, dataCW - n);  // the buffer holds every dataCW
  Codewords.assign(buffer.data(), dataCW);
  SymbolNo = symbol;
}
}  // namespace ecc200
