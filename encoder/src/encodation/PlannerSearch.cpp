// SPDX-License-Identifier: Apache-2.0
// The planner's search: the cheapest cost of every (position, state), position
// by position, for one capacity, and with resume for a smaller one.
//
// The end-of-data rules depend on how many codewords the symbol has left
// (ISO/IEC 16022, 5.2.5.2, 5.2.7, 5.2.8.2, 5.2.9): a decoder returns to ASCII
// by itself when one codeword is left after a C40/Text/X12 pair, or when at
// most two are left at the start of an EDIFACT group; the last pair may be
// padded with Shift 1 when it ends the symbol; a Base256 run to the end of
// the symbol has the length field 0. So each search runs for one capacity.
// A state's cost only ever gains from being lower under those rules, which
// keeps the search exact.
//
// An ECI inside the data (between segments of different character sets) is
// a character that only ASCII writes, as 241 and its number: every other
// scheme returns to ASCII before it, and no Base256 run crosses it.
//
// Forced schemes run the same search with only that scheme and ASCII, and
// with a penalty (weighing more than any codeword count) for every byte that
// ASCII writes although the scheme could hold it: the fewest such bytes
// first, then the fewest codewords.
#include "PlannerSearch.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace ecc200::internal::planner {

Search::Search(std::span<const Char> data, Scheme scheme, std::span<const std::uint8_t> header,
               std::span<const CodewordNote> headerNotes, std::span<const int> ecis,
               bool everyScheme)
    : data_(data),
      scheme_(scheme),
      header_(header),
      headerNotes_(headerNotes),
      ecis_(ecis),
      w_(TheWorkspace()) {
  const bool any = scheme == Scheme::Auto;
  allowC40_ = any || scheme == Scheme::C40;
  allowText_ = any || scheme == Scheme::Text;
  allowX12_ = any || scheme == Scheme::X12;
  allowEdifact_ = any || scheme == Scheme::Edifact;
  allowBase256_ = any || scheme == Scheme::Base256;
  const std::size_t n = data.size();
  w_.info.resize(n);
  CharInfo* const info = w_.info.data();
  if (any) {  // no penalties: the table's entries as they are
    const std::array<CharInfo, 257>& table = CharTable();
    std::uint8_t classes = 0;
    for (std::size_t i = 0; i < n; ++i) {
      info[i] = data[i] < kEciChar ? table[data[i]] : Describe(data[i]);
      classes |= info[i].classes;
    }
    // Schemes that cannot win here are left out of the search:
    // - Base256, without bytes above 127: a run of lower bytes costs its
    //   latch and length field more than ASCII writes them in.
    // - X12, without CR, '*' and '>': it holds only characters that C40
    //   writes in one value as well, so a C40 path costs what the X12
    //   path costs, under the same rules, and where the two meet C40
    //   comes first and keeps the tie.
    // - Text, without lower-case letters (an upper shift's byte less 128
    //   included): every character takes as many Text values as C40
    //   values, a capital one more, so that a capital costs Text 4/3
    //   codewords against 1 in ASCII and 2/3 in C40. This one is borne
    //   out by tests, not derived: they compare the plans with those of
    //   the search with every scheme (everyScheme).
    if (!everyScheme) {
      allowBase256_ = (classes & kHighByte) != 0;
      allowX12_ = (classes & kX12Only) != 0;
      allowText_ = (classes & kLowerCase) != 0;
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) info[i] = Describe(data[i]);
  }
}

CharInfo Search::Describe(Char b) const {
  if (b >= kEciChar) {
    // ASCII only, and no scheme holds it: no penalty.
    CharInfo eci;
    eci.ascii = static_cast<std::uint8_t>(EciLength(ecis_[b - kEciChar]));
    return eci;
  }
  CharInfo c = CharTable()[b];
  // Writing b in ASCII costs a penalty when the forced scheme holds it.
  switch (scheme_) {
    case Scheme::C40:
    case Scheme::Text:
      c.penalty = kPenalty;
      break;
    case Scheme::Base256:
      c.penalty = b == kFnc1 ? 0 : kPenalty;
      break;
    case Scheme::X12:
      c.penalty = c.x12 ? kPenalty : 0;
      break;
    case Scheme::Edifact:
      c.penalty = c.edifact ? kPenalty : 0;
      break;
    default:
      break;
  }
  return c;
}

Result Search::Run(int cap, bool resume) {
  const std::size_t n = data_.size();
  // Raw pointers in locals: the stores below could alias the workspace's
  // members as far as the compiler knows.
  w_.cost.resize((n + 1) * kStates);
  w_.back.resize((n + 1) * kStates);
  w_.startKey.resize(n + 1);
  w_.window.resize(n + 1);
  std::int32_t* const startKey = w_.startKey.data();
  std::int32_t* const window = w_.window.data();
  std::int32_t* const costs = w_.cost.data();
  Back* const backs = w_.back.data();
  const CharInfo* const info = w_.info.data();
  const auto Cost = [costs](std::size_t i, int state)
                        ECC200_INLINE -> std::int32_t& { return costs[i * kStates + state]; };
  // A path replaces one of the same cost only where `tie` says so.
  const auto Relax = [costs, backs](std::size_t to, int state, std::int32_t cost, std::size_t from,
                                    int fromState, Edge edge, bool tie = false) ECC200_INLINE {
    std::int32_t& slot = costs[to * kStates + state];
    if (cost < slot || (tie && cost == slot)) {
      slot = cost;
      backs[to * kStates + state] = MakeBack(from, fromState, edge);
    }
  };
  // Base256: the window of short runs' starts (keys increasing), the best
  // start of a long run, and the first start after the last FNC1.
  std::size_t head = 0, tail = 0;
  std::size_t barrier = 0;
  std::int32_t longKey = kInfinity, longStart = -1;
  // C40, Text and X12, the bases kC40 + 3 k: loops over k with the base a
  // constant of each unrolled step.
  const bool tripletAllowed[] = {allowC40_, allowText_, allowX12_};

  // The states at i are complete: back to ASCII, Base256 runs that end at
  // i, latches.
  const auto settle = [&](std::size_t i) ECC200_INLINE {
    // Back to ASCII at i: 254 after a whole pair, or nothing when at most
    // one codeword is left; EDIFACT's unlatch value with the rest of its
    // codeword, or nothing at a group's start with at most two left.
    for (int k = 0; k < 3; ++k) {
      if (!tripletAllowed[k]) continue;
      const int base = kC40 + 3 * k;
      const std::int32_t c = Cost(i, base);
      if (c < kInfinity) {
        Relax(i, kAscii, c + TripletUnlatch(Codewords(c), cap), i, base, kUnlatchEdge);
      }
    }
    if (allowEdifact_) {
      for (int p = 0; p < 4; ++p) {
        const std::int32_t c = Cost(i, kEdifact + p);
        if (c >= kInfinity) continue;
        Relax(i, kAscii, c + EdifactUnlatch(p, Codewords(c), cap), i, kEdifact + p, kUnlatchEdge);
      }
    }

    // Base256 runs that end at i: the latch, the length field, the bytes.
    // None runs across an FNC1, which Base256 cannot hold.
    if (allowBase256_) {
      if (i > kShortBase256 && i - kShortBase256 - 1 >= barrier) {
        const std::size_t s = i - kShortBase256 - 1;  // now too far for one length codeword
        if (startKey[s] < longKey) {
          longKey = startKey[s];
          longStart = static_cast<std::int32_t>(s);
        }
      }
      while (head < tail && static_cast<std::size_t>(window[head]) + kShortBase256 < i) ++head;
      if (head < tail) {
        const std::size_t s = static_cast<std::size_t>(window[head]);
        Relax(i, kAscii, startKey[s] + 2 + static_cast<std::int32_t>(i), s, kAscii, kBase256Edge);
      }
      if (longKey < kInfinity) {
        Relax(i, kAscii, longKey + 3 + static_cast<std::int32_t>(i),
              static_cast<std::size_t>(longStart), kAscii, kBase256Edge);
      }
    }

    const std::int32_t ascii = Cost(i, kAscii);
    if (allowBase256_ && i < n) {
      if (data_[i] >= kFnc1) {
        head = tail;
        longKey = kInfinity;
        barrier = i + 1;
      } else if (ascii < kInfinity) {
        const std::int32_t key = ascii - static_cast<std::int32_t>(i);
        startKey[i] = key;
        while (tail > head && startKey[window[tail - 1]] >= key) --tail;
        window[tail++] = static_cast<std::int32_t>(i);
      }
    }

    // Latches, from ASCII only.
    if (ascii < kInfinity) {
      for (int k = 0; k < 3; ++k) {
        if (tripletAllowed[k]) Relax(i, kC40 + 3 * k, ascii + 1, i, kAscii, kLatchEdge);
      }
      if (allowEdifact_) Relax(i, kEdifact, ascii + 1, i, kAscii, kLatchEdge);
    }
  };

  // Character i in ASCII: a byte, or two digits.
  const auto advanceAscii = [&](std::size_t i) ECC200_INLINE {
    const CharInfo& b = info[i];
    const std::int32_t ascii = Cost(i, kAscii);
    if (ascii < kInfinity) {
      if (i + 1 < n && b.digit && info[i + 1].digit) {
        Relax(i + 2, kAscii, ascii + 1 + b.penalty + info[i + 1].penalty, i, kAscii,
              kAsciiPairEdge);
      }
      // On a tie the byte after a pair wins over the pair after a byte, so
      // that digits pair from the left of a run as ASCII alone writes them
      // (and as other encoders do): "307" is 30 7, not 3 07.
      Relax(i + 1, kAscii, ascii + b.ascii + b.penalty, i, kAscii, kAsciiByteEdge, true);
    }
  };
  // The first edge into a C40, Text, X12 or EDIFACT state at i + 1 is from
  // i, and the only one from i: the character's values come after as many
  // values as that state has less them, so one state of the scheme at i
  // leads to it (the latch into its first state comes later, in settle).
  // It is written without a comparison.
  const auto Set = [costs, backs](std::size_t to, int state, std::int32_t cost, std::size_t from,
                                  int fromState) ECC200_INLINE {
    costs[to * kStates + state] = cost;
    backs[to * kStates + state] = MakeBack(from, fromState, kByteEdge);
  };
  // Character i in every other state that can take it.
  const auto advanceSchemes = [&](std::size_t i) ECC200_INLINE {
    const CharInfo& b = info[i];
    for (int k = 0; k < 3; ++k) {
      if (!tripletAllowed[k]) continue;
      const int base = kC40 + 3 * k;
      const int values = base == kC40 ? b.c40 : base == kText ? b.text : 1;
      if (values == 0 || (base == kX12 && !b.x12)) continue;
      for (int p = 0; p < 3; ++p) {
        const std::int32_t c = Cost(i, base + p);
        if (c >= kInfinity) continue;
        const int q = p + values;
        Set(i + 1, base + q % 3, c + 2 * (q / 3), i, base + p);
      }
    }
    if (allowEdifact_ && b.edifact) {
      for (int p = 0; p < 4; ++p) {
        const std::int32_t c = Cost(i, kEdifact + p);
        if (c >= kInfinity) continue;
        if (p == 0 && EdifactEndsByItself(Codewords(c), cap)) continue;
        Set(i + 1, kEdifact + (p + 1) % 4, c + (p == 3 ? 3 : 0), i, kEdifact + p);
      }
    }
  };

  // Where to start. A search for a smaller capacity after one for a larger
  // finds the same states up to the first position where one of the
  // capacity's rules above changes something; it keeps the positions before
  // and searches on from there. The rules look only at the first state of
  // C40, Text, X12 and EDIFACT:
  // - a free return to ASCII (a triplet scheme's at cap - 1 codewords or
  //   more, EDIFACT's at cap - 2) changes ASCII's state only where it would
  //   cost no more than that state does already: a state entered by a latch
  //   costs one more, and never does;
  // - no EDIFACT group starts at cap - 2 codewords or more, which changes
  //   something only where the character is one EDIFACT holds.
  std::size_t start = 0;
  if (resume) {
    const auto tripletEnds = [&](std::int32_t c) {
      return c < kInfinity && TripletEndsByItself(Codewords(c), cap);
    };
    for (start = 0; start <= n; ++start) {
      const std::int32_t* const c = costs + start * kStates;
      const std::int32_t ascii = c[kAscii];
      const bool triplet = (tripletEnds(c[kC40]) && c[kC40] <= ascii) ||
                           (tripletEnds(c[kText]) && c[kText] <= ascii) ||
                           (tripletEnds(c[kX12]) && c[kX12] <= ascii);
      const std::int32_t e = c[kEdifact];
      const bool edifact = e < kInfinity && EdifactEndsByItself(Codewords(e), cap) &&
                           (e <= ascii || (start < n && info[start].edifact));
      if (triplet || edifact) break;
    }
    if (start > n) start = n;
    start = start >= 2 ? start : 0;
  }
  std::memset(costs + start * kStates, 0x3F, (n + 1 - start) * kStates * sizeof(std::int32_t));
  if (allowBase256_) std::memset(startKey + start, 0x3F, (n + 1 - start) * sizeof(std::int32_t));
  if (start == 0) {
    Cost(0, kAscii) = static_cast<std::int32_t>(header_.size());
    backs[kAscii] = MakeBack(0, kAscii, kStartEdge);
  } else {
    // The Base256 window as it stood at `start`, from the kept positions.
    for (std::size_t s = 0; allowBase256_ && s < start; ++s) {
      if (data_[s] >= kFnc1) barrier = s + 1;
    }
    for (std::size_t s = barrier; allowBase256_ && s < start; ++s) {
      if (startKey[s] >= kInfinity) continue;
      if (s + kShortBase256 + 1 < start) {  // aged out of the window already
        if (startKey[s] < longKey) {
          longKey = startKey[s];
          longStart = static_cast<std::int32_t>(s);
        }
        continue;
      }
      while (tail > head && startKey[window[tail - 1]] >= startKey[s]) --tail;
      window[tail++] = static_cast<std::int32_t>(s);
    }
    // The kept positions' characters into the searched ones: a pair of
    // digits from start - 2, everything from start - 1.
    advanceAscii(start - 2);
    advanceAscii(start - 1);
    advanceSchemes(start - 1);
  }
  for (std::size_t i = start;; ++i) {
    settle(i);
    if (i == n) break;
    advanceAscii(i);
    advanceSchemes(i);
  }

  // The end of the data, state by state.
  Result best;
  auto consider = [&](std::int32_t cost, int used, std::uint8_t state, Ending ending) {
    if (cost >= kInfinity || used > cap) return;
    const std::int32_t key = cost - Codewords(cost) + used;
    if (key < best.key) best = {key, state, ending, -1};
  };
  const std::int32_t endAscii = Cost(n, kAscii);
  consider(endAscii, Codewords(endAscii), kAscii, Ending::Plain);
  for (int k = 0; k < 3; ++k) {
    if (!tripletAllowed[k]) continue;
    const int base = kC40 + 3 * k;
    const std::int32_t c = Cost(n, base);
    const int cw = Codewords(c);
    // 254 unless the symbol is full or has one codeword left (read as ASCII).
    consider(c, cw + TripletUnlatch(cw, cap), static_cast<std::uint8_t>(base), Ending::Plain);
    if (base != kX12) {
      // Two values left: Shift 1 completes the last pair.
      const std::int32_t c2 = Cost(n, base + 2);
      const int cw2 = Codewords(c2) + 2;
      consider(c2 + 2, cw2 + TripletUnlatch(cw2, cap), static_cast<std::uint8_t>(base + 2),
               Ending::ShiftPad);
    }
  }
  if (allowEdifact_) {
    for (int p = 0; p < 4; ++p) {
      const std::int32_t c = Cost(n, kEdifact + p);
      const int cw = Codewords(c);
      consider(c, cw + EdifactUnlatch(p, cw, cap), static_cast<std::uint8_t>(kEdifact + p),
               Ending::Plain);
    }
  }
  // A long Base256 run that fills the symbol exactly saves a length codeword.
  if (allowBase256_ && longKey < kInfinity) {
    const std::int32_t c = longKey + 2 + static_cast<std::int32_t>(n);
    if (Codewords(c) == cap) {
      const std::int32_t key = c;
      if (key < best.key) best = {key, kAscii, Ending::Base256ToEnd, longStart};
    }
  }
  return best;
}

}  // namespace ecc200::internal::planner
