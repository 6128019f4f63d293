// The planner: an exact shortest path over (input position, encoder state),
// in codewords, for one symbol capacity at a time.
//
// States: ASCII; C40, Text and X12 with 0, 1 or 2 values waiting for their
// codeword pair; EDIFACT with 0 to 3 values of the current group. A pair or
// group is paid for when it is complete, so a state's cost is the number of
// codewords written so far, and two paths into the same state compare
// directly. Base256 needs no states of its own: a run from s to e costs
// latch, length field and e - s bytes, so the cheapest run ending at e is a
// sliding-window minimum over the ASCII costs of its possible starts.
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
// Forced schemes run the same search with only that scheme and ASCII, and
// with a penalty (weighing more than any codeword count) for every byte that
// ASCII writes although the scheme could hold it: the fewest such bytes
// first, then the fewest codewords.
#include "Planner.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "Encodation.h"

namespace ecc200::internal {

namespace {

enum State : std::uint8_t {
  kAscii = 0,
  kC40 = 1,   // + values waiting, 0 to 2
  kText = 4,  // + values waiting
  kX12 = 7,   // + values waiting
  kEdifact = 10,  // + values of the group so far, 0 to 3
  kStates = 14,
};

enum Edge : std::uint8_t { kStartEdge, kAsciiByteEdge, kAsciiPairEdge, kLatchEdge, kUnlatchEdge, kByteEdge, kBase256Edge };

// How the data end, after the last state.
enum class Ending : std::uint8_t { Plain, ShiftPad, Base256ToEnd };

constexpr std::int32_t kInfinity = INT32_MAX / 2;
// Codeword counts live in the low 16 bits of a cost, penalties above.
constexpr std::int32_t kPenalty = 1 << 16;
constexpr std::int32_t Codewords(std::int32_t cost) { return cost & (kPenalty - 1); }

// The longest Base256 run with a one-codeword length field.
constexpr std::size_t kShortBase256 = 249;

struct Back {
  std::int32_t pos;
  std::uint8_t state;
  std::uint8_t edge;
};

struct Result {
  std::int32_t key = kInfinity;  // penalty and codewords used, pads aside
  std::uint8_t state = kAscii;
  Ending ending = Ending::Plain;
  std::int32_t base256Start = -1;
};

Scheme SchemeOf(int state) {
  if (state == kAscii) return Scheme::Ascii;
  if (state < kText) return Scheme::C40;
  if (state < kX12) return Scheme::Text;
  if (state < kEdifact) return Scheme::X12;
  return Scheme::Edifact;
}

int BaseOf(int state) {
  if (state < kC40) return kAscii;
  if (state < kText) return kC40;
  if (state < kX12) return kText;
  if (state < kEdifact) return kX12;
  return kEdifact;
}

class Search {
 public:
  Search(std::span<const std::uint8_t> data, Scheme scheme) : data_(data), scheme_(scheme) {
    const bool any = scheme == Scheme::Auto;
    allowC40_ = any || scheme == Scheme::C40;
    allowText_ = any || scheme == Scheme::Text;
    allowX12_ = any || scheme == Scheme::X12;
    allowEdifact_ = any || scheme == Scheme::Edifact;
    allowBase256_ = any || scheme == Scheme::Base256;
    const std::size_t n = data.size();
    c40Count_.resize(n);
    textCount_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      c40Count_[i] = C40Values(data[i]).n;
      textCount_[i] = TextValues(data[i]).n;
    }
  }

  // The best plan for a symbol of `cap` data codewords; its key is
  // kInfinity when nothing fits.
  Result Run(int cap);

  // The codewords of the plan that the last Run found, with the segments.
  void Emit(const Result& result, int cap, PlannedCodewords& planned) const;

 private:
  // The penalty for writing b in ASCII when the forced scheme holds it.
  std::int32_t Penalty(std::uint8_t b) const {
    switch (scheme_) {
      case Scheme::C40:
      case Scheme::Text:
      case Scheme::Base256: return kPenalty;
      case Scheme::X12: return X12Value(b) >= 0 ? kPenalty : 0;
      case Scheme::Edifact: return EdifactValue(b) >= 0 ? kPenalty : 0;
      default: return 0;
    }
  }

  std::int32_t& Cost(std::size_t i, int state) { return cost_[i * kStates + state]; }
  std::int32_t Cost(std::size_t i, int state) const { return cost_[i * kStates + state]; }
  void Relax(std::size_t to, int state, std::int32_t cost, std::size_t from, int fromState,
             Edge edge) {
    std::int32_t& slot = Cost(to, state);
    if (cost < slot) {
      slot = cost;
      back_[to * kStates + state] = {static_cast<std::int32_t>(from),
                                     static_cast<std::uint8_t>(fromState), edge};
    }
  }

  std::span<const std::uint8_t> data_;
  Scheme scheme_;
  bool allowC40_, allowText_, allowX12_, allowEdifact_, allowBase256_;
  std::vector<std::uint8_t> c40Count_, textCount_;
  std::vector<std::int32_t> cost_;
  std::vector<Back> back_;
  std::vector<std::int32_t> startKey_;  // ASCII cost at s less s: Base256 runs from s
  std::vector<std::int32_t> window_;    // starts of short runs, keys increasing
};

Result Search::Run(int cap) {
  const std::size_t n = data_.size();
  cost_.assign((n + 1) * kStates, kInfinity);
  back_.resize((n + 1) * kStates);
  startKey_.assign(n + 1, kInfinity);
  window_.resize(n + 1);
  std::size_t head = 0, tail = 0;
  std::int32_t longKey = kInfinity, longStart = -1;

  Cost(0, kAscii) = 0;
  back_[kAscii] = {-1, kAscii, kStartEdge};
  const int tripletBases[] = {allowC40_ ? kC40 : -1, allowText_ ? kText : -1,
                              allowX12_ ? kX12 : -1};

  for (std::size_t i = 0;; ++i) {
    // Back to ASCII at i: 254 after a whole pair, or nothing when at most one
    // codeword is left; EDIFACT's unlatch value with the rest of its
    // codeword, or nothing at a group's start with at most two left.
    for (int base : tripletBases) {
      if (base < 0) continue;
      const std::int32_t c = Cost(i, base);
      if (c < kInfinity) Relax(i, kAscii, c + (Codewords(c) >= cap - 1 ? 0 : 1), i, base, kUnlatchEdge);
    }
    if (allowEdifact_) {
      for (int p = 0; p < 4; ++p) {
        const std::int32_t c = Cost(i, kEdifact + p);
        if (c >= kInfinity) continue;
        // p values and the unlatch, 6 bits each, to whole codewords.
        const int unlatch = p == 0 ? (Codewords(c) >= cap - 2 ? 0 : 1) : (6 * (p + 1) + 7) / 8;
        Relax(i, kAscii, c + unlatch, i, kEdifact + p, kUnlatchEdge);
      }
    }

    // Base256 runs that end at i: the latch, the length field, the bytes.
    if (allowBase256_) {
      if (i > kShortBase256) {
        const std::size_t s = i - kShortBase256 - 1;  // now too far for one length codeword
        if (startKey_[s] < longKey) {
          longKey = startKey_[s];
          longStart = static_cast<std::int32_t>(s);
        }
      }
      while (head < tail && static_cast<std::size_t>(window_[head]) + kShortBase256 < i) ++head;
      if (head < tail) {
        const std::size_t s = static_cast<std::size_t>(window_[head]);
        Relax(i, kAscii, startKey_[s] + 2 + static_cast<std::int32_t>(i), s, kAscii, kBase256Edge);
      }
      if (longKey < kInfinity) {
        Relax(i, kAscii, longKey + 3 + static_cast<std::int32_t>(i),
              static_cast<std::size_t>(longStart), kAscii, kBase256Edge);
      }
    }

    const std::int32_t ascii = Cost(i, kAscii);
    if (allowBase256_ && ascii < kInfinity && i < n) {
      const std::int32_t key = ascii - static_cast<std::int32_t>(i);
      startKey_[i] = key;
      while (tail > head && startKey_[window_[tail - 1]] >= key) --tail;
      window_[tail++] = static_cast<std::int32_t>(i);
    }

    // Latches, from ASCII only.
    if (ascii < kInfinity) {
      for (int base : tripletBases) {
        if (base >= 0) Relax(i, base, ascii + 1, i, kAscii, kLatchEdge);
      }
      if (allowEdifact_) Relax(i, kEdifact, ascii + 1, i, kAscii, kLatchEdge);
    }

    if (i == n) break;
    const std::uint8_t b = data_[i];

    if (ascii < kInfinity) {
      if (i + 1 < n && IsDigit(b) && IsDigit(data_[i + 1])) {
        Relax(i + 2, kAscii, ascii + 1 + Penalty(b) + Penalty(data_[i + 1]), i, kAscii, kAsciiPairEdge);
      }
      Relax(i + 1, kAscii, ascii + (b < 128 ? 1 : 2) + Penalty(b), i, kAscii, kAsciiByteEdge);
    }
    for (int base : tripletBases) {
      if (base < 0) continue;
      int values = base == kC40 ? c40Count_[i] : base == kText ? textCount_[i] : 1;
      if (base == kX12 && X12Value(b) < 0) continue;
      for (int p = 0; p < 3; ++p) {
        const std::int32_t c = Cost(i, base + p);
        if (c >= kInfinity) continue;
        const int q = p + values;
        Relax(i + 1, base + q % 3, c + 2 * (q / 3), i, base + p, kByteEdge);
      }
    }
    if (allowEdifact_ && EdifactValue(b) >= 0) {
      for (int p = 0; p < 4; ++p) {
        const std::int32_t c = Cost(i, kEdifact + p);
        if (c >= kInfinity) continue;
        // A group starts only with three codewords or more left.
        if (p == 0 && Codewords(c) > cap - 3) continue;
        Relax(i + 1, kEdifact + (p + 1) % 4, c + (p == 3 ? 3 : 0), i, kEdifact + p, kByteEdge);
      }
    }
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
  for (int base : tripletBases) {
    if (base < 0) continue;
    const std::int32_t c = Cost(n, base);
    const int cw = Codewords(c);
    // 254 unless the symbol is full or has one codeword left (read as ASCII).
    consider(c, cw + (cw <= cap - 2 ? 1 : 0), static_cast<std::uint8_t>(base), Ending::Plain);
    if (base != kX12) {
      // Two values left: Shift 1 completes the last pair.
      const std::int32_t c2 = Cost(n, base + 2);
      const int cw2 = Codewords(c2) + 2;
      consider(c2 + 2, cw2 + (cw2 <= cap - 2 ? 1 : 0), static_cast<std::uint8_t>(base + 2),
               Ending::ShiftPad);
    }
  }
  if (allowEdifact_) {
    for (int p = 0; p < 4; ++p) {
      const std::int32_t c = Cost(n, kEdifact + p);
      const int cw = Codewords(c);
      const int unlatch = p == 0 ? (cw <= cap - 3 ? 1 : 0) : (6 * (p + 1) + 7) / 8;
      consider(c, cw + unlatch, static_cast<std::uint8_t>(kEdifact + p), Ending::Plain);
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

void Search::Emit(const Result& result, int cap, PlannedCodewords& planned) const {
  struct Step {
    std::size_t from, to;
    std::uint8_t fromState, toState;
    Edge edge;
  };
  std::vector<Step> steps;
  const std::size_t n = data_.size();
  std::size_t pos = n;
  std::uint8_t state = result.state;
  if (result.ending == Ending::Base256ToEnd) {
    steps.push_back({static_cast<std::size_t>(result.base256Start), n, kAscii, kAscii, kBase256Edge});
    pos = static_cast<std::size_t>(result.base256Start);
    state = kAscii;
  }
  for (;;) {
    const Back& b = back_[pos * kStates + state];
    if (b.edge == kStartEdge) break;
    steps.push_back({static_cast<std::size_t>(b.pos), pos, b.state, state, static_cast<Edge>(b.edge)});
    pos = static_cast<std::size_t>(b.pos);
    state = b.state;
  }
  std::reverse(steps.begin(), steps.end());

  std::vector<std::uint8_t>& out = planned.codewords;
  std::vector<Segment>& plan = planned.plan;
  out.clear();
  plan.clear();
  Scheme current = Scheme::Ascii;
  Segment open{Scheme::Ascii, 0, 0, 0, 0};
  auto switchTo = [&](Scheme next, std::size_t at) {
    if (next == current) return;
    open.end = at;
    open.endCodeword = out.size();
    if (open.end > open.begin || open.endCodeword > open.firstCodeword) plan.push_back(open);
    open = {next, at, at, out.size(), out.size()};
    current = next;
  };
  const std::size_t ucap = static_cast<std::size_t>(cap);

  std::uint8_t values[6];
  int waiting = 0;
  EdifactPacker packer;
  auto putValues = [&](const Values& v) {
    for (int k = 0; k < v.n; ++k) {
      values[waiting++] = v.v[k];
      if (waiting == 3) {
        AppendTriplet(out, values[0], values[1], values[2]);
        waiting = 0;
      }
    }
  };
  auto closeTriplets = [&] {
    // 254 unless the symbol is full or has one codeword left.
    if (out.size() + 2 <= ucap) out.push_back(kUnlatch);
  };
  auto closeEdifact = [&](int p) {
    if (p == 0 && out.size() + 2 >= ucap) return;  // the decoder returns to ASCII by itself
    packer.Put(out, kEdifactUnlatch);
    packer.Flush(out);
  };

  for (const Step& s : steps) {
    const std::uint8_t* bytes = data_.data() + s.from;
    switch (s.edge) {
      case kAsciiByteEdge:
      case kAsciiPairEdge:
        EncodeAsciiRun(bytes, s.to - s.from, [&](unsigned c) { out.push_back(static_cast<std::uint8_t>(c)); });
        break;
      case kLatchEdge: {
        const int base = BaseOf(s.toState);
        switchTo(SchemeOf(base), s.from);
        out.push_back(base == kC40    ? kLatchC40
                      : base == kText ? kLatchText
                      : base == kX12  ? kLatchX12
                                      : kLatchEdifact);
        break;
      }
      case kUnlatchEdge:
        if (BaseOf(s.fromState) == kEdifact) {
          closeEdifact(s.fromState - kEdifact);
        } else {
          closeTriplets();
        }
        switchTo(Scheme::Ascii, s.from);
        break;
      case kByteEdge: {
        const int base = BaseOf(s.fromState);
        if (base == kC40) putValues(C40Values(*bytes));
        else if (base == kText) putValues(TextValues(*bytes));
        else if (base == kX12) putValues({{static_cast<std::uint8_t>(X12Value(*bytes))}, 1});
        else packer.Put(out, static_cast<unsigned>(EdifactValue(*bytes)));
        break;
      }
      case kBase256Edge:
        switchTo(Scheme::Base256, s.from);
        AppendBase256(out, bytes, s.to - s.from, result.ending == Ending::Base256ToEnd && s.to == n);
        switchTo(Scheme::Ascii, s.to);
        break;
      case kStartEdge: break;
    }
  }

  switch (BaseOf(result.state)) {
    case kC40:
    case kText:
    case kX12:
      if (result.ending == Ending::ShiftPad) putValues({{kShift1}, 1});
      closeTriplets();
      break;
    case kEdifact: closeEdifact(result.state - kEdifact); break;
    default: break;
  }
  open.end = n;
  open.endCodeword = out.size();
  if (open.end > open.begin || open.endCodeword > open.firstCodeword || plan.empty()) {
    plan.push_back(open);
  }
}

}  // namespace

PlannedCodewords PlanCodewords(std::span<const std::uint8_t> data, Scheme scheme,
                               std::span<const TSymbolInfo* const> candidates) {
  const auto capacityFailure = [] { return EncoderError(ErrorCode::Capacity, kCapacityMessage); };
  int largest = 0;
  for (const TSymbolInfo* s : candidates) largest = std::max(largest, s->dataCW);
  // No scheme writes more than two bytes a codeword.
  if (data.size() > 2 * static_cast<std::size_t>(largest)) throw capacityFailure();

  Search search(data, scheme);
  const Result widest = search.Run(largest);
  if (widest.key >= kInfinity) throw capacityFailure();
  // The capacity rules save at most a codeword or two near the end: no
  // symbol much smaller than the widest plan can hold the data.
  // A forced scheme writes every byte it holds itself, in whatever symbol
  // that takes: a smaller symbol that fits only with more ASCII is passed by.
  const int lower = Codewords(widest.key) - 3;
  const std::int32_t penalty = widest.key - Codewords(widest.key);
  int lastCap = largest;
  Result last = widest;
  for (const TSymbolInfo* s : candidates) {
    if (s->dataCW < lower) continue;
    if (s->dataCW != lastCap) {
      last = search.Run(s->dataCW);
      lastCap = s->dataCW;
    }
    if (last.key >= kInfinity || last.key - Codewords(last.key) > penalty) continue;
    PlannedCodewords planned;
    planned.symbol = s;
    search.Emit(last, s->dataCW, planned);
    return planned;
  }
  throw capacityFailure();
}

}  // namespace ecc200::internal
