// SPDX-License-Identifier: Apache-2.0
// ASCII encodation (ISO/IEC 16022, 5.2.3) and the mandated first stage,
// EncodeASCII: greedy ASCII codewords and the choice of the smallest symbol.
#include <array>
#include <cstring>
#include <span>

#include "Encodation.h"
#include "Stages.h"
#include "tables/Candidates.h"

namespace ecc200 {

using internal::CheckSizeChoice;

namespace {

using internal::kPad;

// The first symbol in search order whose dataCW is at least n; throws the
// capacity failure when there is none, or when a forced symbol is too small.
std::uint8_t ChooseSymbol(std::size_t n, std::uint8_t SizeChoice, bool Rectangular) {
  const TSymbolInfo* forced = SizeChoice != 0 ? &SymbolTable[SizeChoice] : nullptr;
  const std::span<const TSymbolInfo* const> candidates =
      forced != nullptr
          ? std::span<const TSymbolInfo* const>(&forced, 1)
          : internal::ShapeCandidates(Rectangular ? Shape::Rectangle : Shape::Square, false);
  const TSymbolInfo* chosen = internal::FirstHolding(candidates, n);
  if (chosen == nullptr) throw EncoderError(ErrorCode::Capacity, kCapacityMessage);
  return static_cast<std::uint8_t>(chosen->id);
}
}  // namespace

namespace internal {

void AppendAscii(std::span<const Char> chars, std::size_t from, std::size_t to,
                 std::span<const int> ecis, std::vector<std::uint8_t>& out,
                 std::vector<CodewordNote>* notes) {
  while (from < to) {
    if (chars[from] >= kEciChar) {
      const int eci = ecis[chars[from] - kEciChar];
      const std::size_t before = out.size();
      AppendEci(out, eci);
      for (std::size_t k = before; notes != nullptr && k < out.size(); ++k) {
        notes->push_back(
            {CodewordNote::Role::Data, CodewordNote::Kind::Eci, Scheme::Ascii, from, from, eci});
      }
      ++from;
      continue;
    }
    std::size_t end = from;
    while (end < to && chars[end] < kEciChar) ++end;
    EncodeAsciiRun(
        chars.data() + from, end - from, [&](unsigned c, std::size_t begin, std::size_t stop) {
          begin += from;
          stop += from;
          if (notes != nullptr) {
            // The upper shift's byte is never 235 (it is 1 to 128).
            const auto kind = chars[begin] == kFnc1 ? CodewordNote::Kind::Fnc1
                              : c == kUpperShift    ? CodewordNote::Kind::UpperShift
                                                    : CodewordNote::Kind::Value;
            notes->push_back({CodewordNote::Role::Data, kind, Scheme::Ascii, begin, stop, 0});
          }
          out.push_back(static_cast<std::uint8_t>(c));
        });
    from = end;
  }
}

}  // namespace internal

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
