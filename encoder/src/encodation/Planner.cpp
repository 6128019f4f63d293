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
// An ECI inside the data (between segments of different character sets) is
// a character that only ASCII writes, as 241 and its number: every other
// scheme returns to ASCII before it, and no Base256 run crosses it.
//
// Forced schemes run the same search with only that scheme and ASCII, and
// with a penalty (weighing more than any codeword count) for every byte that
// ASCII writes although the scheme could hold it: the fewest such bytes
// first, then the fewest codewords.
#include "Planner.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstring>
#include <stdexcept>

#include "Encodation.h"

// The search's small steps, inlined into its loop: clang leaves the lambdas
// as calls otherwise, which costs WebAssembly most of its speed here; and a
// rare step kept out of the loop it would swell.
#if defined(__GNUC__)
#define ECC200_INLINE __attribute__((always_inline))
#define ECC200_NOINLINE __attribute__((noinline))
#else
#define ECC200_INLINE
#define ECC200_NOINLINE
#endif

namespace ecc200::internal {

namespace {

enum State : std::uint8_t {
  kAscii = 0,
  kC40 = 1,       // + values waiting, 0 to 2
  kText = 4,      // + values waiting
  kX12 = 7,       // + values waiting
  kEdifact = 10,  // + values of the group so far, 0 to 3
  kStates = 14,
};

enum Edge : std::uint8_t {
  kStartEdge,
  kAsciiByteEdge,
  kAsciiPairEdge,
  kLatchEdge,
  kUnlatchEdge,
  kByteEdge,
  kBase256Edge
};

// How the data end, after the last state.
enum class Ending : std::uint8_t { Plain, ShiftPad, Base256ToEnd };

// Above any cost; bytes of 0x3F, so that memset fills arrays with it.
constexpr std::int32_t kInfinity = 0x3F3F3F3F;
// Codeword counts live in the low 16 bits of a cost, penalties above.
constexpr std::int32_t kPenalty = 1 << 16;
constexpr std::int32_t Codewords(std::int32_t cost) { return cost & (kPenalty - 1); }

// The longest Base256 run with a one-codeword length field.
constexpr std::size_t kShortBase256 = 249;

// The edge into a state: the position it comes from (the bits above 8, no
// input being near 2^24 characters), that position's state and the edge, in
// one word that the search stores with one write.
struct Back {
  std::uint32_t packed;
  std::size_t pos() const { return packed >> 8; }
  std::uint8_t state() const { return static_cast<std::uint8_t>((packed >> 3) & 15); }
  Edge edge() const { return static_cast<Edge>(packed & 7); }
};

constexpr Back MakeBack(std::size_t pos, int state, Edge edge) {
  return {static_cast<std::uint32_t>(pos << 8 | static_cast<unsigned>(state) << 3 | edge)};
}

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

// The first state of a state's scheme, from a table: the plan's every step
// asks.
constexpr auto kBases = [] {
  std::array<std::uint8_t, kStates> bases{};
  for (int state = 0; state < kStates; ++state) {
    bases[static_cast<std::size_t>(state)] = state < kC40       ? kAscii
                                             : state < kText    ? kC40
                                             : state < kX12     ? kText
                                             : state < kEdifact ? kX12
                                                                : kEdifact;
  }
  return bases;
}();
int BaseOf(int state) { return kBases[static_cast<std::size_t>(state)]; }

// One edge of the plan, from one state to the next.
struct Step {
  std::size_t from, to;
  std::uint8_t fromState, toState;
  Edge edge;
};

// What the search needs of one input character, looked up once.
struct CharInfo {
  std::uint8_t c40 = 0;   // C40 values
  std::uint8_t text = 0;  // Text values
  bool x12 = false;       // X12 holds it
  bool edifact = false;   // EDIFACT holds it
  bool digit = false;
  std::uint8_t ascii = 1;    // ASCII codewords on its own
  std::uint8_t classes = 0;  // kHighByte, kX12Only, kLowerCase
  std::int32_t penalty = 0;  // for ASCII, when the forced scheme holds it
};

// What makes Base256, X12 and Text worth searching (see Search).
enum : std::uint8_t {
  kHighByte = 1,   // 128 to 255
  kX12Only = 2,    // CR, '*', '>': one X12 value, two C40 values
  kLowerCase = 4,  // a to z, or an upper shift's byte less 128 one: one Text value
};

// The search's arrays, kept from call to call on each thread so that
// planning allocates only when an input is longer than any before.
struct Workspace {
  std::vector<CharInfo> info;
  std::vector<std::int32_t> cost;
  std::vector<Back> back;
  std::vector<std::int32_t> startKey;  // ASCII cost at s less s: Base256 runs from s
  std::vector<std::int32_t> window;    // starts of short runs, keys increasing
  std::vector<Step> steps;             // the plan's edges, for Emit
};

class Search {
 public:
  Search(std::span<const Char> data, Scheme scheme, std::span<const std::uint8_t> header,
         std::span<const CodewordNote> headerNotes, std::span<const int> ecis, bool everyScheme)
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
      const std::array<CharInfo, 257>& table = Table();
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

  // The best plan for a symbol of `cap` data codewords; its key is
  // kInfinity when nothing fits.
  // With resume, the search before was for a larger capacity, and what it
  // found before the capacity matters is kept.
  Result Run(int cap, bool resume = false);

  // The codewords of the plan that the last Run found, with the segments.
  void Emit(const Result& result, int cap, PlannedCodewords& planned) const;

 private:
  static Workspace& TheWorkspace() {
    thread_local Workspace workspace;
    return workspace;
  }

  // What every character is to the schemes, in a table made once.
  static const std::array<CharInfo, 257>& Table() {
    static const std::array<CharInfo, 257> table = [] {
      std::array<CharInfo, 257> t{};
      for (Char c = 0; c <= kFnc1; ++c) {
        t[c].c40 = C40Values(c).n;
        t[c].text = TextValues(c).n;
        t[c].x12 = X12Value(c) >= 0;
        t[c].edifact = EdifactValue(c) >= 0;
        t[c].digit = IsDigit(c);
        t[c].ascii = c < 128 || c == kFnc1 ? 1 : 2;
        const Char low = c < kFnc1 ? (c & 0x7F) : 0;
        t[c].classes =
            static_cast<std::uint8_t>((c >= 128 && c < kFnc1 ? kHighByte : 0) |
                                      (c == '\r' || c == '*' || c == '>' ? kX12Only : 0) |
                                      (low >= 'a' && low <= 'z' ? kLowerCase : 0));
      }
      return t;
    }();
    return table;
  }

  // A character's C40 (text false) or Text values, from tables made once.
  static const Values& ValuesOf(Char b, bool text) {
    static const auto tables = [] {
      std::array<std::array<Values, 257>, 2> t{};
      for (Char c = 0; c <= kFnc1; ++c) {
        t[0][c] = C40Values(c);
        t[1][c] = TextValues(c);
      }
      return t;
    }();
    return tables[text ? 1 : 0][b];
  }

  CharInfo Describe(Char b) const {
    if (b >= kEciChar) {
      // ASCII only, and no scheme holds it: no penalty.
      CharInfo eci;
      eci.ascii = static_cast<std::uint8_t>(EciLength(ecis_[b - kEciChar]));
      return eci;
    }
    CharInfo c = Table()[b];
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

  std::span<const Char> data_;
  Scheme scheme_;
  std::span<const std::uint8_t> header_;  // codewords before the data (ECI, structured append, ...)
  std::span<const CodewordNote> headerNotes_;
  std::span<const int> ecis_;
  Workspace& w_;
  bool allowC40_, allowText_, allowX12_, allowEdifact_, allowBase256_;
};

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
        Relax(i, kAscii, c + (Codewords(c) >= cap - 1 ? 0 : 1), i, base, kUnlatchEdge);
      }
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
        // A group starts only with three codewords or more left.
        if (p == 0 && Codewords(c) > cap - 3) continue;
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
    const auto reaches = [&](std::int32_t c, int left) {
      return c < kInfinity && Codewords(c) >= cap - left;
    };
    for (start = 0; start <= n; ++start) {
      const std::int32_t* const c = costs + start * kStates;
      const std::int32_t ascii = c[kAscii];
      const bool triplet = (reaches(c[kC40], 1) && c[kC40] <= ascii) ||
                           (reaches(c[kText], 1) && c[kText] <= ascii) ||
                           (reaches(c[kX12], 1) && c[kX12] <= ascii);
      const std::int32_t e = c[kEdifact];
      const bool edifact = reaches(e, 2) && (e <= ascii || (start < n && info[start].edifact));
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
  // The plan's edges, walked back from its end into the end of `steps`.
  // Between two edges that take characters lie at most an unlatch and a
  // latch (an unlatch after a latch at one position costs more than
  // staying), so 3 n + 4 places hold them all.
  const std::size_t n = data_.size();
  std::vector<Step>& steps = w_.steps;
  if (steps.size() < 3 * n + 4) steps.resize(3 * n + 4);
  Step* const last = steps.data() + steps.size();
  Step* first = last;
  std::size_t pos = n;
  std::uint8_t state = result.state;
  if (result.ending == Ending::Base256ToEnd) {
    *--first = {static_cast<std::size_t>(result.base256Start), n, kAscii, kAscii, kBase256Edge};
    pos = static_cast<std::size_t>(result.base256Start);
    state = kAscii;
  }
  std::size_t switches = last - first;  // latches and Base256 runs: a segment and the next
  for (;;) {
    const Back& b = w_.back[pos * kStates + state];
    if (b.edge() == kStartEdge) break;
    if (first == steps.data()) throw std::logic_error("a plan of more than 3 n + 4 edges");
    *--first = {b.pos(), pos, b.state(), state, b.edge()};
    switches += b.edge() == kLatchEdge || b.edge() == kBase256Edge ? 1 : 0;
    pos = b.pos();
    state = b.state();
  }

  std::vector<std::uint8_t>& out = planned.codewords;
  std::vector<Segment>& plan = planned.plan;
  out.reserve(static_cast<std::size_t>(cap));
  out.assign(header_.begin(), header_.end());
  plan.clear();
  plan.reserve(2 * switches + 1);
  Scheme current = Scheme::Ascii;
  Segment open{Scheme::Ascii, 0, 0, out.size(), out.size()};
  auto switchTo = [&](Scheme next, std::size_t at) {
    if (next == current) return;
    open.end = at;
    open.endCodeword = out.size();
    if (open.end > open.begin || open.endCodeword > open.firstCodeword) plan.push_back(open);
    open = {next, at, at, out.size(), out.size()};
    current = next;
  };
  const std::size_t ucap = static_cast<std::size_t>(cap);

  // Notes, when asked for: what each codeword written since `from` stands
  // for, the characters [begin, end) in the current scheme.
  std::vector<CodewordNote>* notes = planned.notes ? &*planned.notes : nullptr;
  if (notes != nullptr) notes->assign(headerNotes_.begin(), headerNotes_.end());
  const auto addNotes = [&](std::size_t from, CodewordNote::Kind kind, std::size_t begin,
                            std::size_t end) ECC200_NOINLINE {
    for (std::size_t k = from; k < out.size(); ++k) {
      notes->push_back({CodewordNote::Role::Data, kind, current, begin, end, 0});
    }
  };
  // Without notes, nothing but a test where the codewords are written.
  const auto note = [&](std::size_t from, CodewordNote::Kind kind, std::size_t begin,
                        std::size_t end) ECC200_INLINE {
    if (notes != nullptr) addNotes(from, kind, begin, end);
  };

  std::uint8_t values[6];
  std::size_t valueChar[6];  // the character each waiting value came from
  int waiting = 0;
  EdifactPacker packer;
  std::size_t groupStart = 0;  // the character of the EDIFACT group's first value
  auto putValues = [&](const Values& v, std::size_t at) ECC200_INLINE {
    for (int k = 0; k < v.n; ++k) {
      valueChar[waiting] = at;
      values[waiting++] = v.v[k];
      if (waiting == 3) {
        const std::size_t before = out.size();
        AppendTriplet(out, values[0], values[1], values[2]);
        note(before, CodewordNote::Kind::Value, valueChar[0], valueChar[2] + 1);
        waiting = 0;
      }
    }
  };
  auto closeTriplets = [&] {
    // 254 unless the symbol is full or has one codeword left.
    if (out.size() + 2 <= ucap) {
      out.push_back(kUnlatch);
      note(out.size() - 1, CodewordNote::Kind::Unlatch, 0, 0);
    }
  };
  auto closeEdifact = [&](int p, std::size_t at) {
    if (p == 0 && out.size() + 2 >= ucap) return;  // the decoder returns to ASCII by itself
    const std::size_t before = out.size();
    packer.Put(out, kEdifactUnlatch);
    packer.Flush(out);
    note(before, p == 0 ? CodewordNote::Kind::Unlatch : CodewordNote::Kind::Value,
         p == 0 ? 0 : groupStart, p == 0 ? 0 : at);
    if (notes != nullptr && p != 0) notes->back().kind = CodewordNote::Kind::Unlatch;
  };

  for (const Step* step = first; step != last; ++step) {
    const Step& s = *step;
    const Char* chars = data_.data() + s.from;
    switch (s.edge) {
      case kAsciiByteEdge:
      case kAsciiPairEdge: {
        const std::size_t before = out.size();
        if (*chars >= kEciChar) {
          const int eci = ecis_[*chars - kEciChar];
          AppendEci(out, eci);
          if (notes != nullptr) {
            for (std::size_t k = before; k < out.size(); ++k) {
              notes->push_back({CodewordNote::Role::Data, CodewordNote::Kind::Eci, current, s.from,
                                s.from, eci});
            }
          }
          break;
        }
        EncodeAsciiRun(chars, s.to - s.from,
                       [&](unsigned c) { out.push_back(static_cast<std::uint8_t>(c)); });
        note(before, *chars == kFnc1 ? CodewordNote::Kind::Fnc1 : CodewordNote::Kind::Value, s.from,
             s.to);
        if (notes != nullptr && out.size() - before == 2) {
          (*notes)[before].kind = CodewordNote::Kind::UpperShift;
        }
        break;
      }
      case kLatchEdge: {
        const int base = BaseOf(s.toState);
        switchTo(SchemeOf(base), s.from);
        out.push_back(base == kC40    ? kLatchC40
                      : base == kText ? kLatchText
                      : base == kX12  ? kLatchX12
                                      : kLatchEdifact);
        note(out.size() - 1, CodewordNote::Kind::Latch, s.from, s.from);
        break;
      }
      case kUnlatchEdge:
        if (BaseOf(s.fromState) == kEdifact) {
          closeEdifact(s.fromState - kEdifact, s.from);
        } else {
          closeTriplets();
        }
        switchTo(Scheme::Ascii, s.from);
        break;
      case kByteEdge: {
        const int base = BaseOf(s.fromState);
        if (base == kC40 || base == kText) {
          putValues(ValuesOf(*chars, base == kText), s.from);
        } else if (base == kX12) {
          putValues({{static_cast<std::uint8_t>(X12Value(*chars))}, 1}, s.from);
        } else {
          if (packer.pending() == 0) groupStart = s.from;
          const std::size_t before = out.size();
          packer.Put(out, static_cast<unsigned>(EdifactValue(*chars)));
          note(before, CodewordNote::Kind::Value, groupStart, s.to);
        }
        break;
      }
      case kBase256Edge:
        switchTo(Scheme::Base256, s.from);
        {
          // Base256 runs hold bytes only: no FNC1 lies inside one.
          const std::vector<std::uint8_t> bytes(chars, chars + (s.to - s.from));
          const std::size_t before = out.size();
          AppendBase256(out, bytes.data(), bytes.size(),
                        result.ending == Ending::Base256ToEnd && s.to == n);
          if (notes != nullptr) {
            // The latch, the length field, then a byte a codeword.
            const std::size_t field = out.size() - before - 1 - bytes.size();
            notes->push_back(
                {CodewordNote::Role::Data, CodewordNote::Kind::Latch, current, s.from, s.from, 0});
            for (std::size_t k = 0; k < field; ++k) {
              notes->push_back(
                  {CodewordNote::Role::Data, CodewordNote::Kind::Length, current, s.from, s.to, 0});
            }
            for (std::size_t k = 0; k < bytes.size(); ++k) {
              notes->push_back({CodewordNote::Role::Data, CodewordNote::Kind::Value, current,
                                s.from + k, s.from + k + 1, 0});
            }
          }
        }
        switchTo(Scheme::Ascii, s.to);
        break;
      case kStartEdge:
        break;
    }
  }

  switch (BaseOf(result.state)) {
    case kC40:
    case kText:
    case kX12:
      if (result.ending == Ending::ShiftPad) putValues({{kShift1}, 1}, n - 1);
      closeTriplets();
      break;
    case kEdifact:
      closeEdifact(result.state - kEdifact, n);
      break;
    default:
      break;
  }
  open.end = n;
  open.endCodeword = out.size();
  if (open.end > open.begin || open.endCodeword > open.firstCodeword || plan.empty()) {
    plan.push_back(open);
  }
}

}  // namespace

PlannedCodewords PlanCodewords(std::span<const Char> data, std::span<const std::uint8_t> header,
                               Scheme scheme, std::span<const TSymbolInfo* const> candidates,
                               const std::vector<CodewordNote>* headerNotes,
                               std::span<const int> ecis, bool everyScheme) {
  const auto capacityFailure = [] { return EncoderError(ErrorCode::Capacity, kCapacityMessage); };
  int largest = 0;
  for (const TSymbolInfo* s : candidates) largest = std::max(largest, s->dataCW);
  // No scheme writes more than two bytes a codeword.
  if (data.size() + 2 * header.size() > 2 * static_cast<std::size_t>(largest)) {
    ErrorFigures figures;  // none writes more than two characters a codeword
    figures.needed = static_cast<int>((data.size() + 1) / 2 + header.size());
    figures.neededAtLeast = true;
    throw EncoderError(ErrorCode::Capacity, kCapacityMessage, figures, "");
  }

  Search search(data, scheme, header,
                headerNotes != nullptr ? std::span<const CodewordNote>(*headerNotes)
                                       : std::span<const CodewordNote>(),
                ecis, everyScheme);
  const Result widest = search.Run(largest);
  if (widest.key >= kInfinity) {
    // How many the data need, planned without a symbol's limit.
    ErrorFigures figures;
    const Result unbounded = search.Run(kPenalty - 1);
    if (unbounded.key < kInfinity) figures.needed = Codewords(unbounded.key);
    throw EncoderError(ErrorCode::Capacity, kCapacityMessage, figures, "");
  }
  // The capacity rules save at most one codeword, at the very end (an
  // unlatch, or a length codeword): no symbol of fewer codewords than the
  // widest plan less one can hold the data. And in a symbol with three
  // codewords to spare after that plan no such rule comes into play: its
  // search would find the same plan.
  // A forced scheme writes every byte it holds itself, in whatever symbol
  // that takes: a smaller symbol that fits only with more ASCII is passed by.
  const int lower = Codewords(widest.key) - 1;
  const std::int32_t penalty = widest.key - Codewords(widest.key);
  int lastCap = largest;
  Result last = widest;
  for (const TSymbolInfo* s : candidates) {
    if (s->dataCW < lower) continue;
    if (s->dataCW != lastCap && !(lastCap == largest && s->dataCW >= Codewords(widest.key) + 3)) {
      last = search.Run(s->dataCW, /*resume=*/s->dataCW < lastCap);
      lastCap = s->dataCW;
    }
    if (last.key >= kInfinity || last.key - Codewords(last.key) > penalty) continue;
    PlannedCodewords planned;
    planned.symbol = s;
    if (headerNotes != nullptr) planned.notes.emplace();
    search.Emit(last, s->dataCW, planned);
    return planned;
  }
  throw capacityFailure();
}

}  // namespace ecc200::internal
